#pragma once
// The site's fixed pages: the top page with the login form, the page shown
// outside service hours, the error page, the page after logout, and the
// server's own answer to an internal failure.

#include <string>
#include <string_view>

namespace velmora::spat4sim {

class SimBasicPages {
 public:
  // The texts the program recognises the pages by.
  static constexpr std::string_view kServiceStopped = "SPAT4 インターネット投票 サービス停止";
  static constexpr std::string_view kError = "インターネット投票 エラー";

  // `hours` as shown to the user, e.g. "6:00～23:30".
  static std::string Top(std::string_view hours);
  static std::string ServiceStopped(std::string_view hours);
  static std::string Error(std::string_view message);
  static std::string LoggedOut();
  static std::string InternalServerError();  // plain ASCII, as a web server writes it
};

}  // namespace velmora::spat4sim
