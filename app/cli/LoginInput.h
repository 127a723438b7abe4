#pragma once
// The SPAT4 login of `velmora-cli settings --login`: subscriber number,
// birth date and PIN, one a line, read from standard input (or asked for
// without echo on a terminal). Given as arguments they would show in every
// local user's process list.

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "core/Clock.h"
#include "core/DateTime.h"

namespace velmora::cli {

struct LoginInput {
  std::int32_t id = 0;              // 1 to 99999999
  DateTime birth;                   // a valid date
  std::optional<std::int32_t> pin;  // none: the PIN line was empty or missing
};

// Reads the three lines; `prompt` gets a question before each when the
// input is a terminal (null otherwise). The error names the line that is
// wrong, never its value.
std::optional<LoginInput> ReadLoginInput(std::istream& in, std::ostream* prompt, const Clock& clock,
                                         std::string& error);

// One line of the PIN alone (--pin-stdin): 1 to 4 digits.
std::optional<std::int32_t> ReadPinLine(std::istream& in, std::ostream* prompt, std::string& error);

// Whether `in` is the process's standard input attached to a terminal.
bool IsTerminalInput(const std::istream& in);

}  // namespace velmora::cli
