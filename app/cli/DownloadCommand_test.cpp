// velmora-cli download end to end, in-process, against the simulated site
// serving the machine's today.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <thread>
#include <tuple>

#include "app/cli/CliRun.h"
#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/RacePaths.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"
#include "racefiles/OddsFile.h"
#include "tools/spat4sim/Spat4SimServer.h"

namespace velmora {
namespace {

struct CliDownload : ::testing::Test {
  test::TempDir dir;
  SystemClock machine;
  DateTime today = machine.Today();
  std::unique_ptr<spat4sim::Spat4SimServer> sim;
  std::string out;

  void SetUp() override {
    spat4sim::Spat4SimOptions o;
    o.seed = 21;
    o.date = today;
    o.clock = std::make_shared<ManualClock>(today.AddMinutes(22 * 60));  // every race final
    o.keepAliveSeconds = 1;
    sim = std::make_unique<spat4sim::Spat4SimServer>(o);
    std::string error;
    ASSERT_TRUE(sim->Start(&error)) << error;
    ASSERT_EQ(Run({"settings", "--login"}, "12345678\n1970-01-01\n"), 0) << out;
  }
  void TearDown() override {
    // The test day is the machine's: a run across midnight proves nothing.
    if (machine.Today() != today) GTEST_SKIP() << "the date changed during the test";
  }

