/*
 * Tests clsNet's HTTP client against real servers on loopback. Sites, built once per suite, makes
 * a throwaway CA and server certificate with the openssl tool. It then starts four httplib
 * servers: the trusted https site, a plain http twin, a second https port and an https server on
 * another loopback address. Every request they record goes into one mutex-guarded list of Seen.
 * NetTest points clsNet's default CA bundle at that CA and gives each test a fresh temporary home,
 * a fixed manual clock, a scripted UI and a clsNet. Tests call GetHttp and PostHttp, then check
 * the answer, the headers the server recorded, the day's log file and, for redirects, that no
 * off-site server heard anything.
 */
#include "spat4/clsNet.h"

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

// A request as the server saw it.
struct Seen {
  std::string method;
  std::string path;
  std::string body;
  httplib::Headers headers;
  // Client's source port as the server saw it; equal ports across requests mean one reused
  // connection.
  int port = 0;
  std::string listener;  // which of the test servers saw it

  std::string Header(const char* name) const {
    auto it = headers.find(name);
    return it == headers.end() ? "<none>" : it->second;
  }
};

std::string Pattern(std::size_t n) {
  std::string s(n, '\0');
  // Deterministic bytes, so reordered or dropped data shows up in comparisons. For example, the
  // first three bytes are 0, 7 and 14. Because 251 is prime and 7 is coprime to it, a zero byte
  // recurs at every multiple of 251.
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7) % 251);  // zero bytes included
  return s;
}

// A CA and a server certificate for 127.0.0.1 made by the openssl tool, then
// an HTTPS and a plain HTTP server on loopback answering the test paths.
class Sites {
 public:
  // The certificates must exist before the SSLServer constructors read them. All four ports must
  // be set before any request, because the redirect handler reads them when it answers.
  Sites() {
    MakeCertificates();
    https_ = std::make_unique<httplib::SSLServer>((dir_ / "server.pem").c_str(), (dir_ / "server.key").c_str());
    if (!https_->is_valid()) throw std::runtime_error("HTTPS server set-up failed");
    otherPortHttps_ =
        std::make_unique<httplib::SSLServer>((dir_ / "server.pem").c_str(), (dir_ / "server.key").c_str());
    otherHostHttps_ =
        std::make_unique<httplib::SSLServer>((dir_ / "server.pem").c_str(), (dir_ / "server.key").c_str());
    // Start checks is_valid for the other three servers. Only the site's server is checked here,
    // before the other two are built.
    httpsPort = Start(*https_, httpsThread_, "site");
    httpPort = Start(http_, httpThread_, "http");
    otherPort = Start(*otherPortHttps_, otherPortThread_, "other port");
    otherHostPort = Start(*otherHostHttps_, otherHostThread_, "other host", "127.0.0.2");
  }

  ~Sites() {
    // Set first so that handlers stalled in WaitForRelease return; otherwise stop and join would
    // wait up to ten seconds for each of them.
    release = true;
    for (httplib::Server* s :
         {static_cast<httplib::Server*>(https_.get()), &http_, static_cast<httplib::Server*>(otherPortHttps_.get()),
          static_cast<httplib::Server*>(otherHostHttps_.get())}) {
      s->stop();
    }
    // Every thread is joined here; destroying a joinable std::thread would end the program.
    for (std::thread* t : {&httpsThread_, &httpThread_, &otherPortThread_, &otherHostThread_}) t->join();
  }

  // The path should begin with "/" because it is appended directly after host:port.
  std::string Https(const std::string& path) const { return "https://" + HttpsHost() + path; }
  std::string HttpsHost() const { return "127.0.0.1:" + std::to_string(httpsPort); }
  std::string HttpHost() const { return "127.0.0.1:" + std::to_string(httpPort); }
  std::string CaFile() const { return (dir_ / "ca.pem").string(); }

  // Requests since the first-th that reached a server other than the site's
  // https one.
  std::vector<Seen> SeenElsewhereSince(std::size_t first) {
    std::vector<Seen> out;
    for (const Seen& s : SeenSince(first)) {
      if (s.listener != "site") out.push_back(s);
    }
    return out;
  }

