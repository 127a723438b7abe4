#pragma once
// The texts of the status line under the horse grid that come from the
// race's files and the window's buttons: how old the odds of each pool are
// when some are older than the rest, and what the PAT button came to.

#include <optional>
#include <string>

#include "racefiles/OddsPools.h"

namespace velmora::windowlogic {

struct StatusText {
  std::string text;      // the line itself, short enough for the status line
  bool problem = false;  // drawn in red
  std::string detail;    // the tool tip: the whole sentence
};

// The pools whose odds were fetched before the newest ones (a download
// limited to other bet types kept them from an earlier one), with their
// time: "３連複・３連単は13:40取得", "３連単以外は13:40取得" where fewer
// pools are new, "一部のオッズは13:20～13:40取得" for several times; the
// detail names each. Empty when every pool with odds was fetched at one
// time, or when the times are not known.
StatusText PoolAgeStatus(const std::optional<OddsPoolTimes>& times);

enum class PatButtonOutcome {
  Written,      // at least one file written
  Busy,         // another process writes the program folder
  SwitchedOff,  // neither PAT layout is switched on in the settings
  NotWritten,   // switched on, but nothing could be written
};
PatButtonOutcome PatOutcome(bool written, bool busy, bool anyLayoutOn);
StatusText PatButtonStatus(PatButtonOutcome outcome);

}  // namespace velmora::windowlogic
