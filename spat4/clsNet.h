#pragma once
// The HTTP client of the site access: one page per call, GET of a full
// address or POST of a form to a host and path, answered with the raw bytes.
//
// Connections and cookies. Every call makes its own libcurl easy handle (so
// no option of one call leaks into the next), driven by the multi handle the
// object keeps, and attaches it to the process-wide share of CurlShare:
// cookies, DNS answers, TLS sessions and idle connections belong to the
// process, not to the handle or the object. A cookie set by the
// login therefore goes with every later request of any clsNet, and a series
// of pages from one host is fetched over one kept-alive HTTPS connection
// with one TLS handshake. Destroying a clsNet leaves its connections in the
// pool for the next one.
//
// Events. The call drives the transfer itself and lets pending window events
// run (UserInterface::ProcessEvents) before the request and then between
// network waits of at most 50 ms, so windows stay live during a long page.
// Starting another request on the same object from such an event fails;
// another object may.
//
// Time-outs: the connect time-out covers name look-up, TCP and TLS set-up;
// the receive time-out is an idle limit (no byte arrived for that long after
// the request went out). Both 15 s. Over them every call has a deadline for
// the whole of it, redirects included (45 s unless set), and a low-speed
// limit (under 100 bytes a second over 15 s once the request went out): a
// site that sends a byte now and then, each one restarting the idle limit,
// still ends the call. A call ended so fails with kDeadlinePassed or
// kTooSlow, and its result's reason names the limit.
//
// Stopping: the call ends within a tenth of a second (kStopped) once the
// user interface says the work is to stop (IsStopRequested: SIGINT, SIGTERM,
// or the cancel of a download pass's progress window).
//
// Safety: certificates are always checked (peer and host name) against the
// system store or, when set, one CA bundle file; only http and https are
// spoken; a redirect is followed only to https on the host and port of the
// address asked for (anything else ends the call with kRedirectRefused,
// before a byte goes to the other address); an answer above 64 MiB is
// refused.

#include <curl/curl.h>

#include <chrono>
#include <string>
#include <string_view>

#include "core/Environment.h"
#include "core/clsLog.h"

namespace velmora {

namespace netdetail {
struct Transfer;
struct HeaderList;
}  // namespace netdetail

// What one call came to, and why: the bytes received, or the failure with
// the sentence that says it. The caller needs nothing else of the client.
struct HttpResult {
  // `failure` of a call ended by a redirect that is not followed, by its
  // deadline, by the low-speed limit and by a stop request.
  static constexpr long kRedirectRefused = -2;
  static constexpr long kDeadlinePassed = -3;
  static constexpr long kTooSlow = -4;
  static constexpr long kStopped = -5;

  int received = -1;  // bytes received (> 0), or -1: no page
  // Why no page came: the libcurl error code, the HTTP status of an answer
  // without a body, or one of the k* above; 0 when a page came.
  long failure = 0;
  // The HTTP status of the answer (200, 500, ...); 0 when no answer came.
  // An error status with a body still counts as a page.
  long status = 0;
  std::string refusedRedirect;  // kRedirectRefused: where it led ("http://host:80")
  std::string reason;           // a sentence for the user about `failure` (empty when a page came)

  bool Ok() const { return received > 0; }
  bool RedirectRefused() const { return failure == kRedirectRefused; }
  // The answer broke off before the length it announced had come.
  bool CutShort() const { return failure == CURLE_PARTIAL_FILE; }
  bool Stopped() const { return failure == kStopped; }
};

class clsNet {
 public:
  static constexpr std::size_t kMaxResponseBytes = 64u * 1024u * 1024u;
  static constexpr std::chrono::milliseconds kDefaultTimeout{15000};
  static constexpr std::chrono::milliseconds kDefaultDeadline{45000};
  static constexpr std::size_t kDefaultLowSpeedBytes = 100;  // a second
  static constexpr std::chrono::milliseconds kDefaultLowSpeedWindow{15000};
  static constexpr long kRedirectRefused = HttpResult::kRedirectRefused;
  static constexpr long kDeadlinePassed = HttpResult::kDeadlinePassed;
  static constexpr long kTooSlow = HttpResult::kTooSlow;
  static constexpr long kStopped = HttpResult::kStopped;

  explicit clsNet(const Environment& env);
  ~clsNet();
  clsNet(const clsNet&) = delete;
  clsNet& operator=(const clsNet&) = delete;

