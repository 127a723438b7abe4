// The built tool in a zone far from Japan's: "today" is Japan's day, and the
// log is named and stamped with Japan's date, as on a machine in Japan.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <ctime>

#include "core/ScriptedUserInterface.h"
#include "core/testsupport/ScopedZone.h"
#include "core/testsupport/TempDir.h"
#include "spat4/clsKaisaiInfo.h"

extern char** environ;

namespace velmora {
namespace {

// Japan's date now, from the C library's UTC conversion alone.
DateTime JapanToday() {
  const std::time_t shifted = std::time(nullptr) + 9 * 3600;
  std::tm tm{};
  gmtime_r(&shifted, &tm);
  return DateTime::FromDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

struct ToolInFarZone : ::testing::Test {
  test::TempDir home;

  void SaveMeeting(DateTime day) {
    ManualClock clock(day);
    ScriptedUserInterface ui;
    Environment env{home.path(), clock, ui};
    KaisaiRecord k;
    k.Date = day;
    k.Course = 61;
    k.Kai = 12;
    k.Nichi = 3;
    k.RaceNo = 1;
    k.StartTime[KaisaiRecord::Slot(1)] = day.AddMinutes(15 * 60);
    clsKaisaiInfo info(env);
    info.SetFolder(home / "data");
    ASSERT_TRUE(info.SaveKaisaiInfo(std::vector<KaisaiRecord>{k}));
  }
  // velmora-cli with the test's TZ; the exit status, its output in `out`.
  int Run(std::vector<std::string> args, std::string& out) {
    const std::filesystem::path outFile = home / "out.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    args.insert(args.begin(), {VELMORA_CLI, "--home", home.path().string()});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    out = test::TempDir::Read(outFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(ToolInFarZone, TodayIsJapansDay) {
  for (const char* zone : {"Etc/GMT+12", "Pacific/Kiritimati"}) {
    test::ScopedZone inZone(zone);
    std::filesystem::remove_all(home / "log");
    std::string out;
    DateTime today;
    int status = -1;
    // Asked again should Japan's midnight fall inside the run.
    for (int attempt = 0; attempt < 2; ++attempt) {
      today = JapanToday();
      SaveMeeting(today);
      status = Run({"meetings", "--date", "today"}, out);
      if (JapanToday() == today) break;
    }
    ASSERT_EQ(status, 0) << zone << "\n" << out;
    EXPECT_NE(out.find(today.Format("yyyy年mm月dd日")), std::string::npos) << zone << "\n" << out;
    const auto log = home / "log" / today.Format("yyyy") / ("Log" + today.Format("yyyymmdd") + ".txt");
    ASSERT_TRUE(std::filesystem::exists(log)) << zone << ": " << log;
    EXPECT_EQ(test::TempDir::Read(log).substr(0, 11), "\"" + today.Format("yyyy/mm/dd")) << zone;
  }
}

}  // namespace
}  // namespace velmora
