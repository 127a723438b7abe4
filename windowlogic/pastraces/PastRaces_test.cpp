/*
 * Tests the past-races logic with three hand-built races, newest first. It checks the cells and
 * colours, the note and title, the terminal text, and how grid rows map to horses through a shown
 * order.
 */
#include "windowlogic/pastraces/PastRaces.h"

#include <gtest/gtest.h>

#include "windowlogic/oddsbrowser/OddsColors.h"

namespace velmora::windowlogic {
namespace {

// Builds one HorseRace with a fixed name; nullopt fields stand for unknown values.
history::HorseRace Race(std::string day, std::string course, int race, int horse, std::optional<int> win10,
                        std::optional<int> popularity, std::optional<int> finish) {
  history::HorseRace r;
  r.Day = std::move(day);
  r.CourseName = std::move(course);
  r.Race = race;
  r.Horse = horse;
  r.Name = "ベルモラ";
  r.Win10 = win10;
  r.Popularity = popularity;
  r.Finish = finish;
  return r;
}

history::HorseHistoryResult ThreeRaces() {
  history::HorseHistoryResult result;
  // The second race has no finish, and the third has no win odds or popularity, so each dash case
  // is covered. 12345 gives a five-digit odds figure.
  result.races = {Race("2026-12-01", "大井", 11, 5, 23, 1, 1), Race("2026-11-15", "川崎", 3, 12, 12345, 12, std::nullopt),
                  Race("2026-11-02", "浦和", 7, 1, std::nullopt, std::nullopt, 3)};
  return result;
}

TEST(PastRaces, CellsShowEachRaceNewestFirstWithDashesWhereNothingIsKnown) {
  const PastRacesGrid grid(ThreeRaces().races);
  // One header row plus three races.
  ASSERT_EQ(grid.RowCount(), 4);
  const char* expected[4][PastRacesGrid::kColumns] = {
      {"日付", "場", "R", "馬番", "単勝", "人気", "着"},
      {"2026-12-01", "大井", "11R", "5", "2.3", "1", "1"},
      {"2026-11-15", "川崎", "3R", "12", "1234.5", "12", "-"},  // out or no result yet
      {"2026-11-02", "浦和", "7R", "1", "-", "-", "3"},          // not sold
  };
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < PastRacesGrid::kColumns; ++c) EXPECT_EQ(grid.At(r, c).text, expected[r][c]) << r << "," << c;
  EXPECT_TRUE(grid.At(1, 6).bold);  // a win stands out
  EXPECT_EQ(grid.At(1, 6).fore, colors::kRed);
  EXPECT_EQ(grid.At(3, 6).fore, colors::kBlue);
  // An unknown finish gets no colour.
  EXPECT_FALSE(grid.At(2, 6).fore.has_value());
  EXPECT_EQ(grid.At(2, 4).fore, GetOddsColor(12345));
  // Row 9 is out of range, so the cell is empty.
  EXPECT_TRUE(grid.At(9, 0).text.empty());
}

TEST(PastRaces, NoteSaysHowManyRacesOrWhyThereAreNone) {
  EXPECT_EQ(PastRacesNote(ThreeRaces()), "3走（2026-11-02～2026-12-01）");
  // The no-record text, not the error text, shows that a default-made status counts as ok.
  EXPECT_EQ(PastRacesNote({}), "記録がありません（オッズ履歴は velmora-cli history update で取り込みます）");
  history::HorseHistoryResult failed;
  failed.status = history::Status::Error("no such table: races");
  EXPECT_EQ(PastRacesNote(failed), "過去の成績を読めませんでした（no such table: races）");
  EXPECT_EQ(PastRacesTitle(5, "ベルモラ"), "過去の成績  ⑤ ベルモラ");
  EXPECT_EQ(PastRacesTitle(0, "ベルモラ"), "過去の成績  ベルモラ");
}

TEST(PastRaces, TerminalTextAlignsColumnsByCodePageWidth) {
  // 日付 is 4 code page 932 bytes against 10 for a date, so it gets 6 blanks plus the 2-blank
  // separator before 場.
  EXPECT_EQ(PastRacesText(5, "ベルモラ", ThreeRaces()),
            "過去の成績  ⑤ ベルモラ\n"
            "日付        場      R  馬番    単勝  人気  着\n"
            "2026-12-01  大井  11R     5     2.3     1   1\n"
            "2026-11-15  川崎   3R    12  1234.5    12   -\n"
            "2026-11-02  浦和   7R     1       -     -   3\n"
            "3走（2026-11-02～2026-12-01）\n");
  // Without races the header row is left out too.
  EXPECT_EQ(PastRacesText(5, "ベルモラ", {}),
            "過去の成績  ⑤ ベルモラ\n記録がありません（オッズ履歴は velmora-cli history update で取り込みます）\n");
}

TEST(PastRaces, GridRowsNameTheirHorseInTheShownOrder) {
  RaceData race;
  race.FieldSize = 3;
  race.Info.Horse.Name[0] = "アルファ";
  race.Info.Horse.Name[2] = "ガンマ";
  OddsBrowserState state;
  // HorseOrder lists horse indices in row order.
  state.HorseOrder[0] = 2;  // sorted: horse 3 on the first row
  state.HorseOrder[1] = 0;
  state.HorseOrder[2] = 1;
  EXPECT_EQ(HorseOfGridRow(state, race, 1), 2);
  EXPECT_EQ(HorseOfGridRow(state, race, 2), 0);
  // Row 3 maps to index 1, which has no name on the card.
  EXPECT_EQ(HorseOfGridRow(state, race, 3), std::nullopt);  // no name on the card
  EXPECT_EQ(HorseOfGridRow(state, race, 0), std::nullopt);  // the header
  // Row 4 is past the rows ShownHorses allows for this race.
  EXPECT_EQ(HorseOfGridRow(state, race, 4), std::nullopt);  // past the field
  EXPECT_EQ(PastRacesMenuText(3, "ガンマ"), "過去の成績…  ③ ガンマ");
}

}  // namespace
}  // namespace velmora::windowlogic
