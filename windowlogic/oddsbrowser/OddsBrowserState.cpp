/*
 * Implements the state's changes for meeting and race choices, panel flips and resets. SetKaisai
 * and SetRaceNo always store a usable value, falling back to meeting 0 or race 1, and report
 * whether it changed. The selection functions build on them. ResetSelection and ResetOrders clear
 * separate groups of fields.
 */
#include "windowlogic/oddsbrowser/OddsBrowserState.h"

#include <algorithm>
#include <numeric>

namespace velmora::windowlogic {

// Gives 0, 1, …, 15, the horse-number order.
PerBrowserHorse<std::int32_t> OddsBrowserState::Identity() {
  PerBrowserHorse<std::int32_t> order{};
  std::iota(order.begin(), order.end(), 0);
  return order;
}

bool SetKaisai(OddsBrowserState& state, std::int32_t value, std::span<const KaisaiRecord> meetings) {
  // A meeting is accepted only when it is below kMaxMeetings, present in the table and has a
  // non-empty date.
  const bool valid = value >= 0 && value < kMaxMeetings && static_cast<std::size_t>(value) < meetings.size() &&
                     !meetings[static_cast<std::size_t>(value)].Date.IsEmpty();
  const std::int32_t next = valid ? value : 0;
  const bool changed = next != state.Kaisai;
  state.Kaisai = next;
  return changed;
}

bool SetRaceNo(OddsBrowserState& state, std::int32_t value, const KaisaiRecord& meeting) {
  // The race count is capped at kMaxRaces even when the meeting record claims more.
  const std::int32_t races = std::min<std::int32_t>(meeting.RaceNo, kMaxRaces);
  const std::int32_t next = value >= 1 && value <= races ? value : 1;
  const bool changed = next != state.raceNo;
  state.raceNo = next;
  return changed;
}

bool SelectRace(OddsBrowserState& state, const KaisaiRecord& meeting, std::int32_t race) {
  // The race already shown is refused up front, so a call that gets past this check always reports
  // a change.
  if (race < 1 || race > std::min<std::int32_t>(meeting.RaceNo, kMaxRaces) || race == state.raceNo) return false;
  return SetRaceNo(state, race, meeting);
}

void SelectMeeting(OddsBrowserState& state, std::int32_t kaisai, std::span<const KaisaiRecord> meetings) {
  SetKaisai(state, kaisai, meetings);
  // A table shorter than the chosen meeting leaves the race as it is.
  if (static_cast<std::size_t>(state.Kaisai) < meetings.size())
    SetRaceNo(state, state.raceNo, meetings[static_cast<std::size_t>(state.Kaisai)]);
}

void FlipPanels(OddsBrowserState& state) {
  state.PanelsSwapped = !state.PanelsSwapped;
  // The flag is never cleared here, so a second flip keeps the rewritten titles.
  state.PanelTitlesRewritten = true;
}

// Sort orders are left alone here; ResetOrders handles them.
void ResetSelection(OddsBrowserState& state) {
  state.HorseSort = 0;
  state.HorseSortColumn = -1;
  state.OddsMode = 0;
  state.AxisHorse = 0;
  state.HighlightPos = {0, 0};
  state.Marks.fill(kNoMark);
  state.FilterOn = false;
  state.SummaryPair = {0, 0};
}

void ResetOrders(OddsBrowserState& state) {
  state.HorseOrder = OddsBrowserState::Identity();
  state.ColumnOrder = OddsBrowserState::Identity();
  state.RowOrder = OddsBrowserState::Identity();
  state.HorseSort = 0;
  state.HorseSortColumn = -1;
  state.MatrixSort = {0, 0};
}

}  // namespace velmora::windowlogic
