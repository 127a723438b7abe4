/*
 * Checks the odds matrix on a 12-runner test race, changing the browser state through the same
 * actions the window calls: ToggleBetType, SortOddsMatrix, SetFilter and ChooseAxisHorse. The
 * fixture finds a horse's row or column by asking the matrix, so cases hold however the groups are
 * laid out. Further cases cover the bet-type buttons and click areas. The last one shows that the
 * cells WidthCells names are as wide as the widest cell each column holds.
 */
#include "windowlogic/oddsbrowser/OddsMatrix.h"

#include <gtest/gtest.h>

#include <array>

#include "core/Text.h"

#include "windowlogic/oddsbrowser/HorseSelection.h"
#include "windowlogic/oddsbrowser/MatrixActions.h"
#include "windowlogic/oddsbrowser/OddsColors.h"
#include "windowlogic/oddsbrowser/testsupport/TestRace.h"

namespace velmora::windowlogic {
namespace {

// The matrix columns (buttons) of the bet types the cases name.
constexpr int kWakuren = MatrixColumnOf(BetType::Wakufuku);
constexpr int kWakutan = MatrixColumnOf(BetType::Wakutan);
constexpr int kUmaren = MatrixColumnOf(BetType::Umaren);
constexpr int kUmatan = MatrixColumnOf(BetType::Umatan);
constexpr int kWide = MatrixColumnOf(BetType::Wide);
constexpr int kSanrenpuku = MatrixColumnOf(BetType::Sanrenpuku);
constexpr int kSanrentan = MatrixColumnOf(BetType::Sanrentan);

// Each case starts from a default state with no bet type on and a fresh 12-runner race.
struct OddsMatrixTest : ::testing::Test {
  OddsBrowserState state;
  RaceData race = test::MakeRace(12);

