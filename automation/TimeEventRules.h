#pragma once
// When a time event is due. Times are whole seconds since the zero day
// (1899-12-30 00:00): the clock's "now" cut to the second, stored times
// (event times, post times, meeting dates) rounded to it. "Minutes from a to
// b" counts the minute boundaries passed between them, so 12:00:59 is 0
// minutes after 12:00:00 and 12:01:00 is 1.

#include <cstdint>

#include "automation/TimeEvent.h"
#include "core/DateTime.h"

namespace velmora::timeevent {

std::int64_t StoredSeconds(DateTime t);  // rounded to the second
std::int64_t NowSeconds(DateTime now);   // cut to the second
std::int64_t MinutesBetween(std::int64_t from, std::int64_t to);
bool SameDay(std::int64_t a, std::int64_t b);

// A fixed event on the meeting day of `meetingDate`: enabled by a code
// above 0 and a time above 0, not done, on the same calendar day as now,
// and now 0 to 30 minutes after it.
bool IsFixedDue(const TimeEvent& e, DateTime meetingDate, std::int64_t now);

// A fixed event on another day (the morning's meeting refresh): not done,
// its time of day earlier than now's, and an action that fetches meeting
// information (1 or 9). An event without a time never runs.
bool IsOtherDayDue(const TimeEvent& e, std::int64_t now);

enum class FloatingState {
  NotDue,
  Due,
  Started,  // the race started before the event ran: skip it for the race
};

// A floating event for race `race` (1..12) with post time `start`; `done`
// is the event's bit in the race's EventDone.
//   after post time (TimeDiff > 0): due from T to 60 minutes after T, once;
//   at or before it: due from T until the post time itself, once; a race
//   that has started by then is Started.
// T is the post time plus TimeDiff minutes; nothing is due before T.
FloatingState CheckFloating(const TimeEvent& e, int race, DateTime start, bool done, std::int64_t now);

}  // namespace velmora::timeevent
