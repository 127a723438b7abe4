#pragma once
// The time-event profile, VelmoraTimeEvent.txt in the program folder: an
// INI file (code page 932, CR LF, ";" comments) read with clsIniFile, so a
// section or key written twice counts once (the first), names ignore letter
// case, and a missing section or key gives its default.
//
//   [TimeStatic1] ... [TimeStatic60]      fixed events (n without leading zeros)
//   time=10:30      a time of day (h:mm or h:mm:ss); anything else is 0, never due
//   action=1        action code (automation/TimeEvent.h); 0 or missing = no event
//   param=          kept, unused
//   sound=0         kept, unused (16 bits)
//
//   [TimeVariable1] ... [TimeVariable60]  floating events
//   timediff=-10    minutes from each race's post time, negative before (16 bits)
//   action=, param=, sound=   as above
//
// Values the 16-bit fields cannot hold are not wrapped: a "timediff" out of
// range leaves that event out (action 0) and a "sound" out of range reads 0;
// both are logged. A file larger than kMaxBytes is not a profile and is not
// read at all.

#include <array>
#include <cstdint>
#include <filesystem>

#include "automation/TimeEvent.h"
#include "core/clsLog.h"

namespace velmora {

class EventProfile {
 public:
  static constexpr std::uintmax_t kMaxBytes = 1024 * 1024;

  // False when there is no such file (or it is too large to be one); the
  // tables then stay as they were. Otherwise every one of the 120 sections
  // is read, each entry enabled with every race in its mask, and true.
  bool Load(const std::filesystem::path& path, clsLog& log);

  std::array<TimeEvent, kTimeEvents> Fixed{};
  std::array<TimeEvent, kTimeEvents> Floating{};
};

}  // namespace velmora
