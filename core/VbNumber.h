#pragma once
// The numeric rules of the original design's language that files and pages
// rely on: what "reads as a number", the rounding of a fraction to an integer
// (halves to even), and the "0.0" / "00" number formats (halves away from
// zero).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Surrounding spaces, one sign, digits with "," group separators and one
// decimal point. Nothing else (no exponent, no currency).
std::optional<double> ParseNumber(std::string_view text);

// A fraction rounded to the nearest integer, halves to even, saturated to the
// 32-bit range.
std::int32_t RoundHalfEven32(double v);

// Halves away from zero.
double RoundHalfAway(double v, int decimals = 0);

// Fixed decimals, halves away from zero: FormatFixed(2.25, 1) == "2.3".
std::string FormatFixed(double v, int decimals);
// Integer with at least `width` digits: FormatZeroPad(5, 2) == "05".
std::string FormatZeroPad(std::int64_t v, int width);
// Digits with "," every three: 1234567 -> "1,234,567".
std::string FormatGrouped(std::int64_t v);

}  // namespace velmora
