#pragma once
// What the user does to the horse grid: marks, the header sorts, the
// highlighted row moved by the wheel or the "+"/"-" keys and settled into
// the axis horse, the horse menu and the odds-mode menu. The functions
// change the state only; the window then redraws what they name. The
// wheel's 250 ms rest timer belongs to the window: it starts the timer when
// WheelTimerOn becomes true, calls WheelTimerTick on each tick and stops it
// when the tick answers true.

#include <array>
#include <string>

#include "windowlogic/oddsbrowser/OddsBrowserState.h"
#include "windowlogic/oddsbrowser/RaceData.h"

namespace velmora::windowlogic {

// "◎", "▲", "×" for marks 1..3; "" otherwise.
std::string MarkSymbol(std::int32_t mark);

// Click on a data row (1..) in columns 0..2 (軸, (a), (b)): the mark is set,
// moved or taken back; 軸 is held by one horse at most. False when the
// click is outside those cells or the matrix covers the grid. When it is
// true and the filter is on, the matrix needs rebuilding.
bool ToggleMark(OddsBrowserState& state, const RaceData& race, int row, int column);

enum class HorseSortKey { Win, Place, Finish };
// A header click: the one sort state of all three headers steps 0 → 1 → 2 →
// 0; the rows follow (horse-number order in state 0); the highlight stays
// with its horse. Horses with nothing to sort by (scratched, without odds,
// for 着 without a place) come last in both directions: by horse number,
// scratched ones after the others; for 着 no result, then 取消, 除外, 中止,
// 失格. The header sorted by is kept in HorseSortColumn.
void SortHorses(OddsBrowserState& state, const RaceData& race, HorseSortKey key);
// The header column whose click sorts, if any (11 win, 12 place, 5 finish).
bool HeaderSortKey(int column, HorseSortKey& key);

// Grid position (row - 1) of a horse; 0 when it is not shown.
int RowOfHorse(const OddsBrowserState& state, const RaceData& race, int horse);
void MoveHighlight(OddsBrowserState& state, int from, int to);

// The wheel toward the user or "+" (down one row), away or "-" (up one row).
void WheelMinus(OddsBrowserState& state, const RaceData& race);
void WheelPlus(OddsBrowserState& state, const RaceData& race);
// Key press in the horse grid; false for keys other than "+" and "-".
bool HorseGridKey(OddsBrowserState& state, const RaceData& race, char key);
// One tick of the rest timer. True when the highlight has rested since the
// last tick: its horse is now the axis horse, the timer is off and the
// matrix needs redrawing.
bool WheelTimerTick(OddsBrowserState& state, const RaceData& race);

// Horse menu choice (or the filter's axis): the highlight moves from the
// axis horse's row to h's row and h becomes the axis horse. The matrix then
// needs redrawing.
void ChooseAxisHorse(OddsBrowserState& state, const RaceData& race, int horse);

struct MenuEntry {
  std::string text;
  bool visible = true;
  bool checked = false;
};
// The 16 entries of the horse menu: "[01] name", shown for the race's
// horses, the axis horse checked.
std::array<MenuEntry, kBrowserHorses> HorseMenu(const OddsBrowserState& state, const RaceData& race);
// "通常オッズ表示", "馬連換算オッズ表示", the current mode checked.
std::array<MenuEntry, 2> OddsModeMenu(const OddsBrowserState& state);
// Choosing entry 0 or 1 of the odds-mode menu; the horse grid then refills.
void SetOddsMode(OddsBrowserState& state, int mode);

}  // namespace velmora::windowlogic
