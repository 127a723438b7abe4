/*
 * Builds a RaceData for tests with FieldSize n. Horse slots from index n up to kMaxHorses get no
 * name and kNoOdds. Pair and triple tables hold values only where every index is a distinct
 * runner, and each value is made from its indices so a test can tell which cell it came from. The
 * bracket tables are filled for all 8 brackets whatever n is. Converted odds are computed last
 * from the finished 馬連 table.
 */
#pragma once
// A race for the odds browser's tests: n runners named 馬一..., win odds
// (h + 1) × 2.0 for horse index h, place 1.1～1.5, 馬連 10 × (a + b), every
// other table filled with values that name their horses.

#include <string>

#include "windowlogic/oddsbrowser/OddsBrowserState.h"
#include "windowlogic/oddsbrowser/RaceData.h"

namespace velmora::windowlogic::test {

inline RaceData MakeRace(int n) {
  RaceData race;
  race.FieldSize = n;
  for (int h = 0; h < kMaxHorses; ++h) {
    const auto i = static_cast<std::size_t>(h);
    const bool runs = h < n;
    race.Info.Horse.Name[i] = runs ? "ウマ" + std::to_string(h + 1) : "";
    // Odds are stored ×10, so index 0 gets 20 (2.0) and index 2 gets 60 (6.0).
    race.Odds.TanFukuWaku.Tansho[i] = runs ? (h + 1) * 20 : kNoOdds;
    race.Odds.TanFukuWaku.Fukusho[i] = {runs ? 11 : kNoOdds, runs ? 15 : kNoOdds};
    for (int j = 0; j < kMaxHorses; ++j) {
      const auto k = static_cast<std::size_t>(j);
      const bool pair = runs && j < n && j != h;
      race.Odds.Umaren.Umaren[i][k] = pair ? 10 * (h + j + 2) : kNoOdds;
      // The value encodes both horse numbers: indices 1 and 2 give 100 × 2 + 3 = 203.
      race.Odds.Umatan.Umatan[i][k] = pair ? 100 * (h + 1) + (j + 1) : kNoOdds;
      race.Odds.Wide.Lower[i][k] = pair ? 10 + h + j : kNoOdds;
      race.Odds.Wide.Upper[i][k] = pair ? 20 + h + j : kNoOdds;
      for (int a = 0; a < kMaxHorses; ++a) {
        const bool triple = pair && a < n && a != h && a != j;
        // These values carry only the index a, so 1000 + a and 2000 + a.
        race.Odds.Sanrenpuku.Odds[static_cast<std::size_t>(a)][i][k] = triple ? 1000 + a : kNoOdds;
        race.Odds.Sanrentan.Odds[static_cast<std::size_t>(a)][i][k] = triple ? 2000 + a : kNoOdds;
      }
    }
  }
  for (std::size_t a = 0; a < 8; ++a) {
    for (std::size_t b = 0; b < 8; ++b) {
      race.Odds.TanFukuWaku.Wakuren[a][b] = static_cast<std::int32_t>(10 * (a + 1) + b + 1);
      race.Odds.TanFukuWaku.Wakutan[a][b] = static_cast<std::int32_t>(100 * (a + 1) + b + 1);
    }
  }
  // This must come after the loops, because it reads the 馬連 table they fill.
  race.Converted = ComputeConvertedOdds(race.Odds.Umaren, n);
  return race;
}

}  // namespace velmora::windowlogic::test
