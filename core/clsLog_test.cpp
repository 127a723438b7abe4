/*
 * Checks the daily log in a temporary folder with a manual clock fixed at 2010-03-13 09:30:15;
 * Today reads the day's file back from code page 932. The tests cover the line layout and elapsed
 * time, which clock stamps the lines, a new file at a new day and year, a failed write and a
 * message with a line break.
 */
#include "core/clsLog.h"

#include <gtest/gtest.h>

#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

struct LogFixture : ::testing::Test {
  test::TempDir dir;
  ManualClock clock{DateTime::FromCivil({2010, 3, 13, 9, 30, 15})};
  ScriptedUserInterface ui;
  Environment env{dir.path(), clock, ui};

  std::string Today() const { return text::DecodeCp932(test::TempDir::Read(dir / "log/2010/Log20100313.txt")); }
};

TEST_F(LogFixture, LineFormatsAndElapsedMilliseconds) {
  clock.SetTick(1000);
  clsLog log(env);
  log.StartLog("システム起動", 0);
  // The tick moves 250 ms after StartLog, so the elapsed field reads 1250 - 1000 = 250.
  clock.SetTick(1250);
  log.WriteLog("SPAT4", 0, "say \"hi\"");
  EXPECT_EQ(Today(),
            "\"2010/03/13 09:30:15\",\"■ProcessStart■\",\"0\",\"システム起動\"\r\n"
            "\"2010/03/13 09:30:15\",\"SPAT4\",\"0\",\"say \"hi\"\",\"250\"\r\n");
  // Without StartLog the elapsed field is the raw tick count.
  clsLog other(env);
  other.WriteLog("x", 0, "y");
  EXPECT_NE(Today().find("\"x\",\"0\",\"y\",\"1250\""), std::string::npos);
}

// A program whose clock shows another time of day logs the real time.
TEST_F(LogFixture, StampsAndFileNamesComeFromTheLogClock) {
  ManualClock shifted{DateTime::FromCivil({2010, 3, 14, 12, 20, 0})};
  // The program clock is a day ahead, but the fourth argument gives the log clock, which still
  // reads the fixture time.
  const Environment demo{dir.path(), shifted, ui, &clock};
  clsLog(demo).WriteLog("a", 0, "real time");
  EXPECT_NE(Today().find("\"2010/03/13 09:30:15\",\"a\""), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "log/2010/Log20100314.txt"));
}

TEST_F(LogFixture, NewDayAndNewYearStartNewFiles) {
  clock.Set(DateTime::FromCivil({2010, 12, 31, 23, 59, 59}));
  clsLog log(env);
  log.WriteLog("a", 0, "old year");
  // 23:59:59 plus two seconds is 2011-01-01 00:00:01, so the second line goes to a new year
  // folder.
  clock.AdvanceSeconds(2);
  log.WriteLog("a", 0, "new year");
  EXPECT_TRUE(std::filesystem::exists(dir / "log/2010/Log20101231.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir / "log/2011/Log20110101.txt"));
}

TEST_F(LogFixture, UnwritableLogIsSwallowed) {
  // A plain file named log keeps the year folder from being made, so the open fails.
  dir.Write("log", "a file where the folder should be");
  clsLog log(env);
  log.WriteLog("a", 0, "b");
  EXPECT_EQ(log.FailedWrites(), 1);
}

TEST_F(LogFixture, MessageNeverSplitsALine) {
  clsLog log(env);
  log.WriteLog("h", 0, "two\r\nlines");
  EXPECT_EQ(text::SplitLines(Today()).size(), 1u);
}

}  // namespace
}  // namespace velmora
