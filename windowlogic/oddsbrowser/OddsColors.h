#pragma once
// The colours of the odds browser: odds levels, brackets (枠) and the fixed
// colours of its headers, highlight and buttons.

#include <cstdint>
#include <optional>

#include "windowlogic/Cell.h"

namespace velmora::windowlogic {

namespace colors {
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kGrey{128, 128, 128};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kMagenta{255, 0, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kLightGreen{192, 255, 192};   // win-odds header row, post time
inline constexpr Rgb kLightGrey{224, 224, 224};    // negative odds values, scratched rows
inline constexpr Rgb kLightOrange{255, 192, 128};  // bet-type header row
inline constexpr Rgb kHighlight{255, 224, 192};    // highlighted horse row
// The win odds of a horse that fell sharply (odds movement): a light cyan,
// a hue no bracket, odds level or other cell of the browser uses.
inline constexpr Rgb kSharpFall{150, 230, 255};
inline constexpr Rgb kButtonOn = kRed;
inline constexpr Rgb kButtonOff = kWhite;
}  // namespace colors

// Text colour of an odds value by its level.
Rgb GetOddsColor(std::int32_t value);

struct BracketColors {
  Rgb back;
  Rgb fore;
};

// Colours of bracket 1..8; none for any other bracket (the cell keeps its own).
std::optional<BracketColors> GetBracketColors(int bracket);

}  // namespace velmora::windowlogic
