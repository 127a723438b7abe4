#pragma once
// The simulated site for tests of the program: starts it on a free port of
// loopback and gives the program's site configuration pointing at it and
// trusting its certificate authority.

#include <memory>
#include <string>

#include "core/SiteConfig.h"
#include "tools/spat4sim/Spat4SimServer.h"

namespace velmora::spat4sim {

struct SimTestSite {
  std::unique_ptr<Spat4SimServer> server;
  SiteConfig site;
  std::string error;  // why Start failed

  // Seed, date and clock as the test wants them; idle connections are let
  // go after a second so that the server stops quickly.
  // With `longShotRace` race 1 of the first meeting is the day's extreme race.
  bool Start(std::uint64_t seed, DateTime date, std::shared_ptr<const Clock> clock, bool longShotRace = false) {
    Spat4SimOptions o;
    o.seed = seed;
    o.date = date;
    o.longShotRace = longShotRace;
    o.clock = std::move(clock);
    o.keepAliveSeconds = 1;
    server = std::make_unique<Spat4SimServer>(o);
    return server->Start(&error) && site.SetSiteUrl(server->BaseUrl(), error) &&
           site.SetCaFile(server->CaPath().string(), error);
  }
};

}  // namespace velmora::spat4sim
