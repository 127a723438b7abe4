/*
 * Turns a --date value into a DateTime: "today" is the clock's day; any other text must be exactly
 * ten characters in the form YYYY-MM-DD with digit fields that make a real date.
 */
#include "app/cli/CliDate.h"

namespace velmora::cli {
namespace {

// The number in s[from, from + count) when all are digits, else -1.
int Digits(std::string_view s, std::size_t from, std::size_t count) {
  int n = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    n = n * 10 + (s[i] - '0');
  }
  return n;
}

}  // namespace

std::optional<DateTime> ParseCliDate(std::string_view text, const Clock& clock) {
  if (text == "today") return clock.Today();
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int y = Digits(text, 0, 4);
  int m = Digits(text, 5, 2);
  int d = Digits(text, 8, 2);
  // Digits returns -1 for a non-digit field; "2010-02-30" passes every digit check but fails
  // IsValidDate.
  if (y < 1900 || m < 0 || d < 0 || !IsValidDate(y, m, d)) return std::nullopt;
  return DateTime::FromDate(y, m, d);
}

}  // namespace velmora::cli
