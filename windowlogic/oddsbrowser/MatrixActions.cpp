/*
 * Works out how each bet-type button looks, and handles the clicks that change the odds matrix:
 * bet types, the filter, the per-axis sorts and the choice of a cell's action. ToggleBetType sets
 * MatrixInNumberOrder; SetFilter, SortOddsMatrix and ChooseAxisHorse clear it, so the sort orders
 * come back in use.
 */
#include "windowlogic/oddsbrowser/MatrixActions.h"

#include <algorithm>

#include "core/clsCommon.h"
#include "windowlogic/oddsbrowser/HorseSelection.h"
#include "windowlogic/oddsbrowser/OddsColors.h"
#include "windowlogic/oddsbrowser/OddsMatrix.h"

namespace velmora::windowlogic {

BetTypeButton BetTypeButtonState(const OddsBrowserState& state, const RaceData& race, int betType) {
  BetTypeButton b;
  if (betType < 0 || betType >= kMatrixBetTypes) return b;
  b.text = BetTypeButtonText(betType);
  // Bracket bet types are enabled only when the field has at least 9 runners.
  b.enabled = !MatrixColumnTraits(betType).brackets || race.FieldSize >= 9;
  b.on = state.BetTypeOn[static_cast<std::size_t>(betType)] == 1;
  b.bold = b.on;
  b.back = b.on ? colors::kButtonOn : colors::kButtonOff;
  return b;
}

void ToggleBetType(OddsBrowserState& state, int betType) {
  if (betType < 0 || betType >= kMatrixBetTypes) return;
  std::int32_t& on = state.BetTypeOn[static_cast<std::size_t>(betType)];
  // Any value other than 1 counts as off and becomes 1.
  on = on == 1 ? 0 : 1;
  state.MatrixInNumberOrder = true;
}

void SetFilter(OddsBrowserState& state, const RaceData& race, bool on) {
  state.FilterOn = on;
  state.MatrixInNumberOrder = false;
  if (!on) return;
  // The lowest-numbered horse holding the axis mark is used; with none, horse index 0.
  const auto axis = std::find(state.Marks.begin(), state.Marks.end(), std::int32_t{kAxisMark});
  ChooseAxisHorse(state, race, axis == state.Marks.end() ? 0 : static_cast<int>(axis - state.Marks.begin()));
}

void SortOddsMatrix(OddsBrowserState& state, const RaceData& race, int axis) {
  // Axis values other than the two MatrixAxis values are ignored.
  if (axis != kMatrixColumns && axis != kMatrixRows) return;
  std::int32_t& sort = state.MatrixSort[static_cast<std::size_t>(axis)];
  PerBrowserHorse<std::int32_t>& order = axis == kMatrixColumns ? state.ColumnOrder : state.RowOrder;
  sort = (sort + 1) % 3;
  state.MatrixInNumberOrder = false;
  if (sort == 0) {
    order = OddsBrowserState::Identity();
    return;
  }
  const int m = race.ShownHorses();
  PerBrowserHorse<std::int32_t> keys{};
  // The keys are the win odds in the current order, so only the first m positions are resorted.
  for (int p = 0; p < m; ++p) keys[static_cast<std::size_t>(p)] = race.Win(order[static_cast<std::size_t>(p)]);
  clsCommon::QuickSort(keys, order, 0, m - 1, sort);
}

MatrixClick MatrixClickAction(int row, int column) {
  // Rows 0 and 1 away from column 0 sort the columns; column 0 from row 3 down sorts the rows;
  // every other cell, including row 2, gives the pair summary.
  if ((row == 0 || row == 1) && column != 0) return MatrixClick::SortColumns;
  if (row >= 3 && column == 0) return MatrixClick::SortRows;
  return MatrixClick::PairSummary;
}

}  // namespace velmora::windowlogic
