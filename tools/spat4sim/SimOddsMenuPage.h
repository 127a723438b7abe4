#pragma once
// The odds menu of a race (handler WP109S): one button per odds page, each
// a form that posts the page's request (HANDLERR=WP110S&PLACEIDR=..&RACER=..
// &KINDINFOR=t&PLACE=..&RACE=..&SHIKILINK=t); a type that is not sold shows
// "発売なし" instead of its button.

#include <string>

#include "core/DateTime.h"
#include "tools/spat4sim/SimRaceModel.h"

namespace velmora::spat4sim {

class SimOddsMenuPage {
 public:
  // The KINDINFOR values of the odds pages, in menu order.
  static constexpr int kKinds[] = {1, 3, 5, 6, 7, 8, 9};

  static std::string Render(const SimRaceModel& model, DateTime now);
  // "単勝・複勝", "枠複・枠単", "馬連", "馬単", "ワイド", "三連複", "三連単"; empty for others.
  static const char* KindName(int kind);
  // Whether the page of a kind has anything on sale (枠複・枠単 from nine runners).
  static bool KindSold(const SimRaceModel& model, int kind);
  // The body that requests the page of `kind` (also what the menu's form posts).
  static std::string RequestBody(int place, int race, int kind);
};

}  // namespace velmora::spat4sim
