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
// Starting another request on the same object from such an event fails
// (-1); another object may.
//
// Time-outs: the connect time-out covers name look-up, TCP and TLS set-up;
// the receive time-out is an idle limit (no byte arrived for that long after
// the request went out). Both 15 s. Over them every call has a deadline for
// the whole of it, redirects included (45 s unless set), and a low-speed
// limit (under 100 bytes a second over 15 s once the request went out): a
// site that sends a byte now and then, each one restarting the idle limit,
// still ends the call. A call ended so fails with kDeadlinePassed or
// kTooSlow, and DescribeLastFailure names the limit.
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

class clsNet {
 public:
  static constexpr std::size_t kMaxResponseBytes = 64u * 1024u * 1024u;
  static constexpr std::chrono::milliseconds kDefaultTimeout{15000};
  static constexpr std::chrono::milliseconds kDefaultDeadline{45000};
  static constexpr std::size_t kDefaultLowSpeedBytes = 100;  // a second
  static constexpr std::chrono::milliseconds kDefaultLowSpeedWindow{15000};
  // LastFailure of a call ended by a redirect that is not followed.
  static constexpr long kRedirectRefused = -2;
  // LastFailure of a call ended by its deadline, by the low-speed limit,
  // and by a stop request.
  static constexpr long kDeadlinePassed = -3;
  static constexpr long kTooSlow = -4;
  static constexpr long kStopped = -5;

  explicit clsNet(const Environment& env);
  ~clsNet();
  clsNet(const clsNet&) = delete;
  clsNet& operator=(const clsNet&) = delete;

  // GET of a full http or https address. Returns the number of bytes
  // received (> 0), with exactly those bytes in `buffer`, or -1 (buffer
  // empty): no answer, an empty body, a refused certificate, a time-out.
  // An HTTP error status with a body counts as an answer.
  int GetHttp(std::string_view szUrl, std::string& buffer);

  // POST of the form `szPost` (UTF-8 text, sent in code page 932) to the
  // host `url` (a host name, optionally with ":port") and the path `szTgt`
  // (with an optional query), over https when UseSSL. Results as GetHttp; a
  // -1 is logged as "PostHttp", 0, "Error=" and the libcurl error code, or
  // the HTTP status when the answer had no body. The body is never logged.
  int PostHttp(std::string_view url, std::string& buffer, std::string_view szTgt, std::string_view szPost);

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

  // Why the last call gave -1: the libcurl error code, or the HTTP status
  // of an answer without a body; 0 after a success.
  long LastFailure() const { return lastFailure_; }
  // The HTTP status of the last call's answer (200, 500, ...); 0 when no
  // answer came. An error status with a body still counts as an answer.
  long LastStatus() const { return lastStatus_; }
  // Where the refused redirect of the last call led ("http://host:80");
  // empty when the last call was not ended by one.
  const std::string& RefusedRedirect() const { return refusedRedirect_; }
  // A sentence for the user about a LastFailure value.
  static std::string DescribeFailure(long code);
  // DescribeFailure of the last call, with the limit that ended it.
  std::string DescribeLastFailure() const;
  // Whether a LastFailure value says the answer broke off before the
  // length it announced had come.
  static bool IsCutShort(long code) { return code == CURLE_PARTIAL_FILE; }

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
  // One transfer: a GET when `form` is null. On -1, `failureCode` holds the
  // libcurl error code, or the HTTP status when the answer had no body.
  int Perform(const std::string& address, const std::string* form, const std::string& referer, std::string& buffer,
              long& failureCode);
  struct Answer {
    long status = 0;
    std::string location;  // the absolute address of a redirect; empty for a page
    std::string body;
  };
  // One request and its answer, without following a redirect: CURLE_OK,
  // a libcurl error code or one of the k* failures above.
  long Exchange(const std::string& address, const std::string* form, const std::string& referer, Answer& answer);
  int Deliver(Answer& answer, std::string& buffer, long& failureCode);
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
  long lastFailure_ = 0;
  long lastStatus_ = 0;
  std::string refusedRedirect_;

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
