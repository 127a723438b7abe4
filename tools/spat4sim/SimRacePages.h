#pragma once
// The race pages of the site as handlers behind the login: race card
// (WP103S), results (WP105S), odds menu (WP109S) and odds pages (WP110S).
// Requests are checked by SimRaceRequest; a malformed one gets the site's
// error page. The pages render the day's model (SimRaceModel) at the site's
// clock.

#include "tools/spat4sim/SimSite.h"

namespace velmora::spat4sim {

class SimRacePages {
 public:
  static void Register(SimSite& site);

  static SimResponse RaceCard(const SimPageRequest& request);
  static SimResponse Results(const SimPageRequest& request);
  static SimResponse OddsMenu(const SimPageRequest& request);
  static SimResponse Odds(const SimPageRequest& request);
};

}  // namespace velmora::spat4sim
