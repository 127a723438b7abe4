/*
 * Routes requests of the simulated site. Handle checks the path, then the clock against the
 * service hours and the stop switch, then the HANDLERR name. A login goes to Login; everything
 * else goes through SessionPage, which needs an open session from the cookie before it runs logout
 * or a registered page. Credentials, hours, the switch, the clock and the handlers share one
 * mutex, and getters return copies so pages run without it.
 */
#include "tools/spat4sim/SimSite.h"

#include <cmath>

#include "tools/spat4sim/SimBasicPages.h"
#include "tools/spat4sim/SimMeetingPage.h"

namespace velmora::spat4sim {
namespace {

constexpr std::string_view kLogin = "WP001S";
constexpr std::string_view kLogout = "WP002S";

// Turns minutes into "H:MM": 1410 gives "23:30" and 360 gives "6:00".
std::string HourText(int minute) {
  std::string m = std::to_string(minute % 60);
  return std::to_string(minute / 60) + ":" + (m.size() < 2 ? "0" + m : m);
}

std::string SessionCookie(const std::string& id) {
  return std::string(SimSessions::kCookieName) + "=" + id + "; Path=/keiba; Secure; HttpOnly";
}

bool IsFormContent(std::string_view contentType) {
  // 33 is the length of the form media type, so a trailing "; charset=..." still matches.
  return contentType.substr(0, 33) == "application/x-www-form-urlencoded";
}

}  // namespace

bool SimServiceHours::Contains(DateTime now) const {
  // To the second, so that 23:30 built from day fractions is 23:30 and not a hair before.
  long second = std::lround((now.Serial() - std::floor(now.Serial())) * 86400.0);
  return second >= openMinute * 60L && second < closeMinute * 60L;
}

std::string SimServiceHours::Text() const { return HourText(openMinute) + "～" + HourText(closeMinute); }

SimSite::SimSite(SimDay day, std::shared_ptr<const Clock> clock) : day_(std::move(day)), clock_(std::move(clock)) {
  if (!clock_) clock_ = std::make_shared<SystemClock>();
}

std::string SimSite::HandlerOf(const SimHttpRequest& request) {
  std::string handler = SimForm::Parse(request.body).Value("HANDLERR");
  // A HANDLERR in the body takes precedence over one in the query.
  return handler.empty() ? SimForm::Parse(request.query).Value("HANDLERR") : handler;
}

SimResponse SimSite::Handle(const SimHttpRequest& request) {
  if (request.path != kPath) return {404, "<html><body><h1>Not Found</h1></body></html>\r\n", {}};
  DateTime now = Now();
  // The hours check comes before everything, so outside hours even the top page is the stopped
  // page.
  if (!IsOpen(now)) return StoppedPage();
  std::string handler = HandlerOf(request);
  if (handler.empty()) {
    if (request.method == "GET") return {200, SimBasicPages::Top(Hours().Text()), {}};
    return ErrorPage("不正なリクエストです。");
  }
  if (handler == kLogin) {
    if (request.method != "POST") return ErrorPage("不正なリクエストです。");
    return Login(request, now);
  }
  return SessionPage(request, handler, now);
}

SimResponse SimSite::Login(const SimHttpRequest& request, DateTime now) {
  // The content type is checked before the form is parsed.
  if (!IsFormContent(request.contentType)) return ErrorPage("不正なリクエストです。");
  switch (CheckLoginForm(request.body, Credentials())) {
    case LoginCheck::Malformed:
      return ErrorPage("不正なリクエストです。もう一度ログインしてください。");
    case LoginCheck::WrongCredentials:
      return ErrorPage("加入者番号または利用者IDに誤りがあります。");
    case LoginCheck::Accepted:
      break;
  }
  // A session is opened only for accepted credentials, and its cookie rides on the meeting page.
  std::string id = sessions_.Open();
  SimResponse response{200, SimMeetingPage::Render(day_, now), {}};
  response.headers.emplace_back("Set-Cookie", SessionCookie(id));
  return response;
}

SimResponse SimSite::Logout(const std::string& sessionId) {
  sessions_.Close(sessionId);
  SimResponse response{200, SimBasicPages::LoggedOut(), {}};
  // Max-Age=0 with an empty value tells the browser to delete the cookie.
  response.headers.emplace_back("Set-Cookie", std::string(SimSessions::kCookieName) + "=; Path=/keiba; Max-Age=0");
  return response;
}

SimResponse SimSite::SessionPage(const SimHttpRequest& request, const std::string& handler, DateTime now) {
  std::string sessionId = SimSessions::IdFromCookieHeader(request.cookie);
  // This check comes before logout, so logging out without a valid session gets the error page.
  if (!sessions_.IsOpen(sessionId)) {
    return ErrorPage("ログインしていないか、接続が切断されました。再度ログインしてください。");
  }
  if (handler == kLogout) return Logout(sessionId);
  SimPageHandler page;
  {
    std::lock_guard lock(mutex_);
    auto it = handlers_.find(handler);
    if (it != handlers_.end()) page = it->second;
  }
  if (!page) return ErrorPage("不正なリクエストです。");
  SimForm query = SimForm::Parse(request.query);
  SimForm form = SimForm::Parse(request.body);
  // SimPageRequest holds references to these locals, so they are valid only during this call.
  return page(SimPageRequest{request, handler, query, form, sessionId, now, day_, sessions_});
}

void SimSite::SetCredentials(SimCredentials credentials) {
  std::lock_guard lock(mutex_);
  credentials_ = std::move(credentials);
}

SimCredentials SimSite::Credentials() const {
  std::lock_guard lock(mutex_);
  return credentials_;
}

void SimSite::SetServiceStopped(bool stopped) {
  std::lock_guard lock(mutex_);
  stopped_ = stopped;
}

bool SimSite::ServiceStopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}

void SimSite::SetServiceHours(SimServiceHours hours) {
  std::lock_guard lock(mutex_);
  hours_ = hours;
}

bool SimSite::IsOpen(DateTime now) const {
  std::lock_guard lock(mutex_);
  return !stopped_ && hours_.Contains(now);
}

void SimSite::SetClock(std::shared_ptr<const Clock> clock) {
  std::lock_guard lock(mutex_);
  // A null clock is ignored and the current clock stays.
  if (clock) clock_ = std::move(clock);
}

DateTime SimSite::Now() const {
  // The shared_ptr copy keeps the clock alive while it is read, even if SetClock replaces it at
  // the same moment.
  std::shared_ptr<const Clock> clock;
  {
    std::lock_guard lock(mutex_);
    clock = clock_;
  }
  return clock->Now();
}

void SimSite::RegisterHandler(const std::string& handler, SimPageHandler page) {
  std::lock_guard lock(mutex_);
  handlers_[handler] = std::move(page);
}

SimResponse SimSite::ErrorPage(std::string_view message) const { return {200, SimBasicPages::Error(message), {}}; }

SimResponse SimSite::StoppedPage() const { return {200, SimBasicPages::ServiceStopped(Hours().Text()), {}}; }

SimServiceHours SimSite::Hours() const {
  std::lock_guard lock(mutex_);
  return hours_;
}

}  // namespace velmora::spat4sim
