#pragma once
// The command line of the spat4sim program.
//
//   --port N                 0 (default): a free port, printed at start
//   --seed N                 the day's seed (default 1)
//   --date YYYY-MM-DD        the simulated day (default today)
//   --clock real             the real time of day on the simulated date (default)
//   --clock start=HH:MM[,speed=N]   starts at HH:MM on the date, N times as fast
//   --cert-dir DIR           writes the CA certificate as DIR/ca.pem
//   --cert F --key F [--ca F]       use this identity instead of a generated one
//   --member NNNNNNNN --birth YYYYMMDD   the accepted login (12345678 / 19700101)
//   --hours HH:MM-HH:MM      service hours (06:00-23:30)
//   --service-stopped        start stopped
//   --long-shot-race         race 1 of the first meeting is the extreme race
//                            (SimDay::MakeLongShotRace: odds above 1000, the
//                            pools' cap, the longest names, two scratches)
//   --fault SPEC             a fault rule (see SimFaults.h); may be repeated
//   --latency MS             added to every answer
//   --log FILE               appends every request to FILE
//   --help

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Clock.h"
#include "tools/spat4sim/Spat4SimServer.h"

namespace velmora::spat4sim {

struct SimClockSpec {
  bool real = true;
  int startMinute = 0;
  double speed = 1.0;

  static std::optional<SimClockSpec> Parse(std::string_view text);
  // The clock for a simulated `date`; `machine` gives the real time of day.
  std::shared_ptr<const Clock> Make(DateTime date, const Clock& machine) const;
};

struct SimCommandLine {
  Spat4SimOptions options;  // options.clock set from the --clock value
  bool help = false;

  // args without the program name. nullopt with `error` set on a bad option.
  static std::optional<SimCommandLine> Parse(const std::vector<std::string>& args, const Clock& machine,
                                             std::string& error);
  static const char* Usage();
};

}  // namespace velmora::spat4sim
