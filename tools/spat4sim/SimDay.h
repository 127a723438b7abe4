#pragma once
// One simulated racing day, generated from a seed and a date: the same pair
// always gives the same meetings, races and fields. The sale state of a race
// is not stored but follows the clock: on sale before post time, closed
// after it, final (確 定) kMinutesToFinal minutes later.

#include <cstdint>
#include <vector>

#include "core/DateTime.h"
#include "tools/spat4sim/SimModel.h"

namespace velmora::spat4sim {

class SimDay {
 public:
  static constexpr int kMinutesToFinal = 10;

  SimDay() = default;
  // 1 to 3 meetings among 浦和, 船橋, 大井 and 川崎, ordered by course code.
  static SimDay Generate(std::uint64_t seed, DateTime date);

  DateTime Date() const { return date_; }
  std::uint64_t Seed() const { return seed_; }
  const std::vector<SimMeeting>& Meetings() const { return meetings_; }
  // 0-based index in the page order; nullptr outside.
  const SimMeeting* Meeting(int index) const;
  const SimMeeting* MeetingAtCourse(int courseCode) const;

  static SaleState StateOf(const SimRace& race, DateTime now);

 private:
  DateTime date_;
  std::uint64_t seed_ = 0;
  std::vector<SimMeeting> meetings_;
};

// Bracket (枠番) of horse `number` in a listed field of `fieldSize`; 0 when
// the horse is not in the field or the field is larger than 18.
int BracketOf(int number, int fieldSize);

}  // namespace velmora::spat4sim
