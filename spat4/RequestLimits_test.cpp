// Every request to the site ends: by its deadline, by the low-speed limit,
// or within a tenth of a second of a stop request, also against a site that
// sends one byte a second (each byte restarting the idle limit).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "core/ScriptedUserInterface.h"
#include "core/Settings.h"
#include "core/testsupport/TempDir.h"
#include "spat4/SessionSetup.h"
#include "spat4/clsNet.h"
#include "spat4/clsSPAT4.h"
#include "tools/spat4sim/SimTestSite.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;
using spat4sim::FaultRule;

// Asks to stop once `at` has passed.
class StoppingUserInterface : public ScriptedUserInterface {
 public:
  std::atomic<SteadyClock::rep> at{SteadyClock::time_point::max().time_since_epoch().count()};

  void StopAfter(std::chrono::milliseconds delay) { at = (SteadyClock::now() + delay).time_since_epoch().count(); }
  SteadyClock::time_point When() const { return SteadyClock::time_point(SteadyClock::duration(at.load())); }
  bool IsStopRequested() const override { return SteadyClock::now() >= When(); }
};

struct RequestLimits : ::testing::Test {
  test::TempDir dir;
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(DateTime::FromCivil({2024, 5, 20, 23, 0, 0}));
  StoppingUserInterface ui;
  Environment env{dir.path(), *clock, ui};
  spat4sim::SimTestSite sim;

  void SetUp() override { ASSERT_TRUE(sim.Start(21, DateTime::FromDate(2024, 5, 20), clock)) << sim.error; }
  void Trickle() { sim.server->AddFault(*FaultRule::Parse("trickle,ms=1000")); }
};

TEST_F(RequestLimits, ATricklingPageEndsByTheDeadlineOrTheLowSpeedLimit) {
  struct Case {
    const char* name;
    std::chrono::milliseconds deadline;
    std::size_t lowSpeedBytes;
    std::chrono::milliseconds lowSpeedWindow;
    long failure;
    const char* named;  // in the description of the failure
  };
  const Case cases[] = {
      {"deadline", 1500ms, 0, 15000ms, clsNet::kDeadlinePassed, "deadline of 1.5 s"},
      {"low speed", 60000ms, 100, 1000ms, clsNet::kTooSlow, "under 100 bytes a second for 1 s"},
  };
  Trickle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clsNet net(env);
    net.SetCaBundle(sim.site.CaFile());
    net.SetDeadline(c.deadline);
    net.SetLowSpeedLimit(c.lowSpeedBytes, c.lowSpeedWindow);
    std::string buf;
    const auto start = SteadyClock::now();
    const HttpResult got = net.GetHttp(sim.site.SiteUrl(), buf);
    EXPECT_EQ(got.received, -1);
    const auto took = SteadyClock::now() - start;
    EXPECT_EQ(got.failure, c.failure);
    EXPECT_NE(got.reason.find(c.named), std::string::npos) << got.reason;
    EXPECT_LT(took, std::max(c.deadline, c.lowSpeedWindow) + 3s);  // not the hour the page would take
    EXPECT_TRUE(buf.empty());
  }
  // A POST alike, and the client goes on working once the site does.
  clsNet net(env);
  net.SetCaBundle(sim.site.CaFile());
  net.SetDeadline(1000ms);
  net.SetUseSSL(true);
  std::string buf;
  const HttpResult posted = net.PostHttp(sim.site.SiteAuthority(), buf, sim.site.SitePath(), "HANDLERR=WP002S");
  EXPECT_EQ(posted.received, -1);
  EXPECT_EQ(posted.failure, clsNet::kDeadlinePassed);
  sim.server->ClearFaults();
  EXPECT_GT(net.GetHttp(sim.site.SiteUrl(), buf).received, 0);
}

TEST_F(RequestLimits, AStopRequestEndsATransferWithinASecond) {
  Trickle();
  clsNet net(env);
  net.SetCaBundle(sim.site.CaFile());
  net.SetDeadline(60s);
  std::string buf;
  ui.StopAfter(800ms);
  const HttpResult got = net.GetHttp(sim.site.SiteUrl(), buf);
  EXPECT_EQ(got.received, -1);
  EXPECT_EQ(got.failure, clsNet::kStopped);
  EXPECT_LT(SteadyClock::now() - ui.When(), 1s);
  EXPECT_EQ(got.reason, "stopped on request");
}

// A race page of a session: a stop is a cancel, a deadline a network
// failure that names it; the race's request stays either way.
TEST_F(RequestLimits, ARacePageEndsAndSaysWhy) {
  clsSPAT4 session(env, sim.site);
  Settings settings;
  settings.ID = 12345678;
  settings.Birth = DateTime::FromDate(1970, 1, 1);
  settings.TimeOut1 = 1;
  settings.TimeOut2 = 1;
  std::filesystem::create_directories(dir / "data");
  SetUpSession(session, settings, {dir / "data", dir / "spat4"});
  session.SetPagePause(0ms);
  session.SetHideDownload(true);
  ASSERT_TRUE(session.Login());
  EXPECT_EQ(session.Net().Deadline(), 2s);
  KaisaiRecord meeting = session.GetKaisai(0);
  session.SetKaisaiID(1);
  meeting.DownloadSeiseki[KaisaiRecord::Slot(1)] = 1;
  sim.server->AddFault(*FaultRule::Parse("trickle,handler=WP105S"));

  FetchResult late = session.FetchSeiseki(meeting, 1);
  EXPECT_EQ(late.outcome, FetchOutcome::NetworkFailure);
  EXPECT_NE(late.detail.find("deadline of 2 s"), std::string::npos) << late.detail;

  session.Net().SetDeadline(60s);
  ui.StopAfter(500ms);  // hidden: only a stop of the program ends it
  const FetchResult stopped = session.FetchSeiseki(meeting, 1);
  EXPECT_EQ(stopped.outcome, FetchOutcome::Cancelled);
  EXPECT_LT(SteadyClock::now() - ui.When(), 1s);
  EXPECT_EQ(meeting.DownloadSeiseki[KaisaiRecord::Slot(1)], 1);
}

TEST(NetworkLimitsOf, TheSettingsWithinBounds) {
  struct Case {
    std::int32_t timeOut1, timeOut2;
    int connect, receive;
  };
  const Case cases[] = {
      {15, 30, 15, 30},    // the defaults
      {5, 10, 5, 10},      //
      {0, -3, 15, 30},     // none given: the defaults
      {9999, 99999, 120, 600},  // a typo: the bounds
  };
  for (const Case& c : cases) {
    Settings s;
    s.TimeOut1 = c.timeOut1;
    s.TimeOut2 = c.timeOut2;
    const NetworkLimits limits = NetworkLimitsOf(s);
    EXPECT_EQ(limits.connect.count(), c.connect) << c.timeOut1;
    EXPECT_EQ(limits.receive.count(), c.receive) << c.timeOut2;
    EXPECT_EQ(limits.Deadline().count(), c.connect + c.receive);
  }
}

}  // namespace
}  // namespace velmora
