/*
 * Checks the odds browser's selection setters, header texts, race buttons, menus and icons, and
 * then the race loader against race files put into a test file environment. The RaceLoaderTest
 * fixture gives each test a fresh environment, a RaceDataStore bound to it, the Oi meeting, a
 * state and a sixteen-runner race. Its tests put pages first, then call LoadRace or ReloadRace,
 * then check the report, the race and the state. The race starts full, so the tests can see which
 * values a load replaces and which it clears.
 */
#include "windowlogic/oddsbrowser/RaceHeader.h"

#include <gtest/gtest.h>

#include "racefiles/OddsFile.h"
#include "racefiles/testsupport/RaceFilesTestSupport.h"
#include "windowlogic/oddsbrowser/RaceLoader.h"
#include "windowlogic/oddsbrowser/testsupport/TestRace.h"

namespace velmora::windowlogic {
namespace {

// Makes a test meeting whose RaceNo is the given count; the selection, button and menu tests below
// treat RaceNo as the number of races in the meeting.
KaisaiRecord Meeting(int races) {
  KaisaiRecord m = velmora::test::OiMeeting();
  m.RaceNo = races;
  return m;
}

// Kaisai is a zero-based index into the table. Asking 1 keeps 1, because table[1] is a real
// meeting. Asking 2 falls back to 0, because that entry is a default record. Asking 3, -1 or 0
// gives 0, being out of range or already the first.
TEST(OddsBrowserSelection, KaisaiAndRaceNoFallBackToTheFirst) {
  std::array<KaisaiRecord, 3> table{Meeting(12), Meeting(5), KaisaiRecord{}};
  OddsBrowserState state;
  const std::pair<int, int> meetings[] = {{1, 1}, {2, 0}, {3, 0}, {-1, 0}, {0, 0}};
  for (const auto& [asked, shown] : meetings) {
    SetKaisai(state, asked, table);
    EXPECT_EQ(state.Kaisai, shown) << asked;
  }
  // With the twelve-race meeting, 5 and 12 stay, while 0, -3 and 13 fall back to race 1.
  const std::pair<int, int> races[] = {{5, 5}, {0, 1}, {-3, 1}, {13, 1}, {12, 12}};
  for (const auto& [asked, shown] : races) {
    SetRaceNo(state, asked, table[0]);
    EXPECT_EQ(state.raceNo, shown) << asked;
  }
  // The bound comes from the meeting passed in, not from the last one: race 6 of the five-race
  // meeting falls back to 1.
  SetRaceNo(state, 6, table[1]);
  EXPECT_EQ(state.raceNo, 1);
}

// ResetSelection clears marks, the axis horse, the odds mode, the filter and the highlight, but
// leaves the chosen bet types switched on.
TEST(OddsBrowserSelection, ResetClearsTheUsersChoicesButNotBetTypes) {
  OddsBrowserState state;
  state.Marks[3] = kAxisMark;
  state.AxisHorse = 3;
  state.OddsMode = 1;
  state.FilterOn = true;
  state.HighlightPos = {4, 5};
  state.BetTypeOn[MatrixColumnOf(BetType::Umaren)] = 1;
  ResetSelection(state);
  EXPECT_EQ(state.Marks[3], kNoMark);
  EXPECT_EQ(state.AxisHorse, 0);
  EXPECT_EQ(state.OddsMode, 0);
  EXPECT_FALSE(state.FilterOn);
  EXPECT_EQ(state.HighlightPos, (std::array<std::int32_t, 2>{0, 0}));
  EXPECT_EQ(state.BetTypeOn[MatrixColumnOf(BetType::Umaren)], 1);
}

// Index 4 of Name and OddsTime is what these texts read for race 5. Until OddsTime is set, the
// title reads 未取得. The race name comes back without its surrounding spaces, and the distance is
// padded to four digits (800 gives 0800).
TEST(RaceHeader, Texts) {
  KaisaiRecord m = Meeting(12);
  m.Name[4] = "  春霞賞 ";
  EXPECT_EQ(TitleText(m, 5), "ベルモラSPAT4  [オッズ未取得]");
  m.OddsTime[4] = DateTime::FromCivil({2010, 3, 13, 15, 2, 9});
  EXPECT_EQ(TitleText(m, 5), "ベルモラSPAT4  [更新時間：15:02:09]");
  EXPECT_EQ(RaceNumberText(7), "7R");
  EXPECT_EQ(PostTimeText(m, 5), "15:30発走");
  EXPECT_EQ(RaceNameText(m, 5), "春霞賞");
  RaceInfo info;
  info.Track = "芝右";
  info.Distance = 1000;
  EXPECT_EQ(TrackText(info), "芝右1000ｍ");
  info.Track = "ダ";
  info.Distance = 800;
  EXPECT_EQ(TrackText(info), "ダ0800ｍ");
  EXPECT_EQ(CsvFileName(m, 5), "2010年03月13日大井05R");
}

// The previous button needs a race above 1, and the next button needs a race below the meeting's
// count. So race 1 of 1 has neither, race 1 of 12 has next only, race 12 of 12 has previous only,
// and race 6 of 12 has both.
TEST(RaceHeader, ButtonsMenusAndIcons) {
  const std::tuple<int, int, bool, bool> cases[] = {
      {1, 1, false, false}, {12, 1, false, true}, {12, 12, true, false}, {12, 6, true, true}};
  for (const auto& [races, race, previous, next] : cases) {
    const RaceButtons b = RaceButtonState(Meeting(races), race);
    EXPECT_EQ(b.previous, previous) << races << " " << race;
    EXPECT_EQ(b.next, next) << races << " " << race;
  }
  const std::vector<std::string> menu = RaceMenuEntries(Meeting(12));
  ASSERT_EQ(menu.size(), 12U);
  EXPECT_EQ(menu[0], "第１レース");
  EXPECT_EQ(menu[11], "第１２レース");
  // A meeting with zero races still yields one menu entry.
  EXPECT_EQ(RaceMenuEntries(Meeting(0)).size(), 1U);

  RaceInfo info;
  // With Baba and Weather unset, no icon position is given. Baba 4 and Weather 1 give positions 3
  // and 4.
  EXPECT_FALSE(ConditionIconPositions(info).going);
  EXPECT_FALSE(ConditionIconPositions(info).weather);
  info.Baba = 4;
  info.Weather = 1;
  EXPECT_EQ(ConditionIconPositions(info).going, 3);
  EXPECT_EQ(ConditionIconPositions(info).weather, 4);

  // The default record in the middle gives no course entry, and each entry keeps its table index,
  // so the third meeting reports 2.
  std::array<KaisaiRecord, 3> table{Meeting(12), KaisaiRecord{}, Meeting(10)};
  table[2].Course = 57;
  const std::vector<CourseEntry> courses = CourseEntries(table);
  ASSERT_EQ(courses.size(), 2U);
  EXPECT_EQ(courses[0].text, "2010年03月13日(土) 第13回大井3日");
  EXPECT_EQ(courses[1].meeting, 2);
}

// Each test gets its own file environment and store, so pages put by one test are never seen by
// another.
struct RaceLoaderTest : ::testing::Test {
  velmora::test::RaceFilesEnv files;
  RaceDataStore store{files.env};
  KaisaiRecord meeting = velmora::test::OiMeeting();
  OddsBrowserState state;
  RaceData race = test::MakeRace(16);

