#pragma once
// The odds matrix (fOdds): a column group per column horse with a column for
// every switched-on bet type, a row per row horse; the 3連 cells add the
// axis horse in front. With no bet type on it is the plain layout of win
// odds. With the filter on only marked horses get a group or a row.

#include <array>
#include <optional>
#include <vector>

#include "core/clsHorseRace.h"
#include "windowlogic/GridSource.h"
#include "windowlogic/oddsbrowser/OddsBrowserState.h"
#include "windowlogic/oddsbrowser/RaceData.h"

namespace velmora::windowlogic {

// Matrix column (button) `betType`'s captions from core's table (core/BetType.h):
// button texts "枠複" .. "3連単" (half-width 3), header texts "枠複" .. "３連単".
const char* BetTypeButtonText(int betType);
const char* BetTypeHeaderText(int betType);
// Pixel width of a data column of the bet type.
int BetTypeColumnWidth(int betType);

class OddsMatrix final : public GridSource {
 public:
  OddsMatrix(const OddsBrowserState& state, const RaceData& race, int fontPoints = 9);

  int RowCount() const override;
  int ColumnCount() const override;
  int FixedRows() const override { return Plain() ? 1 : 3; }
  int FixedColumns() const override { return 1; }
  int ColumnWidth(int column) const override;
  Cell At(int row, int column) const override;
  // A data column's widest cells are found from the values of its bet type
  // over the shown horses (the largest and smallest odds, 取消, 【n】), not
  // by building every cell.
  void WidthCells(int column, std::vector<Cell>& out) const override;
  int RowHeight(int row) const { return row < 3 ? 18 : 2 * fontPoints_; }

  // No bet type on: the win odds of every horse and the labels only.
  bool Plain() const { return types_.empty(); }
  // Horse index of a data column's group / a data row; none for the headers.
  std::optional<int> ColumnHorse(int column) const;
  std::optional<int> RowHorse(int row) const;
  // Bet type (0..6) of a data column; none for column 0 and the plain layout.
  std::optional<int> ColumnBetType(int column) const;

  // The text of bet type k for column horse c and row horse r, with its
  // colours (a data cell of the matrix).
  Cell BetCell(int betType, int c, int r) const;

 private:
  Cell PlainAt(int row, int column) const;
  Cell HeaderAt(int row, int column) const;
  Cell HorseLabel(int horse, bool colours) const;
  std::string ShareOrOdds(std::int32_t value, int width) const;
  // The value of bet type k for (c, r) (the lower one for ﾜｲﾄﾞ), or none
  // where a bracket type has no brackets.
  std::optional<std::int32_t> BetValue(int betType, int c, int r) const;
  // The widest cells of one bet type's data columns, worked out once.
  const std::vector<Cell>& WidestBetCells(int betType) const;

  const OddsBrowserState& state_;
  const RaceData& race_;
  int fontPoints_;
  int horses_;              // field size, 16 when unknown
  std::vector<int> types_;  // switched-on bet types in button order
  std::vector<int> columnHorses_;
  std::vector<int> rowHorses_;
  mutable std::array<std::optional<std::vector<Cell>>, kMatrixBetTypes> widest_;
  clsHorseRace codes_;
};

}  // namespace velmora::windowlogic
