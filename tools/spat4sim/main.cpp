// spat4sim: the simulated SPAT4 site on loopback, for the demo and manual
// tests. Prints where it listens and runs until SIGINT or SIGTERM.

#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "tools/spat4sim/SimCommandLine.h"
#include "tools/spat4sim/Spat4SimServer.h"

using namespace velmora;
using namespace velmora::spat4sim;

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  SystemClock machine;
  std::string error;
  auto line = SimCommandLine::Parse(args, machine, error);
  if (!line) {
    std::fprintf(stderr, "spat4sim: %s\n%s", error.c_str(), SimCommandLine::Usage());
    return 2;
  }
  if (line->help) {
    std::fputs(SimCommandLine::Usage(), stdout);
    return 0;
  }

  // Blocked before the server's threads exist, so that they inherit the mask
  // and the signals reach sigwait below.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  Spat4SimServer server(line->options);
  if (!server.Start(&error)) {
    std::fprintf(stderr, "spat4sim: %s\n", error.c_str());
    return 1;
  }
  std::printf("spat4sim listening on %s (CA: %s)\n", server.BaseUrl().c_str(), server.CaPath().c_str());
  std::printf("spat4sim day %s, seed %llu, %zu meeting(s), clock now %s\n",
              server.Day().Date().Format("yyyy/mm/dd").c_str(), static_cast<unsigned long long>(server.Day().Seed()),
              server.Day().Meetings().size(), server.Now().Format("hh:nn:ss").c_str());
  std::fflush(stdout);

  int signal = 0;
  sigwait(&stopSignals, &signal);
  server.Stop();
  std::printf("spat4sim stopped (%d requests)\n", server.RequestCount());
  return 0;
}