  // Writes the odds file for the race under its race file name, stamped with the environment
  // clock's current time and encoded as CP932.
  void PutOdds(int raceNo, const RaceOdds& odds) {
    const std::string name = RaceFileName("大井", raceNo, "オッズ.ODD");
    files.PutPage(name, text::EncodeCp932(OddsFile::Build(meeting, raceNo, odds, files.clock.Now())));
  }
};

// Reading changes no record; the window's reload hands the field size the
// race card gives to the meeting table's operation, which tells the windows.
TEST_F(RaceLoaderTest, TheRaceCardsFieldSizeGoesIntoTheTableThroughItsOperation) {
  // The race-file library's race card of 大井 10R (ten runners; the meeting says sixteen).
  const std::filesystem::path card =
      std::filesystem::path(VELMORA_TEST_DATA).parent_path().parent_path() / "racefiles/testdata/raceform_oi10.RF";
  // The card names ten runners while the meeting's Tou for race 10 says sixteen, so the field size
  // seen below can only have come from the card.
  files.PutPage(RaceFileName("大井", 10, "出馬表.RF"), velmora::test::TempDir::Read(card));
  const int slot = KaisaiRecord::Slot(10);
  ASSERT_EQ(meeting.Tou[slot], 16);
  // LoadRace takes the size from the card into both the report and the race, while the meeting it
  // was given still says sixteen.
  const RaceLoadReport read = LoadRace(store, files.DataFolder(), meeting, 10, race);
  EXPECT_EQ(read.fieldSize, 10);
  EXPECT_EQ(race.FieldSize, 10);

  MeetingTable table;
  table.Replace({meeting});
  int told = 0;
  // The subscription counts how often the table announces a change. After the first reload the
  // table says ten and has announced exactly one change.
  const MeetingTable::Subscription heard = table.Subscribe([&](MeetingTable::Change) { ++told; });
  state.raceNo = 10;
  ReloadRace(state, race, store, files.DataFolder(), table);
  EXPECT_EQ(table[0].Tou[slot], 10);
  EXPECT_EQ(race.FieldSize, 10);
  EXPECT_EQ(told, 1);
  ReloadRace(state, race, store, files.DataFolder(), table);
  EXPECT_EQ(told, 1) << "the same field size again changes nothing";
}

TEST_F(RaceLoaderTest, MissingFilesAreNamedAndLeaveZeros) {
  // With no files at all, each kind is Missing and the race is emptied. The field size falls back
  // to the meeting's sixteen.
  const RaceLoadReport report = ReloadRace(state, race, store, files.DataFolder(), meeting);
  EXPECT_EQ(report.State(RaceFileKind::Odds), RaceFileState::Missing);
  EXPECT_EQ(report.State(RaceFileKind::Raceform), RaceFileState::Missing);
  EXPECT_EQ(report.State(RaceFileKind::Seiseki), RaceFileState::Missing);
  EXPECT_EQ(report.ProblemText(),
            "オッズ: ファイルがありません\n出馬表: ファイルがありません\n成績: ファイルがありません\n");
  EXPECT_EQ(race.Win(0), 0);  // the previous race's values are gone
  EXPECT_EQ(race.Converted.ConvOdds[0], 0);
  EXPECT_EQ(race.FieldSize, 16);
}

// A reload keeps marks, bet types and odds mode. It puts HorseOrder back to identity and
// MatrixSort to zero, and moves the highlight onto the axis horse's row.
TEST_F(RaceLoaderTest, ReloadKeepsTheUsersChoicesAndResetsOrders) {
  RaceOdds odds = test::MakeRace(16).Odds;
  PutOdds(1, odds);
  meeting.OddsTime[0] = DateTime::FromCivil({2010, 3, 13, 12, 0, 0});
  state.Marks[4] = kAxisMark;
  state.AxisHorse = 4;
  state.BetTypeOn[MatrixColumnOf(BetType::Sanrentan)] = 1;
  state.OddsMode = 1;
  state.HorseSort = 1;
  state.HorseOrder[0] = 4;
  state.HorseOrder[4] = 0;
  state.MatrixSort = {2, 1};
  const RaceLoadReport report = ReloadRace(state, race, store, files.DataFolder(), meeting);
  EXPECT_EQ(report.State(RaceFileKind::Odds), RaceFileState::Read);
  EXPECT_EQ(race.Win(2), 60);
  EXPECT_GT(race.Converted.ConvOdds[0], 0);
  EXPECT_EQ(state.Marks[4], kAxisMark);
  EXPECT_EQ(state.BetTypeOn[MatrixColumnOf(BetType::Sanrentan)], 1);
  EXPECT_EQ(state.OddsMode, 1);
  EXPECT_EQ(state.HorseOrder, OddsBrowserState::Identity());
  EXPECT_EQ(state.MatrixSort, (std::array<std::int32_t, 2>{0, 0}));
  EXPECT_EQ(state.HighlightPos[1], 4);  // on the axis horse's row
  EXPECT_EQ(state.LoadedTimes[0], meeting.OddsTime[0]);

  // LoadedTimes now equal the meeting's times, so no reload is due until a later file time such as
  // SeisekiTime appears.
  EXPECT_FALSE(NeedsReload(state, meeting));
  meeting.SeisekiTime[0] = DateTime::FromCivil({2010, 3, 13, 12, 5, 0});
  EXPECT_TRUE(NeedsReload(state, meeting));
}

// Two downloads within one minute: the second file's odds are shown, not
// the first's that the store still holds.
TEST_F(RaceLoaderTest, AReloadReadsOddsRewrittenWithinTheMinute) {
  RaceOdds odds = test::MakeRace(16).Odds;
  PutOdds(1, odds);
  ReloadRace(state, race, store, files.DataFolder(), meeting);
  ASSERT_EQ(race.Win(2), 60);
  // One win figure is changed and the file rewritten with the same clock. Only the forced re-read
  // in ReloadRace can show 75.
  odds.TanFukuWaku.Tansho[2] = 75;
  PutOdds(1, odds);  // the same clock, so the same minute in the file
  ReloadRace(state, race, store, files.DataFolder(), meeting);
  EXPECT_EQ(race.Win(2), 75);
}

TEST_F(RaceLoaderTest, SmallFieldReturnsToNormalOdds) {
  state.raceNo = 6;  // eight runners
  state.OddsMode = 1;
  // The field size of eight is below nine, so the reload drops OddsMode back to 0.
  ReloadRace(state, race, store, files.DataFolder(), meeting);
  EXPECT_EQ(state.OddsMode, 0);
  EXPECT_EQ(race.FieldSize, 8);
}

// A damaged file (here a horse number out of range, and an empty results
// file the writer never makes) shows nothing of it; the report names the
// file and the line.
TEST_F(RaceLoaderTest, ADamagedFileIsReportedAndNotShown) {
  // Uma=19 lies out of range after a good first horse. Even the first horse's name is not shown,
  // because a damaged file gives nothing.
  files.PutPage(RaceFileName("大井", 1, "出馬表.RF"),
                "[HorseInfo]\r\nUma=01\r\nName=before\r\nUma=19\r\nName=after\r\n");
  files.PutPage(RaceFileName("大井", 1, "成績.SEI"), "");
  const RaceLoadReport report = ReloadRace(state, race, store, files.DataFolder(), meeting);
  EXPECT_EQ(report.State(RaceFileKind::Raceform), RaceFileState::Damaged);
  EXPECT_EQ(report.State(RaceFileKind::Seiseki), RaceFileState::Damaged);
  EXPECT_TRUE(report.AnyDamaged());
  EXPECT_EQ(race.Info.Horse.Name[0], "");
  const std::string text = report.ProblemText();
  EXPECT_NE(text.find("出馬表: ファイルが壊れています (大井01R出馬表.RF 行 1:"), std::string::npos) << text;
  EXPECT_NE(text.find("成績: ファイルが壊れています"), std::string::npos) << text;
}

}  // namespace
}  // namespace velmora::windowlogic
