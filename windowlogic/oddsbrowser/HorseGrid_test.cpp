/*
 * Checks the horse table's texts, colours and widths on races from test::MakeRace, together with
 * the row-based actions it works with: marks, the shared header sort cycle, the highlight and
 * wheel timer, and the axis and odds-mode menus. Most tests edit the fixture's state or race and
 * then build a fresh grid to read a cell, since a grid holds references and ranks the horses only
 * when it is built.
 */
#include "windowlogic/oddsbrowser/HorseGrid.h"

#include <gtest/gtest.h>

#include "windowlogic/oddsbrowser/HorseSelection.h"
#include "windowlogic/oddsbrowser/OddsColors.h"
#include "windowlogic/oddsbrowser/testsupport/TestRace.h"

namespace velmora::windowlogic {
namespace {

struct HorseGridTest : ::testing::Test {
  OddsBrowserState state;
  RaceData race = test::MakeRace(12);

  // A new grid per call, so the current state and race, ranks included, are read.
  std::string Text(int row, int column) const { return HorseGrid(state, race).At(row, column).text; }
  // The mark columns and 印 of the row showing horse h.
  std::string Marks(int h) const {
    // RowOfHorse gives the 0-based data row of horse index h; + 1 skips the header. The bars join
    // 軸, (a), (b) and 印, so "|||" means no mark.
    const int row = RowOfHorse(state, race, h) + 1;
    return Text(row, 0) + "|" + Text(row, 1) + "|" + Text(row, 2) + "|" + Text(row, 10);
  }
};

TEST_F(HorseGridTest, RowsFollowTheFieldAndSixteenWhenUnknown) {
  EXPECT_EQ(HorseGrid(state, race).RowCount(), 13);
  race.FieldSize = 0;
  // An unknown field size of 0 gives sixteen rows plus the header.
  EXPECT_EQ(HorseGrid(state, race).RowCount(), 17);
  race = RaceData{};  // nothing read: zero odds, sixteen empty rows
  EXPECT_EQ(HorseGrid(state, race).At(16, 4).text, "16");
  EXPECT_EQ(HorseGrid(state, race).At(16, 12).text, "  0.0～  0.0");
  EXPECT_EQ(HorseGrid(state, race).At(16, 9).text, "0 (±0 )");
  race = test::MakeRace(0);  // a race card without runners: no odds at all
  EXPECT_EQ(HorseGrid(state, race).At(1, 11).text, "取消");
}

TEST_F(HorseGridTest, HeaderAndWidthsFollowModeAndFont) {
  EXPECT_EQ(Text(0, 11), "単勝");
  state.OddsMode = 1;
  EXPECT_EQ(Text(0, 11), "単勝(馬)");
  EXPECT_EQ(Text(0, 8), "騎手 [kg]");
  EXPECT_EQ(HorseGrid(state, race, 9).ColumnWidth(6), 120);
  // 7 * 120 / 9 is 93.3, truncated to 93; 11 * 637 / 9 is 778.5, truncated to 778.
  EXPECT_EQ(HorseGrid(state, race, 7).ColumnWidth(6), 93);
  EXPECT_EQ(HorseGrid(state, race, 11).GridWidth(), 778);
  EXPECT_EQ(HorseGrid(state, race).At(1, 6).align, Align::Left);
  EXPECT_EQ(HorseGrid(state, race).At(1, 5).align, Align::Center);
}

TEST_F(HorseGridTest, OddsCellsByModeAndShare) {
  // Horse 3 (index 2): win 6.0, third favourite.
  EXPECT_EQ(Text(3, 11), "③   6.0");
  EXPECT_EQ(Text(3, 12), "  1.1～  1.5");
  state.ShareOn = true;
  EXPECT_EQ(Text(3, 11), "  13.3%");
  EXPECT_EQ(Text(3, 12), "72.7%");
  state.OddsMode = 1;
  const float s = race.Converted.ConvShare[2];
  EXPECT_EQ(Text(3, 11), "  " + FormatOddsCell(0, 6, s));
  state.ShareOn = false;
  // Converted odds rank the horses by the converted values.
  const HorseGrid grid(state, race);
  EXPECT_EQ(grid.At(3, 11).text,
            GetCircledNumber(grid.Rank(2) + 1) + " " + FormatOddsCell(race.Converted.ConvOdds[2], 5, 0));
}

TEST_F(HorseGridTest, ScratchedHorseShowsTorikeshiOnGrey) {
  // Index 4 is horse 5 on row 5; the highlight is put on row 1 so it cannot cover the grey.
  race.Odds.TanFukuWaku.Tansho[4] = kOddsOut;
  state.HighlightPos = {0, 0};
  const HorseGrid grid(state, race);
  EXPECT_EQ(grid.At(5, 11).text, "取消");
  EXPECT_EQ(grid.At(5, 12).text, "取消");
  // Grey runs from the number column to 印 but leaves the win column and the bracket colours alone.
  for (int c = 4; c <= 10; ++c) EXPECT_EQ(grid.At(5, c).back, colors::kLightGrey) << c;
  EXPECT_FALSE(grid.At(5, 11).back);
  EXPECT_FALSE(grid.At(5, 3).back == colors::kLightGrey);
  EXPECT_FALSE(grid.At(6, 4).back);
}

TEST_F(HorseGridTest, HighlightColoursColumnsFourToNine) {
  // HighlightPos[1] of 2 is the third data row, table row 3.
  state.HighlightPos = {2, 2};
  const HorseGrid grid(state, race);
  for (int c = 4; c <= 9; ++c) EXPECT_EQ(grid.At(3, c).back, colors::kHighlight) << c;
  EXPECT_FALSE(grid.At(3, 10).back);
  EXPECT_FALSE(grid.At(1, 4).back);
}

TEST_F(HorseGridTest, SharpFallColoursTheWinCellOnly) {
  race.Odds.TanFukuWaku.Tansho[4] = kOddsOut;
  PerBrowserHorse<bool> falls{};
  falls[2] = true;  // horse 3
  falls[4] = true;  // horse 5, scratched: nothing to mark
  state.HighlightPos = {2, 2};
  HorseGrid grid(state, race);
  EXPECT_FALSE(grid.At(3, kColWin).back) << "no flags set";
  // The flags live in the grid, not in the state, so they apply from the next At call on this
  // grid.
  grid.SetSharpFalls(falls);
  EXPECT_EQ(grid.At(3, kColWin).back, colors::kSharpFall);
  // The win cell's colour does not take the highlight from the rest of the row.
  EXPECT_EQ(grid.At(3, kColNumber).back, colors::kHighlight);
  EXPECT_FALSE(grid.At(3, kColPlace).back);
  EXPECT_FALSE(grid.At(2, kColWin).back);
  // Row 5 is horse 5, scratched: a flag alone does not colour a win cell without positive odds.
  EXPECT_FALSE(grid.At(5, kColWin).back);
  // The flags follow the horse when the rows are sorted.
  SortHorses(state, race, HorseSortKey::Win);
  SortHorses(state, race, HorseSortKey::Win);
  HorseGrid sorted(state, race);
  sorted.SetSharpFalls(falls);
  EXPECT_EQ(sorted.At(RowOfHorse(state, race, 2) + 1, kColWin).back, colors::kSharpFall);
  EXPECT_EQ(sorted.ColumnCount(), 13);
}

TEST_F(HorseGridTest, BracketColumnTakesTheBracketColours) {
  const HorseGrid grid(state, race);  // 12 runners: horse 9 is in bracket 7
  EXPECT_EQ(grid.At(9, 3).text, "7");
  EXPECT_EQ(grid.At(9, 3).back, GetBracketColors(7)->back);
  EXPECT_EQ(grid.At(2, 3).fore, colors::kWhite);
}

TEST(HorseGridTexts, FinishWeightNameAndJockey) {
  // -5 is no known code, so like 0 it shows nothing.
  const std::pair<std::int32_t, const char*> finishes[] = {{1, "1"},     {12, "12"},   {0, ""},      {-1, "取消"},
                                                           {-2, "除外"}, {-3, "中止"}, {-4, "失格"}, {-5, ""}};
  for (const auto& [cyaku, text] : finishes) EXPECT_EQ(HorseGrid::FinishText(cyaku), text) << cyaku;
  EXPECT_EQ(HorseGrid::WeightText(480, 4), "480 (+4 )");
  EXPECT_EQ(HorseGrid::WeightText(472, -6), "472 (-6 )");
  EXPECT_EQ(HorseGrid::WeightText(480, 0), "480 (±0 )");
  EXPECT_EQ(HorseGrid::WeightText(452, kFirstWeighing), "452 (初)");
  EXPECT_EQ(HorseGrid::WeightText(0, 0), "0 (±0 )");

  OddsBrowserState state;
  RaceData race = test::MakeRace(2);
  race.Info.Horse.Name[0] = "アイウエオカキクケコ";  // ten characters: narrowed
  race.Info.Horse.Name[1] = "アイウエオカキクケ";    // nine: as it is
  race.Info.Horse.Jockey[0] = "的場文男";
  race.Info.Horse.Hande[0] = 560;
  race.Info.Horse.Jockey[1] = "ﾏｲｹﾙ･ﾃﾞﾑｰﾛﾃｽﾄ";  // 13 bytes: no padding
  race.Info.Horse.Hande[1] = 545;
  const HorseGrid grid(state, race);
  EXPECT_EQ(grid.At(1, 6).text, "ｱｲｳｴｵｶｷｸｹｺ");
  EXPECT_EQ(grid.At(2, 6).text, "アイウエオカキクケ");
  // 的場文男 is 8 wide in CP932, so three spaces bring it to 11 before 56.0.
  EXPECT_EQ(grid.At(1, 8).text, "的場文男   56.0");
  EXPECT_EQ(grid.At(2, 8).text, "ﾏｲｹﾙ･ﾃﾞﾑｰﾛﾃｽﾄ54.5");
}

TEST_F(HorseGridTest, MarksToggleMoveAndStayWithTheirHorses) {
  ASSERT_TRUE(ToggleMark(state, race, 3, 0));  // 軸 on horse 3
  ASSERT_TRUE(ToggleMark(state, race, 5, 0));  // 軸 on horse 5 takes it from horse 3
  // Horse 3 lost the axis to horse 5, whose 軸 shows in column 0 and in 印.
  EXPECT_EQ(Marks(2), "|||");
  EXPECT_EQ(Marks(4), "◎|||◎");
  ASSERT_TRUE(ToggleMark(state, race, 5, 0));  // and again: off
  EXPECT_EQ(Marks(4), "|||");

  ToggleMark(state, race, 2, 1);  // (a) on horse 2, then (b): ▲ becomes ×
  ToggleMark(state, race, 2, 2);
  // Marks(1) is horse 2: (b) replaced (a) both in the mark columns and in 印.
  EXPECT_EQ(Marks(1), "||×|×");
  ToggleMark(state, race, 7, 1);
  ToggleMark(state, race, 8, 1);  // (a) on several horses
  EXPECT_EQ(state.Marks[6], kMarkA);
  EXPECT_EQ(state.Marks[7], kMarkA);

  SortHorses(state, race, HorseSortKey::Win);
  SortHorses(state, race, HorseSortKey::Win);  // descending: horse 12 first
  EXPECT_EQ(Text(1, 4), "12");
  // Marks are kept by horse index, so after the sort they move with horses 2 and 8 instead of
  // staying on their rows.
  EXPECT_EQ(Marks(1), "||×|×");
  EXPECT_EQ(Marks(7), "|▲||▲");
  EXPECT_EQ(Text(RowOfHorse(state, race, 7) + 1, 1), "▲");

  EXPECT_FALSE(ToggleMark(state, race, 0, 0));   // header
  EXPECT_FALSE(ToggleMark(state, race, 13, 0));  // beyond the field
  // Column 3 is the bracket column, not a mark column.
  EXPECT_FALSE(ToggleMark(state, race, 1, 3));
  state.OddsEnlarged = true;
  // An enlarged odds matrix refuses marks.
  EXPECT_FALSE(ToggleMark(state, race, 1, 0));
}

TEST_F(HorseGridTest, OneSortCycleSharedByTheHeaders) {
  race.Odds.TanFukuWaku.Fukusho[0][0] = 90;  // horse 1 has the longest place odds
  auto first = [&] { return state.HorseOrder[0] + 1; };
  SortHorses(state, race, HorseSortKey::Win);
  EXPECT_EQ(first(), 1);
  EXPECT_EQ(state.HorseOrder[11] + 1, 12);
  SortHorses(state, race, HorseSortKey::Win);
  EXPECT_EQ(first(), 12);
  // The third click on the same header goes back to the identity order.
  SortHorses(state, race, HorseSortKey::Win);
  EXPECT_EQ(state.HorseOrder, OddsBrowserState::Identity());
  SortHorses(state, race, HorseSortKey::Win);    // 1: ascending by win
  SortHorses(state, race, HorseSortKey::Place);  // 2: descending by place
  EXPECT_EQ(state.HorseSort, 2);
  // Place continues the cycle at step 2 instead of restarting, so horse 1 with place odds 90 comes
  // first.
  EXPECT_EQ(first(), 1);
}

TEST_F(HorseGridTest, FinishSortPutsFinishersThenTheRest) {
  race.Result.Cyaku = {3, 0, 1, -4, -1, 2, -2, -3, 4, 5, 6, 7};
  SortHorses(state, race, HorseSortKey::Finish);
  std::string finishes;
  for (int row = 1; row <= 12; ++row) finishes += Text(row, 5) + ",";
  EXPECT_EQ(finishes, "1,2,3,4,5,6,7,,取消,除外,中止,失格,");
}

// Scratched horses and horses without a figure stay below the sorted ones
// whichever way the sort runs, and the header says which way it runs.
TEST_F(HorseGridTest, HorsesWithoutAFigureStayLastInBothDirections) {
  // Horses 3 and 9 are scratched and horse 6 has no odds; the loop gives the rest place odds 10 +
  // index, so the place order is the reverse of the numbers except horse 1 at 90.
  race.Odds.TanFukuWaku.Tansho[2] = kOddsOut;  // horse 3 scratched
  race.Odds.TanFukuWaku.Fukusho[2] = {kOddsOut, kOddsOut};
  race.Odds.TanFukuWaku.Tansho[5] = kNoOdds;  // horse 6 without odds
  race.Odds.TanFukuWaku.Fukusho[5] = {kNoOdds, kNoOdds};
  race.Odds.TanFukuWaku.Tansho[8] = kOddsOut;  // horse 9 scratched
  race.Odds.TanFukuWaku.Fukusho[8] = {kOddsOut, kOddsOut};
  for (std::size_t i = 0; i < 12; ++i) {
    if (race.Odds.TanFukuWaku.Fukusho[i][0] > 0) race.Odds.TanFukuWaku.Fukusho[i][0] = 10 + static_cast<int>(i);
  }
  race.Odds.TanFukuWaku.Fukusho[0][0] = 90;
  auto order = [&] {
    std::string horses;
    for (int p = 0; p < 12; ++p) horses += std::to_string(state.HorseOrder[static_cast<std::size_t>(p)] + 1) + ",";
    return horses;
  };
  struct Step {
    HorseSortKey key;
    const char* order;
    int column;
    const char* header;
  } const steps[] = {
      {HorseSortKey::Win, "1,2,4,5,7,8,10,11,12,6,3,9,", 11, "単勝△"},
      {HorseSortKey::Win, "12,11,10,8,7,5,4,2,1,6,3,9,", 11, "単勝▽"},
      {HorseSortKey::Win, "1,2,3,4,5,6,7,8,9,10,11,12,", 11, "単勝"},
      {HorseSortKey::Win, "1,2,4,5,7,8,10,11,12,6,3,9,", 11, "単勝△"},
      {HorseSortKey::Place, "1,12,11,10,8,7,5,4,2,6,3,9,", 12, "複勝▽"},
  };
  // Each step sorts once more; horse 6 without odds always comes before the scratched horses 3 and
  // 9, which keep number order.
  for (const Step& s : steps) {
    SortHorses(state, race, s.key);
    EXPECT_EQ(order(), s.order) << s.header;
    EXPECT_EQ(Text(0, s.column), s.header);
  }
  EXPECT_EQ(Text(0, 11), "単勝") << "only the header sorted by shows the direction";
  // 着: finishers, then no result, then 取消 (a scratched horse without a
  // result counts as 取消), 除外, 中止, 失格, in both directions.
  ResetOrders(state);
  // Horses 3 and 9 have no result but are scratched, so they sort with horse 5 under 取消; horse 2
  // is the only one with neither a result nor a scratching.
  race.Result.Cyaku = {3, 0, 0, -4, -1, 2, -2, -3, 0, 5, 6, 1};
  SortHorses(state, race, HorseSortKey::Finish);
  // Finishers by place, then horse 2, then 取消 3, 5, 9, 除外 7, 中止 8 and 失格 4; the descending run
  // reverses only the finishers.
  EXPECT_EQ(order(), "12,6,1,10,11,2,3,5,9,7,8,4,");
  EXPECT_EQ(Text(0, 5), "着△");
  SortHorses(state, race, HorseSortKey::Finish);
  EXPECT_EQ(order(), "11,10,1,6,12,2,3,5,9,7,8,4,");
  EXPECT_EQ(Text(0, 5), "着▽");
}

TEST_F(HorseGridTest, HighlightFollowsItsHorseThroughASort) {
  state.HighlightPos = {3, 3};  // horse 4
  SortHorses(state, race, HorseSortKey::Win);
  SortHorses(state, race, HorseSortKey::Win);
  EXPECT_EQ(state.HorseOrder[static_cast<std::size_t>(state.HighlightPos[1])], 3);
}

TEST_F(HorseGridTest, WheelStopsAtTheEndsAndSettlesIntoTheAxis) {
  // WheelMinus moves the highlight down a row and stops on the last of 12.
  for (int i = 0; i < 20; ++i) WheelMinus(state, race);
  EXPECT_EQ(state.HighlightPos[1], 11);  // the last row of 12
  EXPECT_TRUE(state.WheelTimerOn);
  EXPECT_FALSE(WheelTimerTick(state, race));  // first tick: remembers
  // The '-' key moves the highlight up one row, to index 10.
  EXPECT_TRUE(HorseGridKey(state, race, '-'));
  EXPECT_FALSE(WheelTimerTick(state, race));  // moved since: remembers again
  // A second tick with no move in between makes the highlighted row's horse the axis: index 10 in
  // identity order.
  EXPECT_TRUE(WheelTimerTick(state, race));   // rested
  EXPECT_EQ(state.AxisHorse, 10);
  EXPECT_FALSE(state.WheelTimerOn);
  // With the timer off, ticks do nothing.
  EXPECT_FALSE(WheelTimerTick(state, race));

  for (int i = 0; i < 20; ++i) HorseGridKey(state, race, '-');
  EXPECT_EQ(state.HighlightPos[1], 0);
  // A key the grid does not handle returns false.
  EXPECT_FALSE(HorseGridKey(state, race, 'x'));
}

TEST_F(HorseGridTest, AxisFromTheWheelIsTheHorseOfTheRowInSortedOrder) {
  SortHorses(state, race, HorseSortKey::Win);
  SortHorses(state, race, HorseSortKey::Win);  // row 1 shows horse 12
  // After the descending sort row index 1 shows horse 11; WheelPlus moves up to row 0, horse 12.
  state.HighlightPos = {1, 1};
  WheelPlus(state, race);
  WheelTimerTick(state, race);
  // The first tick remembers and the second settles; the axis is a horse index, 11 for horse 12,
  // not a row.
  ASSERT_TRUE(WheelTimerTick(state, race));
  EXPECT_EQ(state.AxisHorse, 11);
}

TEST_F(HorseGridTest, HorseAndOddsModeMenus) {
  state.AxisHorse = 2;
  const auto menu = HorseMenu(state, race);
  EXPECT_EQ(menu[0].text, "[01] ウマ1");
  EXPECT_EQ(menu[11].text, "[12] ウマ12");
  EXPECT_TRUE(menu[11].visible);
  // Index 12 lies past the 12 runners, so its entry is hidden.
  EXPECT_FALSE(menu[12].visible);
  EXPECT_TRUE(menu[2].checked);
  EXPECT_FALSE(menu[0].checked);
  ChooseAxisHorse(state, race, 6);
  EXPECT_EQ(state.AxisHorse, 6);
  // Choosing an axis horse also moves the highlight to its row, row 6 in identity order.
  EXPECT_EQ(state.HighlightPos[1], 6);

  SetOddsMode(state, 1);
  const auto modes = OddsModeMenu(state);
  EXPECT_EQ(modes[1].text, "馬連換算オッズ表示");
  EXPECT_TRUE(modes[1].checked);
  EXPECT_FALSE(modes[0].checked);
  // An unknown mode is ignored and the previous one stays.
  SetOddsMode(state, 7);
  EXPECT_EQ(state.OddsMode, 1);
}

}  // namespace
}  // namespace velmora::windowlogic
