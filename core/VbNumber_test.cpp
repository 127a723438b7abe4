/*
 * Checks which texts ParseNumber accepts and which it refuses: commas, signs and padding are
 * accepted, exponents and a second point are refused. Also checks the two tie rules and the
 * boundary cases of the formatters.
 */
#include "core/VbNumber.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(Number, ReadsWhatTheFilesHold) {
  EXPECT_EQ(ParseNumber(" 1,234 "), 1234.0);
  EXPECT_EQ(ParseNumber("-12.5"), -12.5);
  EXPECT_EQ(ParseNumber("+7"), 7.0);
  EXPECT_FALSE(ParseNumber("abc"));
  EXPECT_FALSE(ParseNumber(""));
  EXPECT_FALSE(ParseNumber("1.2.3"));
  EXPECT_FALSE(ParseNumber("1e5"));
  EXPECT_FALSE(ParseNumber("-"));
}

TEST(Number, RoundingRules) {
  // Ties go to even here (2.5 gives 2), but FormatFixed sends them away from zero (2.25 gives
  // "2.3").
  EXPECT_EQ(RoundHalfEven32(2.5), 2);
  EXPECT_EQ(RoundHalfEven32(3.5), 4);
  EXPECT_EQ(RoundHalfEven32(-2.5), -2);
  EXPECT_EQ(RoundHalfEven32(1e12), 2147483647);
  EXPECT_EQ(FormatFixed(2.25, 1), "2.3");
  EXPECT_EQ(FormatFixed(0.05, 1), "0.1");
  // -0.04 rounds to a negative zero, which must print without a minus sign.
  EXPECT_EQ(FormatFixed(-0.04, 1), "0.0");
  EXPECT_EQ(FormatFixed(12.0, 1), "12.0");
  EXPECT_EQ(FormatZeroPad(5, 2), "05");
  EXPECT_EQ(FormatZeroPad(123, 2), "123");
  EXPECT_EQ(FormatGrouped(1234567), "1,234,567");
  EXPECT_EQ(FormatGrouped(-1000), "-1,000");
  EXPECT_EQ(FormatGrouped(999), "999");
}

}  // namespace
}  // namespace velmora
