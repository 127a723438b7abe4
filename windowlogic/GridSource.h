#pragma once
// What a grid window asks its content: its size and, per visible cell, the
// cell. Builders answer on demand, so a grid of many cells costs only what
// is looked at.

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
};

}  // namespace velmora::windowlogic
