#pragma once
// A quick reader of an odds file (racefiles/OddsFile.h) that the damage
// check (racefile::CheckOddsText) has passed: the check has already made
// sure of every section, line number and field, so the reader walks the
// text once and takes each field by its place. It gives what OddsFile::Read
// gives for such a file (the tests compare them on simulated days) at a
// fraction of the time: the import reads every snapshot of a year.

#include <cstdint>
#include <string_view>

#include "core/DateTime.h"
#include "core/OddsRecords.h"

namespace velmora::history {

// `odds` cleared by the caller (OddsFile::ClearOdds). True when any #ODDS
// key carried a value above 0; `tou` and `update` from the [RaceInfo] lines
// (update as OddsFile::Read gives it; left alone without one).
bool ReadCheckedOdds(std::string_view utf8Text, RaceOdds& odds, DateTime raceStartTime, DateTime& update,
                     std::int32_t& tou);

}  // namespace velmora::history
