#pragma once
// The login form the site accepts. The fields must come exactly in this
// order with exactly these names and values (as the site's own page posts
// them); only the subscriber number and the birth date vary:
//
//   HANDLERR=WP001S&LOGINR=TRUE&BEFOREHANDLERR=WP001&K_LOGIN_INFO=null&
//   LOGIN_KIND=&NUM6FLG=&MEMBERNUMR=<8 digits>&MEMBERIDR=<yyyymmdd>&
//   B1.x=41&B1.Y=24&B1=%83%8D%83O%83C%83%93
//
// (one line, no spaces; the last value is the encoded button text ログイン).

#include <string>
#include <string_view>

namespace velmora::spat4sim {

struct SimCredentials {
  std::string memberNumber = "12345678";  // 加入者番号, eight digits
  std::string birthDate = "19700101";     // 利用者ID, yyyymmdd
};

enum class LoginCheck {
  Accepted,
  Malformed,         // fields missing, extra, reordered, or with other values
  WrongCredentials,  // well-formed, but not the configured member
};

LoginCheck CheckLoginForm(std::string_view body, const SimCredentials& credentials);

}  // namespace velmora::spat4sim
