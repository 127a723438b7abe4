#pragma once
// The auxiliary window's text: the odds of the pair of horses under a click
// on the odds matrix, columns lined up by code page 932 byte widths for the
// fixed-pitch font.

#include <optional>
#include <string>

#include "windowlogic/oddsbrowser/OddsMatrix.h"
#include "windowlogic/oddsbrowser/RaceData.h"

namespace velmora::windowlogic {

// The summary of horses h1, h2 (numbers from 1), each line ending in CR LF.
std::string PairSummaryText(const RaceData& race, int h1, int h2);

// The summary for a click at (row, column): the column's horse and the
// row's horse. None (the text stays) where either has no horse label.
std::optional<std::string> ShowPairSummary(const OddsMatrix& matrix, const RaceData& race, int row, int column);

}  // namespace velmora::windowlogic
