/*
 * Reads numbers from text and rounds and formats them. ParseNumber accepts only a narrow form of
 * number and returns nullopt for anything else. There are two tie rules: RoundHalfEven32 sends
 * halves to even, while RoundHalfAway and FormatFixed, built on it, send halves away from zero.
 */
#include "core/VbNumber.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "core/Text.h"

namespace velmora {

std::optional<double> ParseNumber(std::string_view text) {
  std::string_view s = text::Trim(text);
  if (s.empty()) return std::nullopt;
  std::size_t i = 0;
  bool negative = false;
  // A sign may be followed by spaces, so "- 5" reads as -5.
  if (s[i] == '+' || s[i] == '-') {
    negative = s[i] == '-';
    ++i;
    while (i < s.size() && s[i] == ' ') ++i;
  }
  double value = 0.0;
  bool digits = false;
  bool point = false;
  double scale = 1.0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      if (point) {
        scale /= 10.0;
        value += (c - '0') * scale;
      } else {
        value = value * 10.0 + (c - '0');
      }
    } else if (c == ',' && !point) {
      continue;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  // A sign or point alone, such as "-" or ".", has no digits and is refused.
  if (!digits) return std::nullopt;
  return negative ? -value : value;
}

std::int32_t RoundHalfEven32(double v) {
  if (std::isnan(v)) return 0;
  double r = std::nearbyint(v);  // default rounding mode: to nearest, ties to even
  // Saturates, so 1e12 gives 2147483647 rather than an out-of-range cast.
  if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

double RoundHalfAway(double v, int decimals) {
  double f = std::pow(10.0, decimals);
  // The small bias absorbs binary representation error (2.25 is 2.2499999...).
  double x = std::fabs(v) * f;
  // For 2.25 and 1 decimal, x is 22.4999…; adding 0.5 plus the bias gives 23, so the result is
  // 2.3. copysign then restores the sign, so -2.25 gives -2.3.
  double r = std::floor(x + 0.5 + 1e-9);
  return std::copysign(r / f, v);
}

std::string FormatFixed(double v, int decimals) {
  char buf[64];
  double r = RoundHalfAway(v, decimals);
  // -0.04 rounds to -0.0, which compares equal to 0.0; assigning 0.0 turns it into positive zero.
  if (r == 0.0) r = 0.0;  // no "-0.0"
  std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
  return buf;
}

std::string FormatZeroPad(std::int64_t v, int width) {
  std::string s = std::to_string(v < 0 ? -v : v);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
  return v < 0 ? "-" + s : s;
}

std::string FormatGrouped(std::int64_t v) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  std::string out;
  int n = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    // Puts a comma before each third digit counted from the right, so 1234567 gives "1,234,567".
    if (n > 0 && n % 3 == 0) out.insert(out.begin(), ',');
    out.insert(out.begin(), *it);
    ++n;
  }
  return v < 0 ? "-" + out : out;
}

}  // namespace velmora
