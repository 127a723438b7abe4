#pragma once
// The odds browser's copies of one race, taken at its last load: race card,
// results, every odds table and the converted odds. All zero when nothing
// was read, so the grids show 0.0 and empty texts.

#include <algorithm>
#include <optional>

#include "core/OddsRecords.h"
#include "core/RaceInfo.h"
#include "core/RaceResult.h"
#include "racefiles/OddsPools.h"
#include "windowlogic/oddsbrowser/OddsFigures.h"

namespace velmora::windowlogic {

struct RaceData {
  RaceInfo Info;
  RaceResult Result;
  RaceOdds Odds{};
  // When each pool of the odds was fetched; nullopt when not known.
  std::optional<OddsPoolTimes> PoolTimes;
  ConvertedOdds Converted;
  // Runners from the meeting table at the load (0 unknown), at most 16.
  int FieldSize = 0;

  // Rows of the horse grid and axes of the matrix: 16 when the size is unknown.
  int ShownHorses() const { return FieldSize > 0 ? FieldSize : kBrowserHorses; }
  std::int32_t Win(int h) const { return Odds.TanFukuWaku.Tansho[static_cast<std::size_t>(h)]; }
  std::int32_t PlaceLower(int h) const { return Odds.TanFukuWaku.Fukusho[static_cast<std::size_t>(h)][0]; }
  std::int32_t PlaceUpper(int h) const { return Odds.TanFukuWaku.Fukusho[static_cast<std::size_t>(h)][1]; }
};

}  // namespace velmora::windowlogic
