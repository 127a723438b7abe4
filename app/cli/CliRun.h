#pragma once
// velmora-cli from its arguments to its exit status: global options, the
// program folder, the site configuration, then the command.

#include <iostream>
#include <istream>
#include <ostream>

#include "core/Clock.h"

namespace velmora::cli {

// `in` is read by the commands that take the login (settings --login).
int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err, std::istream& in = std::cin);

// The same on the clock given, the log stamped with the real time: for
// the test build of the tool whose clock stands still (testsupport/), so that
// the race files of separate processes carry the same stamps.
int RunOnClock(const Clock& clock, int argc, const char* const* argv, std::ostream& out, std::ostream& err,
               std::istream& in = std::cin);

}  // namespace velmora::cli
