#include "windowlogic/oddsbrowser/GridCursor.h"

#include <algorithm>

namespace velmora::windowlogic {

GridPos BlockStart(const GridSource& grid, GridPos at) {
  // A covered cell is an empty cell of span 1: the block that covers it
  // starts above it or to its left.
  for (int r = at.row; r >= 0; --r) {
    for (int c = at.column; c >= 0; --c) {
      if (r == at.row && c == at.column) continue;
      const Cell cell = grid.At(r, c);
      if (r + cell.rowSpan > at.row && c + cell.columnSpan > at.column && (cell.rowSpan > 1 || cell.columnSpan > 1))
        return {r, c};
    }
  }
  return at;
}

namespace {

// The far edge of the block starting at `start` in the direction of `move`.
GridPos FarEdge(const GridSource& grid, GridPos start, CursorMove move) {
  const Cell cell = grid.At(start.row, start.column);
  GridPos edge = start;
  if (move == CursorMove::Down) edge.row += std::max(1, cell.rowSpan) - 1;
  if (move == CursorMove::Right) edge.column += std::max(1, cell.columnSpan) - 1;
  return edge;
}

}  // namespace

GridPos MoveCursor(const GridSource& grid, GridPos at, CursorMove move) {
  const int rows = grid.RowCount();
  const int columns = grid.ColumnCount();
  if (rows <= 0 || columns <= 0) return at;
  at.row = std::clamp(at.row, 0, rows - 1);
  at.column = std::clamp(at.column, 0, columns - 1);
  const GridPos start = BlockStart(grid, at);
  GridPos next = FarEdge(grid, start, move);
  // Up and left leave from the block's start, down and right from its far
  // edge; across the move the cursor keeps its own row or column.
  switch (move) {
    case CursorMove::Up:
      next = {start.row - 1, at.column};
      break;
    case CursorMove::Down:
      next = {next.row + 1, at.column};
      break;
    case CursorMove::Left:
      next = {at.row, start.column - 1};
      break;
    case CursorMove::Right:
      next = {at.row, next.column + 1};
      break;
  }
  if (next.row < 0 || next.row >= rows || next.column < 0 || next.column >= columns) return start;
  return BlockStart(grid, next);
}

std::optional<GridPos> PlaceCursor(const GridSource& grid, std::optional<GridPos> at) {
  const int rows = grid.RowCount();
  const int columns = grid.ColumnCount();
  if (rows <= 0 || columns <= 0) return std::nullopt;
  GridPos pos = at.value_or(GridPos{std::min(grid.FixedRows(), rows - 1), std::min(grid.FixedColumns(), columns - 1)});
  pos.row = std::clamp(pos.row, 0, rows - 1);
  pos.column = std::clamp(pos.column, 0, columns - 1);
  return BlockStart(grid, pos);
}

}  // namespace velmora::windowlogic
