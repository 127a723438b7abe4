// velmora-cli-fixed-clock: velmora-cli on a clock that stands still, for the
// tests that run the tool as separate processes and compare the race files
// they write (every race file carries the clock's time). Built with the
// tests only and never installed, so that no user runs a tool whose clock
// is wrong.
//
//   velmora-cli-fixed-clock "YYYY-MM-DD HH:MM:SS" [velmora-cli arguments]
#include <iostream>
#include <vector>

#include "app/cli/CliRun.h"

int main(int argc, char** argv) {
  using velmora::DateTime;
  const std::optional<DateTime> now = argc >= 2 ? DateTime::Parse(argv[1]) : std::nullopt;
  if (!now || now->Serial() < 1.0) {
    std::cerr << "usage: velmora-cli-fixed-clock \"YYYY-MM-DD HH:MM:SS\" [velmora-cli arguments]\n";
    return 2;
  }
  velmora::ManualClock clock(*now);
  std::vector<const char*> args{argv[0]};
  for (int i = 2; i < argc; ++i) args.push_back(argv[i]);
  return velmora::cli::RunOnClock(clock, static_cast<int>(args.size()), args.data(), std::cout, std::cerr);
}
