/*
 * Builds the browser's key table at compile time from three parts: the keys before the bet-type
 * buttons, one digit key per bet-type button, and the keys after. It also looks up entries for
 * tool tips. The remaining functions change OddsBrowserState for keys and clicks: stepping through
 * races and meetings within their limits, marking the highlighted horse, setting the share and
 * enlarge switches, and deciding what Esc undoes first.
 */
#include "windowlogic/oddsbrowser/BrowserKeys.h"

#include <algorithm>
#include <array>

#include "windowlogic/oddsbrowser/GridCursor.h"
#include "windowlogic/oddsbrowser/HorseSelection.h"

namespace velmora::windowlogic {
namespace {

using C = BrowserCommand;
using S = KeyScope;

// Order matters here. FindBrowserKey returns the first matching entry, so a command's first row is
// the one its tool tip names.
constexpr std::array kBeforeBetTypes{
    BrowserKey{C::PreviousRace, 0, S::Window, "PgUp", "PageUp", "前のレース"},
    BrowserKey{C::NextRace, 0, S::Window, "PgDown", "PageDown", "次のレース"},
    BrowserKey{C::PreviousMeeting, 0, S::Window, "Ctrl+PgUp", "Ctrl+PageUp", "前の開催"},
    BrowserKey{C::NextMeeting, 0, S::Window, "Ctrl+PgDown", "Ctrl+PageDown", "次の開催"},
    BrowserKey{C::HighlightUp, 0, S::HorseGrid, "Up", "↑ / -", "選択行を上へ（止まると3連の軸馬）"},
    BrowserKey{C::HighlightDown, 0, S::HorseGrid, "Down", "↓ / +", "選択行を下へ（止まると3連の軸馬）"},
    BrowserKey{C::MarkAxis, 0, S::Window, "Z", "Z", "選択行の馬に軸 ◎"},
    BrowserKey{C::MarkA, 0, S::Window, "A", "A", "選択行の馬に (a) ▲"},
    BrowserKey{C::MarkB, 0, S::Window, "B", "B", "選択行の馬に (b) ×"},
};
// Several commands appear more than once: PickCell under three keys, and ContextMenu under two
// keys in each of two scopes. The first row of each carries the combined shown text, such as
// "Enter / Space", for the tool tip found by command.
constexpr std::array kAfterBetTypes{
    BrowserKey{C::Filter, 0, S::Window, "F", "F", "フィルタ"},
    BrowserKey{C::Share, 0, S::Window, "S", "S", "シェア表示"},
    BrowserKey{C::Movement, 0, S::Window, "F6", "F6", "オッズ推移"},
    BrowserKey{C::Tickets, 0, S::Window, "F7", "F7", "買い目"},
    BrowserKey{C::Enlarge, 0, S::Matrix, "Ctrl+Return", "Ctrl+Enter", "オッズ表の拡大・縮小"},
    BrowserKey{C::MoveCell, static_cast<int>(CursorMove::Up), S::Matrix, "Up", "↑ ↓ ← →", "オッズ表のカーソルを動かす"},
    BrowserKey{C::MoveCell, static_cast<int>(CursorMove::Down), S::Matrix, "Down", "↓", "オッズ表のカーソルを下へ"},
    BrowserKey{C::MoveCell, static_cast<int>(CursorMove::Left), S::Matrix, "Left", "←", "オッズ表のカーソルを左へ"},
    BrowserKey{C::MoveCell, static_cast<int>(CursorMove::Right), S::Matrix, "Right", "→", "オッズ表のカーソルを右へ"},
    BrowserKey{C::PickCell, 0, S::Matrix, "Return", "Enter / Space",
               "カーソルの組をオッズ補助ウィンドウへ（見出しでは並べ替え）"},
    BrowserKey{C::PickCell, 0, S::Matrix, "Enter", "Enter", "カーソルの組をオッズ補助ウィンドウへ"},
    BrowserKey{C::PickCell, 0, S::Matrix, "Space", "Space", "カーソルの組をオッズ補助ウィンドウへ"},
    BrowserKey{C::ContextMenu, 0, S::HorseGrid, "Menu", "Menu / Shift+F10", "単勝の表示（通常・馬連換算）のメニュー"},
    BrowserKey{C::ContextMenu, 0, S::HorseGrid, "Shift+F10", "Shift+F10", "単勝の表示のメニュー"},
    BrowserKey{C::ContextMenu, 0, S::Matrix, "Menu", "Menu / Shift+F10", "3連の軸馬のメニュー"},
    BrowserKey{C::ContextMenu, 0, S::Matrix, "Shift+F10", "Shift+F10", "3連の軸馬のメニュー"},
    BrowserKey{C::Escape, 0, S::Window, "Esc", "Esc", "拡大したオッズ表を戻す・オッズ推移を閉じる"},
};

// The bet-type buttons take the digit keys 1.. in button order, named by
// their captions (core/BetType.h).
constexpr std::array<std::string_view, 9> kDigits{"1", "2", "3", "4", "5", "6", "7", "8", "9"};
// Stops the build if there are more bet-type buttons than digit keys, because the loop below
// indexes kDigits by button.
static_assert(kMatrixBetTypes <= static_cast<int>(kDigits.size()), "a digit key for every bet-type button");

// Evaluated at compile time. n advances through the three parts in turn and ends at exactly the
// array's size, so every slot is filled.
constexpr auto kKeys = [] {
  std::array<BrowserKey, kBeforeBetTypes.size() + kMatrixBetTypes + kAfterBetTypes.size()> keys{};
  std::size_t n = 0;
  for (const BrowserKey& k : kBeforeBetTypes) keys[n++] = k;
  for (int b = 0; b < kMatrixBetTypes; ++b) {
    const std::string_view digit = kDigits[static_cast<std::size_t>(b)];
    // Button b gets digit b + 1 (button 0 takes "1") and uses the button's caption as its
    // description.
    keys[n++] = BrowserKey{C::BetType, b, S::Window, digit, digit, MatrixColumnTraits(b).button};
  }
  for (const BrowserKey& k : kAfterBetTypes) keys[n++] = k;
  return keys;
}();

}  // namespace

std::span<const BrowserKey> BrowserKeyTable() { return kKeys; }

const BrowserKey* FindBrowserKey(BrowserCommand command, int argument) {
  // A BetType entry must match the argument. A MoveCell entry matches any direction when the
  // argument is 0, otherwise only the exact direction. Every other command ignores the argument.
  const auto it = std::find_if(kKeys.begin(), kKeys.end(), [&](const BrowserKey& k) {
    return k.command == command && (command != C::BetType || k.argument == argument) &&
           (command != C::MoveCell || argument == 0 || k.argument == argument);
  });
  return it == kKeys.end() ? nullptr : &*it;
}

std::string TipWithKey(std::string_view tip, BrowserCommand command, int argument) {
  std::string text(tip);
  // Appends the entry's shown text rather than its portable key text, for example "PageDown"
  // rather than "PgDown".
  if (const BrowserKey* key = FindBrowserKey(command, argument)) text += " (" + std::string(key->shown) + ")";
  return text;
}

bool StepRace(OddsBrowserState& state, const KaisaiRecord& meeting, int delta) {
  const std::int32_t next = state.raceNo + delta;
  // Valid races run from 1 to the smaller of the meeting's race count and kMaxRaces. For example,
  // race 12 with delta +1 in a 12-race meeting returns false and leaves the state untouched, as
  // does a zero delta.
  if (delta == 0 || next < 1 || next > std::min<std::int32_t>(meeting.RaceNo, kMaxRaces)) return false;
  return SetRaceNo(state, next, meeting);
}

bool StepMeeting(OddsBrowserState& state, std::span<const KaisaiRecord> meetings, int delta) {
  if (delta == 0) return false;
  const int step = delta > 0 ? 1 : -1;
  // Only meetings within kMaxMeetings are searched. last is -1 for an empty span, so the loop
  // below never runs.
  const int last = std::min<int>(kMaxMeetings, static_cast<int>(meetings.size())) - 1;
  // Steps one meeting at a time in delta's direction, skipping records with an empty date, and
  // selects the first dated one. Only the sign of delta matters, not its size.
  for (int k = state.Kaisai + step; k >= 0 && k <= last; k += step) {
    if (meetings[static_cast<std::size_t>(k)].Date.IsEmpty()) continue;
    SelectMeeting(state, k, meetings);
    return true;
  }
  return false;
}

bool MarkHighlighted(OddsBrowserState& state, const RaceData& race, Mark mark) {
  // Only the three marks from kAxisMark to kMarkB are accepted; any other value returns false
  // without changing the state.
  if (mark < kAxisMark || mark > kMarkB) return false;
  // Passes the highlighted row plus one as the horse number, and the mark shifted down by one.
  return ToggleMark(state, race, state.HighlightPos[1] + 1, mark - 1);
}

void SetShare(OddsBrowserState& state, bool on) { state.ShareOn = on; }

void SetEnlarged(OddsBrowserState& state, bool enlarged) { state.OddsEnlarged = enlarged; }

EscapeAction Escape(OddsBrowserState& state, bool movementOpen) {
  // The enlarged matrix is undone first. With both open, one Esc shrinks the matrix and a second
  // closes the movement view.
  if (state.OddsEnlarged) {
    state.OddsEnlarged = false;
    return EscapeAction::ShrinkMatrix;
  }
  return movementOpen ? EscapeAction::CloseMovement : EscapeAction::Nothing;
}

}  // namespace velmora::windowlogic
