#pragma once
// The race page requests the site accepts, exactly as its own pages send
// them (field names, order and number forms; values still URL-encoded):
//
//   GET  ?HANDLERR=WP103S&PLACEIDR=p&RACER=rr   race card   (rr two digits)
//   GET  ?HANDLERR=WP105S&PLACEIDR=p&RACER=rr   results
//   GET  ?HANDLERR=WP109S&PLACEIDR=p&RACER=rr   odds menu
//   POST HANDLERR=WP103S&PLACEIDR=p&RACERrr=... race card from a button of
//                                               the meeting page
//   POST HANDLERR=WP110S&PLACEIDR=p&RACER=rr&KINDINFOR=t&PLACE=p&RACE=rr&SHIKILINK=t
//        an odds page; for t = 8 and 9 the page of first horse 1
//   POST ?HANDLERR=WP110S&PLACEIDR=p&RACER=rr&KINDINFOR=t   (t = 8 or 9)
//        with UMANUM=h&sanrenLink(h−1)-1=h&sanrenLink(h−1)-2=
//        the page of first horse h
//
// p is the meeting's place in the meeting page (1 for the first), t is one
// of 1, 3, 5, 6, 7, 8, 9, and p, t and h are written without leading zeros.
// Posts are URL-encoded forms. Anything else, and anything that names a
// meeting, race or horse the day does not have, is malformed.

#include <optional>

#include "tools/spat4sim/SimSite.h"

namespace velmora::spat4sim {

struct SimRaceRequest {
  int place = 0;       // PLACEIDR, 1-based
  int race = 0;        // RACER
  int kind = 0;        // KINDINFOR; 0 outside WP110S
  int firstHorse = 0;  // first horse of a 三連複/三連単 page; 0 for other pages

  static std::optional<SimRaceRequest> Parse(const SimPageRequest& request);
};

}  // namespace velmora::spat4sim