  // ToggleBetType flips a type, so naming a type twice switches it off again.
  void On(std::initializer_list<int> types) {
    for (int k : types) ToggleBetType(state, k);
  }
  // Built anew on each call, so a matrix reflects the state as it is at that moment.
  OddsMatrix Matrix() const { return OddsMatrix(state, race); }
  // Data row of a row horse and first data column of a column horse's group.
  static int Row(const OddsMatrix& m, int horse) {
    for (int row = 3; row < m.RowCount(); ++row) {
      if (m.RowHorse(row) == horse) return row;
    }
    // -1 when the horse has no row, for example when the filter leaves it out.
    return -1;
  }
  // Returns the group's column for that bet type, or -1 when the horse or type is not shown.
  static int Column(const OddsMatrix& m, int horse, int betType) {
    for (int c = 1; c < m.ColumnCount(); ++c) {
      if (m.ColumnHorse(c) == horse && m.ColumnBetType(c) == betType) return c;
    }
    return -1;
  }
};

// Two types over 12 horses give 12 * 2 + 1 columns and 12 + 3 rows. ﾜｲﾄﾞ comes first in the button
// press order but second in the columns.
TEST_F(OddsMatrixTest, GroupsHoldTheBetTypesInButtonOrder) {
  On({kWide, kUmaren});  // pressed in the other order
  const OddsMatrix m = Matrix();
  EXPECT_EQ(m.ColumnCount(), 12 * 2 + 1);
  EXPECT_EQ(m.RowCount(), 15);
  EXPECT_EQ(m.At(2, 1).text, "馬複");
  EXPECT_EQ(m.At(2, 2).text, "ﾜｲﾄﾞ");
  EXPECT_EQ(m.ColumnWidth(1), 50);
  EXPECT_EQ(m.ColumnWidth(2), 80);
  EXPECT_EQ(m.ColumnWidth(0), 50);
  // 80 * 11 / 9 = 97 by integer division; the 7-point matrix keeps 80.
  EXPECT_EQ(OddsMatrix(state, race, 11).ColumnWidth(2), 97) << "wider for a larger font";
  EXPECT_EQ(OddsMatrix(state, race, 7).ColumnWidth(2), 80);
  EXPECT_EQ(m.At(2, 1).back, colors::kLightOrange);
  // Horse and win odds once over the group.
  EXPECT_EQ(m.At(0, 1).text, "1番");
  // The span equals the number of switched-on types; the group's second column is left empty.
  EXPECT_EQ(m.At(0, 1).columnSpan, 2);
  EXPECT_EQ(m.At(0, 2).text, "");
  // Column 3 opens horse 2's group, and its win odds of 4.0 are padded to five characters.
  EXPECT_EQ(m.At(1, 3).text, "  4.0");
  EXPECT_EQ(m.At(1, 3).back, colors::kLightGreen);
  EXPECT_EQ(m.At(3, 0).text, "1番");
  EXPECT_EQ(m.At(3, 0).back, GetBracketColors(1)->back);
}

// Axis index 5 is horse 6, so both 3連 cells are prefixed with ⑥.
TEST_F(OddsMatrixTest, CellsOfEveryBetType) {
  On({kWakuren, kWakutan, kUmaren, kUmatan, kWide, kSanrenpuku, kSanrentan});
  state.AxisHorse = 5;
  const OddsMatrix m = Matrix();
  const int row9 = Row(m, 8);
  struct Case {
    int betType;
    const char* text;
  };
  // Column horse 3 (bracket 3), row horse 9 (bracket 7 of 12 runners).
  const Case cases[] = {
      {kWakuren, "3-7   3.7"},   {kWakutan, "3>7  30.7"},   {kUmaren, "  12.0"},      {kUmatan, "  30.9"},
      {kWide, "   2.0～   3.0"}, {kSanrenpuku, "⑥  100.5"}, {kSanrentan, "⑥  200.5"},
  };
  // Column horse index 2 is horse 3. Bracket cells are prefixed with both brackets and use width
  // 5; the others use width 6.
  for (const Case& c : cases) EXPECT_EQ(m.At(row9, Column(m, 2, c.betType)).text, c.text) << c.betType;
  // 200.5 lies in the 100.0 to 999.9 band, so it is blue. 12.0 lies below 30.0, so it is black.
  EXPECT_EQ(m.At(row9, Column(m, 2, kSanrentan)).fore, colors::kBlue);
  EXPECT_EQ(m.At(row9, Column(m, 2, kUmaren)).fore, colors::kBlack);
  // A priced cell leaves its background unset.
  EXPECT_FALSE(m.At(row9, Column(m, 2, kUmaren)).back);
}

// The cases check three things. A horse with itself has a negative odds value other than kOddsOut,
// so the cell shows the column horse's number in 【】. A kOddsOut quinella shows 取消. A scratched win
// odds shows 取消 in the header row.
TEST_F(OddsMatrixTest, DiagonalAndScratchedCellsOnGrey) {
  On({kUmaren});
  race.Odds.Umaren.Umaren[6][1] = kOddsOut;
  race.Odds.TanFukuWaku.Tansho[6] = kOddsOut;
  const OddsMatrix m = Matrix();
  const Cell diagonal = m.At(Row(m, 4), Column(m, 4, kUmaren));
  EXPECT_EQ(diagonal.text, "【5】");
  EXPECT_EQ(diagonal.back, colors::kLightGrey);
  EXPECT_EQ(diagonal.fore, colors::kBlack);
  EXPECT_EQ(m.At(Row(m, 1), Column(m, 6, kUmaren)).text, "取消");
  EXPECT_EQ(m.At(1, Column(m, 6, kUmaren)).text, "取消");
}

TEST_F(OddsMatrixTest, SharesAtTheMatrixRate) {
  On({kUmaren, kWide});
  state.ShareOn = true;
  const OddsMatrix m = Matrix();
  EXPECT_EQ(m.At(Row(m, 1), Column(m, 0, kUmaren)).text, "25.0%");  // 3.0 at 0.75
  EXPECT_EQ(m.At(Row(m, 1), Column(m, 0, kWide)).text, "68.2%");    // lower 1.1
}

// Three marked horses give 3 + 1 columns and 3 + 3 rows. Two sort clicks order the columns by
// descending win odds, so horse 7 leads and horse 2 ends. The rows stay in number order.
TEST_F(OddsMatrixTest, FilterKeepsMarkedHorsesInTheCurrentOrder) {
  On({kUmaren});
  state.Marks[1] = kMarkA;
  state.Marks[4] = kMarkB;
  state.Marks[6] = kMarkA;
  SortOddsMatrix(state, race, kMatrixColumns);
  SortOddsMatrix(state, race, kMatrixColumns);  // columns by win odds descending
  SetFilter(state, race, true);
  const OddsMatrix m = Matrix();
  EXPECT_EQ(m.ColumnCount(), 4);
  EXPECT_EQ(m.RowCount(), 6);
  EXPECT_EQ(m.At(0, 1).text, "7番");
  EXPECT_EQ(m.At(0, 3).text, "2番");
  EXPECT_EQ(m.At(3, 0).text, "2番");
  EXPECT_EQ(m.At(5, 0).text, "7番");
}

// With no 軸 mark, the filter moves the axis to horse 1. With one, the axis and HighlightPos[1]
// follow the marked horse.
TEST_F(OddsMatrixTest, FilterTakesTheAxisFromTheAxisMark) {
  On({kSanrenpuku});
  state.AxisHorse = 3;
  SetFilter(state, race, true);
  EXPECT_EQ(state.AxisHorse, 0);  // no 軸: horse 1
  state.Marks[5] = kAxisMark;
  state.Marks[2] = kMarkA;
  state.Marks[0] = kMarkB;
  SetFilter(state, race, true);
  EXPECT_EQ(state.AxisHorse, 5);
  EXPECT_EQ(state.HighlightPos[1], 5);
  const OddsMatrix m = Matrix();
  EXPECT_EQ(m.At(Row(m, 0), Column(m, 2, kSanrenpuku)).text, "⑥  100.5");
  // Column horse 6 is the axis, so the pair holds a repeated horse and shows its label instead of
  // odds.
  EXPECT_EQ(m.At(Row(m, 2), Column(m, 5, kSanrenpuku)).text, "【6】");  // the axis meets itself
  EXPECT_EQ(m.At(Row(m, 5), Column(m, 2, kSanrenpuku)).text, "【3】");
}

// Toggling both types twice switches every type off. The layout is then 12 + 3 rows by 12 + 1
// columns with one fixed row, and the data cells are empty.
TEST_F(OddsMatrixTest, EveryBetTypeOffLeavesThePlainLayout) {
  On({kUmaren, kUmatan});
  On({kUmaren, kUmatan});
  race.Odds.TanFukuWaku.Tansho[2] = kOddsOut;
  const OddsMatrix m = Matrix();
  ASSERT_TRUE(m.Plain());
  EXPECT_EQ(m.RowCount(), 15);
  EXPECT_EQ(m.ColumnCount(), 13);
  EXPECT_EQ(m.FixedRows(), 1);
  EXPECT_EQ(m.At(0, 12).text, "12番");
  EXPECT_EQ(m.At(1, 2).text, "4.0");
  EXPECT_EQ(m.At(1, 3).text, "取消");
  EXPECT_EQ(m.At(14, 0).text, "12番");
  EXPECT_EQ(m.At(5, 5).text, "");
}

TEST_F(OddsMatrixTest, ThreeSortClicksCycleAndButtonsDrawInNumberOrder) {
  On({kUmaren});
  // Win odds of 99.9 make horse 1 the highest-priced runner.
  race.Odds.TanFukuWaku.Tansho[0] = 999;  // horse 1 is the outsider
  auto firstColumnHorse = [&] { return *Matrix().ColumnHorse(1) + 1; };
  SortOddsMatrix(state, race, kMatrixColumns);
  EXPECT_EQ(firstColumnHorse(), 2);
  SortOddsMatrix(state, race, kMatrixColumns);
  EXPECT_EQ(firstColumnHorse(), 1);
  // Toggling a bet type redraws in number order, but MatrixSort keeps its step of 2.
  ToggleBetType(state, kWide);  // a button redraws in horse-number order...
  EXPECT_EQ(firstColumnHorse(), 1);
  EXPECT_EQ(*Matrix().ColumnHorse(3) + 1, 2);
  EXPECT_EQ(state.MatrixSort[kMatrixColumns], 2);
  // Choosing an axis redraws with the stored sort again, so horse 12 comes second. A third click
  // then returns the columns to identity.
  ChooseAxisHorse(state, race, 3);  // ...until the next redraw of another cause
  EXPECT_EQ(*Matrix().ColumnHorse(3) + 1, 12);
  SortOddsMatrix(state, race, kMatrixColumns);
  EXPECT_EQ(state.ColumnOrder, OddsBrowserState::Identity());
  SortOddsMatrix(state, race, kMatrixRows);
  EXPECT_EQ(*Matrix().RowHorse(3) + 1, 2);
}

// A field size of 0 shows 16 horses, hence 19 rows. Bracket cells have no brackets, so they are
// left blank on grey.
TEST_F(OddsMatrixTest, BracketCellsWithoutBrackets) {
  On({kWakuren});
  race.FieldSize = 0;  // unknown field size: no brackets, nothing to show
  const OddsMatrix m = Matrix();
  EXPECT_EQ(m.RowCount(), 19);
  EXPECT_EQ(m.At(3, 2).text, "");
  EXPECT_EQ(m.At(3, 2).back, colors::kLightGrey);
}

TEST(MatrixButtons, StatesAndClickAreas) {
  OddsBrowserState state;
  RaceData race = test::MakeRace(8);
  ToggleBetType(state, kUmatan);
  const BetTypeButton wakuren = BetTypeButtonState(state, race, kWakuren);
  EXPECT_EQ(wakuren.text, "枠複");
  // 枠複 is disabled with 8 runners and 枠単 is enabled with 9.
  EXPECT_FALSE(wakuren.enabled);  // fewer than 9 runners
  const BetTypeButton umatan = BetTypeButtonState(state, race, kUmatan);
  EXPECT_TRUE(umatan.on);
  EXPECT_TRUE(umatan.bold);
  EXPECT_EQ(umatan.back, colors::kButtonOn);
  EXPECT_EQ(BetTypeButtonState(state, race, kSanrentan).text, "3連単");
  EXPECT_EQ(BetTypeButtonState(state, race, kSanrentan).back, colors::kButtonOff);
  race.FieldSize = 9;
  EXPECT_TRUE(BetTypeButtonState(state, race, kWakutan).enabled);

  // (0, 4) and (1, 1) sort the columns and (5, 0) sorts the rows. The other pairs, (0, 0) and (2,
  // 3) included, ask for the pair summary.
  EXPECT_EQ(MatrixClickAction(0, 4), MatrixClick::SortColumns);
  EXPECT_EQ(MatrixClickAction(1, 1), MatrixClick::SortColumns);
  EXPECT_EQ(MatrixClickAction(5, 0), MatrixClick::SortRows);
  EXPECT_EQ(MatrixClickAction(2, 3), MatrixClick::PairSummary);
  EXPECT_EQ(MatrixClickAction(0, 0), MatrixClick::PairSummary);
  EXPECT_EQ(MatrixClickAction(4, 4), MatrixClick::PairSummary);
}

}  // namespace
}  // namespace velmora::windowlogic

