/*
 * Reads the SPAT4 login from a stream, one value a line. AskLine writes an optional question and
 * turns terminal echo off through NoEcho only while the line is read. It also drops a trailing CR.
 * ReadLoginInput checks the subscriber number, the birth date and the optional PIN in that order
 * and stops at the first bad line. Its error names the line and never its value. ReadPinLine reads
 * the PIN alone, and IsTerminalInput tells callers whether to pass a prompt.
 */
#include "app/cli/LoginInput.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

#include "app/cli/CliDate.h"

namespace velmora::cli {
namespace {

// The largest eight-digit subscriber number.
constexpr std::int32_t kMaxMemberId = 99999999;

// Turns the terminal's echo off while it lives (when `on`).
class NoEcho {
 public:
  explicit NoEcho(bool on) {
    // Echo is changed only when asked for and when the terminal settings can be read. Otherwise
    // active_ stays false and the destructor restores nothing.
    if (on && ::tcgetattr(STDIN_FILENO, &saved_) == 0) {
      termios quiet = saved_;
      quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      // TCSAFLUSH drops input that was typed but not yet read before the switch.
      active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
  }
  ~NoEcho() {
    if (active_) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
  }
  NoEcho(const NoEcho&) = delete;
  NoEcho& operator=(const NoEcho&) = delete;

 private:
  termios saved_{};
  bool active_ = false;
};

// One line, without its CR; nullopt at the end of the input.
std::optional<std::string> AskLine(std::istream& in, std::ostream* prompt, const char* question) {
  if (prompt) *prompt << question << std::flush;
  std::string line;
  bool got = false;
  {
    // Echo is off only for the getline; it is back on before the newline below is printed.
    NoEcho quiet(prompt != nullptr);
    got = static_cast<bool>(std::getline(in, line));
  }
  // Moves to the next line, since the user's Enter was not echoed.
  if (prompt) *prompt << "\n";
  if (!got) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

bool IsDigits(const std::string& s, std::size_t maxLength) {
  // Plain ASCII digits only, so "-1", "+5" or "1234 5678" are refused; the length cap keeps stoi
  // from overflowing.
  return !s.empty() && s.size() <= maxLength && s.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

bool IsTerminalInput(const std::istream& in) { return &in == &std::cin && ::isatty(STDIN_FILENO) == 1; }

std::optional<LoginInput> ReadLoginInput(std::istream& in, std::ostream* prompt, const Clock& clock,
                                         std::string& error) {
  LoginInput login;
  const auto id = AskLine(in, prompt, "加入者番号: ");
  // "00000000" passes the digit check but is refused because its value is 0.
  if (!id || !IsDigits(*id, 8) || std::stoi(*id) == 0 || std::stoi(*id) > kMaxMemberId) {
    error = "1行目は加入者番号です (1～8桁の数字)。";
    return std::nullopt;
  }
  login.id = std::stoi(*id);
  const auto birth = AskLine(in, prompt, "利用者ID (生年月日 YYYY-MM-DD): ");
  const auto date = birth ? ParseCliDate(*birth, clock) : std::nullopt;
  if (!date) {
    error = "2行目は利用者ID (生年月日 YYYY-MM-DD) です。";
    return std::nullopt;
  }
  login.birth = *date;
  const auto pin = AskLine(in, prompt, "暗証番号 (空なら変更しません): ");
  // A missing or empty PIN line leaves pin unset; "0007" is read as 7.
  if (pin && !pin->empty()) {
    if (!IsDigits(*pin, 4)) {
      error = "3行目は暗証番号です (1～4桁の数字、空なら変更しません)。";
      return std::nullopt;
    }
    login.pin = std::stoi(*pin);
  }
  return login;
}

std::optional<std::int32_t> ReadPinLine(std::istream& in, std::ostream* prompt, std::string& error) {
  const auto pin = AskLine(in, prompt, "暗証番号: ");
  if (!pin || !IsDigits(*pin, 4)) {
    error = "暗証番号は1～4桁の数字です。";
    return std::nullopt;
  }
  return std::stoi(*pin);
}

}  // namespace velmora::cli