  std::size_t SeenCount() {
    std::lock_guard lock(m_);
    return seen_.size();
  }
  // first comes from an earlier SeenCount, and seen_ only grows, so the start never passes the
  // end. A copy is returned so callers iterate without holding the lock.
  std::vector<Seen> SeenSince(std::size_t first) {
    std::lock_guard lock(m_);
    return {seen_.begin() + static_cast<std::ptrdiff_t>(first), seen_.end()};
  }
  Seen Last() {
    std::lock_guard lock(m_);
    return seen_.empty() ? Seen{} : seen_.back();
  }

  int httpsPort = 0;
  int httpPort = 0;
  int otherPort = 0;      // a second https server on 127.0.0.1, trusted as the site is
  int otherHostPort = 0;  // an https server on 127.0.0.2, trusted as the site is
  // Atomic because server threads poll it in WaitForRelease while the test thread sets it in the
  // destructor.
  std::atomic<bool> release{false};

 private:
  // Three openssl steps. The first makes a self-signed CA allowed to sign certificates. The second
  // makes a key and request for the server. The third has the CA sign that request with
  // server.ext, whose subjectAltName lists both loopback IPs, so the other-host server is trusted
  // like the site but a name such as localhost is not. Keys are P-256 with no passphrase, so the
  // servers load them directly. Output is discarded, and a nonzero exit throws with the command.
  void MakeCertificates() {
    dir_.Write("server.ext",
               "subjectAltName=IP:127.0.0.1,IP:127.0.0.2\nbasicConstraints=CA:FALSE\n"
               "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n"
               "subjectKeyIdentifier=hash\nauthorityKeyIdentifier=keyid\n");
    const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    const std::string cmd = "(cd '" + dir_.path().string() + "' && openssl req -x509" + key +
                            " -keyout ca.key -out ca.pem -days 2 -subj /CN=TestCA"
                            " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign"
                            " && openssl req" +
                            key +
                            " -keyout server.key -out server.csr -subj /CN=127.0.0.1"
                            " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial"
                            " -out server.pem -days 2 -extfile server.ext) >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("openssl failed: " + cmd);
  }

