// Action 9: the meeting information through the Nankan.api component, with
// a stand-in component and with the one that uses our own SPAT4 session
// against the simulated site.
#include <gtest/gtest.h>

#include "automation/NankanApiDownload.h"
#include "automation/NankanApiSession.h"
#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/ScriptedUserInterface.h"
#include "core/testsupport/TempDir.h"
#include "spat4/clsKaisaiInfo.h"
#include "tools/spat4sim/Spat4SimServer.h"

namespace velmora {
namespace {

// The simulated meeting day; the fixture's clock stands at 9:00 on it.
const DateTime kDay = DateTime::FromDate(2024, 5, 20);

struct NankanFixture : ::testing::Test {
  test::TempDir dir;
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(DateTime::FromCivil({2024, 5, 20, 9, 0, 0}));
  ScriptedUserInterface ui;
  Environment env{dir.path(), *clock, ui};
  MeetingTable table;
  // The day before, so a successful run shows up as a change.
  DateTime lastDate = kDay.AddDays(-1);

  // One record of the day before, with course 57 and a done event. Every failing run must leave it
  // in place, and a successful one must replace it.
  void SetUp() override {
    std::filesystem::create_directories(dir / "data");
    KaisaiRecord before;
    before.Date = kDay.AddDays(-1);
    before.Course = 57;
    before.EventDone[3] = 7;
    table.Replace({before});
  }
  bool Run(const NankanApiFactory& create) {
    return DownloadNankanKaisaiInfo(env, create, dir / "data", table, lastDate);
  }
  void ExpectTableUnchanged() {
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(table[0].Course, 57);
    EXPECT_EQ(lastDate, kDay.AddDays(-1));
  }
};

// Writes the KaisaiInfo.KAI of two meetings, as an outside component would.
struct StandIn : NankanApi {
  const Environment& env;
  std::filesystem::path dataFolder;
  bool downloadResult = true;
  bool writesFile = true;
  // Each call is appended here, DownloadKaisaiInfo with the base folder it was given, so tests can
  // check both order and arguments.
  std::vector<std::string>* calls;
  std::filesystem::path base;

