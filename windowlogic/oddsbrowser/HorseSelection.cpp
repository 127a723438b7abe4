#include "windowlogic/oddsbrowser/HorseSelection.h"

#include <algorithm>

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
  if (row < 1 || row > race.ShownHorses() || column < 0 || column > 2 || state.OddsEnlarged) return false;
  const auto h = static_cast<std::size_t>(state.HorseOrder[static_cast<std::size_t>(row - 1)]);
  const std::int32_t g = column + 1;
  if (state.Marks[h] == g) {
    state.Marks[h] = kNoMark;
    return true;
  }
  if (g == kAxisMark)
    std::replace(state.Marks.begin(), state.Marks.end(), std::int32_t{kAxisMark}, std::int32_t{kNoMark});
  state.Marks[h] = g;
  return true;
}

namespace {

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

}  // namespace

void SortHorses(OddsBrowserState& state, const RaceData& race, HorseSortKey key) {
  const int highlighted = state.HorseOrder[static_cast<std::size_t>(state.HighlightPos[1])];
  state.HorseSort = (state.HorseSort + 1) % 3;
  if (state.HorseSort == 0) {
    state.HorseOrder = OddsBrowserState::Identity();
  } else {
    const int m = race.ShownHorses();
    PerBrowserHorse<std::int32_t> keys{};
    for (int p = 0; p < m; ++p)
      keys[static_cast<std::size_t>(p)] = SortKey(state, race, state.HorseOrder[static_cast<std::size_t>(p)], key);
    clsCommon::QuickSort(keys, state.HorseOrder, 0, m - 1, state.HorseSort);
  }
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

int RowOfHorse(const OddsBrowserState& state, const RaceData& race, int horse) {
  for (int p = 0; p < race.ShownHorses(); ++p) {
    if (state.HorseOrder[static_cast<std::size_t>(p)] == horse) return p;
  }
  return 0;
}

void MoveHighlight(OddsBrowserState& state, int from, int to) {
  (void)from;  // the highlighted row is derived from the current position alone
  state.HighlightPos = {to, to};
}

namespace {

void StepHighlight(OddsBrowserState& state, const RaceData& race, int step) {
  const int previous = state.HighlightPos[1];
  const int current = std::clamp(previous + step, 0, race.ShownHorses() - 1);
  MoveHighlight(state, previous, current);
  if (!state.WheelTimerOn) {
    state.WheelTimerOn = true;
    state.WheelSeen = -1;
  }
}

}  // namespace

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
  if (horse < 0 || horse >= kBrowserHorses) return;
  MoveHighlight(state, RowOfHorse(state, race, state.AxisHorse), RowOfHorse(state, race, horse));
  state.AxisHorse = horse;
  state.MatrixInNumberOrder = false;
}

std::array<MenuEntry, kBrowserHorses> HorseMenu(const OddsBrowserState& state, const RaceData& race) {
  std::array<MenuEntry, kBrowserHorses> menu;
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
  if (mode == 0 || mode == 1) state.OddsMode = mode;
}

}  // namespace velmora::windowlogic
