/*
 * Tests the simulated betting site end to end over loopback TLS. The fixture starts a server with
 * a fixed seed, day and manual clock, writing its certificates to a temporary folder. Each test
 * then talks to it through httplib clients that trust the server's CA. The helpers post the login
 * form, cut the session cookie out of the reply, decode CP932 bodies and search them for the error
 * or stopped page markers. All helpers read the port and CA path of `sim_`, so they work only
 * after `SetUp` has started the server.
 */
#include "tools/spat4sim/Spat4SimServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>

#include "core/AtomicFile.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"
#include "tools/spat4sim/SimBasicPages.h"

namespace velmora::spat4sim {
namespace {

// The test day; the fixture's clock starts 13 hours into it, and the service-hours test moves the
// clock around this same day.
const DateTime kDate = DateTime::FromDate(2024, 5, 20);
// The site accepts only this exact field sequence and these member values: the same fields
// reordered, or a member number with its last digit changed, both get the error page.
const std::string kLoginForm =
    "HANDLERR=WP001S&LOGINR=TRUE&BEFOREHANDLERR=WP001&K_LOGIN_INFO=null&LOGIN_KIND=&NUM6FLG=&MEMBERNUMR=12345678"
    "&MEMBERIDR=19700101&B1.x=41&B1.Y=24&B1=%83%8D%83O%83C%83%93";
// The login is recognised only under this content type; the same body sent as text/plain gets the
// error page.
constexpr const char* kForm = "application/x-www-form-urlencoded";

class Spat4SimServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Spat4SimOptions o;
    o.seed = 5;
    o.date = kDate;
    // The server reads its time from this shared manual clock, so a test can move it in and out of
    // service hours with `Set`.
    o.clock = clock_;
    // Certificates are generated into the temporary folder, and `CaPath` points into it.
    o.certDir = dir_.path();
    sim_ = std::make_unique<Spat4SimServer>(o);
    std::string error;
    // A fatal failure here skips the test body, so no test runs against a server that did not
    // start.
    ASSERT_TRUE(sim_->Start(&error)) << error;
  }

  // A client that trusts the site's CA; a fresh connection per request.
  std::unique_ptr<httplib::SSLClient> Client() const {
    // Every call builds a new client, so each request made through it uses a new connection and a
    // new client port.
    auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", sim_->Port());
    c->set_ca_cert_path(sim_->CaPath().string());
    c->enable_server_certificate_verification(true);
    // Bounds the wait for an answer in seconds, so that faulted answers end the request instead of
    // blocking it.
    c->set_read_timeout(5);
    return c;
  }
  httplib::Result Post(const std::string& body, const std::string& cookie = {}) const {
    httplib::Headers h;
    // An empty cookie sends no Cookie header at all, which is how the tests make requests without
    // a session.
    if (!cookie.empty()) h.emplace("Cookie", cookie);
    return Client()->Post("/keiba/pc", h, body, kForm);
  }
  httplib::Result Get(const std::string& target, const std::string& cookie = {}) const {
    httplib::Headers h;
    if (!cookie.empty()) h.emplace("Cookie", cookie);
    return Client()->Get(target.c_str(), h);
  }
  // "JSESSIONID=..." from a successful login.
  std::string LogIn() const {
    auto res = Post(kLoginForm);
    // EXPECT rather than ASSERT because the helper returns a value; after a failed login it
    // returns an empty string, which later requests treat as no session.
    EXPECT_TRUE(res && res->status == 200);
    if (!res) return {};
    std::string set = res->get_header_value("Set-Cookie");
    // Keeps only the name=value part before the first ';'. For example, "JSESSIONID=abc; Path=/"
    // becomes "JSESSIONID=abc". Without a ';', `find` gives npos and the whole header is kept.
    return set.substr(0, set.find(';'));
  }
  // Bodies are CP932 bytes and are decoded so they can be searched with UTF-8 literals. A failed
  // result gives empty text, so `IsError` and `IsStopped` are both false for it.
  static std::string Text(const httplib::Result& res) { return res ? text::DecodeCp932(res->body) : std::string(); }
  static bool IsError(const httplib::Result& res) { return Text(res).find(SimBasicPages::kError) != std::string::npos; }
  static bool IsStopped(const httplib::Result& res) {
    return Text(res).find(SimBasicPages::kServiceStopped) != std::string::npos;
  }

  test::TempDir dir_;
  // 13:00 lies inside service hours, which the stopped-service test shows open at 06:00 and closed
  // by 23:30.
  std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>(kDate.AddMinutes(13 * 60));
  std::unique_ptr<Spat4SimServer> sim_;
};

