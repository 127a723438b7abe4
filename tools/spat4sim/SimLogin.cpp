/*
 * Checks a posted login body. It first parses the body with SimForm and compares it field by
 * field, in order, against a fixed list of names and raw values. Only a body in exactly that shape
 * is then compared with the configured member number and birth date.
 */
#include "tools/spat4sim/SimLogin.h"

#include <algorithm>
#include <array>

#include "tools/spat4sim/SimForm.h"

namespace velmora::spat4sim {
namespace {

struct Expected {
  const char* name;
  const char* value;  // nullptr: an eight-digit value checked against the credentials
};

// Position matters: field i of the body is compared with entry i, and values are compared still
// percent-encoded.
constexpr std::array<Expected, 11> kLoginFields = {{
    {"HANDLERR", "WP001S"},
    {"LOGINR", "TRUE"},
    {"BEFOREHANDLERR", "WP001"},
    {"K_LOGIN_INFO", "null"},
    {"LOGIN_KIND", ""},
    {"NUM6FLG", ""},
    {"MEMBERNUMR", nullptr},
    {"MEMBERIDR", nullptr},
    {"B1.x", "41"},
    {"B1.Y", "24"},
    {"B1", "%83%8D%83O%83C%83%93"},
}};

// Exactly eight ASCII digits; "1970011" or "1970-01-01" fails.
bool IsEightDigits(std::string_view s) {
  return s.size() == 8 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

LoginCheck CheckLoginForm(std::string_view body, const SimCredentials& credentials) {
  SimForm form = SimForm::Parse(body);
  const auto& fields = form.Fields();
  // Any missing or extra field, including one from a trailing "&", makes the body Malformed before
  // any name is looked at.
  if (fields.size() != kLoginFields.size()) return LoginCheck::Malformed;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].name != kLoginFields[i].name) return LoginCheck::Malformed;
    if (kLoginFields[i].value != nullptr ? fields[i].value != kLoginFields[i].value : !IsEightDigits(fields[i].value)) {
      return LoginCheck::Malformed;
    }
  }
  // Both values are compared raw, without decoding; a well-formed body with another eight-digit
  // number gives WrongCredentials, not Malformed.
  bool match =
      form.RawValue("MEMBERNUMR") == credentials.memberNumber && form.RawValue("MEMBERIDR") == credentials.birthDate;
  return match ? LoginCheck::Accepted : LoginCheck::WrongCredentials;
}

}  // namespace velmora::spat4sim
