/*
 * Formats odds and shares as fixed-width text and computes the figures the grids show. Converted
 * odds come from summing each horse's quinella shares, and the popularity ranks come from sorting
 * keys together with horse indices and then inverting that order.
 */
#include "windowlogic/oddsbrowser/OddsFigures.h"

#include <algorithm>

#include "core/VbNumber.h"
#include "core/clsCommon.h"

namespace velmora::windowlogic {
namespace {

std::string AlignRight(std::string text, std::size_t width) {
  // Text that is already at least `width` long is returned uncut.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string FormatOddsCell(std::int32_t value, int width, float share) {
  // For example, a share of 0.267 gives "26.7%".
  if (share != 0.0F) return AlignRight(FormatFixed(static_cast<double>(share) * 100.0, 1) + "%", 5);
  // For example, value 123 with width 6 gives "  12.3"; a negative width counts as 0.
  return AlignRight(FormatFixed(value / 10.0, 1), static_cast<std::size_t>(std::max(width, 0)));
}

float OddsShare(std::int32_t value, float rate) {
  const float odds = static_cast<float>(value) / 10.0F;
  // For example, value 40 is odds 4.0, and 1/4.0 × 0.8 gives 0.2. Zero or negative values come
  // back as odds, so -1 gives -0.1.
  if (odds > 0.0F) return 1.0F / odds * rate;
  return odds;
}

ConvertedOdds ComputeConvertedOdds(const UmarenOdds& umaren, int fieldSize) {
  ConvertedOdds out;
  const int n = std::clamp(fieldSize, 0, kBrowserHorses);
  for (int i = 0; i < n; ++i) {
    std::int32_t b = 0;
    for (int j = 0; j < n; ++j) {
      const std::int32_t r = umaren.Umaren[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      // 750000 / r is the share 0.75 / (r / 10) scaled by 100000; r = 100 (odds 10.0) adds 7500.
      // The sum is rounded after each term.
      if (r > 0) b = RoundHalfEven32(b + 750000.0 / r);
    }
    // A horse with no positive quinella value keeps 0 and 0.
    if (b <= 0) continue;
    const auto h = static_cast<std::size_t>(i);
    out.ConvShare[h] = static_cast<float>(b / 100000.0);
    // Dividing 10 by the share gives odds × 10; a share of 0.3 gives 33.
    out.ConvOdds[h] = RoundHalfEven32(10.0F / out.ConvShare[h]);
  }
  return out;
}

PerBrowserHorse<std::int32_t> PopularityRanks(const PerBrowserHorse<std::int32_t>& keys, int shown) {
  const int m = std::clamp(shown, 0, kBrowserHorses);
  PerBrowserHorse<std::int32_t> key{};
  PerBrowserHorse<std::int32_t> companion{};
  for (int h = 0; h < kBrowserHorses; ++h) {
    const auto i = static_cast<std::size_t>(h);
    // Keys below 1 become 99999, which ranks them after every real key.
    key[i] = keys[i] < 1 ? 99999 : keys[i];
    companion[i] = h;
  }
  // Only the first m horses are sorted, in direction 1; the rest keep their index order.
  clsCommon::QuickSort(key, companion, 0, m - 1, 1);
  PerBrowserHorse<std::int32_t> rank{};
  // companion[k] is the horse in sorted place k, so writing k at that horse inverts the order.
  for (int k = 0; k < kBrowserHorses; ++k) rank[static_cast<std::size_t>(companion[static_cast<std::size_t>(k)])] = k;
  return rank;
}

std::string GetCircledNumber(int n) {
  // Only 1..18 are encoded; ① is U+2460, and every one of these code points takes three UTF-8
  // bytes.
  if (n < 1 || n > 18) return {};
  // ① is U+2460; the circled numbers up to ⑳ follow it in order.
  const char32_t cp = U'\u2460' + static_cast<char32_t>(n - 1);
  std::string out;
  // These are the three-byte UTF-8 form: a lead byte with the top four bits, then two continuation
  // bytes with six bits each.
  out += static_cast<char>(0xE0 | (cp >> 12));
  out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (cp & 0x3F));
  return out;
}

}  // namespace velmora::windowlogic
