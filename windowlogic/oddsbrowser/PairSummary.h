#pragma once
// The auxiliary window's text: the odds of the pair of horses under a click
// on the odds matrix, columns lined up by code page 932 byte widths for the
// fixed-pitch font. A figure is never cut to its column: a column is as
// wide as the race's widest figure in it needs (at least its usual width),
// so 2546.7 stays 2546.7 and every line of the race lines up.
//
// The pair chosen is kept in the window state, so that the text follows the
// race's odds at every reload; a race change forgets it (ResetSelection).

#include <optional>
#include <string>
#include <vector>

#include "windowlogic/oddsbrowser/OddsBrowserState.h"
#include "windowlogic/oddsbrowser/OddsMatrix.h"
#include "windowlogic/oddsbrowser/RaceData.h"

namespace velmora::windowlogic {

// The summary of horses h1, h2 (numbers from 1), each line ending in CR LF.
std::string PairSummaryText(const RaceData& race, int h1, int h2);

// The summary for a click at (row, column): the column's horse and the
// row's horse. None (the text stays) where either has no horse label.
std::optional<std::string> ShowPairSummary(const OddsMatrix& matrix, const RaceData& race, int row, int column);

// A click at (row, column) of the matrix: the pair under it becomes the
// summarised pair. False (nothing changes) where either has no horse label.
bool ChooseSummaryPair(OddsBrowserState& state, const OddsMatrix& matrix, int row, int column);
// What the auxiliary window shows now: the kept pair's summary from the
// race's current figures, empty when no pair is kept or the race has no
// such horse any more.
std::string ShownPairSummary(const OddsBrowserState& state, const RaceData& race);
// The lines of the race's widest summary (without line ends): the window
// makes its panel wide enough for them, so no pair's line is cut.
std::vector<std::string> PairSummaryWidestLines(const RaceData& race);

}  // namespace velmora::windowlogic
