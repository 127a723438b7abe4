/*
 * Counts a race's starters and looks up runners and races by their 1-based numbers, giving null
 * outside the stored range.
 */
#include "tools/spat4sim/SimModel.h"

#include <algorithm>

namespace velmora::spat4sim {

// A runner with a non-empty scratch is left out, so Starters never exceeds FieldSize.
int SimRace::Starters() const {
  return static_cast<int>(
      std::count_if(runners.begin(), runners.end(), [](const SimRunner& r) { return !r.IsScratched(); }));
}

const SimRunner* SimRace::Runner(int horse) const {
  if (horse < 1 || horse > FieldSize()) return nullptr;
  // Horse n is taken from index n - 1, so runners must be ordered by horse number.
  return &runners[static_cast<std::size_t>(horse - 1)];
}

const SimRace* SimMeeting::Race(int raceNo) const {
  if (raceNo < 1 || raceNo > static_cast<int>(races.size())) return nullptr;
  return &races[static_cast<std::size_t>(raceNo - 1)];
}

}  // namespace velmora::spat4sim
