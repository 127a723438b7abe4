/*
 * Turns one meeting record into what the download selection window shows, and back into the
 * download flags it stores. DrawRow reads a row's post time and, for each kind, its file time and
 * download flag. TicksOf gathers the drawn ticks into a grid that ClickPostTime, SelectAll and
 * TickFromDesignated change in place; RequestsOfTicks writes the grid back as flags, and
 * TakeTicksAfterDownload re-reads the flags for boxes whose file has arrived. Col places each kind
 * by its position in kColumnKinds, so every function agrees on which box is which. The other
 * functions are stateless helpers for the meeting list, the bet-type mask, the designated race and
 * the day check.
 */
#include "windowlogic/downloadlist/DownloadList.h"

#include <algorithm>

#include "core/MeetingLabels.h"
#include "core/clsCommon.h"
#include "core/clsHorseRace.h"

namespace velmora::windowlogic {
namespace {

// Indexes a row in the per-race arrays. Callers keep the row in 0..kRows-1 before using it, as
// RowHasRace does by testing IsRow first.
std::size_t At(int row) { return static_cast<std::size_t>(row); }
// The column of a kind's boxes.
std::size_t Col(RaceFileKind kind) {
  // Columns follow the order of kColumnKinds, not the enum's values; the tests index Odds,
  // Raceform and Seiseki as 0, 1 and 2.
  return static_cast<std::size_t>(std::find(kColumnKinds.begin(), kColumnKinds.end(), kind) - kColumnKinds.begin());
}

constexpr const std::array<RaceFileKind, kRaceFileKinds>& kKinds = kColumnKinds;

bool IsRow(int row) { return row >= 0 && row < kRows; }

}  // namespace

const std::array<std::string, kPoolBoxes>& BetTypeTexts() {
  // Filled once on the first call from the pool table labels in table order, so box c carries pool
  // c's label.
  static const std::array<std::string, kPoolBoxes> texts = [] {
    std::array<std::string, kPoolBoxes> t;
    for (std::size_t p = 0; p < kOddsPools; ++p) t[p] = kOddsPoolTable[p].label;
    return t;
  }();
  return texts;
}

std::int32_t LimitedDownloadMask(const BetTicks& ticks) {
  std::int32_t mask = 0;
  for (int c = 0; c < kPoolBoxes; ++c) {
    // Each ticked box ORs in its pool's bit. The tests expect boxes 0, 2 and 6 to give 69 (1 + 4 +
    // 64), and no ticks to give 0.
    if (ticks[static_cast<std::size_t>(c)]) mask |= MaskBit(kOddsPoolTable[static_cast<std::size_t>(c)].pool);
  }
  return mask;
}

std::string MeetingEntryText(const KaisaiRecord& meeting) {
  return meeting.Date.Format("yyyy年mm月dd日(aaa)") + "  " + MeetingTitle(meeting, MeetingTitleStyle::DayOrdinal);
}

std::vector<MeetingEntry> MeetingEntries(std::span<const KaisaiRecord> meetings) {
  std::vector<MeetingEntry> entries;
  for (std::size_t i = 0; i < meetings.size(); ++i) {
    // A meeting with an empty date gets no entry, but the index kept is its table position, so
    // with meeting 1 empty the entries point at 0 and 2.
    if (meetings[i].Date.IsEmpty()) continue;
    entries.push_back({static_cast<int>(i), MeetingEntryText(meetings[i])});
  }
  return entries;
}

bool RowHasRace(const KaisaiRecord& meeting, int row) {
  // Both the serial and the hour must be above 0, so a post time at hour 0 counts as no race.
  return IsRow(row) && meeting.StartTime[At(row)].Serial() > 0 && meeting.StartTime[At(row)].Hour() > 0;
}

RowMask RowsWithRace(const KaisaiRecord& meeting) {
  RowMask mask{};
  for (int i = 0; i < kRows; ++i) mask[At(i)] = RowHasRace(meeting, i);
  return mask;
}

std::string BoxCaption(DateTime fileTime) {
  // A serial of 0 means no file: a file time of 16:05:30 shows "16:05現在", and an empty time shows
  // "未取得".
  return fileTime.Serial() > 0 ? fileTime.Format("hh:nn") + "現在" : std::string("未取得");
}

Rgb BoxColor(DateTime fileTime) { return fileTime.Serial() > 0 ? kFileColor : kNoFileColor; }

DateTime FileTime(const KaisaiRecord& meeting, int row, RaceFileKind kind) {
  // A row outside 0..kRows-1 gives an empty time, and the return after the switch covers a kind
  // outside the three listed; DownloadFlag below does the same with 0.
  if (!IsRow(row)) return {};
  switch (kind) {
    case RaceFileKind::Odds:
      return meeting.OddsTime[At(row)];
    case RaceFileKind::Raceform:
      return meeting.RaceformTime[At(row)];
    case RaceFileKind::Seiseki:
      return meeting.SeisekiTime[At(row)];
  }
  return {};
}

std::int16_t DownloadFlag(const KaisaiRecord& meeting, int row, RaceFileKind kind) {
  if (!IsRow(row)) return 0;
  switch (kind) {
    case RaceFileKind::Odds:
      return meeting.DownloadOdds[At(row)];
    case RaceFileKind::Raceform:
      return meeting.DownloadRaceform[At(row)];
    case RaceFileKind::Seiseki:
      return meeting.DownloadSeiseki[At(row)];
  }
  return 0;
}

Tick TickOfFlag(std::int16_t flag) {
  // Every flag other than 0 and 1, not just 2, shows greyed.
  if (flag == 0) return Tick::Unchecked;
  if (flag == 1) return Tick::Checked;
  return Tick::Grayed;
}

RowView DrawRow(const KaisaiRecord& meeting, int row) {
  RowView view;
  // A row without a race keeps every default whatever its flags say: no number or time, and
  // unticked, disabled, hidden boxes captioned "---".
  if (!RowHasRace(meeting, row)) {
    for (BoxView& box : view.boxes) box.text = "---";
    return view;
  }
  view.hasRace = true;
  // Row 4 shows "5R". The boxes are then filled kind by kind into their columns.
  view.raceNo = std::to_string(row + 1) + "R";
  view.time = meeting.StartTime[At(row)].Format("hh:nn");
  view.timeEnabled = true;
  view.viewEnabled = true;
  for (RaceFileKind kind : kKinds) {
    BoxView& box = view.boxes[Col(kind)];
    const DateTime t = FileTime(meeting, row, kind);
    box.text = BoxCaption(t);
    box.color = BoxColor(t);
    box.tick = TickOfFlag(DownloadFlag(meeting, row, kind));
    box.enabled = box.visible = true;
  }
  return view;
}

Ticks TicksOf(const KaisaiRecord& meeting) {
  Ticks ticks{};
  for (int i = 0; i < kRows; ++i) {
    // Reading through DrawRow leaves rows without a race unticked, so a stray flag on such a row
    // never enters the grid.
    const RowView view = DrawRow(meeting, i);
    for (RaceFileKind kind : kKinds) ticks[At(i)][Col(kind)] = view.boxes[Col(kind)].tick;
  }
  return ticks;
}

DownloadRequests RequestsOfTicks(const Ticks& ticks, const KaisaiRecord& meeting) {
  // Starts from the meeting's own requests, so anything this loop does not write keeps its value.
  DownloadRequests requests = meeting;
  for (int i = 0; i < kRows; ++i) {
    const bool race = RowHasRace(meeting, i);
    auto flag = [&](RaceFileKind kind) {
      // Tick values equal the flags, so Checked stores 1 and Grayed stores 2. Rows without a race
      // store 0 whatever their tick.
      return race ? static_cast<std::int16_t>(ticks[At(i)][Col(kind)]) : std::int16_t{0};
    };
    requests.DownloadOdds[At(i)] = flag(RaceFileKind::Odds);
    requests.DownloadRaceform[At(i)] = flag(RaceFileKind::Raceform);
    requests.DownloadSeiseki[At(i)] = flag(RaceFileKind::Seiseki);
  }
  return requests;
}

void TakeTicksAfterDownload(Ticks& ticks, const KaisaiRecord& meeting) {
  for (int i = 0; i < kRows; ++i) {
    if (!RowHasRace(meeting, i)) continue;
    for (RaceFileKind kind : kKinds) {
      // Only boxes whose file time is now set take the flag again. Other boxes keep the user's
      // tick, so a race that did not arrive stays ticked for the next pass.
      if (FileTime(meeting, i, kind).Serial() > 0) ticks[At(i)][Col(kind)] = TickOfFlag(DownloadFlag(meeting, i, kind));
    }
  }
}

void ClickPostTime(Ticks& ticks, int row) {
  if (!IsRow(row)) return;
  RowTicks& r = ticks[At(row)];
  // Greyed counts as ticked here, so a greyed odds box becomes unticked. The results column is not
  // touched.
  const Tick value = r[Col(RaceFileKind::Odds)] == Tick::Unchecked ? Tick::Checked : Tick::Unchecked;
  r[Col(RaceFileKind::Odds)] = value;
  r[Col(RaceFileKind::Raceform)] = value;
}

void SelectAll(Ticks& ticks, const RowMask& enabled, RaceFileKind column) {
  // Row 0's box decides for the whole column, and rows that are not enabled keep their tick.
  const Tick value = ticks[0][Col(column)] == Tick::Unchecked ? Tick::Checked : Tick::Unchecked;
  for (int i = 0; i < kRows; ++i) {
    if (enabled[At(i)]) ticks[At(i)][Col(column)] = value;
  }
}

const std::array<std::string, 2>& DirectionTexts() {
  // Indexed by Direction's values: 0 for Before, 1 for After.
  static const std::array<std::string, 2> texts = {"以前全部", "以後全部"};
  return texts;
}

void TickFromDesignated(Ticks& ticks, const RowMask& races, int designated, Direction direction, RaceFileKind column) {
  // A negative index, such as DesignatedIndex gives for an empty list, ticks nothing.
  if (designated < 0) return;
  for (int i = 0; i < kRows; ++i) {
    if (!races[At(i)]) continue;
    // The designated row itself is included. With designated 4, Before ticks rows 0 to 4 (1R to
    // 5R), and After ticks row 4 through the last row with a race.
    const bool inRange = direction == Direction::Before ? i <= designated : i >= designated;
    if (inRange) ticks[At(i)][Col(column)] = Tick::Checked;
  }
}

std::vector<std::string> DesignatedEntries(const KaisaiRecord& meeting) {
  std::vector<std::string> entries;
  for (int i = 0; i < kRows; ++i) {
    if (RowHasRace(meeting, i)) entries.push_back(std::to_string(i + 1) + "R");
  }
  return entries;
}

int DesignatedIndex(int remembered, int entryCount, DateTime shownDate, DateTime meeting1Date) {
  if (entryCount <= 0) return -1;
  // Clamping keeps the remembered entry inside this meeting's list: 11 with 10 entries becomes 9.
  int index = std::clamp(remembered, 0, entryCount - 1);
  // The tests pass an empty meeting-1 date for the one-meeting case and expect 0 from this step.
  if (shownDate.DatePart() > meeting1Date.DatePart()) index = 0;
  return index;
}

bool AnyDownloadRequested(std::span<const KaisaiRecord> meetings) {
  for (const KaisaiRecord& m : meetings) {
    if (m.Date.IsEmpty()) continue;
    // This counts races by RaceNo, capped at kMaxRaces, and reaches each through Slot, so flags
    // past the last race are ignored.
    for (int r = 1; r <= std::min(m.RaceNo, kMaxRaces); ++r) {
      const auto s = static_cast<std::size_t>(KaisaiRecord::Slot(r));
      // Only a flag of 1 counts; greyed flags of 2 ask for nothing.
      if (m.DownloadOdds[s] == 1 || m.DownloadRaceform[s] == 1 || m.DownloadSeiseki[s] == 1) return true;
    }
  }
  return false;
}

std::string NothingTickedText() {
  return "ダウンロードするものにチェックが付いていません。\n"
         "レースのオッズ・出馬表・成績の欄にチェックを付けてから、もう一度押してください。";
}

// Only date parts are compared, so any time on meeting 0's date is a meeting day; the tests show
// an empty meeting-0 date counting as off.
bool IsOffDay(DateTime today, DateTime meeting0Date) { return today.DatePart() != meeting0Date.DatePart(); }

// The debug switch overrides an off day, and on a meeting day the buttons are on.
bool DownloadButtonsEnabled(bool offDay, bool debugSwitch) { return !offDay || debugSwitch; }

}  // namespace velmora::windowlogic
