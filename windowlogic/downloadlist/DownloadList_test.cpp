// The download selection window's logic: rows, ticks and their shortcuts,
// flags, masks, the designated race and the day check.
#include "windowlogic/downloadlist/DownloadList.h"

#include <gtest/gtest.h>

namespace velmora::windowlogic {
namespace {

// Builds a meeting with `races` races on the given date. Race r starts 30·r minutes after 14:00,
// so race 1 is at 14:30 and race 10 at 19:00; file times and download flags keep their defaults.
KaisaiRecord Meeting(int races, DateTime date = DateTime::FromDate(2007, 3, 13), std::int32_t course = 61) {
  KaisaiRecord k;
  k.Date = date;
  k.Course = course;
  // Kai and Nichi appear as the "第12回" and "3日目" of the expected titles.
  k.Kai = 12;
  k.Nichi = 3;
  k.RaceNo = races;
  for (int r = 1; r <= races; ++r) {
    k.StartTime[static_cast<std::size_t>(r - 1)] = date.AddMinutes(14 * 60 + 30 * r);
  }
  return k;
}

// Column positions of the three kinds in RowTicks and RowView::boxes.
constexpr std::size_t kOdds = 0;
constexpr std::size_t kForm = 1;
constexpr std::size_t kSei = 2;

TEST(DownloadList, MeetingEntryHasTwoSpacesBeforeTheSeries) {
  EXPECT_EQ(MeetingEntryText(Meeting(12)), "2007年03月13日(火)  第12回大井3日目");
  // The third record has no date, so only two entries come back, and the second keeps index 1.
  std::array<KaisaiRecord, 3> table{Meeting(12), Meeting(10, DateTime::FromDate(2007, 3, 13), 57), KaisaiRecord{}};
  const auto entries = MeetingEntries(table);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].meeting, 1);
  EXPECT_EQ(entries[1].text, "2007年03月13日(火)  第12回船橋3日目");
}

TEST(DownloadList, TenRaceMeetingLeavesRowsElevenAndTwelveEmpty) {
  // Ten races leave rows 10 and 11 with no post time, hence no race.
  const KaisaiRecord k = Meeting(10);
  const RowView r10 = DrawRow(k, 9);
  EXPECT_TRUE(r10.hasRace);
  EXPECT_EQ(r10.raceNo, "10R");
  EXPECT_EQ(r10.time, "19:00");
  EXPECT_TRUE(r10.viewEnabled);
  // Rows without a race keep every RowView default.
  for (int row : {10, 11}) {
    const RowView r = DrawRow(k, row);
    EXPECT_FALSE(r.hasRace);
    EXPECT_EQ(r.raceNo, "");
    EXPECT_FALSE(r.timeEnabled);
    EXPECT_FALSE(r.viewEnabled);
    for (const BoxView& b : r.boxes) {
      EXPECT_EQ(b.text, "---");
      EXPECT_EQ(b.tick, Tick::Unchecked);
      EXPECT_FALSE(b.enabled);
      EXPECT_FALSE(b.visible);
    }
  }
  // The side panel lists only rows with a race.
  EXPECT_EQ(DesignatedEntries(k).size(), 10u);
  EXPECT_EQ(DesignatedEntries(Meeting(12)).back(), "12R");
}

TEST(DownloadList, BoxCaptionShowsTheFileTimeInBlueOrNotFetched) {
  KaisaiRecord k = Meeting(12);
  // Race 5 has only an odds file and only a race-card flag, so its two boxes differ in caption,
  // colour and tick.
  k.OddsTime[4] = DateTime::FromCivil({2007, 3, 13, 16, 5, 30});
  k.DownloadRaceform[4] = 1;
  const RowView r = DrawRow(k, 4);
  EXPECT_EQ(r.boxes[kOdds].text, "16:05現在");
  EXPECT_EQ(r.boxes[kOdds].color, (Rgb{0, 0, 255}));
  EXPECT_EQ(r.boxes[kForm].text, "未取得");
  EXPECT_EQ(r.boxes[kForm].color, (Rgb{0, 0, 0}));
  // A set flag ticks the box even though no file has arrived yet.
  EXPECT_EQ(r.boxes[kForm].tick, Tick::Checked);
  EXPECT_EQ(r.boxes[kOdds].tick, Tick::Unchecked);
}

