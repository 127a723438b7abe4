/*
 * Compares meeting 0's post times with a given time; OddsBrowserRace falls back from NextRace to
 * the last race, and MeetingInfoIsStale compares whole days.
 */
#include "windowlogic/main/MainRaces.h"

#include <algorithm>

namespace velmora::windowlogic {

int NextRace(const KaisaiRecord& meeting, DateTime now) {
  for (int race = 1; race <= meeting.RaceNo && race <= kMaxRaces; ++race) {
    // Only a strictly later post time counts: at 10:00 a race posted for 10:00 has started, so
    // race 2 is next.
    if (meeting.StartTime[KaisaiRecord::Slot(race)] > now) return race;
  }
  return 0;
}

int OddsBrowserRace(const KaisaiRecord& meeting, DateTime now) {
  const int race = NextRace(meeting, now);
  return race > 0 ? race : std::max(1, std::min(meeting.RaceNo, kMaxRaces));
}

bool MeetingInfoIsStale(const KaisaiRecord& meeting, DateTime today) {
  return meeting.Date.IsEmpty() || today.Serial() - meeting.Date.DatePart().Serial() >= 1.0;
}

}  // namespace velmora::windowlogic
