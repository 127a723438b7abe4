/*
 * Checks that ParseCliDate takes ISO dates, a leap day and "today" (the clock's date without its
 * time), and refuses other separators, widths, impossible dates, years before 1900 and trailing
 * characters.
 */
#include "app/cli/CliDate.h"

#include <gtest/gtest.h>

namespace velmora::cli {
namespace {

TEST(ParseCliDate, IsoDatesAndToday) {
  ManualClock clock(DateTime::FromCivil({2010, 3, 13, 21, 5, 0}));
  EXPECT_EQ(ParseCliDate("today", clock), DateTime::FromDate(2010, 3, 13));
  EXPECT_EQ(ParseCliDate("2010-03-13", clock), DateTime::FromDate(2010, 3, 13));
  EXPECT_EQ(ParseCliDate("2012-02-29", clock), DateTime::FromDate(2012, 2, 29));
  for (const char* bad : {"", "Today", "2010/03/13", "20100313", "2010-3-13", "2010-02-30", "2010-13-01", "2010-00-10",
                          "+010-03-13", "2010-03-1x", "0000-01-01", "2010-03-13 ", "2010-03-131"}) {
    EXPECT_FALSE(ParseCliDate(bad, clock)) << bad;
  }
}

}  // namespace
}  // namespace velmora::cli
