/*
 * Runs the simulated site behind an HTTPS server of the httplib library, on a background listening
 * thread. The constructor builds the day, the SimSite, its race pages and the fault rules from the
 * options. Start ignores SIGPIPE, opens the request log, writes ca.pem, then binds and starts
 * listening; Stop and the destructor undo this. Each request goes through Serve: it is converted,
 * logged, given a fault decision, then answered normally or dropped, redirected, trickled,
 * truncated, emptied or replaced. stopping_ is shared with the trickling content providers so that
 * Stop can end them.
 */
#include "tools/spat4sim/Spat4SimServer.h"

#include <httplib.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <csignal>
#include <cstdlib>
#include <system_error>

#include "core/AtomicFile.h"
#include "core/Text.h"
#include "tools/spat4sim/SimBasicPages.h"
#include "tools/spat4sim/SimRacePages.h"

namespace velmora::spat4sim {
namespace {

// Pages are encoded in code page 932 and declared under the charset name browsers know for it.
constexpr const char* kContentType = "text/html; charset=Shift_JIS";

// mkdtemp fills in the X's in place. An empty path on failure makes PrepareCertificates report
// that ca.pem cannot be written.
std::filesystem::path MakeTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "spat4sim-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

std::string QueryOf(const httplib::Request& req) {
  // The query is taken raw from the target, not decoded, so the site parses it exactly as sent.
  std::size_t q = req.target.find('?');
  return q == std::string::npos ? std::string() : req.target.substr(q + 1);
}

SimHttpRequest ToSimRequest(const httplib::Request& req) {
  return {req.method,
          req.path,
          QueryOf(req),
          req.body,
          req.get_header_value("Cookie"),
          req.get_header_value("Content-Type")};
}

// The server library files the connection's addresses among the headers.
bool IsAddedByServer(const std::string& header) {
  return header == "REMOTE_ADDR" || header == "REMOTE_PORT" || header == "LOCAL_ADDR" || header == "LOCAL_PORT";
}

RecordedRequest ToRecord(const httplib::Request& req, const SimHttpRequest& sim, DateTime now) {
  RecordedRequest r;
  r.method = req.method;
  r.path = req.path;
  r.query = sim.query;
  for (const auto& [key, value] : req.headers) {
    if (!IsAddedByServer(key)) r.headers.emplace_back(key, value);
  }
  r.body = req.body;
  r.remoteAddress = req.remote_addr;
  r.remotePort = req.remote_port;
  // The handler is derived the same way the site derives it, so fault rules can match on it.
  r.handler = SimSite::HandlerOf(sim);
  r.simTime = now;
  return r;
}

// Ends the TLS connection under the request; the answer written afterwards
// goes nowhere and the client sees the connection close without one.
void DropConnection(const httplib::Request& req) {
  // Only TLS connections have a descriptor here; shutting down both directions closes the
  // connection under the library.
  int fd = req.ssl ? SSL_get_fd(req.ssl) : -1;
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

// The full length is announced, then one byte goes out every `pauseMs`
// for as long as the client takes them and the server runs.
void Trickle(std::string bytes, int pauseMs, const std::atomic<bool>& stopping, httplib::Response& res) {
  // The length is taken before the bytes are moved into the callback.
  const std::size_t length = bytes.size();
  res.set_content_provider(
      length, kContentType,
      [bytes = std::move(bytes), pauseMs, &stopping](std::size_t offset, std::size_t, httplib::DataSink& sink) {
        // The pause is slept in 10 ms steps that check stopping, so Stop waits at most about 10 ms
        // per provider; a 250 ms pause is 25 checks. The library calls again with the next offset
        // after each byte, and a false return ends the response.
        for (int slept = 0; slept < pauseMs && !stopping; slept += 10)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !stopping && sink.write(bytes.data() + offset, 1);
      });
}

void Send(const SimResponse& page, std::optional<FaultKind> action, httplib::Response& res) {
  res.status = page.status;
  for (const auto& [key, value] : page.headers) res.set_header(key, value);
  // EmptyBody keeps the status and headers but sends no body.
  if (action == FaultKind::EmptyBody) {
    res.set_content(std::string(), kContentType);
    return;
  }
  std::string bytes = text::EncodeCp932(page.html);
  // No fault, and every action other than Truncate that reaches Send, sends the whole page.
  if (action != FaultKind::Truncate) {
    res.set_content(std::move(bytes), kContentType);
    return;
  }
  // The full length is announced, half of it sent, then the connection closes.
  std::size_t length = bytes.size();
  res.set_content_provider(length, kContentType,
                           [bytes = std::move(bytes)](std::size_t, std::size_t, httplib::DataSink& sink) {
                             // Returning false after half the bytes aborts the response, so the
                             // client gets less than the announced Content-Length.
                             sink.write(bytes.data(), bytes.size() / 2);
                             return false;
                           });
}

}  // namespace

Spat4SimServer::Spat4SimServer(Spat4SimOptions options) : options_(std::move(options)) {
  // The same clock gives the default date and drives the site, so both follow a manual clock.
  std::shared_ptr<const Clock> clock = options_.clock ? options_.clock : std::make_shared<SystemClock>();
  DateTime date = options_.date.IsEmpty() ? clock->Today() : options_.date;
  site_ = std::make_unique<SimSite>(SimDay::Generate(options_.seed, date, options_.longShotRace), clock);
  site_->SetCredentials(options_.credentials);
  site_->SetServiceHours(options_.hours);
  site_->SetServiceStopped(options_.serviceStopped);
  SimRacePages::Register(*site_);
  for (const auto& rule : options_.faults) faults_.Add(rule);
  faults_.SetLatency(options_.latencyMs);
}

Spat4SimServer::~Spat4SimServer() {
  Stop();
  // Only the folder the server created itself is removed; a certDir given in the options is left
  // alone.
  if (!ownCertDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(ownCertDir_, ec);
  }
}

bool Spat4SimServer::Start(std::string* error) {
  // Start is refused while a server exists. Stop resets http_, so a stopped server can be started
  // again.
  if (http_) {
    if (error) *error = "already started";
    return false;
  }
  // A client that goes away mid-answer (or a dropped connection) makes the
  // next write fail with SIGPIPE, which must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  if (!options_.requestLogFile.empty() && !log_.SetFile(options_.requestLogFile)) {
    if (error) *error = "cannot open the request log " + options_.requestLogFile.string();
    return false;
  }
  // The certificates come first because the TLS server is configured from them when Listen creates
  // it.
  return PrepareCertificates(error) && Listen(error);
}

bool Spat4SimServer::PrepareCertificates(std::string* error) {
  certificates_ = options_.certFile.empty()
                      ? SimCertificates::Generate(error)
                      : SimCertificates::Load(options_.certFile, options_.keyFile, options_.caFile, error);
  if (!certificates_) return false;
  std::filesystem::path dir = options_.certDir;
  if (dir.empty()) {
    // The temporary folder is made once and reused if the server is started again.
    if (ownCertDir_.empty()) ownCertDir_ = MakeTempFolder();
    dir = ownCertDir_;
  }
  caPath_ = dir / "ca.pem";
  std::string why;
  // An empty dir here means mkdtemp failed.
  if (dir.empty() || !WriteFileAtomic(caPath_, certificates_->CaPem(), &why)) {
    if (error) *error = "cannot write " + caPath_.string() + " " + why;
    return false;
  }
  return true;
}

bool Spat4SimServer::Listen(std::string* error) {
  // fail resets http_, so a failed Start leaves nothing behind and can be retried.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    http_.reset();
    return false;
  };
  const SimCertificates& certs = *certificates_;
  // The callback refers to certificates_ by reference, so certificates_ must not be replaced while
  // http_ exists. Start's http_ check ensures this.
  http_ = std::make_unique<httplib::SSLServer>([&certs](SSL_CTX& ctx) { return certs.Configure(ctx); });
  if (!http_->is_valid()) return fail("cannot set up TLS with the certificate");
  auto serve = [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); };
  // Both methods on every path go to Serve; the site itself answers 404 for paths other than its
  // own.
  http_->Get(".*", serve);
  http_->Post(".*", serve);
  http_->set_keep_alive_timeout(options_.keepAliveSeconds);
  // As a web server usually does (the library's own limit is 5): a race's
  // pages come over one connection, as they do from the real site.
  http_->set_keep_alive_max_count(100);
  // Answers go out at once, not held back for the client's acknowledgement.
  http_->set_tcp_nodelay(true);
  // With port 0 the library picks a port and returns it; a failed fixed bind gives -1.
  port_ = options_.port == 0 ? http_->bind_to_any_port(options_.host)
                             : (http_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
  if (port_ <= 0) return fail("cannot listen on " + options_.host + ":" + std::to_string(options_.port));
  stopping_ = false;
  // stopping_ is cleared before serving, so a restart does not inherit the previous Stop.
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  // Stop() before the loop runs would be lost: wait until it does.
  for (int i = 0; i < 5000 && !http_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void Spat4SimServer::Stop() {
  if (!http_) return;
  // This is set before stop() so that trickling providers give up instead of holding worker
  // threads through their pauses.
  stopping_ = true;  // ends the answers still trickling
  http_->stop();
  if (thread_.joinable()) thread_.join();
  http_.reset();
}

bool Spat4SimServer::Running() const { return http_ && http_->is_running(); }

std::string Spat4SimServer::Origin() const { return "https://" + options_.host + ":" + std::to_string(port_); }

std::string Spat4SimServer::BaseUrl() const { return Origin() + std::string(SimSite::kPath); }

std::string Spat4SimServer::CaPem() const { return certificates_ ? certificates_->CaPem() : std::string(); }

void Spat4SimServer::Serve(const httplib::Request& req, httplib::Response& res) {
  SimHttpRequest request = ToSimRequest(req);
  // The time comes from the site's clock, so simTime follows a manual clock.
  RecordedRequest record = ToRecord(req, request, site_->Now());
  // Each request is logged before its fault is decided, so dropped and redirected requests still
  // appear, and Decide sees the sequence number.
  record.sequence = log_.Record(record);
  FaultDecision decision = faults_.Decide(record);
  // The delay applies before any action, including a normal answer.
  if (decision.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(decision.delayMs));
  if (decision.action == FaultKind::Drop) {
    DropConnection(req);
    return;
  }
  if (decision.action == FaultKind::Redirect) {
    Send({decision.redirectStatus, "<html><body>moved</body></html>", {{"Location", decision.redirectTo}}},
         decision.action, res);
    return;
  }
  if (decision.action == FaultKind::Trickle) {
    // The site still handles the request, with all its session effects, before the answer is
    // streamed.
    const SimResponse page = Answer(request, decision.action);
    res.status = page.status;
    for (const auto& [key, value] : page.headers) res.set_header(key, value);
    Trickle(text::EncodeCp932(page.html), decision.trickleMs, stopping_, res);
    return;
  }
  Send(Answer(request, decision.action), decision.action, res);
}

SimResponse Spat4SimServer::Answer(const SimHttpRequest& request, std::optional<FaultKind> action) {
  // The switch stays on after this request until SetServiceStopped(false), and Handle then answers
  // this request with the stopped page.
  if (action == FaultKind::ServiceStopped) site_->SetServiceStopped(true);
  // The server-error and error-page faults skip Handle, so they leave sessions and logins
  // untouched.
  if (action == FaultKind::ServerError) return {500, SimBasicPages::InternalServerError(), {}};
  if (action == FaultKind::ErrorPage) {
    return site_->ErrorPage("システムエラーが発生しました。しばらくたってから再度ご利用ください。");
  }
  return site_->Handle(request);
}

}  // namespace velmora::spat4sim
