#pragma once
// The program's own numbering of the bet types. Payout records, the results
// file's payout tables, the exporters and the odds browser use it; the odds
// file numbers its keys differently (ワイド before 馬単), so a BetType is
// never the number of an odds-file key.

#include <cstdint>

namespace velmora {

enum class BetType : std::int32_t {
  Tan = 1,         // 単勝
  Fuku = 2,        // 複勝
  Wakufuku = 3,    // 枠複 (枠連)
  Wakutan = 4,     // 枠単
  Umaren = 5,      // 馬連 (馬複)
  Umatan = 6,      // 馬単
  Wide = 7,        // ワイド
  Sanrenpuku = 8,  // 三連複
  Sanrentan = 9,   // 三連単
};

inline constexpr std::int32_t kBetTypeCount = 9;

constexpr bool IsValidBetType(BetType b) {
  return static_cast<std::int32_t>(b) >= 1 && static_cast<std::int32_t>(b) <= kBetTypeCount;
}

}  // namespace velmora
