/*
 * Turns grid clicks, header clicks, wheel steps and menu choices into edits of OddsBrowserState,
 * reading RaceData for the shown horse count, odds and results. HorseOrder maps a grid position to
 * a horse index; ToggleMark, RowOfHorse and WheelTimerTick read it to turn a row into a horse.
 * SortHorses rewrites HorseOrder and then finds the highlighted horse's new row through
 * RowOfHorse. Wheel steps only move HighlightPos and start the rest timer; WheelTimerTick later
 * makes the rested row's horse the axis horse through ChooseAxisHorse.
 */
#include "windowlogic/oddsbrowser/HorseSelection.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/VbNumber.h"
#include "core/clsCommon.h"

namespace velmora::windowlogic {

std::string MarkSymbol(std::int32_t mark) {
  switch (mark) {
    case kAxisMark:
      return "◎";
    case kMarkA:
      return "▲";
    case kMarkB:
      return "×";
    default:
      return {};
  }
}

bool ToggleMark(OddsBrowserState& state, const RaceData& race, int row, int column) {
  // Rows count from 1, so row - 1 indexes HorseOrder, and columns 0..2 become marks 1..3 through
  // column + 1; clicks are refused while the odds are enlarged.
  if (row < 1 || row > race.ShownHorses() || column < 0 || column > 2 || state.OddsEnlarged) return false;
  const auto h = static_cast<std::size_t>(state.HorseOrder[static_cast<std::size_t>(row - 1)]);
  const std::int32_t g = column + 1;
  // Clicking the mark a horse already holds takes it back.
  if (state.Marks[h] == g) {
    state.Marks[h] = kNoMark;
    return true;
  }
  // Only the axis mark is unique: if horse 3 holds ◎ and column 0 is clicked on horse 5's row,
  // horse 3 drops to kNoMark before horse 5 gets 1.
  if (g == kAxisMark)
    std::replace(state.Marks.begin(), state.Marks.end(), std::int32_t{kAxisMark}, std::int32_t{kNoMark});
  state.Marks[h] = g;
  return true;
}

namespace {

// In converted mode the win sort uses the converted odds. A finish of 0 or less maps to 999 -
// finish (0 → 999, -2 → 1001), which puts it past every real place.
std::int32_t SortKey(const OddsBrowserState& state, const RaceData& race, int h, HorseSortKey key) {
  const auto i = static_cast<std::size_t>(h);
  switch (key) {
    case HorseSortKey::Win:
      return state.OddsMode == 1 ? race.Converted.ConvOdds[i] : race.Win(h);
    case HorseSortKey::Place:
      return race.PlaceLower(h);
    case HorseSortKey::Finish:
      break;
  }
  const std::int32_t finish = race.Result.Cyaku[i];
  return finish > 0 ? finish : 999 - finish;
}

// A horse with nothing to sort by: scratched, without odds, or (for 着)
// without a finishing place. Such horses follow the sorted ones in either
// direction, ranked by `tailRank` (for 着: no result, 取消, 除外, 中止, 失格).
bool HasFigure(const RaceData& race, int h, HorseSortKey key, std::int32_t sortKey, std::int32_t& tailRank) {
  const bool scratched = race.Win(h) == kOddsOut;
  if (key == HorseSortKey::Finish) {
    // A finish of 0 gives key 999, and so tail rank 999; a scratched horse with that key is moved
    // to 1000, after it. Keys above 999 are kept as their ranks.
    tailRank = sortKey == 999 && scratched ? 1000 : sortKey;
    return sortKey < 999;
  }
  // For odds keys, a key of 0 or less sends the horse to the tail: rank 0, or rank 1 when it is
  // scratched.
  tailRank = scratched ? 1 : 0;
  return !scratched && sortKey > 0;
}

// These are the grid header columns that HeaderSortKey maps back to keys.
int SortColumn(HorseSortKey key) {
  switch (key) {
    case HorseSortKey::Win:
      return 11;
    case HorseSortKey::Place:
      return 12;
    case HorseSortKey::Finish:
      break;
  }
  return 5;
}

}  // namespace

void SortHorses(OddsBrowserState& state, const RaceData& race, HorseSortKey key) {
  // The highlighted horse is read before HorseOrder changes, so the highlight can follow it
  // afterwards.
  const int highlighted = state.HorseOrder[static_cast<std::size_t>(state.HighlightPos[1])];
  // All three headers share one cycle: a click on Place while Win is in state 1 goes to state 2, a
  // descending sort by place.
  state.HorseSort = (state.HorseSort + 1) % 3;
  state.HorseSortColumn = state.HorseSort == 0 ? -1 : SortColumn(key);
  if (state.HorseSort == 0) {
    state.HorseOrder = OddsBrowserState::Identity();
  } else {
    const int m = race.ShownHorses();
    PerBrowserHorse<std::int32_t> keys{};
    // The first `sorted` slots are overwritten and the tail comes after them; positions from m
    // onward keep their horses. Reading state.HorseOrder is safe because order is only written at
    // index sorted, which is never past p.
    PerBrowserHorse<std::int32_t> order = state.HorseOrder;
    std::vector<std::pair<std::int32_t, std::int32_t>> tail;  // rank, horse
    int sorted = 0;
    for (int p = 0; p < m; ++p) {
      const std::int32_t h = state.HorseOrder[static_cast<std::size_t>(p)];
      const std::int32_t k = SortKey(state, race, h, key);
      std::int32_t rank = 0;
      if (HasFigure(race, h, key, k, rank)) {
        keys[static_cast<std::size_t>(sorted)] = k;
        order[static_cast<std::size_t>(sorted)] = h;
        ++sorted;
      } else {
        tail.emplace_back(rank, h);
      }
    }
    // HorseSort (1 or 2) gives the direction; keys and order are sorted together.
    if (sorted > 1) clsCommon::QuickSort(keys, order, 0, sorted - 1, state.HorseSort);
    // Tail entries sort by (rank, horse), so they keep the same order whichever way the sorted
    // part runs.
    std::sort(tail.begin(), tail.end());
    for (std::size_t t = 0; t < tail.size(); ++t) order[static_cast<std::size_t>(sorted) + t] = tail[t].second;
    state.HorseOrder = order;
  }
  // A horse that is not shown maps to row 0.
  const int row = RowOfHorse(state, race, highlighted);
  MoveHighlight(state, row, row);
}

bool HeaderSortKey(int column, HorseSortKey& key) {
  if (column == 11)
    key = HorseSortKey::Win;
  else if (column == 12)
    key = HorseSortKey::Place;
  else if (column == 5)
    key = HorseSortKey::Finish;
  else
    return false;
  return true;
}

// Only the first ShownHorses positions are searched.
int RowOfHorse(const OddsBrowserState& state, const RaceData& race, int horse) {
  for (int p = 0; p < race.ShownHorses(); ++p) {
    if (state.HorseOrder[static_cast<std::size_t>(p)] == horse) return p;
  }
  return 0;
}

void MoveHighlight(OddsBrowserState& state, int from, int to) {
  (void)from;  // the highlighted row is derived from the current position alone
  // Previous and current are both set to the target row.
  state.HighlightPos = {to, to};
}

namespace {

void StepHighlight(OddsBrowserState& state, const RaceData& race, int step) {
  const int previous = state.HighlightPos[1];
  // The new row is clamped to the shown rows, so stepping past the first or last row stays put.
  const int current = std::clamp(previous + step, 0, race.ShownHorses() - 1);
  MoveHighlight(state, previous, current);
  // Only the first step of a burst arms the timer; WheelSeen = -1 makes the first tick record the
  // row instead of settling it.
  if (!state.WheelTimerOn) {
    state.WheelTimerOn = true;
    state.WheelSeen = -1;
  }
}

}  // namespace

// Minus moves down a row and plus moves up one.
void WheelMinus(OddsBrowserState& state, const RaceData& race) { StepHighlight(state, race, +1); }
void WheelPlus(OddsBrowserState& state, const RaceData& race) { StepHighlight(state, race, -1); }

bool HorseGridKey(OddsBrowserState& state, const RaceData& race, char key) {
  if (key == '+')
    WheelMinus(state, race);
  else if (key == '-')
    WheelPlus(state, race);
  else
    return false;
  return true;
}

bool WheelTimerTick(OddsBrowserState& state, const RaceData& race) {
  if (!state.WheelTimerOn) return false;
  const int current = state.HighlightPos[1];
  // The highlight settles only after it stays on one row from one tick to the next. For example,
  // ticks seeing rows 4, 5, 5 make row 5's horse the axis horse on the third tick.
  if (current != state.WheelSeen) {
    state.WheelSeen = current;
    return false;
  }
  state.WheelTimerOn = false;
  state.WheelSeen = -1;
  ChooseAxisHorse(state, race, state.HorseOrder[static_cast<std::size_t>(current)]);
  return true;
}

void ChooseAxisHorse(OddsBrowserState& state, const RaceData& race, int horse) {
  // Indices outside 0..15 are ignored.
  if (horse < 0 || horse >= kBrowserHorses) return;
  MoveHighlight(state, RowOfHorse(state, race, state.AxisHorse), RowOfHorse(state, race, horse));
  state.AxisHorse = horse;
  // The matrix goes back to using ColumnOrder and RowOrder.
  state.MatrixInNumberOrder = false;
}

std::array<MenuEntry, kBrowserHorses> HorseMenu(const OddsBrowserState& state, const RaceData& race) {
  std::array<MenuEntry, kBrowserHorses> menu;
  // All 16 entries are built and those past ShownHorses are hidden; horse index 0 reads "[01] ".
  for (int h = 0; h < kBrowserHorses; ++h) {
    MenuEntry& e = menu[static_cast<std::size_t>(h)];
    e.text = "[" + FormatZeroPad(h + 1, 2) + "] " + race.Info.Horse.Name[static_cast<std::size_t>(h)];
    e.visible = h < race.ShownHorses();
    e.checked = h == state.AxisHorse;
  }
  return menu;
}

std::array<MenuEntry, 2> OddsModeMenu(const OddsBrowserState& state) {
  return {MenuEntry{"通常オッズ表示", true, state.OddsMode == 0},
          MenuEntry{"馬連換算オッズ表示", true, state.OddsMode == 1}};
}

void SetOddsMode(OddsBrowserState& state, int mode) {
  // Any mode other than 0 and 1 is ignored.
  if (mode == 0 || mode == 1) state.OddsMode = mode;
}

}  // namespace velmora::windowlogic
