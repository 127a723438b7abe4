/*
 * Tests SiteConfig: the built-in addresses and their parts, which addresses the setters take and
 * how they are normalized, loading Site.ini from a temporary program folder and overriding it
 * afterwards, and the ways a Site.ini that exists can still be refused. Each refused file also
 * checks that the error names the file and the reason, and that the built-in SiteUrl is still in
 * force.
 */
#include "core/SiteConfig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/AtomicFile.h"

#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

TEST(SiteConfig, DefaultsAndTheirParts) {
  SiteConfig c;
  EXPECT_EQ(c.SiteUrl(), "https://www.spat4.jp/keiba/pc");
  EXPECT_EQ(c.NankanUrl(), "https://www.nankankeiba.com");
  EXPECT_EQ(c.CaFile(), "");
  EXPECT_EQ(c.SiteHost(), "www.spat4.jp");
  EXPECT_EQ(c.SitePort(), 443);
  EXPECT_EQ(c.SiteAuthority(), "www.spat4.jp");
  EXPECT_EQ(c.SitePath(), "/keiba/pc");
}

TEST(SiteConfig, OnlyHttpsAddresses) {
  struct Case {
    const char* url;
    const char* normalized;  // nullptr: refused
  };
  // A null normalized means refused. Each refusal message must contain "https", which Fail's fixed
  // prefix puts in every one.
  const Case cases[] = {
      {"HTTPS://LocalHost:8443/keiba/pc/", "https://localhost:8443/keiba/pc"},
      {"https://127.0.0.1", "https://127.0.0.1"},
      {"https://[::1]:8443/x", "https://[::1]:8443/x"},
      {"http://www.spat4.jp/keiba/pc", nullptr},
      {"ftp://host/", nullptr},
      {"www.spat4.jp/keiba/pc", nullptr},
      {"https://", nullptr},
      {"https:///path", nullptr},
      {"https://user@host/", nullptr},
      {"https://host/path?q=1", nullptr},
      {"https://host/a b", nullptr},
      {"https://host:0/", nullptr},
      {"https://host:99999/", nullptr},
      {"https://ho_st/", nullptr},
      {"https://[7:1]:8443/", nullptr},  // brackets, but no IPv6 address
      {"https://[::ffff:127.0.0.1]/", "https://[::ffff:127.0.0.1]"},
  };
  for (const Case& c : cases) {
    // A fresh SiteConfig for each case, so a refused address can be checked against the default
    // and not an earlier case's value.
    SiteConfig config;
    std::string error;
    bool ok = config.SetSiteUrl(c.url, error);
    if (c.normalized) {
      EXPECT_TRUE(ok) << c.url << ": " << error;
      EXPECT_EQ(config.SiteUrl(), c.normalized);
    } else {
      EXPECT_FALSE(ok) << c.url;
      EXPECT_NE(error.find("https"), std::string::npos) << error;
      EXPECT_EQ(config.SiteUrl(), SiteConfig::kDefaultSiteUrl);
    }
  }
  SiteConfig local;
  std::string error;
  ASSERT_TRUE(local.SetSiteUrl("https://localhost:8443", error));
  EXPECT_EQ(local.SiteHost(), "localhost");
  EXPECT_EQ(local.SitePort(), 8443);
  EXPECT_EQ(local.SiteAuthority(), "localhost:8443");
  // The address has no path: SitePath gives "/" while SiteUrl keeps no trailing slash.
  EXPECT_EQ(local.SitePath(), "/");
  EXPECT_FALSE(local.SetNankanUrl("http://www.nankankeiba.com", error));
}