TEST_F(Spat4SimServerTest, LoginWithTheExactFormGivesACookieAndTheMeetingPage) {
  auto top = Get("/keiba/pc");
  ASSERT_TRUE(top);
  // The reply declares Shift_JIS, matching the CP932 decoding in `Text`.
  EXPECT_EQ(top->get_header_value("Content-Type"), "text/html; charset=Shift_JIS");
  EXPECT_NE(Text(top).find("SPAT4 インターネット投票"), std::string::npos);
  EXPECT_FALSE(IsStopped(top));

  auto res = Post(kLoginForm);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // `rfind` from position 0 equal to 0 checks the prefix: the cookie is named JSESSIONID.
  EXPECT_EQ(res->get_header_value("Set-Cookie").rfind("JSESSIONID=", 0), 0u);
  // Uppercased so that the tag comparison does not depend on the case of the markup.
  std::string page = text::ToUpper(Text(res));
  EXPECT_NE(page.find("<FORM METHOD=\"POST\" NAME=\"ACTION\" ACTION=\"/KEIBA/PC\">"), std::string::npos);
  // The meeting page names the first meeting of the simulated day's schedule.
  EXPECT_NE(page.find(sim_->Day().Meetings()[0].courseName + "競馬"), std::string::npos);

  // The same seed and clock give the same page.
  auto again = Post(kLoginForm);
  ASSERT_TRUE(again);
  // A second login with the same seed and clock must give byte-identical pages.
  EXPECT_EQ(again->body, res->body);
}

TEST_F(Spat4SimServerTest, ReorderedOrWrongLoginGetsTheErrorPageAndNoSession) {
  // Swaps the first two fields and keeps everything from &BEFOREHANDLERR on, so only the order
  // differs from `kLoginForm`.
  std::string reordered = "LOGINR=TRUE&HANDLERR=WP001S" + kLoginForm.substr(kLoginForm.find("&BEFOREHANDLERR"));
  std::string wrong = kLoginForm;
  // Changes only the last digit of the member number.
  wrong.replace(wrong.find("12345678"), 8, "12345679");
  for (const auto& body : {reordered, wrong}) {
    auto res = Post(body);
    ASSERT_TRUE(res);
    EXPECT_TRUE(IsError(res)) << body;
    // A failed login issues no session cookie.
    EXPECT_FALSE(res->has_header("Set-Cookie"));
  }
  // The form sent under another content type is not the login either.
  auto res = Client()->Post("/keiba/pc", kLoginForm, "text/plain");
  EXPECT_TRUE(IsError(res));
  // None of the three rejected attempts left a session behind.
  EXPECT_EQ(sim_->Site().Sessions().Count(), 0u);
}

TEST_F(Spat4SimServerTest, PagesAfterLoginNeedTheCookieAndLogoutEndsIt) {
  // A handler whose body is known, echoing the RACER query value, so the test can tell exactly
  // when the session check lets a request through.
  sim_->Site().RegisterHandler("WP103S", [](const SimPageRequest& r) {
    return SimResponse{200, "race card " + r.query.Value("RACER"), {}};
  });
  const std::string target = "/keiba/pc?HANDLERR=WP103S&PLACEIDR=1&RACER=05";
  EXPECT_TRUE(IsError(Get(target)));
  // A made-up session id is rejected just like a missing cookie.
  EXPECT_TRUE(IsError(Get(target, "JSESSIONID=FORGED")));

  std::string cookie = LogIn();
  EXPECT_EQ(Text(Get(target, cookie)), "race card 05");
  // A valid session does not make an unknown handler succeed.
  EXPECT_TRUE(IsError(Get("/keiba/pc?HANDLERR=WP999S", cookie)));

  // Posting WP002S with the cookie ends the session, so the same cookie is refused afterwards.
  auto out = Post("HANDLERR=WP002S", cookie);
  ASSERT_TRUE(out);
  EXPECT_FALSE(IsError(out));
  EXPECT_TRUE(IsError(Get(target, cookie)));
}

TEST_F(Spat4SimServerTest, ServesTheRacePagesOverTheNetwork) {
  std::string cookie = LogIn();
  auto card = Get("/keiba/pc?HANDLERR=WP103S&PLACEIDR=1&RACER=01", cookie);
  ASSERT_TRUE(card);
  EXPECT_NE(text::ToUpper(Text(card)).find("<TH COLSPAN=\"9\" BGCOLOR=\"#80FFFF\" ALIGN=\"CENTER\">"),
            std::string::npos);
  EXPECT_FALSE(IsError(Get("/keiba/pc?HANDLERR=WP109S&PLACEIDR=1&RACER=01", cookie)));
  auto win = Post("HANDLERR=WP110S&PLACEIDR=1&RACER=01&KINDINFOR=1&PLACE=1&RACE=01&SHIKILINK=1", cookie);
  ASSERT_TRUE(win);
  EXPECT_NE(Text(win).find("<td nowrap>"), std::string::npos);
  httplib::Headers h = {{"Cookie", cookie}};
  // The handler and race come in the query string while the selection comes in the form body; the
  // body's UMANUM=2 shows up on the answer page as "1頭目：2番".
  auto second = Client()->Post("/keiba/pc?HANDLERR=WP110S&PLACEIDR=1&RACER=01&KINDINFOR=9", h,
                               "UMANUM=2&sanrenLink1-1=2&sanrenLink1-2=", kForm);
  ASSERT_TRUE(second);
  EXPECT_NE(Text(second).find("1頭目：2番"), std::string::npos);
  // RACER=1, without the leading zero, is refused even with a valid session.
  EXPECT_TRUE(IsError(Get("/keiba/pc?HANDLERR=WP103S&PLACEIDR=1&RACER=1", cookie)));
  EXPECT_TRUE(IsError(Get("/keiba/pc?HANDLERR=WP103S&PLACEIDR=1&RACER=01")));  // no session
}

