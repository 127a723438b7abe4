/*
 * Parses an address with libcurl's URL API into a lower-cased scheme, host and port, and decides
 * from two such origins whether a redirect is followed. OriginOf fills a UrlOrigin, Text formats
 * it for messages, and IsFollowedRedirect compares the origins of both ends.
 */
#include "spat4/UrlOrigin.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>

namespace velmora {
namespace {

using UrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

// Returns one component as an owned string and frees curl's copy; nullopt when curl reports an
// error or gives no value.
std::optional<std::string> Part(CURLU* url, CURLUPart what, unsigned int flags) {
  char* value = nullptr;
  if (curl_url_get(url, what, &value, flags) != CURLUE_OK || value == nullptr) return std::nullopt;
  std::string text(value);
  curl_free(value);
  return text;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string UrlOrigin::Text() const {
  const bool v6 = host.find(':') != std::string::npos;
  return scheme + "://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<UrlOrigin> OriginOf(std::string_view url) {
  UrlHandle handle(curl_url(), &curl_url_cleanup);
  if (!handle || url.find('\0') != std::string_view::npos) return std::nullopt;
  // Without a default scheme: an address without one is not absolute.
  if (curl_url_set(handle.get(), CURLUPART_URL, std::string(url).c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return std::nullopt;
  }
  const auto scheme = Part(handle.get(), CURLUPART_SCHEME, 0);
  const auto host = Part(handle.get(), CURLUPART_HOST, 0);
  const auto port = Part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!scheme || !host || host->empty()) return std::nullopt;
  UrlOrigin origin;
  origin.scheme = Lower(*scheme);
  origin.host = Lower(*host);
  if (origin.host.size() >= 2 && origin.host.front() == '[' && origin.host.back() == ']') {
    origin.host = origin.host.substr(1, origin.host.size() - 2);
  }
  if (port) {
    try {
      origin.port = std::stol(*port);
    } catch (...) {
      return std::nullopt;
    }
  }
  return origin;
}

bool IsFollowedRedirect(std::string_view from, std::string_view to) {
  const auto source = OriginOf(from);
  const auto target = OriginOf(to);
  return source && target && target->scheme == "https" && target->host == source->host &&
         target->port == source->port && target->port > 0;
}

}  // namespace velmora
