#pragma once
// One entry of the time-event tables: a fixed event (due at a time of day)
// or a floating event (due a number of minutes before or after each race's
// post time), with the action it runs.
//
// Action codes:
//   1 refresh the meeting information from the SPAT4 site
//   2 race card of the event's race, 3 its odds, 4 its results (then a download pass)
//   5 race cards of every race, 6 results of every race (then a download pass)
//   7 end the program
//   8 archive the day
//   9 meeting information through the Nankan.api component
//   anything else: nothing

#include <cstdint>
#include <string>
#include <string_view>

#include "core/DateTime.h"

namespace velmora {

inline constexpr int kTimeEvents = 60;           // entries per table
inline constexpr std::int32_t kAllRaces = 4095;  // races 1 to 12

enum TimeEventAction : std::int32_t {
  kActionUpdateKaisaiInfo = 1,
  kActionRaceform = 2,
  kActionOdds = 3,
  kActionSeiseki = 4,
  kActionAllRaceform = 5,
  kActionAllSeiseki = 6,
  kActionClose = 7,
  kActionArchive = 8,
  kActionNankanKaisaiInfo = 9,
};

struct TimeEvent {
  DateTime Time;              // fixed: the time of day it is due; 0 = none
  std::int16_t TimeDiff = 0;  // floating: minutes from post time, negative before
  std::int32_t RaceMask = 0;  // one bit per race 1 to 12
  std::int16_t Enabled = 0;   // 1 once a profile has been loaded
  std::int32_t Action = 0;    // 0 = no event
  std::string Param;          // kept; no action reads it
  std::int16_t Sound = 0;     // kept; no action reads it
  bool Done = false;          // fixed: run (or passed over) since the flags were reset
};

// A short name of an action code for people ("オッズ"), "なし" for codes
// that do nothing.
std::string_view TimeEventActionName(std::int32_t action);

}  // namespace velmora
