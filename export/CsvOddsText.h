#pragma once
// The text of the CSV odds file of a race, for a spreadsheet: seven blocks,
// lines ended by CR LF, always 16 horse columns.
//
//   1 runners   "枠番,馬番,馬名,...": bracket, horse, name, jockey, weight
//               carried, trainer, body weight, change, win odds and
//               popularity, place odds low and high and popularity
//   2 枠連      8 x 8 brackets
//   3 馬連      16 x 16 horses
//   4 ワイド    16 x 16 horses, low and high in two columns each
//   5 馬単      16 x 16, the line the first horse, the column the second
//   6 三連複    one 16 x 16 sub-block per first horse
//   7 三連単    likewise
// Odds are "0.0", "取消" for a horse or combination out and empty where
// there are none. Cells past the field stay empty.

#include <array>
#include <cstdint>
#include <string>

#include "core/OddsRecords.h"
#include "core/RaceInfo.h"

namespace velmora {

class CsvOddsText {
 public:
  static constexpr int kHorses = 16;

  // The seven blocks for a field of `tou` runners.
  static std::string Build(std::int32_t tou, const RaceInfo& info, const RaceOdds& odds);
  // "取消" for -2, empty for -1, otherwise "0.0".
  static std::string OddsText(std::int32_t tenths);
  // Popularity (1 = favourite) of horses 1..16 by their odds in tenths;
  // horses without odds (not priced[i]) rank last, in horse order. Equal
  // odds rank in the order the index quicksort leaves them.
  static std::array<std::int32_t, kHorses> Popularity(const std::array<std::int32_t, kHorses>& tenths,
                                                      const std::array<bool, kHorses>& priced);
};

}  // namespace velmora
