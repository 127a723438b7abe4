#pragma once
// What a grid window asks its content: its size and, per visible cell, the
// cell. Builders answer on demand, so a grid of many cells costs only what
// is looked at.

#include <vector>

#include "windowlogic/Cell.h"

namespace velmora::windowlogic {

class GridSource {
 public:
  virtual ~GridSource() = default;
  virtual int RowCount() const = 0;
  virtual int ColumnCount() const = 0;
  virtual int FixedRows() const = 0;
  virtual int FixedColumns() const = 0;
  // Width in pixels at the grid's font size.
  virtual int ColumnWidth(int column) const = 0;
  // Any (row, column) inside the grid; outside it an empty cell.
  virtual Cell At(int row, int column) const = 0;
  // The cells that decide a column's width: every cell of the column that
  // spans one column, unless the builder knows which of them are the
  // widest. A view measures their texts at its font and makes the column
  // wide enough for the widest (and never narrower than ColumnWidth), so a
  // number is shown whole; a merged cell's text is measured against its
  // columns together.
  virtual void WidthCells(int column, std::vector<Cell>& out) const {
    for (int r = 0; r < RowCount(); ++r) {
      Cell cell = At(r, column);
      if (cell.columnSpan == 1 && !cell.text.empty()) out.push_back(std::move(cell));
    }
  }
};

}  // namespace velmora::windowlogic
