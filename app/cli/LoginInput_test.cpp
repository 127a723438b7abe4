/*
 * Tests ReadLoginInput with a table of accepted and refused inputs, checks that prompting writes
 * questions but never the values, and tests ReadPinLine alone.
 */
#include "app/cli/LoginInput.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velmora::cli {
namespace {

TEST(LoginInputTest, ReadsTheThreeLines) {
  ManualClock clock{DateTime::FromCivil({2010, 3, 13, 9, 0, 0})};
  struct Case {
    const char* input;
    // Doubles as the accept flag: 0 means the input must be refused.
    std::int32_t id;  // 0: refused
    std::optional<std::int32_t> pin;
    const char* error;  // the start of the error when refused
  };
  const Case cases[] = {
      {"12345678\n1970-01-01\n4321\n", 12345678, 4321, ""},
      {"123\r\n1970-01-01\r\n0007\r\n", 123, 7, ""},  // CR LF, short numbers
      {"12345678\n1970-01-01\n\n", 12345678, std::nullopt, ""},
      {"12345678\n1970-01-01", 12345678, std::nullopt, ""},  // no PIN line: unchanged
      {"", 0, std::nullopt, "1行目は加入者番号"},
      {"123456789\n1970-01-01\n", 0, std::nullopt, "1行目は加入者番号"},  // above 99999999
      {"00000000\n1970-01-01\n", 0, std::nullopt, "1行目は加入者番号"},
      {"1234 5678\n1970-01-01\n", 0, std::nullopt, "1行目は加入者番号"},
      {"12345678\n19700101\n", 0, std::nullopt, "2行目は利用者ID"},
      {"12345678\n1970-02-30\n", 0, std::nullopt, "2行目は利用者ID"},
      {"12345678\n", 0, std::nullopt, "2行目は利用者ID"},
      {"12345678\n1970-01-01\n12345\n", 0, std::nullopt, "3行目は暗証番号"},
      {"12345678\n1970-01-01\n-1\n", 0, std::nullopt, "3行目は暗証番号"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::istringstream in(c.input);
    std::string error;
    const auto login = ReadLoginInput(in, nullptr, clock, error);
    // With no prompt stream, no echo change is attempted, so the table runs the same on any stdin.
    ASSERT_EQ(login.has_value(), c.id != 0) << error;
    if (!login) {
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
      continue;
    }
    EXPECT_EQ(login->id, c.id);
    // Every accepted case uses the same birth date, so it is checked here rather than in the
    // table.
    EXPECT_EQ(login->birth, DateTime::FromCivil({1970, 1, 1, 0, 0, 0}));
    EXPECT_EQ(login->pin, c.pin);
  }
}

TEST(LoginInputTest, PromptsAskWithoutEchoingTheValues) {
  ManualClock clock{DateTime::FromCivil({2010, 3, 13, 9, 0, 0})};
  std::istringstream in("87654321\n1971-02-03\n9876\n");
  std::ostringstream prompt;
  std::string error;
  ASSERT_TRUE(ReadLoginInput(in, &prompt, clock, error).has_value()) << error;
  EXPECT_NE(prompt.str().find("加入者番号"), std::string::npos);
  EXPECT_NE(prompt.str().find("暗証番号"), std::string::npos);
  // Only the questions go to the prompt stream; the input lines are never written there.
  for (const char* secret : {"87654321", "1971", "9876"}) EXPECT_EQ(prompt.str().find(secret), std::string::npos);
}

TEST(LoginInputTest, PinLineAlone) {
  std::string error;
  std::istringstream good("4321\n");
  EXPECT_EQ(ReadPinLine(good, nullptr, error), 4321);
  // Empty input fails at end of input, an empty line fails the digit check, and five digits exceed
  // the four allowed.
  for (const char* bad : {"", "\n", "12345\n", "12a\n"}) {
    std::istringstream in(bad);
    EXPECT_FALSE(ReadPinLine(in, nullptr, error).has_value()) << bad;
  }
}

}  // namespace
}  // namespace velmora::cli