TEST_F(Spat4SimServerTest, StoppedServiceAnswersEveryRequestWithTheStoppedPage) {
  std::string cookie = LogIn();
  sim_->SetServiceStopped(true);
  EXPECT_TRUE(IsStopped(Get("/keiba/pc")));
  // While stopped, even the exact login form gets only the stopped page.
  EXPECT_TRUE(IsStopped(Post(kLoginForm)));
  // The stopped page is distinct from the error page.
  EXPECT_FALSE(IsError(Get("/keiba/pc")));
  sim_->SetServiceStopped(false);
  EXPECT_FALSE(IsStopped(Get("/keiba/pc")));

  // Outside service hours by the site's clock.
  clock_->Set(kDate.AddMinutes(23 * 60 + 30));
  EXPECT_TRUE(IsStopped(Get("/keiba/pc")));
  clock_->Set(kDate.AddMinutes(5 * 60 + 59));
  EXPECT_TRUE(IsStopped(Get("/keiba/pc")));
  clock_->Set(kDate.AddMinutes(6 * 60));
  EXPECT_FALSE(IsStopped(Get("/keiba/pc")));
}

TEST_F(Spat4SimServerTest, ClientsThatDoNotTrustTheCaFailTheHandshake) {
  // No CA path is set, so this client has only its default trust, and the handshake fails with
  // `SSLServerVerification`.
  httplib::SSLClient systemTrust("127.0.0.1", sim_->Port());
  systemTrust.enable_server_certificate_verification(true);
  auto res = systemTrust.Get("/keiba/pc");
  EXPECT_FALSE(res);
  EXPECT_EQ(res.error(), httplib::Error::SSLServerVerification);

  // A CA from a freshly generated identity does not verify the server either.
  auto other = SimCertificates::Generate();
  ASSERT_TRUE(other);
  std::filesystem::path otherCa = dir_.Write("other/ca.pem", other->CaPem());
  httplib::SSLClient otherTrust("127.0.0.1", sim_->Port());
  otherTrust.set_ca_cert_path(otherCa.string());
  otherTrust.enable_server_certificate_verification(true);
  auto res2 = otherTrust.Get("/keiba/pc");
  EXPECT_FALSE(res2);
  EXPECT_EQ(res2.error(), httplib::Error::SSLServerVerification);

  // The CA file written to disk holds exactly the PEM the server reports.
  EXPECT_EQ(test::TempDir::Read(sim_->CaPath()), sim_->CaPem());
  // Failed handshakes never reach the request counter.
  EXPECT_EQ(sim_->RequestCount(), 0);  // no request got through
}

TEST_F(Spat4SimServerTest, RecordsEveryRequestWithItsConnection) {
  ASSERT_TRUE(sim_->SetRequestLogFile(dir_ / "requests.log"));
  auto keep = Client();
  // With keep-alive the first two requests share one connection; the third goes through `Get` on a
  // new client.
  keep->set_keep_alive(true);
  httplib::Headers h = {{"Accept-Language", "ja,en-us;q=0.7,zh-cn;q=0.3"}};
  ASSERT_TRUE(keep->Get("/keiba/pc?A=1", h));
  ASSERT_TRUE(keep->Post("/keiba/pc", kLoginForm, kForm));
  ASSERT_TRUE(Get("/keiba/pc"));

  auto all = sim_->Requests();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].method, "GET");
  EXPECT_EQ(all[0].query, "A=1");
  // The header is stored as Accept-Language and found by its lowercase name, so the lookup ignores
  // case.
  EXPECT_EQ(all[0].Header("accept-language"), "ja,en-us;q=0.7,zh-cn;q=0.3");
  // Each recorded request carries the manual clock's time, not the machine's.
  EXPECT_EQ(all[0].simTime, clock_->Now());
  EXPECT_EQ(all[1].body, kLoginForm);
  // For a POST, the handler is read from the HANDLERR field of the body.
  EXPECT_EQ(all[1].handler, "WP001S");
  EXPECT_EQ(all[1].Header("Content-Type"), kForm);
  EXPECT_EQ(all[0].remotePort, all[1].remotePort) << "one kept-alive connection";
  EXPECT_NE(all[1].remotePort, all[2].remotePort) << "a new connection";
  EXPECT_EQ(all[2].sequence, 3);
  // The client port is a separate field of the record, not a header.
  EXPECT_TRUE(all[2].Header("REMOTE_PORT").empty());

  std::string logged = test::TempDir::Read(dir_ / "requests.log");
  // Each log line starts with #sequence, the simulated time, the method, the target and then
  // "port=".
  EXPECT_EQ(logged.rfind("#1 2024/05/20 13:00:00 GET /keiba/pc?A=1 port=", 0), 0u) << logged;
  EXPECT_NE(logged.find("#3 "), std::string::npos);

  sim_->ClearRequests();
  EXPECT_TRUE(sim_->Requests().empty());
  // `ClearRequests` empties the list, but the running count stays at 3.
  EXPECT_EQ(sim_->RequestCount(), 3);
}

