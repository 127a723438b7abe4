#pragma once
// One simulated racing day, generated from a seed and a date: the same pair
// always gives the same meetings, races and fields. The sale state of a race
// is not stored but follows the clock: on sale before post time, closed
// after it, final (確 定) kMinutesToFinal minutes later.

#include <array>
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
  // With `longShotRace` race 1 of the first meeting is the day's extreme
  // race (MakeLongShotRace); the rest of the day stays as without it.
  static SimDay Generate(std::uint64_t seed, DateTime date, bool longShotRace = false);

  // The extreme race a window must show whole: 16 runners with one 取消
  // and one 除外, the widest names (nine full-width characters, and longer
  // ones that the program shows in half-width form), long jockey names,
  // weights of every kind, a rank outsider at about 2,500 and two more
  // horses above 1,000 in the win market, so that pairs reach the pools'
  // cap (99,999.9) and ワイド ranges lie above 1,000; the three long shots
  // pass the post first, so the payouts are the largest too.
  static SimRace MakeLongShotRace(std::uint64_t seed, int number, DateTime postTime);
  // Horse numbers of its long shots (outsider first) and of its scratches.
  static constexpr std::array<int, 3> kLongShots{16, 9, 3};
  static constexpr std::array<int, 2> kLongShotScratches{5, 12};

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
