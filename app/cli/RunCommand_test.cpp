// velmora-cli run and archive in-process, against the simulated site on a
// clock that runs 120 times as fast as real time.
#include <gtest/gtest.h>

#include <iostream>

#include <sstream>

#include "app/cli/CliCommand.h"
#include "automation/LzhArchive.h"
#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"
#include "tools/spat4sim/Spat4SimServer.h"

namespace velmora::cli {
namespace {

// The one race day shared by every clock and by the simulated site below; the archive names and
// the LastDate the tests check are built from it.
const DateTime kDay = DateTime::FromDate(2024, 5, 20);

// Each test gets its own temporary folder as program folder; env stays null until UseClock runs,
// so every test calls UseClock before Command.
struct CliFixture : ::testing::Test {
  test::TempDir home;
  std::shared_ptr<Clock> clock;
  ScriptedUserInterface ui;
  std::unique_ptr<Environment> env;
  SiteConfig site;
  GlobalOptions options;
  std::ostringstream out;
  std::ostringstream err;

  // The Environment refers to *clock, and the fixture keeps the clock alive through the shared
  // pointer. The settings file gets a nonzero ID and a Birth so that RunTicks passes its account
  // check, which fails on ID 0 or an empty Birth.
  void UseClock(std::shared_ptr<Clock> c) {
    clock = std::move(c);
    env = std::make_unique<Environment>(Environment{home.path(), *clock, ui});
    home.Write("Spat4Velmora.INI", "[PrivateInfo]\r\nID=12345678\r\nBirth=1970/01/01\r\n");
  }
  // A fresh CliContext is built for each call over the same out and err streams, so output from
  // several calls in one test adds up in them.
  int Command(int (*run)(CliContext&, const std::vector<std::string>&), std::vector<std::string> args) {
    CliContext context{options, *env, site, out, err, std::cin};
    return run(context, args);
  }
};

TEST_F(CliFixture, RunFollowsTheProfileUntilATimeEventEndsIt) {
  // At 120 times real speed a 0.05 second tick covers 6 seconds of the clock, so the stretch from
  // 8:29:45 to the last event at 8:39 (555 clock seconds) takes roughly 4.6 seconds of real time.
  UseClock(std::make_shared<ShiftedClock>(DateTime(kDay.Serial() + DateTime::FromTime(8, 29, 45).Serial()), 120.0));
  spat4sim::Spat4SimOptions o;
  o.seed = 3;
  o.date = kDay;
  o.clock = clock;
  o.keepAliveSeconds = 1;
  spat4sim::Spat4SimServer sim(o);
  std::string error;
  ASSERT_TRUE(sim.Start(&error)) << error;
  ASSERT_TRUE(site.SetSiteUrl(sim.BaseUrl(), error));
  ASSERT_TRUE(site.SetCaFile(sim.CaPath().string(), error));
  // Four fixed events in CP932 with CRLF line ends; the fourth ends the run, well before the
  // --until backstop.
  home.Write("VelmoraTimeEvent.txt", text::EncodeCp932("[TimeStatic1]\r\ntime=8:30\r\naction=1\r\n"
                                                       "[TimeStatic2]\r\ntime=8:31\r\naction=9\r\n"
                                                       "[TimeStatic3]\r\ntime=8:38\r\naction=8\r\n"
                                                       "[TimeStatic4]\r\ntime=8:39\r\naction=7\r\n"));

  ASSERT_EQ(Command(RunRun, {"--tick-seconds", "0.05", "--until", "09:00"}), kExitOk) << err.str();
  const std::string text = out.str();
  // The last two event lines must end right after the action name, because ReportLine adds no
  // success or failure for close and archive.
  for (const char* line :
       {"固定イベント No.1 開催情報: 成功", "固定イベント No.2 Nankan.api開催情報: 成功", "固定イベント No.3 アーカイブ\n",
        "固定イベント No.4 終了\n", "run: 停止: 時刻イベントで終了しました\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  }
  // The archive written by the profile must hold more than the single file the ArchiveADay test
  // puts there.
  std::vector<LzhMember> members;
  ASSERT_TRUE(LzhArchive::List(home / "archive/2024/spat4_20240520.lzh", members, &error)) << error;
  EXPECT_GT(members.size(), 20u) << "the day's race cards and KaisaiInfo.KAI";
  // The settings are saved at the end, with the date of the meetings.
  EXPECT_NE(test::TempDir::Read(home / "Spat4Velmora.INI").find("LastDate=2024/05/20\r\n"), std::string::npos);
}

TEST_F(CliFixture, RunStopsAtTheUntilTimeAndRefusesBadOptions) {
  // Ten clock seconds before 22:00 at 60 times speed is about a sixth of a second of real time, a
  // few ticks of 3 clock seconds each. The profile holds only a comment line, so nothing but
  // --until can end the run, and because 22:00 is still ahead, NextTimeOfDay keeps the same date
  // in the header.
  UseClock(std::make_shared<ShiftedClock>(DateTime(kDay.Serial() + DateTime::FromTime(21, 59, 50).Serial()), 60.0));
  home.Write("VelmoraTimeEvent.txt", ";nothing to do\r\n");
  EXPECT_EQ(Command(RunRun, {"--tick-seconds", "0.05", "--until", "22:00"}), kExitOk);
  EXPECT_NE(out.str().find(", 2024/05/20 22:00 まで"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("run: 停止: --until の時刻になりました"), std::string::npos) << out.str();
  // Each of these is refused with kExitUsage: zero and text that is no number for the tick, an
  // hour past the day and a date where a time of day is wanted, a negative speed, and an option
  // the parser does not know.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--tick-seconds", "0"},
                                                                                   {"--tick-seconds", "x"},
                                                                                   {"--until", "25:00"},
                                                                                   {"--until", "2024/05/20"},
                                                                                   {"--speed", "-1"},
                                                                                   {"--bogus"}}) {
    EXPECT_EQ(Command(RunRun, bad), kExitUsage) << bad[0];
  }
}

TEST_F(CliFixture, ArchiveADay) {
  // A ManualClock stands still at 0.9 of a day (21:36) on kDay, and the one race card written into
  // the day folder must be the archive's only member.
  UseClock(std::make_shared<ManualClock>(DateTime(kDay.Serial() + 0.9)));
  const std::filesystem::path day = DayFolder(home / "data", kDay);
  // home.Write takes a path relative to the temporary folder, hence the relative path of the day
  // folder file.
  home.Write(PathToUtf8(std::filesystem::relative(day / "大井01R出馬表.RF", home.path())), "race card");
  ASSERT_EQ(Command(RunArchive, {"--date", "2024-05-20"}), kExitOk) << err.str();
  const std::filesystem::path archive = home / "archive/2024/spat4_20240520.lzh";
  EXPECT_EQ(out.str(), PathToUtf8(archive) + "\n");
  std::vector<LzhMember> members;
  ASSERT_TRUE(LzhArchive::List(archive, members));
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0].name, "大井01R出馬表.RF");

  // A well-formed date with no day folder fails, whereas a date in a form the parser rejects is a
  // usage error; without --date the fresh folder has no meeting table to take the day from.
  EXPECT_EQ(Command(RunArchive, {}), kExitFailed) << "no meeting table and no --date";
  EXPECT_EQ(Command(RunArchive, {"--date", "2024-05-21"}), kExitFailed) << "no such day folder";
  EXPECT_EQ(Command(RunArchive, {"--date", "20240520"}), kExitUsage);
}

}  // namespace
}  // namespace velmora::cli
