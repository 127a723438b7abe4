#include "windowlogic/movement/PoolTable.h"

#include <gtest/gtest.h>

#include "windowlogic/movement/testsupport/HandMadeMovement.h"
#include "windowlogic/oddsbrowser/OddsColors.h"

namespace velmora::windowlogic {
namespace {

struct PoolTableTest : ::testing::Test {
  RaceMovement movement = test::MakeMovement(6, 3);
  PerBrowserHorse<std::int32_t> marks{};
};

TEST_F(PoolTableTest, OneRowPerRunningHorseUnderTheHeader) {
  movement.Horses[1].Out = true;
  const PoolTable table(movement, marks);
  ASSERT_EQ(table.RowCount(), 6);
  EXPECT_EQ(table.ColumnCount(), 7);
  const char* headers[] = {"馬", "単勝", "馬連", "3連単", "差", "初回比", "直近"};
  for (int c = 0; c < 7; ++c) EXPECT_EQ(table.At(0, c).text, headers[c]);
  EXPECT_EQ(table.At(1, kPoolHorse).text, "①ウマ1");
  EXPECT_EQ(table.At(2, kPoolHorse).text, "③ウマ3");  // horse 2 is out
  EXPECT_EQ(table.HorseOfRow(2), 3);
  EXPECT_EQ(table.HorseOfRow(6), 0);
  EXPECT_EQ(table.At(1, kPoolHorse).align, Align::Left);
  EXPECT_EQ(table.At(1, kPoolWin).align, Align::Right);
  EXPECT_EQ(table.At(7, 0).text, "");
}

TEST_F(PoolTableTest, FiguresAndMissingPools) {
  HorseMovement& one = movement.Horses[0];
  one.Pools = PoolShares{23.46, 18.0, 0, 5.46, true};  // trifecta not sold
  one.ChangeSinceFirst = -23.04;
  one.ChangeRecent = 4.0;
  HorseMovement& two = movement.Horses[1];
  two.Pools = PoolShares{12.0, 0, 0, 0, false};  // one pool: no spread
  two.ChangeSinceFirst.reset();
  two.ChangeRecent = 0.0;
  const PoolTable table(movement, marks);
  const auto row = [&](int r) {
    std::string out;
    for (int c = 1; c < kPoolColumns; ++c) out += table.At(r, c).text + "|";
    return out;
  };
  EXPECT_EQ(row(1), "23.5%|18.0%|-|5.5|-23.0%|+4.0%|");
  EXPECT_EQ(row(2), "12.0%|-|-|-|-|0.0%|");
}

TEST_F(PoolTableTest, DisagreementSharpFallAndMarksAreColoured) {
  for (HorseMovement& h : movement.Horses) h.Pools.Disagrees = false;
  movement.Horses[0].Pools.Disagrees = true;
  movement.Horses[2].SharpFall = true;
  marks[3] = kMarkA;
  const PoolTable table(movement, marks);
  for (int c = kPoolWin; c <= kPoolSpread; ++c) {
    EXPECT_EQ(table.At(1, c).back, colors::kDisagree) << c;
    EXPECT_FALSE(table.At(2, c).back) << c;
  }
  EXPECT_TRUE(table.At(1, kPoolSpread).bold);
  EXPECT_FALSE(table.At(1, kPoolHorse).back);
  EXPECT_FALSE(table.At(1, kPoolRecent).back);
  EXPECT_EQ(table.At(3, kPoolHorse).back, colors::kSharpFall);
  EXPECT_TRUE(table.At(4, kPoolHorse).bold);
  EXPECT_FALSE(table.At(3, kPoolHorse).bold);
}

TEST_F(PoolTableTest, WidthsFollowTheFont) {
  EXPECT_EQ(PoolTable(movement, marks, 9).ColumnWidth(kPoolHorse), 140);
  EXPECT_EQ(PoolTable(movement, marks, 7).ColumnWidth(kPoolHorse), 108);
  EXPECT_EQ(PoolTable(movement, marks, 9).GridWidth(), 140 + 3 * 48 + 40 + 2 * 58);
  EXPECT_EQ(PoolTable(movement, marks, 11).RowHeight(), 22);
}

}  // namespace
}  // namespace velmora::windowlogic
