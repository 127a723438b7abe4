#pragma once
// Dates on the command line: YYYY-MM-DD, or "today" (the clock's day).

#include <optional>
#include <string_view>

#include "core/Clock.h"
#include "core/DateTime.h"

namespace velmora::cli {

// What --date takes, for the message of a value that is not one.
inline constexpr std::string_view kDateExpected = "YYYY-MM-DD の日付か today";

std::optional<DateTime> ParseCliDate(std::string_view text, const Clock& clock);

}  // namespace velmora::cli
