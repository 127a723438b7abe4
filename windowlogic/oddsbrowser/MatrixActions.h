#pragma once
// What the user does to the odds matrix: the seven bet-type buttons, the
// filter check box, the sorts by win odds and the clicks that pick a pair.

#include <string>

#include "windowlogic/Cell.h"
#include "windowlogic/oddsbrowser/OddsBrowserState.h"
#include "windowlogic/oddsbrowser/RaceData.h"

namespace velmora::windowlogic {

struct BetTypeButton {
  std::string text;
  bool enabled = true;  // 枠複 and 枠単 need 9 runners
  bool on = false;
  bool bold = false;
  Rgb back;
};
BetTypeButton BetTypeButtonState(const OddsBrowserState& state, const RaceData& race, int betType);

// A button click: the bet type flips; the matrix is redrawn in horse-number
// order (the sort orders stay and apply at the next other redraw).
void ToggleBetType(OddsBrowserState& state, int betType);

// The filter check box. Turned on, the axis horse becomes the horse marked
// 軸 (horse 1 when none is) as if chosen from the horse menu.
void SetFilter(OddsBrowserState& state, const RaceData& race, bool on);

enum MatrixAxis { kMatrixColumns = 0, kMatrixRows = 1 };
// A sort click: that axis steps 0 → 1 → 2 → 0 (horse number, win odds
// ascending, descending).
void SortOddsMatrix(OddsBrowserState& state, const RaceData& race, int axis);

enum class MatrixClick { SortColumns, SortRows, PairSummary };
// What a left click at (row, column) of the matrix does.
MatrixClick MatrixClickAction(int row, int column);

}  // namespace velmora::windowlogic
