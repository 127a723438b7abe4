#pragma once
// The odds of one race, as the odds converter parses them and the race data
// store reads them back from オッズ.ODD. Values are the odds × 10 (12.3 is
// 123); kNoOdds means no value (not sold, not shown, not yet read), kOddsOut
// means the horse or combination is out (取消, 除外, a cell showing "-").
//
// Entries are indexed by number − 1: Tansho[h - 1] for horse h,
// Umaren[a - 1][b - 1] for the pair a, b. Win and place odds are 32-bit so
// that odds above 3276.7 survive.
//
// The three-horse tables are 18 × 18 × 18; each converter and each store
// holds its own, so one race's 三連複/三連単 odds never show under another's.

#include <array>
#include <cstdint>

#include "core/RaceInfo.h"

namespace velmora {

inline constexpr std::int32_t kNoOdds = -1;
inline constexpr std::int32_t kOddsOut = -2;

template <typename T, std::size_t N, std::size_t M>
using Table2 = std::array<std::array<T, M>, N>;
template <typename T, std::size_t N>
using Table3 = std::array<std::array<std::array<T, N>, N>, N>;

struct TanFukuWakuOdds {
  std::array<std::int32_t, kMaxHorses> Tansho{};
  Table2<std::int32_t, kMaxHorses, 2> Fukusho{};  // [h - 1][0] lower, [1] upper
  Table2<std::int32_t, 8, 8> Wakuren{};           // symmetric
  Table2<std::int32_t, 8, 8> Wakutan{};           // [first - 1][second - 1]
  bool TanshoOK = false;
  bool FukushoOK = false;
  bool WakurenOK = false;
  bool WakutanOK = false;
};

struct UmarenOdds {
  Table2<std::int32_t, kMaxHorses, kMaxHorses> Umaren{};  // symmetric
  bool OK = false;
};

struct WideOdds {
  Table2<std::int32_t, kMaxHorses, kMaxHorses> Lower{};  // symmetric
  Table2<std::int32_t, kMaxHorses, kMaxHorses> Upper{};
  bool OK = false;
};

struct UmatanOdds {
  Table2<std::int32_t, kMaxHorses, kMaxHorses> Umatan{};  // [first - 1][second - 1]
  bool OK = false;
};

struct SanrenpukuOdds {
  // [a - 1][b - 1][c - 1]: symmetric in b and c; a is the horse of the page
  // the value came from.
  Table3<std::int32_t, kMaxHorses> Odds{};
  bool OK = false;
};

struct SanrentanOdds {
  Table3<std::int32_t, kMaxHorses> Odds{};  // [first - 1][second - 1][third - 1]
  bool OK = false;
};

// All odds of one race.
struct RaceOdds {
  TanFukuWakuOdds TanFukuWaku;
  UmarenOdds Umaren;
  WideOdds Wide;
  UmatanOdds Umatan;
  SanrenpukuOdds Sanrenpuku;
  SanrentanOdds Sanrentan;
};

}  // namespace velmora