  // A pool of 32 threads keeps stalled handlers from blocking other requests. A keep-alive timeout
  // of 1 s with up to 1000 requests per connection lets a quick series of requests reuse one
  // connection. bind_to_any_port picks a free port; a result of 0 or less throws.
  int Start(httplib::Server& s, std::thread& thread, const char* listener, const char* address = "127.0.0.1") {
    if (!s.is_valid()) throw std::runtime_error("server set-up failed");
    s.new_task_queue = [] { return new httplib::ThreadPool(32); };
    s.set_keep_alive_max_count(1000);
    s.set_keep_alive_timeout(1);
    s.set_tcp_nodelay(true);
    Routes(s, listener);
    const int port = s.bind_to_any_port(address);
    if (port <= 0) throw std::runtime_error(std::string("cannot listen on ") + address);
    // The lambda captures s by reference. That is sound only because s is a member of Sites and
    // the destructor joins the thread before the members go away.
    thread = std::thread([&s] { s.listen_after_bind(); });
    // stop() before the accept loop runs is lost and the join never ends.
    for (int i = 0; i < 5000 && !s.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port;
  }

  void Routes(httplib::Server& s, const std::string& listener) {
    // listener is captured by value, so each server's recorded requests carry its own name.
    auto Record = [this, listener](const httplib::Request& req) {
      std::lock_guard lock(m_);
      seen_.push_back({req.method, req.path, req.body, req.headers, req.remote_port, listener});
    };
    // Every request of the other servers is recorded: none may reach them.
    if (listener != "site") {
      s.set_pre_routing_handler([Record](const httplib::Request& req, httplib::Response&) {
        Record(req);
        // Unhandled lets the normal route still answer after recording, so a request that gets
        // there looks served to the client.
        return httplib::Server::HandlerResponse::Unhandled;
      });
    }
    RedirectRoutes(s);
    // The site records here. The other servers already recorded in the pre-routing handler, hence
    // the condition that avoids recording twice. A GET answers "answer to GET", 13 bytes.
    auto echo = [Record, listener](const httplib::Request& req, httplib::Response& res) {
      if (listener == "site") Record(req);
      res.set_content("answer to " + req.method, "text/html");
    };
    s.Get("/echo", echo);
    s.Get("/keiba/pc", echo);
    s.Post("/keiba/pc", echo);
    auto setCookie = [Record](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      // Path=/ makes the cookie apply to every path of the host. The value comes from the query
      // parameter v, e.g. "/set-cookie?v=login42" sets sid=login42.
      res.set_header("Set-Cookie", "sid=" + req.get_param_value("v") + "; Path=/");
      res.set_content("set", "text/html");
    };
    s.Get("/set-cookie", setCookie);
    s.Post("/set-cookie", setCookie);
    auto cookie = [](const httplib::Request& req, httplib::Response& res) {
      // With no Cookie header the body is just "cookie=", so a test's HasSubstr on the sid value
      // fails.
      res.set_content("cookie=" + req.get_header_value("Cookie"), "text/plain");
    };
    s.Get("/cookie", cookie);
    s.Post("/cookie", cookie);
    s.Get(R"(/size/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      // The regex allows only digits, so stoul sees a plain number; /size/10 answers the first 10
      // bytes of Pattern.
      res.set_content(Pattern(std::stoul(req.matches[1])), "application/octet-stream");
    });
    // Status 200 with no body; the tests expect clsNet to treat this as a failure.
    auto empty = [](const httplib::Request&, httplib::Response& res) { res.status = 200; };
    s.Get("/empty", empty);
    s.Post("/empty", empty);
    s.Get("/status500", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("<html>error page</html>", "text/html");
    });
    s.Post("/status404-empty", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    // Uses httplib's default redirect status, with a relative target that resolves to the same
    // server.
    s.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/size/10"); });
    // Records the POST, then answers 303, which the client must follow with a GET to /echo.
    s.Post("/moved-form", [Record](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_redirect("/echo", 303);
    });
    s.Get("/moved-to-file",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
    s.Get("/delay", [](const httplib::Request&, httplib::Response& res) {
      // 300 ms spans several of clsNet's 50 ms event pumps, which EventsRunWhileWaiting counts.
      std::this_thread::sleep_for(300ms);
      res.set_content("late", "text/plain");
    });
    s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      // Silent until release is set or about ten seconds have passed, whichever comes first.
      WaitForRelease();
      res.set_content("too late", "text/plain");
    });
    // Part of the body, then silence.
    s.Get("/stall-midway", [this](const httplib::Request&, httplib::Response& res) {
      // At offset 0 it writes the 10 bytes of "first part". The next call blocks in
      // WaitForRelease, so the client gets part of the body and then silence.
      res.set_chunked_content_provider("text/plain", [this](std::size_t offset, httplib::DataSink& sink) {
        if (offset > 0) {
          WaitForRelease();
          sink.done();
          return true;
        }
        return sink.write("first part", 10);
      });
    });
    // Ten small chunks 100 ms apart: slow but live.
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // Each call writes 1000 bytes, so offset runs 0, 1000, … 9000 and the eleventh call ends the
      // stream at 10000. Sleeping before every write but the first gives 9 gaps of 100 ms, about
      // 0.9 s in all.
      res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= 10000) {
          sink.done();
          return true;
        }
        if (offset > 0) std::this_thread::sleep_for(100ms);
        const std::string chunk(1000, 'a');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    auto hugeChunk = [](httplib::DataSink& sink) {
      // One 1 MiB buffer shared by both huge routes; initialising a function-local static is
      // thread-safe.
      static const std::string chunk(1 << 20, 'z');
      return sink.write(chunk.data(), chunk.size());
    };
    s.Get("/huge-announced", [hugeChunk](const httplib::Request&, httplib::Response& res) {
      // The declared Content-Length is one byte over the client's bound, so the client can refuse
      // from the header alone. The provider ignores offset and length and writes 1 MiB per call.
      res.set_content_provider(
          clsNet::kMaxResponseBytes + 1, "application/octet-stream",
          [hugeChunk](std::size_t, std::size_t, httplib::DataSink& sink) { return hugeChunk(sink); });
    });
    s.Get("/huge-chunked", [hugeChunk](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [hugeChunk](std::size_t offset, httplib::DataSink& sink) {
                                         // With no length announced, the client has to count
                                         // bytes. The extra 4 MiB carries the stream well past the
                                         // bound before the server stops.
                                         if (offset > clsNet::kMaxResponseBytes + (4u << 20)) {
                                           sink.done();
                                           return true;
                                         }
                                         return hugeChunk(sink);
                                       });
    });
  }

  // /redirect/<status>/<where>: a redirect with that status to the page
  // /keiba/pc of the site itself ("self"), of its plain http twin ("http"),
  // of a server on another port ("port") or on another host ("host").
  void RedirectRoutes(httplib::Server& s) {
    auto redirect = [this](const httplib::Request& req, httplib::Response& res) {
      // matches[1] is the status digits and matches[2] the target word. Any word other than self,
      // http or port goes to the other-host server.
      const std::string where = req.matches[2];
      std::string to = where == "self"   ? "https://127.0.0.1:" + std::to_string(httpsPort)
                       : where == "http" ? "http://127.0.0.1:" + std::to_string(httpPort)
                       : where == "port" ? "https://127.0.0.1:" + std::to_string(otherPort)
                                         : "https://127.0.0.2:" + std::to_string(otherHostPort);
      res.set_redirect(to + "/keiba/pc", std::stoi(req.matches[1]));
    };
    s.Get(R"(/redirect/(\d+)/(\w+))", redirect);
    s.Post(R"(/redirect/(\d+)/(\w+))", redirect);
  }

  void WaitForRelease() {
    // Polls every 10 ms at most 1000 times, so a stalled handler gives up after about ten seconds
    // even if release is never set.
    for (int i = 0; i < 1000 && !release; ++i) std::this_thread::sleep_for(10ms);
  }

  test::TempDir dir_;
  std::unique_ptr<httplib::SSLServer> https_;
  httplib::Server http_;
  std::unique_ptr<httplib::SSLServer> otherPortHttps_;
  std::unique_ptr<httplib::SSLServer> otherHostHttps_;
  std::thread httpsThread_;
  std::thread httpThread_;
  std::thread otherPortThread_;
  std::thread otherHostThread_;
  std::mutex m_;
  std::vector<Seen> seen_;
};

class NetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Shared by all tests because generating certificates and starting four servers is costly. The
    // default bundle is set before any clsNet is made in the tests.
    sites = new Sites();
    clsNet::SetDefaultCaBundle(sites->CaFile());
  }
  static void TearDownTestSuite() {
    // Resets the default before the CA files go away with the temporary directory.
    clsNet::SetDefaultCaBundle("");
    delete sites;
    sites = nullptr;
  }

  // The file name follows from the fixed clock. The bytes are decoded from CP932 so the Japanese
  // log text compares as UTF-8.
  std::string LogText() const { return text::DecodeCp932(test::TempDir::Read(home / "log/2010/Log20100313.txt")); }

  static Sites* sites;
  test::TempDir home;
  // Fixed time, so LogText knows which log file to read.
  ManualClock clock{DateTime::FromCivil({2010, 3, 13, 9, 30, 15})};
  ScriptedUserInterface ui;
  // env refers to home, clock and ui, and net to env; the declaration order makes each exist
  // before its user.
  Environment env{home.path(), clock, ui};
  clsNet net{env};
  // Reused across calls; several tests check that a failure leaves it empty.
  std::string buf;
};

Sites* NetTest::sites = nullptr;

TEST_F(NetTest, GetSendsTheFixedHeaders) {
  // 13 is the length of "answer to GET".
  ASSERT_EQ(net.GetHttp(sites->Https("/echo?q=1"), buf).received, 13);
  EXPECT_EQ(buf, "answer to GET");
  const Seen s = sites->Last();
  EXPECT_EQ(s.Header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; Trident/4.0)");
  EXPECT_EQ(s.Header("Accept"), "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg,application/vnd.ms-excel, */*");
  // Checks that clsNet sends only its own Accept header and not a second one.
  EXPECT_EQ(s.headers.count("Accept"), 1u);
  EXPECT_EQ(s.Header("Accept-Language"), "ja,en-us;q=0.7,zh-cn;q=0.3");
  EXPECT_EQ(s.Header("Cache-Control"), "no-cache");
  EXPECT_EQ(s.Header("Pragma"), "no-cache");
  EXPECT_EQ(s.Header("Accept-Encoding"), "<none>");  // the bytes arrive as the site sends them
  EXPECT_GT(ui.eventPumps, 0);
}

