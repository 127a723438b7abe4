#pragma once
// The origin of an address (scheme, host and port) and the rule for which
// redirects the HTTP client follows.
//
// A redirect from the site may lead only to https on the site's own host and
// port. Anything else would carry the login form (a 307 or 308 sends the
// form again), the session cookie or the next page over plain http or to
// another server, so it ends the request instead.

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

struct UrlOrigin {
  std::string scheme;  // lower case
  std::string host;    // lower case, IPv6 without brackets
  long port = 0;       // the scheme's default when the address names none

  bool operator==(const UrlOrigin&) const = default;
  // "scheme://host:port", for messages.
  std::string Text() const;
};

// The origin of an absolute address; nullopt when it is not one.
std::optional<UrlOrigin> OriginOf(std::string_view url);

// Whether a redirect from `from` to the absolute address `to` is followed:
// `to` is https on the host and port of `from`.
bool IsFollowedRedirect(std::string_view from, std::string_view to);

}  // namespace velmora
