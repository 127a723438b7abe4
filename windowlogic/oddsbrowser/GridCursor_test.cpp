#include "windowlogic/oddsbrowser/GridCursor.h"

#include <gtest/gtest.h>

#include "windowlogic/oddsbrowser/MatrixActions.h"
#include "windowlogic/oddsbrowser/OddsMatrix.h"
#include "windowlogic/oddsbrowser/testsupport/TestRace.h"

namespace velmora::windowlogic {
namespace {

// 5 rows, 7 columns: (0,0) spans two rows; row 0 has two blocks of three
// columns (1..3, 4..6); one fixed row and column.
class BlockGrid final : public GridSource {
 public:
  int RowCount() const override { return 5; }
  int ColumnCount() const override { return 7; }
  int FixedRows() const override { return 1; }
  int FixedColumns() const override { return 1; }
  int ColumnWidth(int) const override { return 10; }
  Cell At(int row, int column) const override {
    Cell cell;
    cell.text = std::to_string(row) + "," + std::to_string(column);
    if (row == 0 && column == 0) cell.rowSpan = 2;
    if (row == 0 && (column == 1 || column == 4)) cell.columnSpan = 3;
    if ((row == 0 && column != 0 && column != 1 && column != 4) || (row == 1 && column == 0)) cell.text.clear();
    return cell;
  }
};

TEST(GridCursor, MergedBlocksAreOneCellAndTheEdgesHold) {
  const BlockGrid grid;
  using M = CursorMove;
  struct Case {
    GridPos from;
    M move;
    GridPos to;
  } const cases[] = {
      {{2, 2}, M::Up, {1, 2}},    {{1, 2}, M::Up, {0, 1}},    {{1, 6}, M::Up, {0, 4}},  // into a block: its start
      {{0, 1}, M::Right, {0, 4}}, {{0, 4}, M::Right, {0, 4}},                           // across a block; the edge
      {{0, 4}, M::Left, {0, 1}},  {{0, 1}, M::Left, {0, 0}},  {{0, 0}, M::Down, {2, 0}},  // out by the far edge
      {{0, 1}, M::Down, {1, 1}},  {{4, 6}, M::Down, {4, 6}},  {{4, 6}, M::Right, {4, 6}},
      {{2, 1}, M::Left, {2, 0}},  {{1, 3}, M::Left, {1, 2}},  {{0, 0}, M::Up, {0, 0}},
      {{1, 0}, M::Right, {1, 1}},  // a covered cell moves as its block
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MoveCursor(grid, c.from, c.move), c.to)
        << c.from.row << "," << c.from.column << " move " << static_cast<int>(c.move);
  }
  EXPECT_EQ(BlockStart(grid, {0, 5}), (GridPos{0, 4}));
  EXPECT_EQ(BlockStart(grid, {1, 0}), (GridPos{0, 0}));
  EXPECT_EQ(BlockStart(grid, {2, 5}), (GridPos{2, 5}));
  // Placing: the first data cell at first, then the cell kept or brought in.
  EXPECT_EQ(PlaceCursor(grid, std::nullopt), (GridPos{1, 1}));
  EXPECT_EQ(PlaceCursor(grid, GridPos{3, 3}), (GridPos{3, 3}));
  EXPECT_EQ(PlaceCursor(grid, GridPos{9, 9}), (GridPos{4, 6}));
  EXPECT_EQ(PlaceCursor(grid, GridPos{0, 6}), (GridPos{0, 4}));
}

// On the odds matrix: the cursor climbs from a pair cell to its column
// horse's header (which a click there sorts by) and comes back.
TEST(GridCursor, WalksTheOddsMatrixAsItsClicksDo) {
  const RaceData race = test::MakeRace(8);
  OddsBrowserState state;
  ToggleBetType(state, MatrixColumnOf(BetType::Umaren));
  ToggleBetType(state, MatrixColumnOf(BetType::Wide));
  const OddsMatrix matrix(state, race);
  std::optional<GridPos> at = PlaceCursor(matrix, std::nullopt);
  ASSERT_TRUE(at.has_value());
  EXPECT_EQ(MatrixClickAction(at->row, at->column), MatrixClick::PairSummary);
  EXPECT_EQ(*at, (GridPos{3, 1}));
  GridPos pos = *at;
  for (int step = 0; step < 3; ++step) pos = MoveCursor(matrix, pos, CursorMove::Right);
  EXPECT_EQ(pos, (GridPos{3, 4})) << "three columns on: the ﾜｲﾄﾞ column of horse 2";
  for (int step = 0; step < 5; ++step) pos = MoveCursor(matrix, pos, CursorMove::Up);
  EXPECT_EQ(pos.row, 0);
  EXPECT_EQ(MatrixClickAction(pos.row, pos.column), MatrixClick::SortColumns);
  EXPECT_EQ(matrix.ColumnHorse(pos.column), std::optional<int>(1));
  pos = MoveCursor(matrix, pos, CursorMove::Left);
  EXPECT_EQ(matrix.ColumnHorse(pos.column), std::optional<int>(0)) << "one whole group to the left";
}

}  // namespace
}  // namespace velmora::windowlogic
