#pragma once
// The main window's race clock over meeting 0: the race it announces (the
// next one to start), the race the odds browser opens on, and whether the
// stored meeting information belongs to a past day (start-up then offers to
// fetch the day's).

#include "core/DateTime.h"
#include "core/KaisaiRecord.h"

namespace velmora::windowlogic {

// The first race (1..the meeting's races, at most 12) whose post time is
// later than `now`; 0 when every race has started or there is none.
int NextRace(const KaisaiRecord& meeting, DateTime now);

// The race the odds browser opens on: the next race, or once every race
// has started the last one (1 for a meeting without races).
int OddsBrowserRace(const KaisaiRecord& meeting, DateTime now);

// Whether the meeting information is missing or of a day before `today`
// (the calendar day of Japan time).
bool MeetingInfoIsStale(const KaisaiRecord& meeting, DateTime today);

}  // namespace velmora::windowlogic
