/*
 * Formats the texts and lists shown around the browser's grids from a meeting record and race
 * info. Each function stands alone; those that read a per-race array take the race number from 1
 * and index it only after KaisaiRecord::IsRace accepts it.
 */
#include "windowlogic/oddsbrowser/RaceHeader.h"

#include <algorithm>

#include "core/MeetingLabels.h"
#include "core/Text.h"
#include "core/VbNumber.h"
#include "core/clsHorseRace.h"

namespace velmora::windowlogic {
namespace {

std::size_t SlotOf(int race) { return static_cast<std::size_t>(KaisaiRecord::Slot(race)); }

}  // namespace

std::string TitleText(const KaisaiRecord& meeting, int race) {
  const DateTime t = KaisaiRecord::IsRace(race) ? meeting.OddsTime[SlotOf(race)] : DateTime();
  // A race number that IsRace rejects, or a time whose serial is not above zero, counts as odds
  // not fetched.
  if (t.Serial() > 0) return "ベルモラSPAT4  [更新時間：" + t.Format("hh:nn:ss") + "]";
  return "ベルモラSPAT4  [オッズ未取得]";
}

std::string RaceNumberText(int race) { return std::to_string(race) + "R"; }

std::string PostTimeText(const KaisaiRecord& meeting, int race) {
  const DateTime t = KaisaiRecord::IsRace(race) ? meeting.StartTime[SlotOf(race)] : DateTime();
  return t.Format("hh:nn") + "発走";
}

std::string TrackText(const RaceInfo& info) { return info.Track + FormatZeroPad(info.Distance, 4) + "ｍ"; }

std::string RaceNameText(const KaisaiRecord& meeting, int race) {
  if (!KaisaiRecord::IsRace(race)) return {};
  return std::string(text::Trim(meeting.Name[SlotOf(race)]));
}

// Race 1 has no previous race and race RaceNo has no next one: race 12 of 12 enables previous
// only.
RaceButtons RaceButtonState(const KaisaiRecord& meeting, int race) { return {race > 1, race < meeting.RaceNo}; }

ConditionIcons ConditionIconPositions(const RaceInfo& info) {
  ConditionIcons icons;
  // Codes become strip positions: going 1 is 0 and weather 1 is 4; a code of 0 or below leaves the
  // icon out.
  if (info.Baba > 0) icons.going = info.Baba - 1;
  if (info.Weather > 0) icons.weather = info.Weather + 3;
  return icons;
}

std::vector<std::string> RaceMenuEntries(const KaisaiRecord& meeting) {
  std::vector<std::string> entries{"第１レース"};
  // The first entry is there even for a meeting with no races, and the list stops at kMaxRaces.
  const int races = std::min<int>(meeting.RaceNo, kMaxRaces);
  for (int k = 1; k < races; ++k) entries.push_back("第" + text::Wide(std::to_string(k + 1)) + "レース");
  return entries;
}

std::vector<CourseEntry> CourseEntries(std::span<const KaisaiRecord> meetings) {
  std::vector<CourseEntry> entries;
  // Each entry keeps the table index i, so choosing it finds its meeting even after dateless
  // meetings were skipped.
  for (std::size_t i = 0; i < meetings.size() && i < static_cast<std::size_t>(kMaxMeetings); ++i) {
    const KaisaiRecord& m = meetings[i];
    if (m.Date.IsEmpty()) continue;
    entries.push_back(
        {static_cast<int>(i), m.Date.Format("yyyy年mm月dd日(aaa)") + " " + MeetingTitle(m, MeetingTitleStyle::Day)});
  }
  return entries;
}

std::string CsvFileName(const KaisaiRecord& meeting, int race) { return RaceLabel(meeting, race); }

}  // namespace velmora::windowlogic