TEST(DownloadList, TicksBecomeTheDownloadFlagsAndBack) {
  KaisaiRecord k = Meeting(10);
  Ticks t{};
  t[0][kOdds] = Tick::Checked;
  t[3][kSei] = Tick::Checked;
  t[11][kOdds] = Tick::Checked;  // no race 12: stored unticked
  // Writes the new flags into the record's DownloadRequests part, as the window would, before
  // reading the ticks back.
  static_cast<DownloadRequests&>(k) = RequestsOfTicks(t, k);
  EXPECT_EQ(k.DownloadOdds[0], 1);
  EXPECT_EQ(k.DownloadSeiseki[3], 1);
  // The tick on row 11 is dropped because the meeting has no race 12.
  EXPECT_EQ(k.DownloadOdds[11], 0);
  const Ticks back = TicksOf(k);
  EXPECT_EQ(back[0][kOdds], Tick::Checked);
  EXPECT_EQ(back[3][kSei], Tick::Checked);
  EXPECT_EQ(back[11][kOdds], Tick::Unchecked);
}

// Only a flag of 1 on a race that exists, of a meeting with a date, asks
// for a download; greyed ticks (2) and flags beyond the last race do not.
TEST(DownloadList, NothingTickedMeansNoDownloadIsAskedFor) {
  // Meeting 0 has 10 races, meeting 1 has 12, and meeting 2 has no date.
  std::array<KaisaiRecord, 3> table{Meeting(10), Meeting(12), KaisaiRecord{}};
  EXPECT_FALSE(AnyDownloadRequested(table));
  // Each flag set below is ignored for its own reason: it is greyed, past meeting 0's last race,
  // or on the undated meeting.
  table[0].DownloadOdds[KaisaiRecord::Slot(3)] = 2;
  table[0].DownloadRaceform[KaisaiRecord::Slot(11)] = 1;
  table[2].DownloadSeiseki[KaisaiRecord::Slot(1)] = 1;
  EXPECT_FALSE(AnyDownloadRequested(table));
  using Flags = KaisaiRecord::PerRace<std::int16_t> KaisaiRecord::*;
  // A flag of 1 in any one of the three arrays, set on meeting 1's race 12, is enough by itself.
  for (Flags flags : {&KaisaiRecord::DownloadOdds, &KaisaiRecord::DownloadRaceform, &KaisaiRecord::DownloadSeiseki}) {
    std::array<KaisaiRecord, 3> ticked = table;
    (ticked[1].*flags)[KaisaiRecord::Slot(12)] = 1;
    EXPECT_TRUE(AnyDownloadRequested(ticked));
  }
  EXPECT_FALSE(NothingTickedText().empty());
}

TEST(DownloadList, PostTimeClickFlipsOddsAndCopiesItToTheRaceCard) {
  Ticks t{};
  // From unticked, the odds and race-card boxes both become ticked, and a second click clears
  // both.
  ClickPostTime(t, 2);
  EXPECT_EQ(t[2][kOdds], Tick::Checked);
  EXPECT_EQ(t[2][kForm], Tick::Checked);
  ClickPostTime(t, 2);
  EXPECT_EQ(t[2][kOdds], Tick::Unchecked);
  EXPECT_EQ(t[2][kForm], Tick::Unchecked);
  // A greyed odds box counts as ticked, so the click unticks it.
  t[4][kOdds] = Tick::Grayed;
  ClickPostTime(t, 4);
  EXPECT_EQ(t[4][kOdds], Tick::Unchecked);
}

TEST(DownloadList, SelectAllOverATickedColumnUnticksEveryEnabledBox) {
  const RowMask races = RowsWithRace(Meeting(10));
  Ticks t{};
  // Row 0 is unticked, so every row with a race is ticked, and rows 10 and 11, not enabled, are
  // left as they were.
  SelectAll(t, races, RaceFileKind::Raceform);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(t[static_cast<std::size_t>(i)][kForm], Tick::Checked) << i;
  EXPECT_EQ(t[10][kForm], Tick::Unchecked);
  // First box ticked: the column is cleared, also boxes ticked by hand.
  t[0][kSei] = Tick::Checked;
  t[7][kSei] = Tick::Checked;
  SelectAll(t, races, RaceFileKind::Seiseki);
  for (const RowTicks& r : t) EXPECT_EQ(r[kSei], Tick::Unchecked);
  // The first call ticked row 0 of the race-card column, so this call clears the column.
  SelectAll(t, races, RaceFileKind::Raceform);
  for (const RowTicks& r : t) EXPECT_EQ(r[kForm], Tick::Unchecked);
}