namespace velmora::windowlogic {
namespace {

// The widest text of a column in code page 932 bytes, blanks at the ends left out.
std::size_t Widest(const std::vector<Cell>& cells) {
  // Blank-only cells are skipped. Widths are code page 932 byte counts, so full-width characters
  // such as 取消 count double.
  std::size_t widest = 0;
  for (const Cell& c : cells) {
    const std::size_t from = c.text.find_first_not_of(' ');
    if (from == std::string::npos) continue;
    const std::size_t to = c.text.find_last_not_of(' ');
    widest = std::max(widest, text::Cp932Width(std::string_view(c.text).substr(from, to - from + 1)));
  }
  return widest;
}

// The cells the matrix names for a column's width hold its widest text, as
// every cell of the column looked at one by one does: with long odds, the
// pools' cap, a scratched horse and the diagonal, for every bet type, in
// odds and in shares, with the filter and another axis horse.
TEST(OddsMatrixWidths, TheNamedCellsHoldEachColumnsWidestText) {
  // Sets figures at the extremes of their columns, for example win odds of 2546.7 and a quinella
  // of 99999.9. It also scratches horse 5 from every quinella and ﾜｲﾄﾞ pair.
  RaceData race = test::MakeRace(16);
  auto& o = race.Odds;
  o.TanFukuWaku.Tansho[15] = 25467;
  for (int h = 0; h < 16; ++h) {
    const auto i = static_cast<std::size_t>(h);
    o.Umaren.Umaren[4][i] = o.Umaren.Umaren[i][4] = kOddsOut;  // horse 5 scratched
    o.Wide.Lower[4][i] = o.Wide.Lower[i][4] = kOddsOut;
  }
  o.Umaren.Umaren[0][15] = o.Umaren.Umaren[15][0] = 999999;
  o.Umatan.Umatan[15][8] = 999999;
  o.Umatan.Umatan[2][3] = 10;  // the largest share
  o.Wide.Lower[15][8] = o.Wide.Lower[8][15] = 14866;
  o.Wide.Upper[15][8] = o.Wide.Upper[8][15] = 16988;
  o.Wide.Upper[2][6] = o.Wide.Upper[6][2] = 99999;
  o.Sanrentan.Odds[0][15][8] = 9999999;
  o.Sanrenpuku.Odds[3][15][8] = 999999;
  o.TanFukuWaku.Wakutan[7][7] = 99999;

  struct Case {
    bool share;
    bool filter;
    int axis;
  };
  // The four states are plain odds, shares, axis horse 4, and the filter over horses 1, 9 and 16.
  for (const Case& k : {Case{false, false, 0}, Case{true, false, 0}, Case{false, false, 3}, Case{false, true, 0}}) {
    OddsBrowserState state;
    for (int t = 0; t < kMatrixBetTypes; ++t) ToggleBetType(state, t);
    state.ShareOn = k.share;
    state.AxisHorse = k.axis;
    state.FilterOn = k.filter;
    state.Marks[0] = state.Marks[8] = state.Marks[15] = kMarkA;
    const OddsMatrix m(state, race);
    // Every column of a bet type takes the type's widest text.
    std::array<std::size_t, kMatrixBetTypes> namedOfType{};
    std::array<std::size_t, kMatrixBetTypes> everyOfType{};
    for (int column = 0; column < m.ColumnCount(); ++column) {
      std::vector<Cell> named;
      m.WidthCells(column, named);
      std::vector<Cell> every;
      for (int row = 0; row < m.RowCount(); ++row) {
        Cell cell = m.At(row, column);
        // Spanned header cells are left out because they cover the whole group, not this column.
        if (cell.columnSpan == 1) every.push_back(std::move(cell));
      }
      SCOPED_TRACE("share " + std::to_string(k.share) + " filter " + std::to_string(k.filter) + " axis " +
                   std::to_string(k.axis) + " column " + std::to_string(column));
      // The named cells may come from other columns of the same type, so a column can only be
      // named wider, never narrower.
      EXPECT_GE(Widest(named), Widest(every));
      if (const auto type = m.ColumnBetType(column)) {
        const auto t = static_cast<std::size_t>(*type);
        namedOfType[t] = std::max(namedOfType[t], Widest(named));
        everyOfType[t] = std::max(everyOfType[t], Widest(every));
      } else {
        // Column 0 uses the GridSource default, which must match the column's own cells exactly.
        EXPECT_EQ(Widest(named), Widest(every));
      }
    }
    for (int t = 0; t < kMatrixBetTypes; ++t) {
      // The largest lower and the largest upper value side by side may be wider than any cell.
      if (t == kWide && !k.share) continue;
      EXPECT_EQ(namedOfType[static_cast<std::size_t>(t)], everyOfType[static_cast<std::size_t>(t)]) << "bet type " << t;
    }
  }
  // The long figures are there whole.
  OddsBrowserState state;
  ToggleBetType(state, kWide);
  ToggleBetType(state, kSanrentan);
  std::vector<Cell> named;
  const OddsMatrix m(state, race);
  // With two types, horse 16's group is columns 31 and 32: ﾜｲﾄﾞ first in button order, then 3連単.
  m.WidthCells(2 * 16 - 1, named);  // ﾜｲﾄﾞ of column horse 16
  m.WidthCells(2 * 16, named);      // 3連単 of column horse 16
  std::string texts;
  for (const Cell& c : named) texts += c.text + "|";
  // 14866 and 16988 are the cell of the largest lower value, and 99999 is the largest upper.
  // 9999999 with axis horse 1 gives "① 999999.9". Horse 5 supplies 取消, and the diagonal of horse
  // 16 supplies 【16】.
  for (const char* whole : {"1486.6～1698.8", "1486.6～9999.9", "① 999999.9", "取消", "【16】"})
    EXPECT_NE(texts.find(whole), std::string::npos) << whole << " in " << texts;
}

}  // namespace
}  // namespace velmora::windowlogic