  // GET of a full http or https address. Ok with the number of bytes
  // received, exactly those bytes in `buffer`; or failed (buffer empty,
  // `received` -1) with why: no answer, an empty body, a refused
  // certificate, a time-out. An HTTP error status with a body counts as an
  // answer (its `status` tells).
  HttpResult GetHttp(std::string_view szUrl, std::string& buffer);

  // POST of the form `szPost` (UTF-8 text, sent in code page 932) to the
  // host `url` (a host name, optionally with ":port") and the path `szTgt`
  // (with an optional query), over https when UseSSL. Results as GetHttp; a
  // failure is logged as "PostHttp", 0, "Error=" and the libcurl error code,
  // or the HTTP status when the answer had no body. The body is never logged.
  HttpResult PostHttp(std::string_view url, std::string& buffer, std::string_view szTgt, std::string_view szPost);

  // POST over https (port 443) instead of http (port 80).
  void SetUseSSL(bool on) { useSSL_ = on; }
  bool UseSSL() const { return useSSL_; }
  // Referrer of a POST; empty sends the POST's own address (scheme, host and
  // path).
  void SetReferer(std::string_view referer) { referer_ = referer; }
  const std::string& Referer() const { return referer_; }
  // true: the proxy named by the environment (https_proxy, http_proxy,
  // no_proxy); false: always direct, whatever the environment says.
  void SetUseProxy(bool on) { useProxy_ = on; }
  bool UseProxy() const { return useProxy_; }
  // true: an exception raised inside a call (out of memory, an event
  // handler's) reaches the caller; false: the call ends with -1.
  void SetDebugMode(bool on) { debugMode_ = on; }
  bool DebugMode() const { return debugMode_; }

  // CA certificates (PEM file) trusted for https; empty = the system store.
  // New objects start with the process default.
  void SetCaBundle(std::string_view path) { caBundle_ = path; }
  const std::string& CaBundle() const { return caBundle_; }
  static void SetDefaultCaBundle(std::string_view path);

  // A sentence for the user about a failure value (HttpResult::failure);
  // a result's own reason also names the limit that ended the call.
  static std::string DescribeFailure(long code);

  // The connect and idle limits; the defaults are kDefaultTimeout.
  void SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds receive);
  std::chrono::milliseconds ConnectTimeout() const { return connectTimeout_; }
  std::chrono::milliseconds ReceiveTimeout() const { return receiveTimeout_; }
  // The limit on one whole call, from its start to the last byte.
  void SetDeadline(std::chrono::milliseconds whole) { deadline_ = whole; }
  std::chrono::milliseconds Deadline() const { return deadline_; }
  // A call whose answer comes slower than `bytesPerSecond` over `window`
  // ends; 0 bytes: no such limit.
  void SetLowSpeedLimit(std::size_t bytesPerSecond, std::chrono::milliseconds window);

 private:
  // One transfer: a GET when `form` is null.
  HttpResult Perform(const std::string& address, const std::string* form, const std::string& referer,
                     std::string& buffer);
  // The sentence for a failed call's result, with the limit that ended it.
  std::string Reason(long failure) const;
  struct Answer {
    long status = 0;
    std::string location;  // the absolute address of a redirect; empty for a page
    std::string body;
  };
  // One request and its answer, without following a redirect: CURLE_OK,
  // a libcurl error code or one of the k* failures above.
  long Exchange(const std::string& address, const std::string* form, const std::string& referer, Answer& answer);
  void Deliver(Answer& answer, std::string& buffer, HttpResult& result);
  CURLcode Configure(CURL* h, const std::string& address, const std::string* form, const std::string& referer,
                     netdetail::Transfer& t, netdetail::HeaderList& headers);
  long Run(CURL* easy, netdetail::Transfer& t);
  // Which limit, if any, ends the transfer now (0: none).
  long Limit(netdetail::Transfer& t) const;
  bool StopRequested() const { return env_.ui.IsStopRequested(); }

  const Environment& env_;
  clsLog log_;
  CURLM* multi_ = nullptr;
  bool busy_ = false;

  bool useSSL_ = false;
  std::string referer_;
  bool useProxy_ = false;
  bool debugMode_ = false;
  std::string caBundle_;
  std::chrono::milliseconds connectTimeout_ = kDefaultTimeout;
  std::chrono::milliseconds receiveTimeout_ = kDefaultTimeout;
  std::chrono::milliseconds deadline_ = kDefaultDeadline;
  std::size_t lowSpeedBytes_ = kDefaultLowSpeedBytes;
  std::chrono::milliseconds lowSpeedWindow_ = kDefaultLowSpeedWindow;
  std::chrono::steady_clock::time_point callEnd_{};  // the running call's deadline
};

}  // namespace velmora