  StandIn(const Environment& e, std::filesystem::path data, std::vector<std::string>* c)
      : env(e), dataFolder(std::move(data)), calls(c) {}
  void SetBaseFolder(const std::filesystem::path& folder) override { base = folder; }
  const std::filesystem::path& baseFolder() const override { return base; }
  bool DownloadKaisaiInfo() override {
    calls->push_back("DownloadKaisaiInfo " + base.string());
    // downloadResult false fails outright. writesFile false claims success without writing, which
    // the caller has to catch when it reads the file.
    if (!downloadResult || !writesFile) return downloadResult;
    // Two meetings on kDay: courses 61 and 56 with 10 and 11 races, first start at 600 minutes
    // past midnight. The other entries stay default.
    std::array<KaisaiRecord, kMaxMeetings> t{};
    for (int i = 0; i < 2; ++i) {
      t[static_cast<std::size_t>(i)].Date = kDay;
      t[static_cast<std::size_t>(i)].Course = i == 0 ? 61 : 56;
      t[static_cast<std::size_t>(i)].RaceNo = 10 + i;
      t[static_cast<std::size_t>(i)].StartTime[0] = kDay.AddMinutes(600);
    }
    clsKaisaiInfo info(env);
    info.SetFolder(dataFolder);
    return info.SaveKaisaiInfo(t);
  }
  bool DownloadAllRaceForm() override {
    calls->emplace_back("DownloadAllRaceForm");
    return true;
  }
  // Names kDay even when no file was written.
  DateTime kaisaiDate() const override { return kDay; }
};

TEST_F(NankanFixture, TheComponentsMeetingsBecomeTheTable) {
  std::vector<std::string> calls;
  EXPECT_TRUE(Run([&] { return std::make_unique<StandIn>(env, dir / "data", &calls); }));
  // The base folder is the environment's program folder, which is the temporary folder.
  EXPECT_EQ(calls, (std::vector<std::string>{"DownloadKaisaiInfo " + dir.path().string(), "DownloadAllRaceForm"}));
  EXPECT_EQ(table.Count(), 2);
  EXPECT_EQ(table[0].Course, 61);
  EXPECT_EQ(table[1].Course, 56);
  EXPECT_EQ(table[1].RaceNo, 11);
  EXPECT_EQ(table[0].EventDone[3], 0u) << "a new table starts without done events";
  EXPECT_EQ(lastDate, kDay);
}

TEST_F(NankanFixture, WithoutTheComponentOrItsMeetingsTheTableStays) {
  std::vector<std::string> calls;
  // An empty factory and one that returns nullptr both fail before any call.
  EXPECT_FALSE(Run(nullptr));
  EXPECT_FALSE(Run([] { return std::unique_ptr<NankanApi>(); }));
  ExpectTableUnchanged();

  EXPECT_FALSE(Run([&] {
    auto api = std::make_unique<StandIn>(env, dir / "data", &calls);
    api->downloadResult = false;
    return api;
  }));
  EXPECT_EQ(calls.size(), 1u) << "no race cards after a failure";
  ExpectTableUnchanged();

  EXPECT_FALSE(Run([&] {
    auto api = std::make_unique<StandIn>(env, dir / "data", &calls);
    api->writesFile = false;
    return api;
  })) << "success claimed, but no KaisaiInfo.KAI";
  ExpectTableUnchanged();
}

TEST_F(NankanFixture, OurOwnSessionAgainstTheSimulatedSite) {
  spat4sim::Spat4SimOptions o;
  o.seed = 7;
  o.date = kDay;
  o.clock = clock;
  o.keepAliveSeconds = 1;
  spat4sim::Spat4SimServer sim(o);
  std::string error;
  ASSERT_TRUE(sim.Start(&error)) << error;
  SiteConfig site;
  ASSERT_TRUE(site.SetSiteUrl(sim.BaseUrl(), error));
  ASSERT_TRUE(site.SetCaFile(sim.CaPath().string(), error));
  NankanApiAccount account;
  // Credentials the simulated site accepts; ID 11111111 below is refused.
  account.settings.ID = 12345678;
  account.settings.Birth = DateTime::FromDate(1970, 1, 1);
  account.dataFolder = dir / "data";
  auto create = [&]() -> std::unique_ptr<NankanApi> {
    auto api = std::make_unique<NankanApiSession>(env, site, account);
    // The factory captures account by reference and the session copies it when made, so changing
    // the ID below changes the next session's login.
    api->SetNoPagePause(true);
    return api;
  };

  ASSERT_TRUE(Run(create));
  const int meetings = static_cast<int>(sim.Day().Meetings().size());
  EXPECT_EQ(table.Count(), meetings);
  EXPECT_EQ(table[0].Date, kDay);
  clsHorseRace codes;
  for (int i = 0; i < table.Count(); ++i) {
    const KaisaiRecord& k = table[i];
    ASSERT_GT(k.RaceNo, 0);
    // Every race of every meeting must have its race card file in the day folder and a set race
    // card time.
    for (int r = 1; r <= k.RaceNo; ++r) {
      EXPECT_TRUE(std::filesystem::exists(DayFolder(dir / "data", kDay) /
                                          PathFromUtf8(RaceFileName(codes.GetCourse(k.Course), r, "出馬表.RF"))))
          << i << " " << r;
      EXPECT_GT(k.RaceformTime[KaisaiRecord::Slot(r)].Serial(), 0) << "file times refreshed";
    }
  }
  const auto requests = sim.Requests();
  ASSERT_FALSE(requests.empty());
  // The last request the site saw is the logout page.
  EXPECT_EQ(requests.back().handler, "WP002S") << "logged out at the end";

  account.settings.ID = 11111111;
  KaisaiRecord before;
  before.Course = 57;
  // The before record has an empty date, but ExpectTableUnchanged looks only at count, course and
  // lastDate.
  table.Replace({before});
  lastDate = kDay.AddDays(-1);
  EXPECT_FALSE(Run(create)) << "a refused login";
  ExpectTableUnchanged();
}

}  // namespace
}  // namespace velmora
