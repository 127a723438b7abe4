/*
 * Pins the serial to the original day count, then checks Format's pattern letters, the text Parse
 * accepts or rejects, and some month lengths.
 */
#include "core/DateTime.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(DateTime, SerialMatchesTheOriginalDayCount) {
  EXPECT_EQ(DateTime::FromDate(1899, 12, 30).Serial(), 0.0);
  // 1900-01-01 is 2 because day 0 is 1899-12-30.
  EXPECT_EQ(DateTime::FromDate(1900, 1, 1).Serial(), 2.0);
  EXPECT_EQ(DateTime::FromDate(2007, 3, 13).Serial(), 39154.0);
  EXPECT_DOUBLE_EQ(DateTime::FromTime(12, 0).Serial(), 0.5);
  DateTime d = DateTime::FromCivil({2010, 3, 13, 15, 40, 5});
  CivilDateTime c = d.ToCivil();
  EXPECT_EQ(c.year, 2010);
  EXPECT_EQ(c.month, 3);
  EXPECT_EQ(c.day, 13);
  EXPECT_EQ(c.hour, 15);
  EXPECT_EQ(c.minute, 40);
  EXPECT_EQ(c.second, 5);
  EXPECT_EQ(d.DatePart(), DateTime::FromDate(2010, 3, 13));
}

TEST(DateTime, Formats) {
  DateTime d = DateTime::FromCivil({2007, 3, 13, 9, 5, 7});
  EXPECT_EQ(d.Format("yyyy/mm/dd"), "2007/03/13");
  EXPECT_EQ(d.Format("yyyymmdd"), "20070313");
  // Here mm prints minutes, because it comes right after the hour.
  EXPECT_EQ(d.Format("hh:mm"), "09:05");
  EXPECT_EQ(d.Format("hh:nn:ss"), "09:05:07");
  EXPECT_EQ(d.Format("mm月dd日"), "03月13日");
  EXPECT_EQ(d.Format("yyyy年mm月dd日(aaa)"), "2007年03月13日(火)");
  EXPECT_EQ(d.Format("m/d h:nn"), "3/13 9:05");
  // The empty value formats as day 0.
  EXPECT_EQ(DateTime().Format("yyyy/mm/dd"), "1899/12/30");
  EXPECT_EQ(DateTime::FromDate(2026, 12, 12).DayOfWeek(), 6);  // Saturday
}

TEST(DateTime, ParseAcceptsTheFormsTheFilesUse) {
  struct Case {
    const char* text;
    // A negative value marks text that Parse must reject.
    double serial;  // -1: not a date
  } cases[] = {
      {"2007/03/13", 39154},
      {"2007/3/13", 39154},
      {"2007-03-13", 39154},
      {"20070313", 39154},
      {"2007年3月13日", 39154},
      {"2007年03月13日(火)", 39154},
      {"12:00", 0.5},
      {"6:00:00", 0.25},
      {"2007/03/13 12:00", 39154.5},
      {"1899/12/30", 0},
      {"0", -1},
      {"", -1},
      {"2007/02/30", -1},
      {"25:00", -1},
      {"12:5", -1},
      {"abc", -1},
      {"2007/03/13x", -1},
  };
  for (const auto& c : cases) {
    auto d = DateTime::Parse(c.text);
    if (c.serial < 0) {
      EXPECT_FALSE(d.has_value()) << c.text;
    } else {
      ASSERT_TRUE(d.has_value()) << c.text;
      EXPECT_DOUBLE_EQ(d->Serial(), c.serial) << c.text;
    }
  }
}

TEST(DateTime, MonthLengths) {
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  // 2100 divides by 100 but not 400, so it has no leap day; 2000 divides by 400, so it has one.
  EXPECT_EQ(DaysInMonth(2100, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(2007, 4), 30);
}

}  // namespace
}  // namespace velmora
