#pragma once
// What the odds browser remembers between events: the meeting and race
// shown, the times of the files it loaded, the user's marks, bet types,
// sort orders, axis horse and highlight, and the two panel toggles. Horse
// index h is horse number h + 1.

#include <array>
#include <cstdint>
#include <span>

#include "core/BetType.h"
#include "core/DateTime.h"
#include "core/KaisaiRecord.h"
#include "windowlogic/oddsbrowser/OddsFigures.h"
#include "windowlogic/oddsbrowser/RaceFileWatch.h"

namespace velmora::windowlogic {

// The matrix buttons are indexed by their matrix column (core/BetType.h:
// BetTypeOfMatrixColumn, MatrixColumnOf).
using velmora::kMatrixBetTypes;

enum Mark : std::int32_t { kNoMark = 0, kAxisMark = 1, kMarkA = 2, kMarkB = 3 };

struct OddsBrowserState {
  std::int32_t Kaisai = 0;  // meeting index 0..2
  std::int32_t raceNo = 1;  // 1..number of races
  // Odds, race-card and results file times of the meeting table at the last load.
  std::array<DateTime, 3> LoadedTimes{};
  // The race's files on disk at the last load (RaceFileWatch.h).
  RaceFileMarks LoadedFiles;
  std::int32_t OddsMode = 0;  // 0 normal, 1 converted (馬連換算) win odds
  std::array<std::int32_t, kMatrixBetTypes> BetTypeOn{};
  PerBrowserHorse<std::int32_t> Marks{};
  PerBrowserHorse<std::int32_t> HorseOrder = Identity();
  std::int32_t HorseSort = 0;  // 0 horse number, 1 ascending, 2 descending
  std::int32_t HorseSortColumn = -1;  // the horse grid's header sorted by; -1 none
  PerBrowserHorse<std::int32_t> ColumnOrder = Identity();
  PerBrowserHorse<std::int32_t> RowOrder = Identity();
  std::array<std::int32_t, 2> MatrixSort{};  // columns, rows
  // A bet-type button redraws the matrix in horse-number order; the next
  // redraw of any other cause uses ColumnOrder and RowOrder again.
  bool MatrixInNumberOrder = false;
  std::int32_t AxisHorse = 0;
  std::array<std::int32_t, 2> HighlightPos{};  // previous, current grid row - 1
  bool OddsEnlarged = false;
  bool PanelsSwapped = false;
  bool PanelTitlesRewritten = false;  // a title was clicked once: the payouts title reads ■払い戻し
  bool ShareOn = false;               // ckShare
  bool FilterOn = false;              // ckFilter
  // Horse numbers of the pair the auxiliary window summarises (0: none); a
  // reload keeps it, a race change forgets it.
  std::array<std::int32_t, 2> SummaryPair{};
  // The wheel's rest detection: whether its timer runs and the row it saw last.
  bool WheelTimerOn = false;
  std::int32_t WheelSeen = -1;

  static PerBrowserHorse<std::int32_t> Identity();
};

// Meeting `value` when it is 0..2 and has a date, otherwise 0. True when the
// meeting changed.
bool SetKaisai(OddsBrowserState& state, std::int32_t value, std::span<const KaisaiRecord> meetings);
// Race `value` when it is 1..the meeting's number of races, otherwise 1.
// True when the race changed.
bool SetRaceNo(OddsBrowserState& state, std::int32_t value, const KaisaiRecord& meeting);

// The race the user picked (the race menu): false, nothing changed, for a
// race outside 1..the meeting's races or the race shown.
bool SelectRace(OddsBrowserState& state, const KaisaiRecord& meeting, std::int32_t race);
// The meeting the user picked (the course list); the race stays when the
// meeting has it, otherwise race 1 (SetKaisai, SetRaceNo).
void SelectMeeting(OddsBrowserState& state, std::int32_t kaisai, std::span<const KaisaiRecord> meetings);
// The two side panels change places; from then on the payouts title reads ■払い戻し.
void FlipPanels(OddsBrowserState& state);

// On every meeting or race change: no sort, normal odds, axis horse 1,
// highlight on the first row, no marks, filter off, no summarised pair.
void ResetSelection(OddsBrowserState& state);
// Before a reload: horse-number order everywhere. (The race copies are
// cleared by the loader.)
void ResetOrders(OddsBrowserState& state);

}  // namespace velmora::windowlogic
