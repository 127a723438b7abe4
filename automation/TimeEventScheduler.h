#pragma once
// The scheduler of the unattended mode: the time-event profile and one tick
// of it every few seconds (the main window's 5-second timer, or the headless
// runner's loop).
//
// A tick on the meeting day (today is the date of the first meeting) runs at
// most one fixed event, then, for every meeting of the table, the floating
// events of at most one race. On any other day it runs only the first due
// fixed event that fetches meeting information (actions 1 and 9), which is
// how a profile picks up the day's meetings in the morning.
//
// A tick with an event due asks the actions to begin first (they take the
// program folder's lock); when they cannot, the tick does nothing and the
// events stay due for the next one.
//
// Done marks are set before an action runs. A tick that comes in while an
// action of an earlier tick still runs (the download pass lets window events
// run, so a timer can fire inside it) is skipped and logged; it never runs
// inside the running one.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "automation/EventProfile.h"
#include "automation/TimeEventActions.h"
#include "core/Environment.h"
#include "core/MeetingTable.h"
#include "core/clsHorseRace.h"
#include "core/clsLog.h"

namespace velmora {

// One event run, for whoever watches the scheduler (the headless runner
// prints these).
struct TimeEventReport {
  bool fixed = true;
  int number = 0;   // 1-based event number in its table
  int meeting = 0;  // meeting index in the table
  int race = 0;     // 0 for fixed events
  std::int32_t action = 0;
  bool result = false;
  std::string message;  // the log line's message; empty when none was written
};

class TimeEventScheduler {
 public:
  using Listener = std::function<void(const TimeEventReport&)>;

  TimeEventScheduler(const Environment& env, TimeEventActions& actions, MeetingTable& meetings);

  // The profile (program folder / VelmoraTimeEvent.txt). False when it does
  // not exist: the tables stay as they were (empty at first, so the ticks
  // do nothing).
  bool LoadEventProfile(const std::filesystem::path& path);
  // Every race mask to all races, every fixed event not done, and the
  // EventDone words of every race of every meeting to 0.
  void InitializeEventFlag();
  // One tick. On the meeting day true; on another day the result of the
  // event run, or false when none ran (also for a skipped tick). False, with
  // nothing run or marked, when the actions could not begin.
  bool RunTimeEvents();

  // Called after every event run.
  void SetListener(Listener listener) { listener_ = std::move(listener); }

  const EventProfile& Profile() const { return profile_; }
  EventProfile& Profile() { return profile_; }
  // Ticks skipped because an earlier one was still running.
  int SkippedTicks() const { return skipped_; }
  bool Running() const { return busy_; }

 private:
  bool IsMeetingDay(std::int64_t now) const;
  bool AnyDue(std::int64_t now) const;
  bool RunDueEvents(std::int64_t now);
  bool RunFixedEvents(std::int64_t now);
  bool RunFloatingEvents(int meeting, std::int64_t now);
  bool RunOtherDayEvent(std::int64_t now);
  bool ExecuteEventAction(const TimeEvent& event, int meeting, int race);
  bool RequestRace(std::int32_t action, int meeting, int race);
  void RequestAllRaces(std::int32_t action);
  void Report(TimeEventReport report);

  const Environment& env_;
  TimeEventActions& actions_;
  MeetingTable& meetings_;
  EventProfile profile_;
  clsLog log_;
  clsHorseRace horseRace_;
  Listener listener_;
  bool busy_ = false;
  bool closing_ = false;
  int skipped_ = 0;
};

}  // namespace velmora
