/*
 * Maps odds levels and bracket numbers to colours for the browser's cells.
 */
#include "windowlogic/oddsbrowser/OddsColors.h"

#include <array>

namespace velmora::windowlogic {

Rgb GetOddsColor(std::int32_t value) {
  // Values are odds × 10, so the bands start at odds 1000.0, 100.0, 60.0 and 30.0.
  if (value >= 10000) return colors::kGrey;
  if (value >= 1000) return colors::kBlue;
  if (value >= 600) return colors::kMagenta;
  if (value >= 300) return colors::kRed;
  return colors::kBlack;
}

std::optional<BracketColors> GetBracketColors(int bracket) {
  using namespace colors;
  static constexpr std::array<BracketColors, 8> kBrackets{{
      {kWhite, kBlack},
      {Rgb{2, 2, 2}, kWhite},
      {kRed, kWhite},
      {kBlue, kWhite},
      {Rgb{255, 255, 0}, kBlack},
      {Rgb{0, 153, 0}, kBlack},
      {Rgb{255, 153, 0}, kBlack},
      {Rgb{255, 153, 204}, kBlack},
  }};
  // Only brackets 1..8 are in the table; bracket 1 sits at index 0.
  if (bracket < 1 || bracket > 8) return std::nullopt;
  return kBrackets[static_cast<std::size_t>(bracket - 1)];
}

}  // namespace velmora::windowlogic
