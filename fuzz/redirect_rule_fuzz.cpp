// The redirect rule of the HTTP client without a network: the first line of
// the input is the address asked for, each further line a Location header
// the answer could carry. Every Location is made absolute against the
// address the way libcurl makes the redirect address it reports, then:
//
// - a followed redirect leads to https on the host and port asked for;
// - an origin that can be named reads back as the same origin from its text
//   (the refused-redirect messages name it);
// - the site's address as SiteConfig takes it has the origin libcurl
//   connects to.

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/SiteConfig.h"
#include "core/Text.h"
#include "fuzz/FuzzSupport.h"
#include "spat4/UrlOrigin.h"

namespace {

using namespace velmora;
using fuzz::Check;

// The Location made absolute against `base` (libcurl resolves a relative
// Location the same way before it reports the redirect address).
std::optional<std::string> Resolve(const std::string& base, const std::string& location) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
  if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return std::nullopt;
  if (curl_url_set(url.get(), CURLUPART_URL, location.c_str(), CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE) !=
      CURLUE_OK)
    return std::nullopt;
  char* text = nullptr;
  if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK || text == nullptr) return std::nullopt;
  std::string out(text);
  curl_free(text);
  return out;
}

void CheckOrigin(std::string_view url) {
  const auto origin = OriginOf(url);
  if (!origin) return;
  Check(!origin->scheme.empty() && !origin->host.empty());
  Check(OriginOf(origin->Text()) == origin);
}

void CheckSiteAddress(const std::string& url) {
  SiteConfig config;
  std::string error;
  if (!config.SetSiteUrl(url, error)) return;
  const auto origin = OriginOf(config.SiteUrl());
  Check(origin && origin->scheme == "https" && origin->port == config.SitePort());
  Check(OriginOf("https://" + config.SiteAuthority() + config.SitePath()) == origin);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> lines = text::Split(input, "\n");
  if (lines.empty()) return 0;
  const std::string from(lines[0]);
  CheckOrigin(from);
  CheckSiteAddress(from);
  for (std::size_t i = 1; i < lines.size() && i <= 8; ++i) {
    const std::string location(lines[i]);
    CheckOrigin(location);
    const auto to = Resolve(from, location);
    if (!to) continue;
    CheckOrigin(*to);
    if (!IsFollowedRedirect(from, *to)) continue;
    const auto source = OriginOf(from);
    const auto target = OriginOf(*to);
    Check(source && target && target->scheme == "https" && target->host == source->host &&
          target->port == source->port);
  }
  return 0;
}