TEST(SiteConfig, FileThenCommandLine) {
  test::TempDir dir;
  dir.Write("certs/ca.pem", "-----BEGIN CERTIFICATE-----\n");
  // Lower-case section and key names, spaces around '=', CRLF endings and a comment line all pass;
  // CaFile is relative and resolved from the program folder.
  dir.Write("Site.ini",
            "; test site\r\n[site]\r\nsiteurl = https://localhost:8443/keiba/pc\r\n"
            "NankanUrl=https://localhost:8443/nankan\r\nCaFile=certs/ca.pem\r\n");
  SiteConfig c;
  std::string error;
  ASSERT_TRUE(c.Load(dir.path(), error)) << error;
  EXPECT_EQ(c.SiteUrl(), "https://localhost:8443/keiba/pc");
  EXPECT_EQ(c.NankanUrl(), "https://localhost:8443/nankan");
  // The CA path comes back absolute, joined to the program folder.
  EXPECT_EQ(c.CaFile(), (dir.path() / "certs/ca.pem").string());
  // The command line comes after the file and wins.
  ASSERT_TRUE(c.SetSiteUrl("https://other.example/keiba/pc", error));
  ASSERT_TRUE(c.SetCaFile("", error));
  EXPECT_EQ(c.SiteHost(), "other.example");
  EXPECT_EQ(c.CaFile(), "");
  // A missing bundle is refused, and its name appears in the error.
  EXPECT_FALSE(c.SetCaFile((dir / "missing.pem").string(), error));
  EXPECT_NE(error.find("missing.pem"), std::string::npos);
}

TEST(SiteConfig, MissingFileGivesDefaultsAndABadFileIsNamed) {
  test::TempDir dir;
  SiteConfig c;
  std::string error;
  // Nothing lies at Site.ini, so Load succeeds and the defaults stay.
  EXPECT_TRUE(c.Load(dir.path(), error));
  EXPECT_EQ(c.SiteUrl(), SiteConfig::kDefaultSiteUrl);
  dir.Write("Site.ini", "[Site]\r\nSiteUrl=http://insecure/\r\nNankanUrl=https://n.example\r\n");
  // The http SiteUrl makes Load fail, yet the valid NankanUrl after it is still taken, and SiteUrl
  // keeps its default.
  EXPECT_FALSE(c.Load(dir.path(), error));
  EXPECT_NE(error.find("Site.ini"), std::string::npos) << error;
  EXPECT_EQ(c.SiteUrl(), SiteConfig::kDefaultSiteUrl);
  EXPECT_EQ(c.NankanUrl(), "https://n.example");
}