TEST(DownloadList, SidePanelTicksFiveRBackwardsAndForwards) {
  const RowMask races = RowsWithRace(Meeting(12));
  Ticks before{};
  // Designated 4 is the fifth row, 5R, so Before ticks rows 0 to 4.
  TickFromDesignated(before, races, 4, Direction::Before, RaceFileKind::Odds);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(before[static_cast<std::size_t>(i)][kOdds], i <= 4 ? Tick::Checked : Tick::Unchecked) << i;
  }
  Ticks after{};
  after[0][kOdds] = Tick::Checked;  // never unticked
  TickFromDesignated(after, races, 4, Direction::After, RaceFileKind::Odds);
  // Row 0 is skipped in this loop and checked after it, because After leaves it ticked.
  for (int i = 1; i < 12; ++i) {
    EXPECT_EQ(after[static_cast<std::size_t>(i)][kOdds], i >= 4 ? Tick::Checked : Tick::Unchecked) << i;
  }
  EXPECT_EQ(after[0][kOdds], Tick::Checked);
  // A 10-race meeting: "以後全部" stops at the last race.
  Ticks ten{};
  // Rows 10 and 11 have no race and are left alone.
  TickFromDesignated(ten, RowsWithRace(Meeting(10)), 4, Direction::After, RaceFileKind::Seiseki);
  EXPECT_EQ(ten[9][kSei], Tick::Checked);
  EXPECT_EQ(ten[10][kSei], Tick::Unchecked);
  EXPECT_EQ(DirectionTexts()[1], "以後全部");
}

TEST(DownloadList, LimitedMaskSetsOneBitPerBetType) {
  // The default ticks come from the pool table's inLimitedDownload flags.
  EXPECT_EQ(LimitedDownloadMask(kDefaultBetTicks), 31);
  // Boxes 0, 2 and 6 give 1 + 4 + 64.
  EXPECT_EQ(LimitedDownloadMask({true, false, true, false, false, false, true}), 69);
  EXPECT_EQ(LimitedDownloadMask({}), 0);
  // All seven boxes together give 127.
  EXPECT_EQ(LimitedDownloadMask({true, true, true, true, true, true, true}), 127);
  // Box 6 carries pool 6's label.
  EXPECT_EQ(BetTypeTexts()[6], "３連単");
}

TEST(DownloadList, DesignatedRaceStaysInsideTheShownMeeting) {
  const DateTime day = DateTime::FromDate(2007, 3, 13);
  // Two meetings of the day: 12R remembered, a 10-race meeting shows 10R.
  EXPECT_EQ(DesignatedIndex(11, 12, day, day), 11);
  EXPECT_EQ(DesignatedIndex(11, 10, day, day), 9);
  // One meeting: meeting 1 has no date, the first race is designated.
  EXPECT_EQ(DesignatedIndex(5, 12, day, DateTime()), 0);
  // An empty list gives -1, which TickFromDesignated ignores.
  EXPECT_EQ(DesignatedIndex(1, 0, day, day), -1);
}

TEST(DownloadList, OffDayDisablesDownloadsUnlessDebug) {
  const DateTime day = DateTime::FromDate(2007, 3, 13);
  // The hour does not matter, only the date.
  EXPECT_FALSE(IsOffDay(DateTime::FromCivil({2007, 3, 13, 9, 0, 0}), day));
  EXPECT_TRUE(IsOffDay(DateTime::FromDate(2007, 3, 14), day));
  // A missing meeting-0 date counts as an off day.
  EXPECT_TRUE(IsOffDay(DateTime::FromDate(2007, 3, 14), DateTime()));
  // On an off day the buttons need the debug switch; on a meeting day they are on without it.
  EXPECT_FALSE(DownloadButtonsEnabled(true, false));
  EXPECT_TRUE(DownloadButtonsEnabled(true, true));
  EXPECT_TRUE(DownloadButtonsEnabled(false, false));
}

TEST(DownloadList, AfterADownloadBoxesWithAFileTakeTheirFlag) {
  KaisaiRecord k = Meeting(12);
  Ticks t{};
  t[0][kOdds] = t[1][kOdds] = Tick::Checked;
  static_cast<DownloadRequests&>(k) = RequestsOfTicks(t, k);
  // Race 1 came (request cleared), race 2 did not (request kept, no file).
  k.DownloadOdds[0] = 0;
  k.OddsTime[0] = DateTime::FromCivil({2007, 3, 13, 15, 0, 0});
  TakeTicksAfterDownload(t, k);
  // Race 1 takes its cleared flag, and race 2 has no file time, so the user's tick stays.
  EXPECT_EQ(t[0][kOdds], Tick::Unchecked);
  EXPECT_EQ(t[1][kOdds], Tick::Checked);
}

}  // namespace
}  // namespace velmora::windowlogic