TEST_F(NetTest, PostSendsFormTypeRefererAndBody) {
  const std::string form = "HANDLERR=WP001S&MEMBERNUMR=00012345&B1=%83%8D%83O%83C%83%93";
  net.SetUseSSL(true);
  // PostHttp takes host:port, the answer buffer, the path and the form body. The Referer defaults
  // to that page on the same scheme.
  ASSERT_GT(net.PostHttp(sites->HttpsHost(), buf, "/keiba/pc", form).received, 0);
  Seen s = sites->Last();
  EXPECT_EQ(s.method, "POST");
  EXPECT_EQ(s.body, form);
  EXPECT_EQ(s.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(s.Header("Referer"), sites->Https("/keiba/pc"));
  EXPECT_EQ(s.Header("Accept"), "<none>");
  EXPECT_EQ(s.Header("Expect"), "<none>");
  EXPECT_EQ(s.Header("Cache-Control"), "no-cache");
  EXPECT_EQ(s.Header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; Trident/4.0)");

  net.SetReferer("https://example.test/keiba/pc");
  // An explicit referer replaces the default, and a path without a leading slash is still
  // accepted.
  ASSERT_GT(net.PostHttp(sites->HttpsHost(), buf, "keiba/pc?x=1", "HANDLERR=WP002S").received, 0);
  s = sites->Last();
  EXPECT_EQ(s.Header("Referer"), "https://example.test/keiba/pc");
  EXPECT_EQ(s.body, "HANDLERR=WP002S");

  // Plain http still works, with an http referrer.
  net.SetUseSSL(false);
  net.SetReferer("");
  ASSERT_GT(net.PostHttp(sites->HttpHost(), buf, "/keiba/pc", "a=1").received, 0);
  EXPECT_EQ(sites->Last().Header("Referer"), "http://" + sites->HttpHost() + "/keiba/pc");
  // Successful posts write nothing to the log.
  EXPECT_EQ(LogText(), "");
}

TEST_F(NetTest, CookiesReachLaterRequestsOfEveryObject) {
  net.SetUseSSL(true);
  ASSERT_GT(net.PostHttp(sites->HttpsHost(), buf, "/set-cookie?v=login42", "x=1").received, 0);
  ASSERT_GT(net.GetHttp(sites->Https("/cookie"), buf).received, 0);
  EXPECT_THAT(buf, HasSubstr("sid=login42"));

  // A second object on the same env sends the cookie the first received, and its own cookie
  // replaces it for both.
  clsNet other(env);
  other.SetUseSSL(true);
  ASSERT_GT(other.PostHttp(sites->HttpsHost(), buf, "/cookie", "y=2").received, 0);
  EXPECT_THAT(buf, HasSubstr("sid=login42"));
  // A cookie set by the second object replaces the first for both.
  ASSERT_GT(other.GetHttp(sites->Https("/set-cookie?v=again"), buf).received, 0);
  ASSERT_GT(net.GetHttp(sites->Https("/cookie"), buf).received, 0);
  EXPECT_THAT(buf, HasSubstr("sid=again"));
  EXPECT_THAT(buf, Not(HasSubstr("login42")));
}

TEST_F(NetTest, BodiesArriveWholeAndExact) {
  // Sizes on either side of 256000, plus 1 byte and a million, check that bodies are neither cut
  // nor padded.
  for (std::size_t n :
       {std::size_t{1}, std::size_t{255999}, std::size_t{256000}, std::size_t{256001}, std::size_t{1000000}}) {
    SCOPED_TRACE(n);
    ASSERT_EQ(net.GetHttp(sites->Https("/size/" + std::to_string(n)), buf).received, static_cast<int>(n));
    EXPECT_TRUE(buf == Pattern(n));
  }
}

TEST_F(NetTest, EmptyAnswersFailAndPostLogsIt) {
  EXPECT_EQ(net.GetHttp(sites->Https("/empty"), buf).received, -1);
  EXPECT_TRUE(buf.empty());
  EXPECT_EQ(LogText(), "");  // GET failures are the caller's to report

  net.SetUseSSL(true);
  EXPECT_EQ(net.PostHttp(sites->HttpsHost(), buf, "/empty", "MEMBERNUMR=00012345&MEMBERIDR=19700101").received, -1);
  EXPECT_EQ(net.PostHttp(sites->HttpsHost(), buf, "/status404-empty", "MEMBERNUMR=00012345").received, -1);
  const std::string log = LogText();
  // The log names the status (200 with an empty body, 404) but never the form's values.
  EXPECT_THAT(log, HasSubstr("\"PostHttp\",\"0\",\"Error=200\""));
  EXPECT_THAT(log, HasSubstr("\"PostHttp\",\"0\",\"Error=404\""));
  EXPECT_THAT(log, Not(HasSubstr("00012345")));
  EXPECT_THAT(log, Not(HasSubstr("19700101")));
}

TEST_F(NetTest, ErrorStatusWithBodyIsAnAnswer) {
  // 23 is the length of "<html>error page</html>"; an error status with a body still counts as an
  // answer.
  ASSERT_EQ(net.GetHttp(sites->Https("/status500"), buf).received, 23);
  EXPECT_EQ(buf, "<html>error page</html>");
}

TEST_F(NetTest, RedirectsAreFollowed) {
  // /moved redirects to /size/10, so 10 bytes of Pattern come back.
  ASSERT_EQ(net.GetHttp(sites->Https("/moved"), buf).received, 10);
  EXPECT_EQ(buf, Pattern(10));
  // A form answered with 303 lands on the new page fetched with GET.
  net.SetUseSSL(true);
  ASSERT_GT(net.PostHttp(sites->HttpsHost(), buf, "/moved-form", "a=1").received, 0);
  EXPECT_EQ(buf, "answer to GET");
}

TEST_F(NetTest, RedirectsOnTheSiteKeepTheirMethod) {
  net.SetUseSSL(true);
  for (int status : {301, 302, 303, 307, 308}) {
    SCOPED_TRACE(status);
    // 307 and 308 must repeat the POST with its body. The others turn into a GET, which echo
    // records with an empty body.
    const bool repeats = status == 307 || status == 308;
    ASSERT_GT(net.PostHttp(sites->HttpsHost(), buf, "/redirect/" + std::to_string(status) + "/self", "a=1").received, 0);
    EXPECT_EQ(buf, repeats ? "answer to POST" : "answer to GET");
    EXPECT_EQ(sites->Last().body, repeats ? "a=1" : "");
  }
}

// The login form, the session cookie and the next page never go over plain
// http or to another server, whatever the redirect: the call fails before
// the other server hears a byte.
TEST_F(NetTest, RedirectsOffTheSiteAreRefused) {
  net.SetUseSSL(true);
  // Taken before the first request, so SeenElsewhereSince covers only this test's traffic.
  const std::size_t first = sites->SeenCount();
  ASSERT_GT(net.PostHttp(sites->HttpsHost(), buf, "/set-cookie?v=session77", "x=1").received, 0);
  const std::string form = "MEMBERNUMR=00012345&MEMBERIDR=19700101";
  // The expected refusedRedirect is just scheme, host and port, without the path.
  const std::map<std::string, std::string> targets = {
      {"http", "http://127.0.0.1:" + std::to_string(sites->httpPort)},
      {"port", "https://127.0.0.1:" + std::to_string(sites->otherPort)},
      {"host", "https://127.0.0.2:" + std::to_string(sites->otherHostPort)}};
  for (int status : {301, 302, 303, 307, 308}) {
    for (const auto& [where, origin] : targets) {
      SCOPED_TRACE(std::to_string(status) + " to " + where);
      const std::string path = "/redirect/" + std::to_string(status) + "/" + where;
      const HttpResult got = net.GetHttp(sites->Https(path), buf);
      EXPECT_EQ(got.received, -1);
      EXPECT_EQ(got.failure, clsNet::kRedirectRefused);
      EXPECT_EQ(got.refusedRedirect, origin);
      EXPECT_THAT(got.reason, HasSubstr("not https on its own host and port"));
      const HttpResult posted = net.PostHttp(sites->HttpsHost(), buf, path, form);
      EXPECT_EQ(posted.received, -1);
      EXPECT_TRUE(buf.empty());
      EXPECT_TRUE(posted.RedirectRefused());
    }
  }
  // Any request recorded off the site means a byte left the site before the refusal.
  for (const Seen& s : sites->SeenElsewhereSince(first))
    ADD_FAILURE() << s.listener << " heard " << s.method << " " << s.path;
  EXPECT_THAT(clsNet::DescribeFailure(clsNet::kRedirectRefused), HasSubstr("not https on its own host and port"));
  const std::string log = LogText();
  // A refused POST is logged with the same code the test got as the failure.
  EXPECT_THAT(log, HasSubstr("\"PostHttp\",\"0\",\"Error=-2\""));
  EXPECT_THAT(log, Not(HasSubstr("00012345")));
  // The client goes on working, and a success names no refused address.
  const HttpResult after = net.GetHttp(sites->Https("/size/4"), buf);
  EXPECT_EQ(after.received, 4);
  EXPECT_EQ(after.refusedRedirect, "");
  EXPECT_EQ(after.reason, "");
}

TEST_F(NetTest, OnlyHttpAndHttpsAreSpoken) {
  // An empty URL, other schemes, and an https page that redirects to a file URL all fail with
  // nothing written to buf.
  for (const std::string& url : {std::string(), std::string("file:///etc/hostname"), std::string("ftp://127.0.0.1/x"),
                                 sites->Https("/moved-to-file")}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(net.GetHttp(url, buf).received, -1);
    EXPECT_TRUE(buf.empty());
  }
  // The host of a POST is a host, not an address of the caller's making.
  net.SetUseSSL(true);
  for (const std::string& host :
       {std::string(), std::string("file:///etc"), "evil.test@" + sites->HttpsHost(), sites->HttpsHost() + "/other"}) {
    SCOPED_TRACE(host);
    EXPECT_EQ(net.PostHttp(host, buf, "/keiba/pc", "a=1").received, -1);
  }
}

TEST_F(NetTest, CertificatesAreAlwaysChecked) {
  // Because a verified connection to the site already exists, the refusal below shows that it is
  // not reused by an object that trusts nothing extra.
  ASSERT_GT(net.GetHttp(sites->Https("/echo"), buf).received, 0);  // a trusted connection is in the pool
  clsNet untrusting(env);
  untrusting.SetCaBundle("");  // the system store does not know the test CA
  EXPECT_EQ(untrusting.GetHttp(sites->Https("/echo"), buf).received, -1);
  untrusting.SetUseSSL(true);
  EXPECT_EQ(untrusting.PostHttp(sites->HttpsHost(), buf, "/keiba/pc", "a=1").received, -1);
  EXPECT_THAT(LogText(), HasSubstr("\"PostHttp\",\"0\",\"Error=60\""));  // peer certificate refused
  // The certificate is for 127.0.0.1, not for another name of the host.
  EXPECT_EQ(net.GetHttp("https://localhost:" + std::to_string(sites->httpsPort) + "/echo", buf).received, -1);
}

TEST_F(NetTest, ASeriesOfRequestsUsesOneConnection) {
  clsNet other(env);
  other.SetUseSSL(true);
  const std::size_t first = sites->SeenCount();
  // Ten requests from two objects. Each loop pass must come well inside the server's 1 s
  // keep-alive timeout for the connection to survive.
  for (int i = 0; i < 5; ++i) {
    ASSERT_GT(net.GetHttp(sites->Https("/echo"), buf).received, 0);
    ASSERT_GT(other.PostHttp(sites->HttpsHost(), buf, "/keiba/pc", "n=" + std::to_string(i)).received, 0);
  }
  std::set<int> ports;
  for (const Seen& s : sites->SeenSince(first)) ports.insert(s.port);
  EXPECT_EQ(sites->SeenSince(first).size(), 10u);
  // One source port for all ten requests means both objects shared one connection.
  EXPECT_EQ(ports.size(), 1u);
}

TEST_F(NetTest, AnswersAboveTheBoundAreRefused) {
  EXPECT_EQ(net.GetHttp(sites->Https("/huge-announced"), buf).received, -1);
  EXPECT_EQ(net.GetHttp(sites->Https("/huge-chunked"), buf).received, -1);
  EXPECT_TRUE(buf.empty());
  EXPECT_EQ(net.GetHttp(sites->Https("/size/5"), buf).received, 5);  // and the client goes on working
}

TEST_F(NetTest, ReceiveTimeoutIsAnIdleLimit) {
  // /stall never sends a byte, /stall-midway stops after 10 bytes, and /slow never pauses more
  // than 100 ms. The 500 ms limit fails the first two but not the third, though /slow takes longer
  // in total.
  net.SetTimeouts(2000ms, 500ms);
  EXPECT_EQ(net.GetHttp(sites->Https("/stall"), buf).received, -1);
  EXPECT_EQ(net.GetHttp(sites->Https("/stall-midway"), buf).received, -1);
  EXPECT_TRUE(buf.empty());
  // One second in all, never more than 100 ms without a byte.
  EXPECT_EQ(net.GetHttp(sites->Https("/slow"), buf).received, 10000);
}

TEST_F(NetTest, EventsRunWhileWaiting) {
  ASSERT_EQ(net.GetHttp(sites->Https("/delay"), buf).received, 4);
  EXPECT_GE(ui.eventPumps, 3);  // pumped every 50 ms of the 300 ms wait, not once
}

// An event handler that acts during a transfer.
class ActingUserInterface : public ScriptedUserInterface {
 public:
  void ProcessEvents() override {
    ScriptedUserInterface::ProcessEvents();
    // exchange clears action before calling it, so a nested ProcessEvents during the action does
    // not run it again.
    if (action) std::exchange(action, nullptr)();
  }
  std::function<void()> action;
};

TEST_F(NetTest, RequestsFromEventHandlers) {
  ActingUserInterface acting;
  Environment actingEnv{home.path(), clock, acting};
  clsNet busy(actingEnv);
  clsNet other(env);
  std::optional<int> sameObject, otherObject;
  std::string innerBuf;
  acting.action = [&] {
    // Runs inside busy's own /delay transfer, so this re-entrant call must fail. innerBuf is then
    // overwritten by the second call.
    sameObject = busy.GetHttp(sites->Https("/echo"), innerBuf).received;
    otherObject = other.GetHttp(sites->Https("/size/7"), innerBuf).received;
  };
  ASSERT_EQ(busy.GetHttp(sites->Https("/delay"), buf).received, 4);
  EXPECT_EQ(buf, "late");
  EXPECT_EQ(sameObject, -1);  // the object is busy with its own transfer
  // A different object is free to fetch while busy waits; 7 is the /size/7 length.
  EXPECT_EQ(otherObject, 7);
}

TEST_F(NetTest, DebugModeDecidesWhetherExceptionsReachTheCaller) {
  ActingUserInterface acting;
  Environment actingEnv{home.path(), clock, acting};
  clsNet throwing(actingEnv);
  // Without debug mode, the handler's exception ends the call with -1 instead of reaching the
  // test.
  acting.action = [] { throw std::runtime_error("event handler failed"); };
  EXPECT_EQ(throwing.GetHttp(sites->Https("/delay"), buf).received, -1);

  throwing.SetDebugMode(true);
  // Set again because the first call's exchange cleared it.
  acting.action = [] { throw std::runtime_error("event handler failed"); };
  EXPECT_THROW(throwing.GetHttp(sites->Https("/delay"), buf).received, std::runtime_error);
  // After the exception propagates, the same object completes a normal request.
  EXPECT_EQ(throwing.GetHttp(sites->Https("/size/3"), buf).received, 3);  // cleaned up after the throw
}

TEST_F(NetTest, TwoThreadsDoNotTripOverEachOther) {
  std::atomic<int> answers{0};
  // Each thread has its own UI, Environment and clsNet; only the servers and home are shared.
  auto worker = [&] {
    ScriptedUserInterface ownUi;
    Environment ownEnv{home.path(), clock, ownUi};
    clsNet own(ownEnv);
    std::string ownBuf;
    for (int i = 0; i < 20; ++i) {
      if (own.GetHttp(sites->Https("/size/1000"), ownBuf).received == 1000) ++answers;
    }
  };
  std::thread a(worker), b(worker);
  a.join();
  b.join();
  // 40 is 2 threads × 20 requests, each answered with all 1000 bytes.
  EXPECT_EQ(answers, 40);
}

// Restores the proxy variables of the environment.
class ProxyEnvironment {
 public:
  ProxyEnvironment() {
    // Each variable is saved and then unset, so a test starts with no proxy from the caller's
    // environment.
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
  }
  ~ProxyEnvironment() {
    // A variable that was set gets its old value back; one that was absent is unset again.
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name, value->c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    }
  }

 private:
  // Both lower- and upper-case spellings, since programs read either.
  static constexpr const char* kNames[] = {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY",
                                           "all_proxy",   "ALL_PROXY",   "no_proxy",   "NO_PROXY"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(NetTest, ProxyOnlyWhenAsked) {
  ProxyEnvironment restore;
  ::setenv("https_proxy", "http://127.0.0.1:1", 1);  // nothing listens there
  // The variable is ignored until SetUseProxy(true); afterwards the request goes to the dead proxy
  // and fails.
  EXPECT_EQ(net.GetHttp(sites->Https("/echo"), buf).received, 13);
  net.SetUseProxy(true);
  EXPECT_EQ(net.GetHttp(sites->Https("/echo"), buf).received, -1);
}

}  // namespace
}  // namespace velmora
