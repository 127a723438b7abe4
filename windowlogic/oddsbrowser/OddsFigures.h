#pragma once
// The figures of the odds browser: odds as fixed-width text, the share a
// bet's odds imply, the quinella-converted win odds (馬連換算) and the
// popularity ranks. Odds values are the odds × 10; below 0 means no value
// (-1) or out (-2).

#include <array>
#include <cstdint>
#include <string>

#include "core/OddsRecords.h"

namespace velmora::windowlogic {

// The browser shows at most this many horses; its per-horse state covers them.
inline constexpr int kBrowserHorses = 16;

template <typename T>
using PerBrowserHorse = std::array<T, kBrowserHorses>;

// Payout rates behind the shares: win and place in the horse grid, every
// bet type of the odds matrix.
inline constexpr float kHorseGridRate = 0.8F;
inline constexpr float kMatrixRate = 0.75F;

// share != 0: the share in percent ("26.7%"), right-aligned in 5
// characters; otherwise value / 10 with one decimal right-aligned in
// `width`. A text longer than its width is kept whole, never cut.
std::string FormatOddsCell(std::int32_t value, int width, float share);

// 1 / odds × rate for positive odds; otherwise the odds themselves (0 for 0).
float OddsShare(std::int32_t value, float rate);

struct ConvertedOdds {
  PerBrowserHorse<float> ConvShare{};
  PerBrowserHorse<std::int32_t> ConvOdds{};  // × 10
};

// Each horse's summed quinella share and the win odds it implies, over a
// field of `fieldSize` horses (clamped to 0..16); horses without a positive
// quinella value get 0 and 0.
ConvertedOdds ComputeConvertedOdds(const UmarenOdds& umaren, int fieldSize);

// Rank per horse (0 = most popular) over horses 0..shown - 1 by the keys
// (win odds, or converted odds in the converted mode); a key below 1 counts
// as 99999. Equal keys keep the order the ranking sort leaves them in.
PerBrowserHorse<std::int32_t> PopularityRanks(const PerBrowserHorse<std::int32_t>& keys, int shown);

// "" for 0, "①" .. "⑱" for 1 .. 18, "" otherwise.
std::string GetCircledNumber(int n);

}  // namespace velmora::windowlogic