// A Site.ini that is there but cannot be read is an error naming the file,
// and nothing of it (and no built-in fall-back) is taken silently.
TEST(SiteConfig, AnUnreadableFileIsAnError) {
  // How Site.ini is made for a case: written as text, created as a folder, made a link to a device
  // that never ends, or written and then stripped of all permissions.
  enum class Make { Text, Folder, EndlessDevice, Unreadable };
  struct Case {
    const char* name;
    Make make;
    std::string bytes;
    const char* why;
  };
  // Line numbers in the expected reasons count from 1, as CheckSiteFile reports them. "too large"
  // puts a comment line of kMaxFileBytes bytes after the header, so the file is over the limit.
  const Case cases[] = {
      {"garbage", Make::Text, "\x89PNG\r\n\x1a\n\x01\x02 binary", "1行目が"},
      {"garbage after the section", Make::Text, "[Site]\r\nSiteUrl=https://t.example\r\nwhat is this\r\n", "3行目が"},
      {"a NUL byte", Make::Text, std::string("[Site]\r\nSiteUrl=https://t.exa\0mple\r\n", 33), "2行目が"},
      {"no [Site] section", Make::Text, "[Other]\r\nSiteUrl=https://t.example\r\n", "[Site] セクションがありません"},
      {"empty", Make::Text, "", "[Site] セクションがありません"},
      {"too large", Make::Text, "[Site]\r\n;" + std::string(SiteConfig::kMaxFileBytes, 'x') + "\r\n", "バイトより大きい"},
      {"a folder", Make::Folder, "", "読み込めるファイルではありません"},
      {"a link to an endless device", Make::EndlessDevice, "", "はリンク (/dev/zero)"},
      {"no permission", Make::Unreadable, "[Site]\r\nSiteUrl=https://t.example\r\n", "を読み込めません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const auto file = dir.path() / "Site.ini";
    if (c.make == Make::Folder) std::filesystem::create_directory(file);
    // The link is refused as a link before any read, so /dev/zero is never read; the error names
    // the target.
    if (c.make == Make::EndlessDevice) std::filesystem::create_symlink("/dev/zero", file);
    if (c.make == Make::Text || c.make == Make::Unreadable) dir.Write("Site.ini", c.bytes);
    if (c.make == Make::Unreadable) {
      // With no permissions the file is still there and regular, so the refusal comes from the
      // read step.
      std::filesystem::permissions(file, std::filesystem::perms::none);
      if (::access(file.c_str(), R_OK) == 0) continue;  // run as root: every file is readable
    }
    SiteConfig config;
    std::string error;
    EXPECT_FALSE(config.Load(dir.path(), error));
    // The full path of Site.ini must appear in every error.
    EXPECT_NE(error.find(PathToUtf8(file)), std::string::npos) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_EQ(config.SiteUrl(), SiteConfig::kDefaultSiteUrl);  // the caller stops; nothing was taken
  }
}

// A Site.ini that is there but names no site (an empty or misspelt
// SiteUrl, a dangling link) is an error naming the file: the program must
// not go to the real site when the user meant another.
TEST(SiteConfig, AFileThatNamesNoSiteIsAnError) {
  struct Case {
    const char* name;
    std::string bytes;  // empty: Site.ini is a link to a file that is not there
    const char* why;
  };
  // An empty bytes value marks the dangling-link case; "quotes only" expects a value of two double
  // quotes to count as empty.
  const Case cases[] = {
      {"empty SiteUrl", "[Site]\r\nSiteUrl=\r\n", "SiteUrl= が空です"},
      {"blank SiteUrl", "[Site]\r\nSiteUrl =  \r\nCaFile=x.pem\r\n", "SiteUrl= が空です"},
      {"quotes only", "[Site]\r\nSiteUrl=\"\"\r\n", "SiteUrl= が空です"},
      {"misspelt key", "[Site]\r\nSiteURI=https://localhost:8443/keiba/pc\r\n", "SiteURI というキーはありません"},
      {"misspelt beside a good one", "[Site]\r\nSiteUrl=https://t.example\r\nNankanUr=https://n.example\r\n",
       "NankanUr というキーはありません"},
      {"empty NankanUrl", "[Site]\r\nSiteUrl=https://t.example\r\nNankanUrl=\r\n", "NankanUrl= が空です"},
      {"no SiteUrl", "[Site]\r\n; SiteUrl=https://t.example\r\n", "[Site] に SiteUrl がありません"},
      {"SiteUrl in another section", "[Site]\r\n[Other]\r\nSiteUrl=https://t.example\r\n", "[Site] に SiteUrl がありません"},
      {"two [Site] sections", "[Site]\r\nSiteUrl=https://t.example\r\n[site]\r\nSiteUrl=https://u.example\r\n",
       "[Site] セクションが2つ以上"},
      {"dangling link", "", "がありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const auto file = dir.path() / "Site.ini";
    if (c.bytes.empty()) {
      // The link points at gone.ini, which is never created.
      std::filesystem::create_symlink(dir.path() / "gone.ini", file);
    } else {
      dir.Write("Site.ini", c.bytes);
    }
    SiteConfig config;
    std::string error;
    EXPECT_FALSE(config.Load(dir.path(), error));
    EXPECT_NE(error.find(PathToUtf8(file)), std::string::npos) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_EQ(config.SiteUrl(), SiteConfig::kDefaultSiteUrl);
  }
  // Not even a link to a good file is followed: it is named, and the
  // built-in address is not taken in its place.
  test::TempDir dir;
  dir.Write("real.ini", "[Site]\r\nSiteUrl=https://t.example/keiba/pc\r\n");
  // real.ini would load on its own, but the link to it is still refused.
  std::filesystem::create_symlink(dir.path() / "real.ini", dir.path() / "Site.ini");
  SiteConfig config;
  std::string error;
  EXPECT_FALSE(config.Load(dir.path(), error));
  EXPECT_NE(error.find("Site.ini はリンク ("), std::string::npos) << error;
  EXPECT_NE(error.find("ファイルそのものを置いてください"), std::string::npos) << error;
}

}  // namespace
}  // namespace velmora
