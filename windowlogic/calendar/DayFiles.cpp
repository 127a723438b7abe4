/*
 * Counts the races of a day's meetings that have any race file, going by the file times recorded
 * in each meeting record. It also builds the notice for a day whose dated meetings have no race
 * file at all.
 */
#include "windowlogic/calendar/DayFiles.h"

#include <algorithm>

namespace velmora::windowlogic {

int RacesWithFiles(std::span<const KaisaiRecord> meetings) {
  int count = 0;
  for (const KaisaiRecord& k : meetings) {
    if (k.Date.IsEmpty()) continue;
    for (int race = 1; race <= kMaxRaces; ++race) {
      const auto slot = static_cast<std::size_t>(KaisaiRecord::Slot(race));
      // A race counts once even when two or three of its kinds of file are present, so 12 races
      // give at most 12.
      if (!k.RaceformTime[slot].IsEmpty() || !k.OddsTime[slot].IsEmpty() || !k.SeisekiTime[slot].IsEmpty()) ++count;
    }
  }
  return count;
}

std::string NoRaceFilesMessage(std::span<const KaisaiRecord> meetings) {
  const auto dated = std::find_if(meetings.begin(), meetings.end(), [](const KaisaiRecord& k) { return !k.Date.IsEmpty(); });
  // Empty both when no meeting has a date and when some race has a file; the date named is that of
  // the first dated meeting.
  if (dated == meetings.end() || RacesWithFiles(meetings) > 0) return {};
  return dated->Date.Format("yyyy年mm月dd日") +
         "の開催情報を読み込みましたが、この日のレースのファイル（出馬表・オッズ・成績）はありません。\n"
         "オッズブラウザには何も表示されません。ダウンロード一覧画面（F2）でダウンロードしてください。";
}

}  // namespace velmora::windowlogic