TEST_F(Spat4SimServerTest, FaultsBreakTheAnswersAsConfigured) {
  // The n= rules match request sequence numbers. Requests 1 (drop) and 2 (truncate) fail on the
  // client, 3 returns status 500, and 4 returns an empty 200. The handler rule fires once, on the
  // login at request 5, so the login at request 6 succeeds.
  sim_->AddFault(*FaultRule::Parse("drop,n=1"));
  sim_->AddFault(*FaultRule::Parse("truncate,n=2"));
  sim_->AddFault(*FaultRule::Parse("500,n=3"));
  sim_->AddFault(*FaultRule::Parse("empty,n=4"));
  sim_->AddFault(*FaultRule::Parse("error,handler=WP001S,times=1"));

  EXPECT_FALSE(Get("/keiba/pc"));
  EXPECT_FALSE(Get("/keiba/pc"));
  auto failed = Get("/keiba/pc");
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->status, 500);
  auto empty = Get("/keiba/pc");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->status, 200);
  EXPECT_TRUE(empty->body.empty());
  EXPECT_TRUE(IsError(Post(kLoginForm)));
  EXPECT_EQ(Post(kLoginForm)->has_header("Set-Cookie"), true);
  // Request 7 is untouched by any rule.
  EXPECT_FALSE(IsStopped(Get("/keiba/pc")));
  EXPECT_EQ(sim_->RequestCount(), 7);  // failed requests are recorded too

  // The stop rule at request 8 leaves the service stopped, so request 9 is stopped too.
  sim_->AddFault(*FaultRule::Parse("stop,n=8"));
  EXPECT_TRUE(IsStopped(Get("/keiba/pc")));
  EXPECT_TRUE(IsStopped(Get("/keiba/pc")));  // from now on

  sim_->ClearFaults();
  // Clearing the rules does not restart the service, so the stopped flag the rule set is cleared
  // here as well.
  sim_->SetServiceStopped(false);
  // Each answer is delayed by 150 ms, checked with the monotonic clock.
  sim_->SetLatency(150);
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(Get("/keiba/pc"));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
}

// Given certificate, key and CA files are served as they are, and the CA is copied to
// certDir/ca.pem.
TEST(Spat4SimServerFiles, ServesAGivenIdentityAndWritesItsCa) {
  test::TempDir dir;
  auto identity = SimCertificates::Generate();
  ASSERT_TRUE(identity);
  Spat4SimOptions o;
  o.certFile = dir.Write("in/cert.pem", identity->CertificatePem());
  o.keyFile = dir.Write("in/key.pem", identity->PrivateKeyPem());
  o.caFile = dir.Write("in/ca.pem", identity->CaPem());
  o.certDir = dir / "out";
  Spat4SimServer sim(o);
  std::string error;
  ASSERT_TRUE(sim.Start(&error)) << error;
  EXPECT_EQ(test::TempDir::Read(dir / "out" / "ca.pem"), identity->CaPem());
  httplib::SSLClient client("127.0.0.1", sim.Port());
  client.set_ca_cert_path((dir / "in" / "ca.pem").string());
  client.enable_server_certificate_verification(true);
  auto res = client.Get("/keiba/pc");
  ASSERT_TRUE(res) << httplib::to_string(res.error());
  EXPECT_EQ(res->status, 200);

  Spat4SimOptions mismatched = o;
  // A private key from another generated identity does not match the certificate, so `Start`
  // fails.
  mismatched.keyFile = dir.Write("in/other-key.pem", SimCertificates::Generate()->PrivateKeyPem());
  EXPECT_FALSE(Spat4SimServer(mismatched).Start(&error));
}

}  // namespace
}  // namespace velmora::spat4sim
