#pragma once
// The odds matrix's cell cursor: the cell the arrow keys move and that
// Enter and Space act on as a click would. A merged block (a column
// horse's header over its bet-type columns) is one cell, named by its
// first cell; the cursor stops at the grid's edges.

#include <optional>

#include "windowlogic/GridSource.h"

namespace velmora::windowlogic {

struct GridPos {
  int row = 0;
  int column = 0;
  friend bool operator==(GridPos, GridPos) = default;
};

enum class CursorMove { Up, Down, Left, Right };

// The first cell of the merged block that covers (row, column), or the cell
// itself.
GridPos BlockStart(const GridSource& grid, GridPos at);

// Where the cursor goes from `at` by `move`. From a merged block it leaves
// by the block's far edge; into a block it lands on the block's first cell.
GridPos MoveCursor(const GridSource& grid, GridPos at, CursorMove move);

// The cursor after the grid was rebuilt: the same cell while it is in the
// grid (moved to its block's start), else the nearest cell inside; with no
// cursor yet the first data cell (below the fixed rows, right of the fixed
// columns). None for an empty grid.
std::optional<GridPos> PlaceCursor(const GridSource& grid, std::optional<GridPos> at);

}  // namespace velmora::windowlogic
