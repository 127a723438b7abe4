// The SPAT4 session against the simulated site, over real HTTPS on loopback.
#include "spat4/clsSPAT4.h"

#include <gtest/gtest.h>

#include <set>

#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"
#include "spat4/SessionSetup.h"
#include "tools/spat4sim/SimTestSite.h"

namespace velmora {
namespace {

using spat4sim::Spat4SimServer;

// Each test gets its own temp folder, a manual clock at 13:00 on the simulated day shared with the
// simulator, a scripted UI and a running simulated site.
struct SessionFixture : ::testing::Test {
  test::TempDir dir;
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(DateTime::FromCivil({2024, 5, 20, 13, 0, 0}));
  ScriptedUserInterface ui;
  Environment env{dir.path(), *clock, ui};
  spat4sim::SimTestSite sim;
  Spat4SimServer* server = nullptr;

  void SetUp() override {
    ASSERT_TRUE(sim.Start(11, DateTime::FromDate(2024, 5, 20), clock)) << sim.error;
    server = sim.server.get();
    // The data folder is created here; the sessions save their pages and Error.htm into it.
    std::filesystem::create_directories(dir / "data");
  }

  // Set up from settings that hold a PIN, as the program's sessions are.
  std::unique_ptr<clsSPAT4> Session(std::int32_t id = 12345678) {
    // Built on sim.site. Unlike a SiteConfig made from the URL alone (see
    // UntrustedCertificateIsRefused), it lets the TLS connection succeed.
    auto s = std::make_unique<clsSPAT4>(env, sim.site);
    Settings settings;
    settings.ID = id;
    settings.Birth = DateTime::FromDate(1970, 1, 1);
    settings.Pass = 9876;
    SetUpSession(*s, settings, {dir / "data", dir / "spat4"});
    return s;
  }
};

// Login takes exactly three requests: the top page GET, the login POST and the meeting page POST
// (WP002S). It reports progress 3 of 3 and saves the meeting page in the spat4 folder.
TEST_F(SessionFixture, LoginSendsTheExactFormAndReadsTheMeetings) {
  auto s = Session();
  ASSERT_TRUE(s->Login());
  s->Logout();
  EXPECT_EQ(s->KaisaiNo(), static_cast<int>(server->Day().Meetings().size()));
  EXPECT_EQ(s->GetKaisai(0).Course, server->Day().Meetings()[0].courseCode);
  EXPECT_EQ(ui.loginMax, 3);
  EXPECT_EQ(ui.loginSteps, 3);
  EXPECT_TRUE(std::filesystem::exists(dir / "spat4/spat4_kaisai.htm"));

  auto requests = server->Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].Header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; Trident/4.0)");
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].body,
            "HANDLERR=WP001S&LOGINR=TRUE&BEFOREHANDLERR=WP001&K_LOGIN_INFO=null&LOGIN_KIND=&NUM6FLG=&MEMBERNUMR="
            "12345678&MEMBERIDR=19700101&B1.x=41&B1.Y=24&B1=%83%8D%83O%83C%83%93");
  EXPECT_EQ(requests[1].Header("Referer"), server->BaseUrl());
  EXPECT_EQ(requests[2].body, "HANDLERR=WP002S");
  EXPECT_FALSE(requests[2].Header("Cookie").empty());  // the login's cookie goes along
  std::set<int> ports;
  for (const auto& r : requests) {
    EXPECT_EQ(r.body.find("9876"), std::string::npos);  // no request carries the PIN
    EXPECT_EQ(r.query.find("9876"), std::string::npos);
    ports.insert(r.remotePort);
  }
  // Every request comes from one client port, which shows the connection was reused.
  EXPECT_EQ(ports.size(), 1u);  // one TLS connection for the whole session
}

TEST_F(SessionFixture, ShortSubscriberNumbersArePadded) {
  auto s = Session(4321);
  // 4321 is sent zero-padded to eight digits. The site rejects it, and since its error page holds
  // no meeting, the failure is NoMeeting.
  EXPECT_NE(s->LoginForm().find("&MEMBERNUMR=00004321&"), std::string::npos);
  EXPECT_FALSE(s->Login());  // the site knows 12345678 only: its error page has no meeting
  EXPECT_EQ(s->LastLoginFailure(), LoginFailure::NoMeeting);
}

