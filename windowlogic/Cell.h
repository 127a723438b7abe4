#pragma once
// One cell of a window's grid as plain values, shared by every window: the
// Qt models turn it into roles, the headless tool prints its text. Colours
// are plain RGB; an absent colour means "the grid's own" (window background,
// black text).

#include <cstdint>
#include <optional>
#include <string>

namespace velmora::windowlogic {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

enum class Align { Left, Center, Right };

struct Cell {
  std::string text;
  std::optional<Rgb> fore;
  std::optional<Rgb> back;
  bool bold = false;
  Align align = Align::Center;
  // Set on the first cell of a merged block only; the cells it covers are
  // plain empty cells with spans of 1.
  int rowSpan = 1;
  int columnSpan = 1;
};

}  // namespace velmora::windowlogic
