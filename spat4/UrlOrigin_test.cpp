/*
 * Table-driven tests of OriginOf and IsFollowedRedirect: each case pairs an address with the
 * origin text or redirect verdict it should give, and SCOPED_TRACE tags any failure with that
 * address.
 */
#include "spat4/UrlOrigin.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(UrlOriginTest, OriginsOfAddresses) {
  struct Case {
    const char* url;
    const char* origin;  // nullptr: not an absolute address
  };
  const Case cases[] = {
      {"https://www.example.jp/keiba/pc?x=1", "https://www.example.jp:443"},
      {"HTTPS://WWW.Example.JP:443/", "https://www.example.jp:443"},
      {"http://127.0.0.1/a", "http://127.0.0.1:80"},
      {"https://[::1]:8443/", "https://[::1]:8443"},
      {"https://user:pw@evil.test/", "https://evil.test:443"},
      {"/keiba/pc", nullptr},
      {"www.example.jp/keiba/pc", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const auto origin = OriginOf(c.url);
    // ASSERT ends the test when presence is wrong, so origin is dereferenced only when the case
    // expects one.
    ASSERT_EQ(origin.has_value(), c.origin != nullptr);
    if (origin) {
      EXPECT_EQ(origin->Text(), c.origin);
    }
  }
}

TEST(UrlOriginTest, OnlyHttpsOnTheSameHostAndPortIsFollowed) {
  // Every target below is judged as a redirect from this https site on the default port 443.
  const char* site = "https://www.example.jp/keiba/pc";
  struct Case {
    const char* to;
    bool followed;
  };
  // Userinfo before the host, a look-alike suffix host, an origin inside the query, other schemes
  // and a relative address all fail the scheme, host or port test.
  const Case cases[] = {
      {"https://www.example.jp/keiba/pc?HANDLERR=P001S", true},
      {"https://WWW.EXAMPLE.JP:443/other", true},
      {"http://www.example.jp/keiba/pc", false},
      {"https://www.example.jp:8443/keiba/pc", false},
      {"https://www.example.jp.evil.test/keiba/pc", false},
      {"https://www.example.jp@evil.test/keiba/pc", false},
      {"https://evil.test/?https://www.example.jp/", false},
      {"ftp://www.example.jp/", false},
      {"file:///etc/passwd", false},
      {"/keiba/pc", false},  // the client resolves relative addresses first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    EXPECT_EQ(IsFollowedRedirect(site, c.to), c.followed);
  }
  // From plain http, not even to the same host.
  EXPECT_FALSE(IsFollowedRedirect("http://127.0.0.1:8080/", "http://127.0.0.1:8080/x"));
  // The same rule on a non-default port: https to the same host and port 8443 is followed.
  EXPECT_TRUE(IsFollowedRedirect("https://127.0.0.1:8443/", "https://127.0.0.1:8443/x"));
}

}  // namespace
}  // namespace velmora
