#pragma once
// The odds browser's keys: one table that the window turns into shortcuts,
// that its tool tips and the README name, and the operations the keys run
// on the browser's state (the mouse's clicks run the same ones). Keys are
// written as a key sequence's portable text ("PgDown", "Ctrl+PgUp", "Z").

#include <span>
#include <string>
#include <string_view>

#include "core/KaisaiRecord.h"
#include "windowlogic/oddsbrowser/OddsBrowserState.h"
#include "windowlogic/oddsbrowser/RaceData.h"

namespace velmora::windowlogic {

enum class BrowserCommand {
  PreviousRace,
  NextRace,
  PreviousMeeting,
  NextMeeting,
  HighlightUp,    // the horse grid's highlight, as "-" and the wheel
  HighlightDown,  // as "+" and the wheel
  MarkAxis,       // 軸 on the highlighted horse
  MarkA,          // (a)
  MarkB,          // (b)
  BetType,        // the bet-type button `argument` (0 枠複 .. 6 3連単)
  Filter,
  Share,
  Movement,
  Tickets,
  Enlarge,  // the matrix over the horse grid and back, as a double-click
  Escape,   // the enlarged matrix back, else the movement view closed
  // The matrix's cell cursor (argument: a CursorMove) and what a click on
  // its cell does (sort by a header, the pair into the auxiliary window).
  MoveCell,
  PickCell,
  // The grid's menu as a right click opens it: the odds mode (馬連換算) on
  // the horse grid, the axis horse on the matrix.
  ContextMenu,
};

// Where a key works: anywhere in the browser (and the views it opens), or
// only while the horse grid or the matrix has the focus.
enum class KeyScope { Window, HorseGrid, Matrix };

struct BrowserKey {
  BrowserCommand command;
  int argument;  // the bet type for BetType, the CursorMove for MoveCell, otherwise 0
  KeyScope scope;
  std::string_view keys;   // portable key sequence text
  std::string_view shown;  // as tool tips and the README write it
  std::string_view does;   // what it does, in the window's words
};

std::span<const BrowserKey> BrowserKeyTable();
// The entry of a command, or null when no key runs it.
const BrowserKey* FindBrowserKey(BrowserCommand command, int argument = 0);
// A tool tip with its key: "次のレース (PageDown)"; the tip alone when the
// command has no key.
std::string TipWithKey(std::string_view tip, BrowserCommand command, int argument = 0);

// The next or previous race of the meeting; false (nothing changed) at
// either end. The window then resets the selection and loads the race.
bool StepRace(OddsBrowserState& state, const KaisaiRecord& meeting, int delta);
// The next or previous meeting that has a date; false when there is none.
bool StepMeeting(OddsBrowserState& state, std::span<const KaisaiRecord> meetings, int delta);
// Mark `mark` (軸, (a), (b)) on the highlighted horse, as a click in its
// column of the highlighted row: set, moved, or taken back.
bool MarkHighlighted(OddsBrowserState& state, const RaceData& race, Mark mark);
// The share check box.
void SetShare(OddsBrowserState& state, bool on);
// The matrix over the horse grid (true) or in its place.
void SetEnlarged(OddsBrowserState& state, bool enlarged);

enum class EscapeAction { Nothing, ShrinkMatrix, CloseMovement };
// What Esc does now; ShrinkMatrix has already been applied to the state.
EscapeAction Escape(OddsBrowserState& state, bool movementOpen);

}  // namespace velmora::windowlogic
