/*
 * Tests the pool table over a hand-made movement of six horses and three snapshots. Each test
 * edits the movement or the marks first, then calls Table(). Table() rebuilds the chart from the
 * current state before building the table, so the table's line pointers point into the fixture's
 * chart.
 */
#include "windowlogic/movement/PoolTable.h"

#include <gtest/gtest.h>

#include "windowlogic/movement/testsupport/HandMadeMovement.h"
#include "windowlogic/oddsbrowser/OddsColors.h"

namespace velmora::windowlogic {
namespace {

struct PoolTableTest : ::testing::Test {
  RaceMovement movement = test::MakeMovement(6, 3);
  PerBrowserHorse<std::int32_t> marks{};
  MovementChart chart;
  // The returned table refers to the fixture's movement and chart, so it must not outlive the
  // fixture.
  PoolTable Table(int fontPoints = 9) {
    chart = BuildMovementChart(movement, marks);
    return PoolTable(movement, chart, marks, fontPoints);
  }
};

TEST_F(PoolTableTest, OneRowPerRunningHorseUnderTheHeader) {
  movement.Horses[1].Out = true;
  const PoolTable table = Table();
  // Six horses with one out give five data rows, plus the header row, so RowCount is 6.
  ASSERT_EQ(table.RowCount(), 6);
  EXPECT_EQ(table.ColumnCount(), 5);
  const char* headers[] = {"馬", "単勝%", "馬連%", "3連単%", "差"};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(table.At(0, c).text, headers[c]);
  EXPECT_EQ(table.At(1, kPoolHorse).text, "①━━");
  EXPECT_EQ(table.At(2, kPoolHorse).text, "③━━");  // horse 2 is out
  EXPECT_EQ(table.HorseOfRow(2), 3);
  // Row 6 lies past the five data rows, so HorseOfRow gives 0. At(7, 0) likewise gives an empty
  // cell.
  EXPECT_EQ(table.HorseOfRow(6), 0);
  EXPECT_EQ(table.At(1, kPoolHorse).align, Align::Left);
  EXPECT_EQ(table.At(1, kPoolWin).align, Align::Right);
  EXPECT_EQ(table.At(7, 0).text, "");
}

TEST_F(PoolTableTest, HorseCellIsTheChartsKey) {
  movement = test::MakeMovement(10, 3);                                // brackets 1 to 8, 9 and 10 share bracket 8
  // With no win odds, horse 4 gets no chart line, so its cell holds the number alone and has no
  // foreground colour.
  for (MovementPoint& p : movement.Horses[3].Points) p.Win = kNoOdds;  // horse 4: no line
  const PoolTable table = Table();
  const Cell white = table.At(1, kPoolHorse);
  EXPECT_EQ(white.text, "①━━");
  EXPECT_EQ(white.fore, chartstyle::kBracket1Line);  // as the chart draws bracket 1
  const Cell red = table.At(3, kPoolHorse);
  EXPECT_EQ(red.fore, colors::kRed);
  EXPECT_FALSE(red.back);
  EXPECT_EQ(table.At(4, kPoolHorse).text, "④");
  EXPECT_FALSE(table.At(4, kPoolHorse).fore);
  EXPECT_EQ(table.At(9, kPoolHorse).text, "⑨━━");
  EXPECT_EQ(table.At(10, kPoolHorse).text, "⑩╍╍");  // the second horse of bracket 8
  EXPECT_EQ(table.At(10, kPoolHorse).fore, table.At(9, kPoolHorse).fore);
}

TEST_F(PoolTableTest, FiguresAndMissingPools) {
  HorseMovement& one = movement.Horses[0];
  // The fields run Win, Quinella, Trifecta, Spread, Disagrees. At one decimal, 23.46 shows as 23.5
  // and 5.46 as 5.5, and the trifecta's 0 shows as "-".
  one.Pools = PoolShares{23.46, 18.0, 0, 5.46, true};  // trifecta not sold
  HorseMovement& two = movement.Horses[1];
  // With only one pool present, the spread column shows "-" whatever Spread holds.
  two.Pools = PoolShares{12.0, 0, 0, 0, false};  // one pool: no spread
  const PoolTable table = Table();
  const auto row = [&](int r) {
    std::string out;
    for (int c = kPoolWin; c < kPoolColumns; ++c) out += table.At(r, c).text + "|";
    return out;
  };
  EXPECT_EQ(row(1), "23.5|18.0|-|5.5|");
  EXPECT_EQ(row(2), "12.0|-|-|-|");
}

TEST_F(PoolTableTest, DisagreementSharpFallAndMarksAreColoured) {
  // Clears every flag that the hand-made shares set, so only horse 1 disagrees.
  for (HorseMovement& h : movement.Horses) h.Pools.Disagrees = false;
  movement.Horses[0].Pools.Disagrees = true;
  movement.Horses[2].SharpFall = true;
  // marks is indexed from 0, so marks[3] is horse 4, which sits in data row 4.
  marks[3] = kMarkA;
  const PoolTable table = Table();
  for (int c = kPoolWin; c <= kPoolSpread; ++c) {
    EXPECT_EQ(table.At(1, c).back, colors::kDisagree) << c;
    EXPECT_FALSE(table.At(2, c).back) << c;
  }
  EXPECT_TRUE(table.At(1, kPoolSpread).bold);
  EXPECT_FALSE(table.At(1, kPoolHorse).back);
  // The sharp fall colours horse 3's number without making it bold; only a mark makes the number
  // bold.
  EXPECT_EQ(table.At(3, kPoolHorse).back, colors::kSharpFall);
  EXPECT_TRUE(table.At(4, kPoolHorse).bold);
  EXPECT_FALSE(table.At(3, kPoolHorse).bold);
}

TEST_F(PoolTableTest, WidthsFollowTheFont) {
  // 7 × 46 / 9 is 35.8, truncated to 35. At 9 points the grid width is the sum of the base widths,
  // 224. At 11 points the row height is 2 × 11 = 22.
  EXPECT_EQ(Table(9).ColumnWidth(kPoolWin), 46);
  EXPECT_EQ(Table(7).ColumnWidth(kPoolWin), 35);
  EXPECT_EQ(Table(9).GridWidth(), 48 + 3 * 46 + 38);
  EXPECT_EQ(Table(11).RowHeight(), 22);
}

}  // namespace
}  // namespace velmora::windowlogic
