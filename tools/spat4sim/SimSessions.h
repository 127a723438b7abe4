#pragma once
// The site's login sessions, kept by a cookie. Thread-safe: the server
// answers requests on several threads. Pages that need state between
// requests (the race chosen on one page, used by the next) keep it as named
// values of the session.

#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace velmora::spat4sim {

class SimSessions {
 public:
  static constexpr const char* kCookieName = "JSESSIONID";

  SimSessions();

  // A new session; the result is its id (the cookie value).
  std::string Open();
  bool IsOpen(std::string_view id) const;
  void Close(std::string_view id);
  void CloseAll();
  std::size_t Count() const;

  void SetValue(std::string_view id, const std::string& key, const std::string& value);
  std::optional<std::string> Value(std::string_view id, const std::string& key) const;

  // The session id in a Cookie header ("a=b; JSESSIONID=..."); empty when none.
  static std::string IdFromCookieHeader(std::string_view cookie);

 private:
  mutable std::mutex mutex_;
  std::mt19937_64 random_;
  std::map<std::string, std::map<std::string, std::string>, std::less<>> sessions_;
};

}  // namespace velmora::spat4sim