  int Run(std::vector<std::string> args, const std::string& input = {}) {
    std::vector<std::string> all{"velmora-cli",  "--home",    PathToUtf8(dir.path()),   "--site",
                                 sim->BaseUrl(), "--ca-file", PathToUtf8(sim->CaPath())};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<const char*> argv;
    for (const std::string& a : all) argv.push_back(a.c_str());
    std::ostringstream o;
    std::ostringstream e;
    std::istringstream i(input);
    const int status = cli::Run(static_cast<int>(argv.size()), argv.data(), o, e, i);
    out = o.str() + e.str();
    return status;
  }
  bool Has(std::string_view text) const { return out.find(text) != std::string::npos; }
};

TEST_F(CliDownload, DownloadsARaceAndTellsWhatFailed) {
  ASSERT_EQ(Run({"download", "--meeting", "0", "--race", "3"}), 0) << out;
  EXPECT_TRUE(Has("本日の開催情報が保存されていないため、サイトから取得します")) << out;
  EXPECT_TRUE(Has("変換したダウンロード: 3 (要求 3)")) << out;
  const auto day = DayFolder(dir / "data", today);
  EXPECT_TRUE(std::filesystem::exists(day / "KaisaiInfo.KAI"));
  std::size_t raceFiles = 0;
  for (const auto& e : std::filesystem::directory_iterator(day)) {
    const std::string name = PathToUtf8(e.path().filename());
    raceFiles += name.find("03R出馬表.RF") != std::string::npos || name.find("03R成績.SEI") != std::string::npos ||
                 name.find("03Rオッズ.ODD") != std::string::npos;
  }
  EXPECT_EQ(raceFiles, 3u);

  // The site refuses the results: the race card converts, the results are
  // reported with the reason, and the status says not everything came.
  spat4sim::FaultRule refuse;
  refuse.kind = spat4sim::FaultKind::ErrorPage;
  refuse.handler = "WP105S";
  sim->AddFault(refuse);
  EXPECT_EQ(Run({"download", "--meeting=0", "--race=4", "--kinds=raceform,results"}), 1) << out;
  EXPECT_TRUE(Has("変換したダウンロード: 1 (要求 2)")) << out;
  EXPECT_TRUE(Has("4R 成績: サイトがエラーのページを返しました")) << out;
  EXPECT_FALSE(Has("4R 出馬表")) << out;
}

// The counter before each page: the meeting page says 16 runners a race,
// the race card the real field, and the counter ends at the pages fetched.
TEST_F(CliDownload, TheCounterEndsAtThePagesFetched) {
  int race = 0;
  int field = 0;
  for (const spat4sim::SimRace& r : sim->Day().Meetings()[0].races) {
    if (race == 0 && r.FieldSize() < 16) std::tie(race, field) = std::make_pair(r.number, r.FieldSize());
  }
  ASSERT_GT(race, 0) << "no race below 16 runners";
  ASSERT_EQ(Run({"download", "--meeting", "0", "--race", std::to_string(race)}), 0) << out;
  std::vector<std::pair<int, int>> counters;
  std::string last;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    int count = 0;
    int total = 0;
    char tail[64] = {};
    if (std::sscanf(line.c_str(), "[%d/%d] %63s", &count, &total, tail) != 3) continue;
    counters.emplace_back(count, total);
    last = tail;
  }
  ASSERT_GE(counters.size(), 4u) << out;
  const int pages = 2 + 5 + 2 * 16;  // race card, results, 5 single odds pages, 16 first horses twice
  EXPECT_EQ(counters[1], std::make_pair(0, pages)) << out;  // the race card
  const int fetched = 2 + (field >= 9 ? 5 : 4) + 2 * field;
  EXPECT_EQ(counters[2], std::make_pair(1, fetched)) << out;  // the results, after the race card
  EXPECT_EQ(counters.back(), std::make_pair(fetched, fetched)) << out;
  EXPECT_EQ(last, "完了");
  EXPECT_TRUE(Has("取得したページ: " + std::to_string(fetched) + " (要求 " + std::to_string(fetched) + ")")) << out;
  for (std::size_t k = 0; k + 1 < counters.size(); ++k) EXPECT_LT(counters[k].first, counters[k].second) << out;
}

// After a full download, the window's default limited download (bet types
// 31) asks for no three-horse page and leaves the 三連複 and 三連単 odds in
// the odds file as they were.
TEST_F(CliDownload, ALimitedDownloadKeepsTheThreeHorseOdds) {
  ASSERT_EQ(Run({"download", "--meeting", "0", "--race", "3", "--kinds", "odds"}), 0) << out;
  std::filesystem::path file;
  for (const auto& e : std::filesystem::directory_iterator(DayFolder(dir / "data", today)))
    if (PathToUtf8(e.path().filename()).find("03Rオッズ.ODD") != std::string::npos) file = e.path();
  ASSERT_FALSE(file.empty());
  auto threeHorse = [](const std::string& bytes) {
    const std::string text = text::DecodeCp932(bytes);
    return text.substr(std::min(text.find(";３連複"), text.size()));
  };
  const std::string full = test::TempDir::Read(file);
  sim->ClearRequests();
  ASSERT_EQ(Run({"download", "--meeting", "0", "--race", "3", "--kinds", "odds", "--bets", "31"}), 0) << out;
  EXPECT_TRUE(Has("変換したダウンロード: 1 (要求 1)")) << out;
  int pages = 0;
  for (const spat4sim::RecordedRequest& r : sim->Requests()) {
    if (r.handler != "WP110S") continue;
    ++pages;
    EXPECT_EQ((r.body + r.query).find("KINDINFOR=8"), std::string::npos) << r.body;
    EXPECT_EQ((r.body + r.query).find("KINDINFOR=9"), std::string::npos) << r.body;
  }
  EXPECT_GE(pages, 4);
  const std::string limited = test::TempDir::Read(file);
  EXPECT_EQ(threeHorse(limited), threeHorse(full));
  RaceOdds odds;
  OddsFile::ClearOdds(odds);
  ASSERT_TRUE(OddsFile::Read(text::DecodeCp932(limited), odds));
  EXPECT_TRUE(odds.Sanrenpuku.OK);
  EXPECT_TRUE(odds.Sanrentan.OK);
  // `show` names the pools kept from the download before.
  ASSERT_EQ(Run({"show", "--meeting", "0", "--race", "3"}), 0) << out;
  EXPECT_TRUE(Has("３連複・３連単は")) << out;
}

TEST_F(CliDownload, RefusesWhatCannotBeDownloaded) {
  EXPECT_EQ(Run({"download", "--date", "2001-01-01"}), 2);
  EXPECT_TRUE(Has("ダウンロードできるのは本日のレースだけです。")) << out;
  EXPECT_EQ(Run({"download", "--kinds", "odds,bogus"}), 2);
  EXPECT_EQ(Run({"download", "--race", "13"}), 2);
  EXPECT_EQ(Run({"download", "--bets", "256"}), 2);
  EXPECT_EQ(Run({"download", "--meeting"}), 2);
  const int meetings = static_cast<int>(sim->Day().Meetings().size());
  if (meetings < 3) {
    EXPECT_EQ(Run({"download", "--meeting", std::to_string(meetings)}), 2);
    EXPECT_TRUE(Has("--meeting の値 " + std::to_string(meetings) + " は使えません。本日の開催の番号")) << out;
  }
  EXPECT_EQ(sim->RequestCount() > 0, meetings < 3);  // only the last one got as far as the site
}

// A plain http server on loopback that records whatever reaches it.
class Listener {
 public:
  Listener() {
    server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
      std::lock_guard lock(m_);
      heard_.push_back(req.method + " " + req.path + " " + req.body + " " + req.get_header_value("Cookie"));
      return httplib::Server::HandlerResponse::Unhandled;
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() before the accept loop runs is lost and the join never ends.
    for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Listener() {
    server_.stop();
    thread_.join();
  }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> Heard() {
    std::lock_guard lock(m_);
    return heard_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex m_;
  std::vector<std::string> heard_;
};

// The site redirects the login form off its https host: the login form and
// the session cookie go nowhere else, nothing is saved, and the command says
// why it failed.
TEST_F(CliDownload, ARedirectOffTheSiteStopsTheCommand) {
  Listener other;
  for (int status : {301, 302, 303, 307, 308}) {
    SCOPED_TRACE(status);
    sim->ClearFaults();
    sim->AddFault(*spat4sim::FaultRule::Parse("redirect,handler=WP001S,status=" + std::to_string(status) +
                                              ",to=" + other.Address() + "/keiba/pc"));
    EXPECT_EQ(Run({"meetings", "--download"}), 1) << out;
    EXPECT_TRUE(Has("開催情報を取得できませんでした。\nSPAT4サイトの外への転送を止めました（")) << out;
    EXPECT_TRUE(Has(other.Address())) << out;
    EXPECT_FALSE(std::filesystem::exists(dir / "spat4" / "spat4_kaisai.htm"));
  }
  // A race page redirected: the download summary says so and no race file is made.
  sim->ClearFaults();
  sim->AddFault(*spat4sim::FaultRule::Parse("redirect,handler=WP103S,status=307,to=" + other.Address() + "/x"));
  EXPECT_EQ(Run({"download", "--meeting", "0", "--race", "2", "--kinds", "raceform"}), 1) << out;
  EXPECT_TRUE(Has("SPAT4サイトの外への転送を止めました（" + other.Address())) << out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir / "data")) {
    EXPECT_EQ(PathToUtf8(e.path().filename()).find("02R出馬表"), std::string::npos) << e.path();
  }
  for (const std::string& request : other.Heard()) ADD_FAILURE() << "the other server heard " << request;
}

}  // namespace
}  // namespace velmora
