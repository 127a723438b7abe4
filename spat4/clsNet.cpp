/*
 * Implements clsNet's HTTP calls on libcurl. GetHttp and PostHttp check their input and hand a
 * full address to Perform, which runs one Exchange per hop and follows redirects itself after
 * checking each one. Exchange makes a fresh easy handle, Configure sets its options and points the
 * callbacks at a Transfer, and Run drives it on the object's multi handle: it lets UI events run
 * and, after each step, asks Limit whether a stop, the deadline, the idle limit or the low-speed
 * limit ends it. busy_ and callEnd_ hold the state of the running call, and the process-wide CA
 * bundle default sits behind a mutex.
 */
#include "spat4/clsNet.h"

#include <exception>
#include <memory>
#include <mutex>
#include <utility>

#include "core/Text.h"
#include "spat4/CurlShare.h"
#include "spat4/UrlOrigin.h"

namespace velmora {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr char kUserAgent[] = "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; Trident/4.0)";
constexpr char kGetAccept[] =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg,application/vnd.ms-excel, */*";
constexpr char kGetLanguage[] = "Accept-Language: ja,en-us;q=0.7,zh-cn;q=0.3";
constexpr char kFormType[] = "Content-Type: application/x-www-form-urlencoded";
// The number of redirects Perform follows in one call: the exchange after the 20th redirect may
// not redirect again.
constexpr long kMaxRedirects = 20;
// The longest wait in curl_multi_poll, so events, the stop request and the limits are looked at
// about every 50 ms.
constexpr int kPumpIntervalMs = 50;

// The default is held in function-local statics, built on first use. The mutex guards the string,
// because SetDefaultCaBundle and the constructor may run on different threads.
std::mutex& DefaultCaMutex() {
  static std::mutex m;
  return m;
}
std::string& DefaultCaBundle() {
  static std::string path;
  return path;
}

}  // namespace

namespace netdetail {

// What the callbacks of one transfer see.
struct Transfer {
  std::string body;
  bool tooBig = false;
  // While false (connecting), Limit checks only the stop request and the deadline.
  bool awaitingAnswer = false;  // the request went out: the idle limit runs
  SteadyClock::time_point lastActivity = SteadyClock::now();
  // Headers count too, so a slow header block also keeps the idle and low-speed limits satisfied.
  std::size_t received = 0;  // header and body bytes of the answer
  // The low-speed limit's window: where it began and the bytes then.
  SteadyClock::time_point windowStart = SteadyClock::now();
  // A snapshot of `received` at windowStart. The bytes of the window are received - windowBytes.
  std::size_t windowBytes = 0;
  // An exception caught inside a callback, which may not cross libcurl's C frames. Exchange
  // rethrows it after Run returns.
  std::exception_ptr error;

  void Touch() { lastActivity = SteadyClock::now(); }
  void Receive(std::size_t n) {
    received += n;
    Touch();
  }
  void StartWindow() {
    windowStart = SteadyClock::now();
    windowBytes = received;
  }
};

struct HeaderList {
  curl_slist* list = nullptr;
  ~HeaderList() { curl_slist_free_all(list); }
  // On failure curl_slist_append leaves the old list intact, so `list` keeps it and the destructor
  // still frees it.
  bool Add(const char* line) {
    curl_slist* grown = curl_slist_append(list, line);
    if (grown == nullptr) return false;
    list = grown;
    return true;
  }
};

}  // namespace netdetail

namespace {

using netdetail::HeaderList;
using netdetail::Transfer;

// The body write callback for libcurl. The 64 MiB cap is checked before appending. MAXFILESIZE
// stops an answer that announces a larger size up front, and this check stops one that grows past
// the cap as it arrives.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t n = size * count;
  try {
    if (t.body.size() + n > clsNet::kMaxResponseBytes) {
      t.tooBig = true;
      return 0;  // ends the transfer with a write error
    }
    t.body.append(data, n);
    t.Receive(n);
    return n;
  } catch (...) {
    t.error = std::current_exception();
    return 0;
  }
}

size_t OnHeader(char*, size_t size, size_t count, void* user) {
  // Header bytes only count toward the limits and are not stored. Returning the full size tells
  // libcurl they were taken.
  static_cast<Transfer*>(user)->Receive(size * count);
  return size * count;
}

// A new connection is being made (also for a redirect to another host): only
// the connect time-out applies until the request goes out.
int OnSocket(void* user, curl_socket_t, curlsocktype) {
  // A redirect to another host, or a fresh connection, pauses the idle limit until OnRequestSent
  // starts it again.
  static_cast<Transfer*>(user)->awaitingAnswer = false;
  return CURL_SOCKOPT_OK;
}

// The connection is ready (new or reused) and the request goes out now.
int OnRequestSent(void* user, char*, char*, int, int) {
  auto& t = *static_cast<Transfer*>(user);
  t.awaitingAnswer = true;
  t.Touch();
  // The low-speed window starts when the request goes out, so connect time never counts against
  // it.
  t.StartWindow();
  return CURL_PREREQFUNC_OK;
}

// Removes the easy handle from the multi handle however the transfer ends.
struct Attached {
  CURLM* multi;
  CURL* easy;
  // Run returns before Exchange's unique_ptr cleans up the easy handle, so the handle is removed
  // from the multi handle while it still exists.
  ~Attached() { curl_multi_remove_handle(multi, easy); }
};

// Host names as the callers give them: letters, digits, '.', '-', '_', an
// optional ":port" and IPv6 brackets. Anything else (a scheme, a path, user
// data) would change which site the form goes to.
bool IsPlainHost(std::string_view host) {
  if (host.empty()) return false;
  for (char c : host) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '-' || c == '_' || c == ':' || c == '[' || c == ']';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

clsNet::clsNet(const Environment& env) : env_(env), log_(env) {
  // CurlShare must exist before curl_multi_init, and its share handle is attached to every easy
  // handle later.
  CurlShare::Instance();  // global libcurl set-up before the first handle
  // May be null. Perform then fails each call with CURLE_FAILED_INIT.
  multi_ = curl_multi_init();
  std::lock_guard lock(DefaultCaMutex());
  // Copied once, so SetDefaultCaBundle changes only objects made after it. SetCaBundle changes
  // this object alone.
  caBundle_ = DefaultCaBundle();
}

clsNet::~clsNet() {
  if (multi_ != nullptr) curl_multi_cleanup(multi_);
}

void clsNet::SetDefaultCaBundle(std::string_view path) {
  std::lock_guard lock(DefaultCaMutex());
  DefaultCaBundle() = path;
}

void clsNet::SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds receive) {
  connectTimeout_ = connect;
  receiveTimeout_ = receive;
}

void clsNet::SetLowSpeedLimit(std::size_t bytesPerSecond, std::chrono::milliseconds window) {
  lowSpeedBytes_ = bytesPerSecond;
  lowSpeedWindow_ = window;
}

HttpResult clsNet::GetHttp(std::string_view szUrl, std::string& buffer) {
  buffer.clear();
  // An empty address never reaches libcurl. The result keeps received = -1 and gets the
  // malformed-URL reason.
  if (szUrl.empty()) {
    HttpResult empty;
    empty.failure = CURLE_URL_MALFORMAT;
    empty.reason = Reason(empty.failure);
    return empty;
  }
  return Perform(std::string(szUrl), nullptr, std::string(), buffer);
}

HttpResult clsNet::PostHttp(std::string_view url, std::string& buffer, std::string_view szTgt,
                            std::string_view szPost) {
  buffer.clear();
  HttpResult result;
  // The failure for both early refusals below. Perform's own result replaces it when the host
  // passes.
  result.failure = CURLE_URL_MALFORMAT;
  if (url.empty()) {
    result.reason = Reason(result.failure);
    return result;
  }
  if (IsPlainHost(url)) {
    std::string address = (useSSL_ ? "https://" : "http://") + std::string(url);
    if (szTgt.empty() || szTgt.front() != '/') address += '/';
    address += szTgt;
    const std::string form = text::EncodeCp932(szPost);
    // `form` is non-null, so Exchange sends a POST with this body.
    result = Perform(address, &form, referer_.empty() ? address : referer_, buffer);
  } else {
    result.reason = Reason(result.failure);
  }
  if (!result.Ok()) log_.WriteLog("PostHttp", 0, "Error=" + std::to_string(result.failure));
  return result;
}

HttpResult clsNet::Perform(const std::string& address, const std::string* form, const std::string& referer,
                           std::string& buffer) {
  HttpResult result;
  // Every failure goes through here, so `received` is -1 and `reason` is set in each failing case.
  // It returns a copy of `result`.
  auto fail = [&](long failure) {
    result.received = -1;
    result.failure = failure;
    result.reason = Reason(failure);
    return result;
  };
  if (multi_ == nullptr) return fail(CURLE_FAILED_INIT);
  // Transfers of all clsNet objects are serialised on the share's mutex, and busy_ is checked only
  // once it is held.
  std::unique_lock transferLock(CurlShare::Instance().TransferMutex());
  // Asked again from an event handler during our own transfer.
  if (busy_) return fail(CURLE_RECURSIVE_API_CALL);
  busy_ = true;
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  } release{busy_};

  // One deadline for the whole call. Each hop's Run checks it through Limit, so redirects use up
  // the same time.
  callEnd_ = SteadyClock::now() + deadline_;
  try {
    std::string current = address;
    for (long hop = 0;; ++hop) {
      Answer answer;
      const long rc = Exchange(current, form, referer, answer);
      if (rc != CURLE_OK) return fail(rc);
      if (answer.location.empty()) {
        Deliver(answer, buffer, result);
        // A body-less answer comes back as a failure whose value is its HTTP status, for example
        // 204.
        return result.Ok() ? result : fail(result.failure);
      }
      if (hop == kMaxRedirects) return fail(CURLE_TOO_MANY_REDIRECTS);
      // Each hop is checked against the address first asked for, not the previous hop.
      if (!IsFollowedRedirect(address, answer.location)) {
        const auto target = OriginOf(answer.location);
        result.refusedRedirect = target ? target->Text() : std::string("an address that is not absolute");
        return fail(kRedirectRefused);
      }
      // 301, 302 and 303 fetch the new page with GET; 307 and 308 repeat the
      // request as it was.
      if (answer.status != 307 && answer.status != 308) form = nullptr;
      current = std::move(answer.location);
    }
  } catch (...) {
    buffer.clear();
    // Any exception, including one rethrown from a callback, empties the buffer. Only in debug
    // mode does it reach the caller.
    if (debugMode_) throw;
    return fail(CURLE_ABORTED_BY_CALLBACK);
  }
}

void clsNet::Deliver(Answer& answer, std::string& buffer, HttpResult& result) {
  result.status = answer.status;
  if (answer.body.empty()) {
    // Deliver stores the HTTP status as `failure` here, and DescribeFailure reads codes of 100 and
    // over as that status.
    result.failure = answer.status;
    return;
  }
  buffer = std::move(answer.body);
  // The 64 MiB cap keeps the size within int.
  result.received = static_cast<int>(buffer.size());
  result.failure = 0;
}

long clsNet::Exchange(const std::string& address, const std::string* form, const std::string& referer,
                      Answer& answer) {
  // The callbacks' state and the header list outlive the handle using them.
  Transfer t;
  HeaderList headers;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), &curl_easy_cleanup);
  if (!easy) return CURLE_FAILED_INIT;
  long rc = Configure(easy.get(), address, form, referer, t, headers);
  if (rc == CURLE_OK) rc = Run(easy.get(), t);
  // Checked before rc, because a callback's exception also makes libcurl report a write error.
  if (t.error) std::rethrow_exception(t.error);
  if (rc != CURLE_OK) return rc;
  curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &answer.status);
  const bool redirect = answer.status == 301 || answer.status == 302 || answer.status == 303 || answer.status == 307 ||
                        answer.status == 308;
  char* location = nullptr;
  // Only a redirect status takes Location. CURLINFO_REDIRECT_URL gives it resolved to an absolute
  // address.
  if (redirect && curl_easy_getinfo(easy.get(), CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
    answer.location = location;
  }
  answer.body = std::move(t.body);
  return CURLE_OK;
}

CURLcode clsNet::Configure(CURL* h, const std::string& address, const std::string* form, const std::string& referer,
                           Transfer& t, HeaderList& headers) {
  // `ok` collects every setopt result. One failure makes the whole set-up CURLE_FAILED_INIT,
  // although the remaining options are still tried.
  bool ok = curl_easy_setopt(h, CURLOPT_SHARE, CurlShare::Instance().Handle()) == CURLE_OK;
  // An empty file name turns the cookie engine on without reading any file.
  ok &= curl_easy_setopt(h, CURLOPT_COOKIEFILE, "") == CURLE_OK;  // cookie engine on, the jar is the share's
  // The request line and headers.
  ok &= curl_easy_setopt(h, CURLOPT_URL, address.c_str()) == CURLE_OK;
  ok &= curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  ok &= curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
  ok &= curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)) == CURLE_OK;
  ok &= curl_easy_setopt(h, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK;
  if (form == nullptr) {
    ok &= headers.Add(kGetAccept) && headers.Add(kGetLanguage);
  } else {
    // No accept types, and no "Expect: 100-continue" pause before the form.
    ok &= headers.Add("Accept:") && headers.Add(kFormType) && headers.Add("Expect:");
    // The size is set before COPYPOSTFIELDS so the copy takes exactly these bytes. The copy lets
    // `form` be freed independently of the handle.
    ok &= curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form->size())) == CURLE_OK;
    ok &= curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, form->c_str()) == CURLE_OK;
  }
  if (!referer.empty()) ok &= curl_easy_setopt(h, CURLOPT_REFERER, referer.c_str()) == CURLE_OK;
  ok &= headers.Add("Cache-Control: no-cache") && headers.Add("Pragma: no-cache");
  // Set after the last Add, so the handle sees the complete list. `headers` outlives the handle
  // (see Exchange).
  ok &= curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.list) == CURLE_OK;
  // Connection.
  // Redirects are followed by Perform, one checked hop at a time.
  ok &= curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
  ok &= curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout_.count())) == CURLE_OK;
  // libcurl then uses no signals for its time-outs, since the transfer may run off the main
  // thread.
  ok &= curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  // An empty proxy also overrides the proxy environment variables.
  if (!useProxy_) ok &= curl_easy_setopt(h, CURLOPT_PROXY, "") == CURLE_OK;
  ok &= curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
  ok &= curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
  if (!caBundle_.empty()) ok &= curl_easy_setopt(h, CURLOPT_CAINFO, caBundle_.c_str()) == CURLE_OK;
  // The answer.
  ok &= curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxResponseBytes)) == CURLE_OK;
  ok &= curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody) == CURLE_OK;
  ok &= curl_easy_setopt(h, CURLOPT_WRITEDATA, &t) == CURLE_OK;
  ok &= curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeader) == CURLE_OK;
  ok &= curl_easy_setopt(h, CURLOPT_HEADERDATA, &t) == CURLE_OK;
  ok &= curl_easy_setopt(h, CURLOPT_SOCKOPTFUNCTION, &OnSocket) == CURLE_OK;
  ok &= curl_easy_setopt(h, CURLOPT_SOCKOPTDATA, &t) == CURLE_OK;
  ok &= curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, &OnRequestSent) == CURLE_OK;
  ok &= curl_easy_setopt(h, CURLOPT_PREREQDATA, &t) == CURLE_OK;
  return ok ? CURLE_OK : CURLE_FAILED_INIT;
}

// A window of the low-speed limit that came fast enough makes way for the
// next one.
long clsNet::Limit(Transfer& t) const {
  // Checked in this order: the stop request and the deadline also apply while connecting.
  if (StopRequested()) return kStopped;
  const auto now = SteadyClock::now();
  if (now >= callEnd_) return kDeadlinePassed;
  if (!t.awaitingAnswer) return 0;
  // The idle limit: for example, with 15 s, 15.1 s without a header or body byte ends the call.
  if (now - t.lastActivity > receiveTimeout_) return CURLE_OPERATION_TIMEDOUT;
  const auto window = now - t.windowStart;
  if (lowSpeedBytes_ > 0 && window >= lowSpeedWindow_) {
    const double seconds = std::chrono::duration<double>(window).count();
    // Example: 100 bytes/s over a 15 s window needs 1500 bytes. With 1200 the call ends as
    // kTooSlow, and with 1600 a new window starts at the current count.
    if (static_cast<double>(t.received - t.windowBytes) < static_cast<double>(lowSpeedBytes_) * seconds)
      return kTooSlow;
    t.StartWindow();
  }
  return 0;
}

long clsNet::Run(CURL* easy, Transfer& t) {
  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) return CURLE_FAILED_INIT;
  Attached attached{multi_, easy};
  // Lets pending events run once before the first network step.
  env_.ui.ProcessEvents();
  // The bytes come to the user interface as they arrive (the 受信 count).
  std::size_t told = 0;
  auto tell = [&] {
    if (t.received > told) env_.ui.AddReceivedBytes(t.received - told);
    told = t.received;
  };
  int running = 1;
  for (;;) {
    if (curl_multi_perform(multi_, &running) != CURLM_OK) return CURLE_FAILED_INIT;
    tell();
    if (running == 0) break;
    // After the bytes waiting were taken: they count.
    if (const long limit = Limit(t); limit != 0) return limit;
    env_.ui.ProcessEvents();
    if (curl_multi_poll(multi_, nullptr, 0, kPumpIntervalMs, nullptr) != CURLM_OK) return CURLE_FAILED_INIT;
  }
  CURLcode result = CURLE_FAILED_INIT;
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
    // Only this handle's DONE message counts. If none is read, the result stays CURLE_FAILED_INIT.
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) result = msg->data.result;
  }
  return result;
}

std::string clsNet::DescribeFailure(long code) {
  // The k* values are negative and tested before the status range, so they never reach the libcurl
  // switch.
  if (code == 0) return "no failure";
  if (code == kRedirectRefused) return "the site redirected to an address that is not https on its own host and port";
  if (code == kDeadlinePassed) return "the page did not come within the deadline of the request";
  if (code == kTooSlow) return "the site sent the page too slowly";
  if (code == kStopped) return "stopped on request";
  if (code >= 100) return "the server answered HTTP " + std::to_string(code) + " without a page";
  switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
      return "the site's certificate was refused (" + std::string(curl_easy_strerror(static_cast<CURLcode>(code))) +
             ")";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
      return "the site is unreachable (" + std::string(curl_easy_strerror(static_cast<CURLcode>(code))) + ")";
    default:
      return curl_easy_strerror(static_cast<CURLcode>(code));
  }
}

namespace {

std::string Seconds(std::chrono::milliseconds ms) {
  const auto whole = ms.count() / 1000;
  // Example: 1500 ms gives "1.5 s", 45000 ms gives "45 s", and 250 ms gives "0.2 s" (tenths are
  // truncated).
  const auto tenths = ms.count() % 1000 / 100;
  return std::to_string(whole) + (tenths != 0 ? "." + std::to_string(tenths) : std::string()) + " s";
}

}  // namespace

std::string clsNet::Reason(long failure) const {
  // Deadline and low-speed failures get this object's own settings in the sentence. Every other
  // value gets the static wording of DescribeFailure.
  switch (failure) {
    case kDeadlinePassed:
      return "the page did not come within the deadline of " + Seconds(deadline_) +
             " (connect and receive time-outs of the settings)";
    case kTooSlow:
      return "the site sent the page too slowly (under " + std::to_string(lowSpeedBytes_) + " bytes a second for " +
             Seconds(lowSpeedWindow_) + ")";
    default:
      return DescribeFailure(failure);
  }
}

}  // namespace velmora
