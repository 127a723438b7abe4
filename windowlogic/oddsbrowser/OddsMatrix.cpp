/*
 * Lays out the odds matrix as a grid source. The constructor takes the switched-on bet types and
 * the column and row horses from the browser state once. The horses come in number order or the
 * state's sort orders, and only marked horses are kept when the filter is on. Every later query
 * maps a grid row or column to a horse and bet type through these lists. Rows 0 to 2 hold the
 * horse label, win odds and bet-type caption over each group. Data cells come from BetCell, and
 * with no bet type on, PlainAt draws labels and win odds only.
 */
#include "windowlogic/oddsbrowser/OddsMatrix.h"

#include <array>

#include "core/VbNumber.h"
#include "windowlogic/oddsbrowser/OddsColors.h"
#include "windowlogic/oddsbrowser/OddsFigures.h"

namespace velmora::windowlogic {
namespace {

// Keeps k inside core's table of kMatrixBetTypes entries before MatrixColumnTraits indexes it.
bool ValidType(int k) { return k >= 0 && k < kMatrixBetTypes; }

std::size_t Ix(int i) { return static_cast<std::size_t>(i); }

}  // namespace

// The captions are string literals of core's table: their data ends in a NUL.
const char* BetTypeButtonText(int betType) {
  return ValidType(betType) ? MatrixColumnTraits(betType).button.data() : "";
}
const char* BetTypeHeaderText(int betType) {
  return ValidType(betType) ? MatrixColumnTraits(betType).header.data() : "";
}
int BetTypeColumnWidth(int betType) { return ValidType(betType) ? MatrixColumnTraits(betType).columnWidth : 0; }

// state_ and race_ are references, so the state and race must outlive the matrix.
OddsMatrix::OddsMatrix(const OddsBrowserState& state, const RaceData& race, int fontPoints)
    : state_(state), race_(race), fontPoints_(fontPoints), horses_(race.ShownHorses()) {
  for (int k = 0; k < kMatrixBetTypes; ++k) {
    // Scanning in index order puts types_ in button order, whatever order the buttons were pressed
    // in.
    if (state.BetTypeOn[Ix(k)] == 1) types_.push_back(k);
  }
  const bool numberOrder = state.MatrixInNumberOrder;
  for (int i = 0; i < horses_; ++i) {
    // ColumnOrder and RowOrder hold horse indices in display order; the two axes are sorted
    // independently.
    const int c = numberOrder ? i : state.ColumnOrder[Ix(i)];
    const int r = numberOrder ? i : state.RowOrder[Ix(i)];
    if (!state.FilterOn || state.Marks[Ix(c)] > 0) columnHorses_.push_back(c);
    if (!state.FilterOn || state.Marks[Ix(r)] > 0) rowHorses_.push_back(r);
  }
}

// Three header rows plus one per row horse. The plain layout keeps all horses, so 12 runners give
// 15 rows either way.
int OddsMatrix::RowCount() const { return Plain() ? horses_ + 3 : 3 + static_cast<int>(rowHorses_.size()); }

int OddsMatrix::ColumnCount() const {
  if (Plain()) return horses_ + 1;
  // One column per bet type in each column horse's group, plus the label column: 12 horses and 2
  // types give 25.
  return static_cast<int>(columnHorses_.size() * types_.size()) + 1;
}

// The widths are those of the 9-point font; a larger font widens them in
// step, so that its odds are not cut (a smaller one keeps them).
int OddsMatrix::ColumnWidth(int column) const {
  // Column 0 and every column of the plain layout are 50 wide. An unknown column gets 0.
  int width = 50;
  if (column != 0 && !Plain()) {
    auto k = ColumnBetType(column);
    width = k ? BetTypeColumnWidth(*k) : 0;
  }
  // Integer scaling: an 80-wide column at 11 points becomes 80 * 11 / 9 = 97. Fonts of 9 points or
  // less keep the base width.
  return fontPoints_ > 9 ? width * fontPoints_ / 9 : width;
}

std::optional<int> OddsMatrix::ColumnHorse(int column) const {
  if (column < 1 || column >= ColumnCount()) return std::nullopt;
  if (Plain()) return column - 1;
  // Columns are grouped by horse: with two types, columns 3 and 4 give (column - 1) / 2 = 1, the
  // second column horse.
  return columnHorses_[Ix((column - 1) / static_cast<int>(types_.size()))];
}

std::optional<int> OddsMatrix::RowHorse(int row) const {
  if (row < 3 || row >= RowCount()) return std::nullopt;
  if (Plain()) return row - 3;
  return rowHorses_[Ix(row - 3)];
}

std::optional<int> OddsMatrix::ColumnBetType(int column) const {
  if (Plain() || column < 1 || column >= ColumnCount()) return std::nullopt;
  // Within a group the remainder picks the type, so column 4 of a two-type layout is the second
  // switched-on type.
  return types_[Ix((column - 1) % static_cast<int>(types_.size()))];
}

Cell OddsMatrix::At(int row, int column) const {
  // Out-of-range requests get an empty cell rather than indexing past the horse lists.
  if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return {};
  if (Plain()) return PlainAt(row, column);
  if (row < 3) return HeaderAt(row, column);
  // In the non-plain layout a row of 3 or more inside RowCount always has a row horse, so the
  // dereference holds.
  const int r = *RowHorse(row);
  if (column == 0) return HorseLabel(r, true);
  return BetCell(*ColumnBetType(column), *ColumnHorse(column), r);
}

Cell OddsMatrix::HorseLabel(int horse, bool colours) const {
  Cell cell;
  cell.text = std::to_string(horse + 1) + "番";
  if (!colours) return cell;
  // GetWaku may give a number outside 1 to 8, for example in a field of unknown size. The label
  // then keeps its default colours.
  if (auto c = GetBracketColors(codes_.GetWaku(horse + 1, race_.FieldSize))) {
    cell.back = c->back;
    cell.fore = c->fore;
  }
  return cell;
}

Cell OddsMatrix::PlainAt(int row, int column) const {
  // The plain layout colours the labels in row 0 only; the row labels in column 0 stay uncoloured.
  if (row == 0 && column > 0) return HorseLabel(column - 1, true);
  if (row >= 3 && column == 0) return HorseLabel(row - 3, false);
  Cell cell;
  if (row == 1 && column > 0) {
    const std::int32_t w = race_.Win(column - 1);
    // Negative win odds mean the horse is scratched. Other odds are printed unpadded, so 40 gives
    // "4.0".
    cell.text = w < 0 ? "取消" : FormatFixed(w / 10.0, 1);
    cell.back = colors::kLightGreen;
  }
  return cell;
}

Cell OddsMatrix::HeaderAt(int row, int column) const {
  if (column == 0) return {};
  const int n = static_cast<int>(types_.size());
  // Only a group's first column carries the horse label and win odds, spanning the whole group.
  const bool groupStart = (column - 1) % n == 0;
  const int c = *ColumnHorse(column);
  Cell cell;
  if (row == 0) cell = HorseLabel(c, true);
  if (row == 1) {
    const std::int32_t w = race_.Win(c);
    // Width 5 pads, so 40 gives "  4.0", unlike the plain layout.
    cell.text = w < 0 ? "取消" : FormatOddsCell(w, 5, 0);
    cell.back = colors::kLightGreen;
  }
  if (row == 2) {
    cell.text = BetTypeHeaderText(*ColumnBetType(column));
    cell.back = colors::kLightOrange;
    // The caption row returns before spanning, so each column of a group names its own bet type.
    return cell;
  }
  // The horse and its win odds stand once over the whole group.
  if (!groupStart) return Cell{};
  // Rows 0 and 1 span all n columns of the group; its other columns return empty cells.
  cell.columnSpan = n;
  return cell;
}

}  // namespace velmora::windowlogic
