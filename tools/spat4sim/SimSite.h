#pragma once
// The site itself, apart from the network: takes a request, gives the page.
// All of it lives under the one path /keiba/pc; the handler of a request is
// the HANDLERR field of its form (POST) or of its query.
//
//   GET  /keiba/pc                   top page (no session needed)
//   POST /keiba/pc HANDLERR=WP001S   login: checks the form, opens a session
//                                    (cookie JSESSIONID) and answers with the
//                                    meeting page
//   POST /keiba/pc HANDLERR=WP002S   logout: closes the session
//   any other handler                needs the session cookie; pages are
//                                    added with RegisterHandler
//
// Outside service hours, or while stopped, every request gets the
// service-stopped page. Failures of the user (bad form, no session, unknown
// handler) get the error page with status 200, as the site does.
//
// Thread-safe: the server calls Handle on several threads at once.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Clock.h"
#include "core/DateTime.h"
#include "tools/spat4sim/SimDay.h"
#include "tools/spat4sim/SimForm.h"
#include "tools/spat4sim/SimLogin.h"
#include "tools/spat4sim/SimSessions.h"

namespace velmora::spat4sim {

struct SimHttpRequest {
  std::string method;  // "GET" or "POST"
  std::string path;
  std::string query;  // after "?", as sent
  std::string body;
  std::string cookie;       // the Cookie header
  std::string contentType;  // the Content-Type header
};

struct SimResponse {
  int status = 200;
  std::string html;  // UTF-8; sent in code page 932
  std::vector<std::pair<std::string, std::string>> headers;
};

// What a page handler gets: the request, already taken apart.
struct SimPageRequest {
  const SimHttpRequest& http;
  const std::string& handler;
  const SimForm& query;
  const SimForm& form;
  const std::string& sessionId;
  DateTime now;
  const SimDay& day;
  SimSessions& sessions;
};

using SimPageHandler = std::function<SimResponse(const SimPageRequest&)>;

struct SimServiceHours {
  int openMinute = 6 * 60;         // 06:00
  int closeMinute = 23 * 60 + 30;  // 23:30
  bool Contains(DateTime now) const;
  std::string Text() const;  // "6:00～23:30"
};

class SimSite {
 public:
  static constexpr std::string_view kPath = "/keiba/pc";

  SimSite(SimDay day, std::shared_ptr<const Clock> clock);

  SimResponse Handle(const SimHttpRequest& request);
  // HANDLERR of the form, else of the query; empty when neither has one.
  static std::string HandlerOf(const SimHttpRequest& request);

  const SimDay& Day() const { return day_; }
  SimSessions& Sessions() { return sessions_; }

  void SetCredentials(SimCredentials credentials);
  SimCredentials Credentials() const;
  // The switch alone; IsOpen also looks at the hours.
  void SetServiceStopped(bool stopped);
  bool ServiceStopped() const;
  void SetServiceHours(SimServiceHours hours);
  SimServiceHours Hours() const;
  bool IsOpen(DateTime now) const;
  void SetClock(std::shared_ptr<const Clock> clock);
  DateTime Now() const;

  // Pages behind a session, by handler name ("WP103S").
  void RegisterHandler(const std::string& handler, SimPageHandler page);

  SimResponse ErrorPage(std::string_view message) const;
  SimResponse StoppedPage() const;

 private:
  SimResponse Login(const SimHttpRequest& request, DateTime now);
  SimResponse Logout(const std::string& sessionId);
  SimResponse SessionPage(const SimHttpRequest& request, const std::string& handler, DateTime now);

  const SimDay day_;
  SimSessions sessions_;
  mutable std::mutex mutex_;
  std::shared_ptr<const Clock> clock_;
  SimCredentials credentials_;
  SimServiceHours hours_;
  bool stopped_ = false;
  std::map<std::string, SimPageHandler> handlers_;
};

}  // namespace velmora::spat4sim
