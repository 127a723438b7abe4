#pragma once
// Name tables of the simulated day: courses, horses, jockeys and races.
//
// The names carry the characters that test code page 932 handling: 﨑 and 髙
// (IBM extension characters) and characters whose second byte is 0x5C (ソ,
// 十, 表, 能). Race names hold no lower-case letters (the program upper-cases
// the meeting page before reading it), no commas, semicolons or quotes (the
// meeting file is comma-separated and strips comments) and no markup.

#include <string>
#include <vector>

#include "tools/spat4sim/SimRandom.h"

namespace velmora::spat4sim {

struct SimCourse {
  int code = 0;
  std::string name;
  int nightPercent = 0;        // chance that a meeting races at night
  std::vector<int> distances;  // metres
};

class SimNames {
 public:
  // 浦和, 船橋, 大井, 川崎.
  static const std::vector<SimCourse>& Courses();
  static const SimCourse* Course(int code);

  // A horse name of at most nine characters not among `taken`.
  static std::string HorseName(SimRandom& rng, const std::vector<std::string>& taken);
  static std::string Jockey(SimRandom& rng);
  // Class races early in the card, named races towards the end.
  static std::string RaceName(SimRandom& rng, int raceNo, int raceCount);
  static std::string Conditions(SimRandom& rng);
};

}  // namespace velmora::spat4sim