// ID=99999999999 in the settings file reads as 2147483647: a number the form
// cannot carry is refused before any request, with a log line that does not
// show it.
TEST_F(SessionFixture, SubscriberNumbersAboveEightDigitsAreRefused) {
  // One above kMaxMemberID and the int32 maximum are both refused, and the server count stays 0
  // across both sessions.
  for (std::int32_t id : {100000000, 2147483647}) {
    SCOPED_TRACE(id);
    auto s = Session(id);
    EXPECT_FALSE(s->Login());
    EXPECT_EQ(s->LastLoginFailure(), LoginFailure::BadMemberID);
  }
  EXPECT_EQ(server->RequestCount(), 0);
  // The log file is named by the manual clock's date.
  const std::string log = text::DecodeCp932(test::TempDir::Read(dir / "log/2024/Log20240520.txt"));
  EXPECT_NE(log.find("加入者番号が8桁を超えています"), std::string::npos) << log;
  EXPECT_EQ(log.find("2147483647"), std::string::npos);
  // 99999999 is the largest number the form can carry: it is sent and fails only at the site.
  auto largest = Session(99999999);
  EXPECT_NE(largest->LoginForm().find("&MEMBERNUMR=99999999&"), std::string::npos);
  EXPECT_FALSE(largest->Login());  // sent; the site knows 12345678 only
  EXPECT_EQ(largest->LastLoginFailure(), LoginFailure::NoMeeting);
}

// A service-stopped answer leaves the saved meeting page as it was, and the stopped page itself is
// saved as data/Error.htm.
TEST_F(SessionFixture, ServiceStoppedKeepsTheOldMeetingPage) {
  dir.Write("spat4/spat4_kaisai.htm", "old page");
  server->SetServiceStopped(true);
  auto s = Session();
  EXPECT_FALSE(s->Login());
  EXPECT_EQ(s->LastLoginFailure(), LoginFailure::ServiceStopped);
  EXPECT_EQ(test::TempDir::Read(dir / "spat4/spat4_kaisai.htm"), "old page");
  EXPECT_NE(text::DecodeCp932(test::TempDir::Read(dir / "data/Error.htm")).find("サービス停止"), std::string::npos);
}

// Without the simulator's trust setup, the certificate check fails before any request reaches the
// server. The session reports Unreachable, with a reason that mentions the certificate.
TEST_F(SessionFixture, UntrustedCertificateIsRefused) {
  SiteConfig untrusted;
  std::string error;
  ASSERT_TRUE(untrusted.SetSiteUrl(server->BaseUrl(), error));
  clsSPAT4 s(env, untrusted);
  s.SetMemberID(12345678);
  s.SetMemberBirthday(DateTime::FromDate(1970, 1, 1));
  EXPECT_FALSE(s.Login());
  EXPECT_EQ(s.LastLoginFailure(), LoginFailure::Unreachable);
  EXPECT_NE(s.LastNetworkFailure().find("certificate"), std::string::npos) << s.LastNetworkFailure();
  EXPECT_EQ(server->RequestCount(), 0);
}

TEST_F(SessionFixture, ErrorPagesAndSavedFiles) {
  auto s = Session();
  EXPECT_TRUE(s->IsErrorPage("<p>インターネット投票 エラー</p>"));
  EXPECT_TRUE(s->IsErrorPage("SPAT4 インターネット投票 サービス停止"));
  EXPECT_FALSE(s->IsErrorPage("<p>オッズ</p>"));
  // With absolute false, the relative path is joined to the data folder.
  s->SaveFile("2024/05月20日/大井01R出馬表.htm", "bytes", false);
  EXPECT_EQ(test::TempDir::Read(dir / "data/2024/05月20日/大井01R出馬表.htm"), "bytes");
  // A read-only file stays as it was, and the refusal is logged.
  auto ro = dir.Write("data/ro.htm", "old");
  // Owner-read only makes the file read-only. SaveFile leaves it untouched and logs the refusal.
  std::filesystem::permissions(ro, std::filesystem::perms::owner_read);
  s->SaveFile("ro.htm", "new", false);
  EXPECT_EQ(test::TempDir::Read(ro), "old");
}

}  // namespace
}  // namespace velmora
