// Two velmora-cli processes on one program folder, as the built tool runs:
// two download passes a few seconds apart never both write, and give the
// race files of one pass; a settings change made while a long command runs
// is still there when it ends.
//
// The passes run as velmora-cli-fixed-clock, the tool on a clock that stands
// still, so that the race files of separate processes carry the same stamps;
// the simulated site stands still too (every race final).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <csignal>
#include <map>
#include <thread>

#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/testsupport/TempDir.h"
#include "tools/spat4sim/SimSessions.h"
#include "tools/spat4sim/Spat4SimServer.h"

extern char** environ;

namespace velmora {
namespace {

using std::chrono::milliseconds;

const DateTime kDay = DateTime::FromDate(2024, 5, 20);
constexpr const char* kNow = "2024-05-20 22:00:00";
constexpr const char* kLogin = "12345678\n1970-01-01\n";

// A child process with its standard streams in files.
struct Child {
  pid_t pid = -1;
  std::filesystem::path out;
  std::filesystem::path err;

  std::string Out() const { return test::TempDir::Read(out); }
  std::string Err() const { return test::TempDir::Read(err); }
  // The exit status; -1 when it did not exit normally.
  int Wait() {
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Polls the standard output until it holds `text` (false when the child
  // ended without it).
  bool WaitForOutput(std::string_view text) const {
    while (Out().find(text) == std::string::npos) {
      if (::waitpid(pid, nullptr, WNOHANG) != 0) return Out().find(text) != std::string::npos;
      std::this_thread::sleep_for(milliseconds(20));
    }
    return true;
  }
};

// One simulated site per program folder, so that its request log holds
// that folder's processes only.
struct Site {
  std::unique_ptr<spat4sim::Spat4SimServer> server;

  explicit Site(int latencyMs) {
    spat4sim::Spat4SimOptions o;
    o.seed = 21;
    o.date = kDay;
    o.clock = std::make_shared<ManualClock>(kDay.AddMinutes(22 * 60));
    o.keepAliveSeconds = 1;
    o.latencyMs = latencyMs;
    server = std::make_unique<spat4sim::Spat4SimServer>(o);
  }

  // Every login session's first and last request number: two processes
  // wrote one after the other when no two sessions' spans cross.
  std::vector<std::pair<int, int>> SessionSpans() const {
    std::map<std::string, std::pair<int, int>> spans;
    for (const spat4sim::RecordedRequest& r : server->Requests()) {
      const std::string id = spat4sim::SimSessions::IdFromCookieHeader(r.Header("Cookie"));
      if (id.empty()) continue;
      auto [it, added] = spans.try_emplace(id, r.sequence, r.sequence);
      if (!added) it->second.second = r.sequence;
    }
    std::vector<std::pair<int, int>> result;
    for (const auto& [id, span] : spans) result.push_back(span);
    return result;
  }
};

struct TwoProcesses : ::testing::Test {
  test::TempDir dir;

  Child Spawn(const std::string& name, std::vector<std::string> args, const std::string& input = {}) {
    Child c;
    c.out = dir / (name + ".out");
    c.err = dir / (name + ".err");
    const std::filesystem::path in = dir.Write(name + ".in", input);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, c.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, c.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&c.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_GT(c.pid, 0) << argv[0];
    return c;
  }
  // The tool (fixed clock or not) on program folder `home` against `site`.
  Child Cli(const std::string& name, bool fixedClock, const std::filesystem::path& home, const Site& site,
            std::vector<std::string> args, const std::string& input = {}) {
    std::vector<std::string> all;
    if (fixedClock) {
      all = {VELMORA_CLI_FIXED_CLOCK, kNow};
    } else {
      all = {VELMORA_CLI};
    }
    const std::vector<std::string> global{
        "--home", PathToUtf8(home), "--site", site.server->BaseUrl(), "--ca-file", PathToUtf8(site.server->CaPath())};
    all.insert(all.end(), global.begin(), global.end());
    all.insert(all.end(), args.begin(), args.end());
    return Spawn(name, std::move(all), input);
  }
  void Login(const std::filesystem::path& home, const Site& site, const std::string& input = kLogin) {
    Child c = Cli(home.filename().string() + "-login", false, home, site, {"settings", "--login"}, input);
    ASSERT_EQ(c.Wait(), 0) << c.Out() << c.Err();
  }
};

// The day folder's race files, name to bytes.
std::map<std::string, std::string> RaceFiles(const std::filesystem::path& home) {
  std::map<std::string, std::string> files;
  const std::filesystem::path day = DayFolder(home / "data", kDay);
  if (!std::filesystem::exists(day)) return files;
  for (const auto& e : std::filesystem::directory_iterator(day)) {
    const std::string name = PathToUtf8(e.path().filename());
    const std::string ext = PathToUtf8(e.path().extension());
    if (ext == ".RF" || ext == ".ODD" || ext == ".SEI" || name == "KaisaiInfo.KAI")
      files[name] = test::TempDir::Read(e.path());
  }
  return files;
}

// The second pass starts 0, 1, 2 and 3 seconds after the first, each pair
// in a program folder of its own; a pass lasts some 4 seconds against a
// site answering a little slowly, and a writer waits 3 seconds for another.
// Whichever way each pair goes, the second pass either stops, naming the
// first, before writing anything, or waits and runs after it: the two
// passes' requests never cross, and the race files are byte for byte those
// of one pass alone, or of two passes one after the other (a pass after the
// first adds a timeline snapshot, and its odds file takes the track of the
// stored meeting information).
TEST_F(TwoProcesses, TwoDownloadPassesOnOneFolderNeverBothWrite) {
  constexpr int kPairs = 4;
  const std::vector<std::string> pass{"download", "--meeting", "0", "--race", "1"};
  std::vector<std::unique_ptr<Site>> sites;
  for (int i = 0; i < kPairs + 2; ++i) {
    sites.push_back(std::make_unique<Site>(80));
    std::string error;
    ASSERT_TRUE(sites.back()->server->Start(&error)) << error;
  }
  std::vector<std::filesystem::path> homes;
  for (const char* name : {"pair0", "pair1", "pair2", "pair3", "single", "serial"}) {
    homes.push_back(dir / name);
    Login(homes.back(), *sites[homes.size() - 1]);
  }
  const std::filesystem::path& single = homes[kPairs];
  const std::filesystem::path& serial = homes[kPairs + 1];

  // The references beside the pairs: one pass, and two one after the other.
  Child alone = Cli("single", true, single, *sites[kPairs], pass);
  Child serialFirst = Cli("serial1", true, serial, *sites[kPairs + 1], pass);
  std::vector<Child> first, second;
  for (int i = 0; i < kPairs; ++i) first.push_back(Cli("first" + std::to_string(i), true, homes[i], *sites[i], pass));
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kPairs; ++i) {
    std::this_thread::sleep_until(start + std::chrono::seconds(i));
    second.push_back(Cli("second" + std::to_string(i), true, homes[i], *sites[i], pass));
  }
  ASSERT_EQ(alone.Wait(), 0) << alone.Out() << alone.Err();
  ASSERT_EQ(serialFirst.Wait(), 0) << serialFirst.Out() << serialFirst.Err();
  Child serialSecond = Cli("serial2", true, serial, *sites[kPairs + 1], pass);
  ASSERT_EQ(serialSecond.Wait(), 0) << serialSecond.Out() << serialSecond.Err();
  const std::map<std::string, std::string> onePass = RaceFiles(single);
  const std::map<std::string, std::string> twoPasses = RaceFiles(serial);
  ASSERT_TRUE(onePass.count("KaisaiInfo.KAI"));
  ASSERT_GE(onePass.size(), 4u) << "race card, results, odds";

  for (int i = 0; i < kPairs; ++i) {
    SCOPED_TRACE("second pass " + std::to_string(i) + " s after the first");
    Child* passes[] = {&first[i], &second[i]};
    const pid_t pids[] = {first[i].pid, second[i].pid};
    int ran = 0;
    for (int p = 0; p < 2; ++p) {
      const int status = passes[p]->Wait();
      const std::string out = passes[p]->Out(), err = passes[p]->Err();
      if (status == 0) {
        ++ran;
        EXPECT_NE(out.find("変換したダウンロード: 3 (要求 3)"), std::string::npos) << out << err;
        continue;
      }
      // Stopped: it names the other pass and never started its own.
      EXPECT_EQ(status, 1) << out << err;
      EXPECT_NE(err.find("は別のプロセス (PID " + std::to_string(pids[1 - p]) + ", download) が書き込み中です"),
                std::string::npos)
          << err;
      EXPECT_EQ(out.find("のダウンロード"), std::string::npos) << out;
    }
    EXPECT_GE(ran, 1);
    const auto spans = sites[i]->SessionSpans();
    EXPECT_GE(spans.size(), static_cast<std::size_t>(ran));
    for (std::size_t a = 0; a < spans.size(); ++a) {
      for (std::size_t b = a + 1; b < spans.size(); ++b) {
        EXPECT_TRUE(spans[a].second < spans[b].first || spans[b].second < spans[a].first)
            << "sessions [" << spans[a].first << "," << spans[a].second << "] and [" << spans[b].first << ","
            << spans[b].second << "] crossed";
      }
    }
    const std::map<std::string, std::string> got = RaceFiles(homes[i]);
    const std::map<std::string, std::string>& expected = ran == 2 ? twoPasses : onePass;
    EXPECT_EQ(got.size(), expected.size());
    for (const auto& [name, bytes] : expected) {
      EXPECT_TRUE(got.count(name) && got.at(name) == bytes)
          << name << " is not as " << ran << " pass(es) alone make it";
    }
  }
}

// A settings change by hand while a long command runs: allowed at once
// (saving the settings is not writing the folder), and still there when the
// command ends, also when it saves its own settings at the end (run).
TEST_F(TwoProcesses, ASettingsChangeDuringALongCommandIsKept) {
  Site site(40);
  std::string error;
  ASSERT_TRUE(site.server->Start(&error)) << error;
  // Each sets LastDate when it fetches the day's meetings: the download
  // saves it at once, the run when it ends (a meeting refresh at 21:00,
  // run on the first tick, the clock standing at 22:00 of a day without
  // meetings stored).
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* running;  // its output once it works
    bool stop;            // ended by SIGTERM
  } commands[] = {
      {"download", {"download", "--meeting", "0", "--race", "2"}, "件を始めます", false},
      {"run", {"run", "--tick-seconds", "0.1"}, " 開催情報: 成功", true},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path home = dir / c.name;
    Login(home, site);
    std::filesystem::create_directories(home);
    dir.Write(std::string(c.name) + "/VelmoraTimeEvent.txt", "[TimeStatic1]\r\ntime=21:00\r\naction=1\r\n");
    Child longCommand = Cli(std::string(c.name) + "-long", true, home, site, c.args);
    ASSERT_TRUE(longCommand.WaitForOutput(c.running)) << longCommand.Out() << longCommand.Err();

    Child change = Cli(std::string(c.name) + "-change", false, home, site, {"settings", "--login"},
                       "87654321\n1971-02-03\n2468\n");
    EXPECT_EQ(change.Wait(), 0) << change.Out() << change.Err();
    EXPECT_EQ(change.Err().find("PID"), std::string::npos) << change.Err();

    if (c.stop) ::kill(longCommand.pid, SIGTERM);
    EXPECT_EQ(longCommand.Wait(), 0) << longCommand.Out() << longCommand.Err();
    const std::string ini = test::TempDir::Read(home / "Spat4Velmora.INI");
    EXPECT_NE(ini.find("\r\nID=87654321\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("\r\nBirth=1971/02/03\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("\r\nLastDate=2024/05/20\r\n"), std::string::npos) << "the long command's own change";
  }
}

// A download and the unattended mode against a site that sends one byte a
// second: SIGTERM and SIGINT end either within a second or two (not at the
// end of the page, an hour away), and each says it was stopped.
TEST_F(TwoProcesses, ASignalEndsATricklingDownloadOrRunPromptly) {
  Site site(0);
  std::string error;
  ASSERT_TRUE(site.server->Start(&error)) << error;
  const struct {
    const char* name;
    std::vector<std::string> args;
    int signal;
    int status;
    const char* said;  // on the standard output or error
  } commands[] = {
      {"download-term", {"download", "--meeting", "0", "--race", "2"}, SIGTERM, 1, "SIGTERMでダウンロードを中止しました"},
      {"download-int", {"download", "--meeting", "0", "--race", "2"}, SIGINT, 1, "SIGINTでダウンロードを中止しました"},
      {"run-term", {"run", "--tick-seconds", "0.1"}, SIGTERM, 0, "run: 停止: SIGTERMで終了しました"},
      {"run-int", {"run", "--tick-seconds", "0.1"}, SIGINT, 0, "run: 停止: SIGINTで中断しました"},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path home = dir / c.name;
    Login(home, site);
    // A meeting refresh due at once on the run's first tick.
    dir.Write(std::string(c.name) + "/VelmoraTimeEvent.txt", "[TimeStatic1]\r\ntime=21:00\r\naction=1\r\n");
    site.server->AddFault(*spat4sim::FaultRule::Parse("trickle,ms=1000"));
    const int before = site.server->RequestCount();
    Child command = Cli(c.name, true, home, site, c.args);
    for (int i = 0; i < 500 && site.server->RequestCount() == before; ++i) std::this_thread::sleep_for(milliseconds(20));
    ASSERT_GT(site.server->RequestCount(), before) << command.Out() << command.Err();
    std::this_thread::sleep_for(milliseconds(300));  // the page is under way
    const auto signalled = std::chrono::steady_clock::now();
    ::kill(command.pid, c.signal);
    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(command.pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() - signalled < std::chrono::seconds(20))
      std::this_thread::sleep_for(milliseconds(10));
    const auto took = std::chrono::steady_clock::now() - signalled;
    if (ended == 0) {
      ::kill(command.pid, SIGKILL);
      command.Wait();
      FAIL() << "still running 20 s after the signal: " << command.Out() << command.Err();
    }
    command.pid = -1;
    EXPECT_LT(took, std::chrono::seconds(2)) << command.Out() << command.Err();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(status), c.status) << command.Out() << command.Err();
    EXPECT_NE((command.Out() + command.Err()).find(c.said), std::string::npos) << command.Out() << command.Err();
    site.server->ClearFaults();
  }
}

}  // namespace
}  // namespace velmora
