// velmora-cli calendar: the calendar's year from the day folders, one line
// per meeting day, the schedule file written beside; a broken day left out.
#include <gtest/gtest.h>

#include <iostream>

#include <sstream>

#include "app/cli/CliCommand.h"
#include "core/RacePaths.h"
#include "core/ScriptedUserInterface.h"
#include "core/testsupport/TempDir.h"
#include "spat4/clsKaisaiInfo.h"

namespace velmora::cli {
namespace {

struct CalendarCommand : ::testing::Test {
  test::TempDir home;
  ManualClock clock{DateTime::FromCivil({2007, 12, 1, 10, 0, 0})};
  ScriptedUserInterface ui;
  Environment env{home.path(), clock, ui};
  SiteConfig site;
  GlobalOptions options;
  std::ostringstream out;
  std::ostringstream err;

  void SaveDay(DateTime day, std::vector<std::array<int, 3>> meetings) {
    std::vector<KaisaiRecord> records;
    for (const auto& m : meetings) {
      KaisaiRecord k;
      k.Date = day;
      k.Course = m[0];
      k.Kai = static_cast<std::int16_t>(m[1]);
      k.Nichi = static_cast<std::int16_t>(m[2]);
      k.RaceNo = 11;
      records.push_back(k);
    }
    clsKaisaiInfo info(env);
    info.SetFolder(home / "data");
    ASSERT_TRUE(info.SaveKaisaiInfo(records));
  }
  int Run(std::vector<std::string> args) {
    CliContext context{options, env, site, out, err, std::cin};
    return RunCalendar(context, args);
  }
};

TEST_F(CalendarCommand, PrintsOneLinePerMeetingDayAndWritesTheScheduleFile) {
  SaveDay(DateTime::FromDate(2007, 3, 14), {{61, 12, 4}});
  SaveDay(DateTime::FromDate(2007, 3, 13), {{61, 12, 3}, {57, 10, 1}});
  home.Write("data/2007/03月15日/KaisaiInfo.KAI", "not a meeting file\r\n");
  // A meeting number out of range: no message box, but the day's file is
  // named as damaged and the command fails after printing the other days.
  home.Write("data/2007/03月17日/KaisaiInfo.KAI",
             "[KaisaiInfo]\r\nKaisaiNo=1\r\nUpdate=2007/03/17 10:00\r\n[KaisaiID99]\r\nCourse=61\r\n");
  std::filesystem::create_directories(DayFolder(home / "data", DateTime::FromDate(2007, 3, 16)));
  SaveDay(DateTime::FromDate(2008, 1, 1), {{56, 1, 1}});  // another year
  ASSERT_EQ(Run({"--year", "2007"}), kExitFailed) << err.str();
  EXPECT_EQ(out.str(),
            "2007年03月13日(火)  第12回大井3日  第10回船橋1日\n"
            "2007年03月14日(水)  第12回大井4日\n");
  EXPECT_NE(err.str().find("03月15日/KaisaiInfo.KAI 行 1: "), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("03月17日/KaisaiInfo.KAI 行 4: "), std::string::npos) << err.str();
  EXPECT_EQ(test::TempDir::Read(home / "data/schedule2007.txt"), "2007/03/13,611203,571001\r\n2007/03/14,611204\r\n");
  EXPECT_TRUE(ui.messages.empty());
  // The current year (2007 on this clock) without --year, the damaged files gone.
  std::filesystem::remove(home / "data/2007/03月15日/KaisaiInfo.KAI");
  std::filesystem::remove(home / "data/2007/03月17日/KaisaiInfo.KAI");
  out.str("");
  ASSERT_EQ(Run({}), kExitOk) << err.str();
  EXPECT_NE(out.str().find("2007年03月14日"), std::string::npos);
}

TEST_F(CalendarCommand, AnEmptyYearSaysSoAndBadYearsAreRefused) {
  ASSERT_EQ(Run({"--year", "1999"}), kExitOk);
  EXPECT_EQ(out.str(), "1999年の開催日はありません\n");
  EXPECT_FALSE(std::filesystem::exists(home / "data/schedule1999.txt"));
  EXPECT_EQ(Run({"--year", "2008"}), kExitUsage);  // after the current year
  EXPECT_EQ(Run({"--year", "1899"}), kExitUsage);
  EXPECT_EQ(Run({"--year"}), kExitUsage);
  EXPECT_EQ(Run({"--bogus"}), kExitUsage);
}

// A schedule file that cannot be written (a folder in its place) is named
// and fails the command; the days printed are those just found.
TEST_F(CalendarCommand, AScheduleFileThatCannotBeWrittenFailsTheCommand) {
  SaveDay(DateTime::FromDate(2007, 3, 13), {{61, 12, 3}});
  std::filesystem::create_directories(home / "data/schedule2007.txt");
  ASSERT_EQ(Run({"--year", "2007"}), kExitFailed);
  EXPECT_EQ(out.str(), "2007年03月13日(火)  第12回大井3日\n");
  EXPECT_NE(err.str().find("開催日一覧 " + (home / "data/schedule2007.txt").string() + " を書き込めません"),
            std::string::npos)
      << err.str();
}

}  // namespace
}  // namespace velmora::cli
