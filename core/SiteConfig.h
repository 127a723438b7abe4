#pragma once
// Where the program goes on the network: the SPAT4 site's base address, the
// racing association's site and, optionally, a CA bundle to check their
// certificates with (for a test site with its own certificate authority).
//
// The values come from Site.ini in the program folder, a file of its own so
// that the settings file, rewritten line by line, never loses them:
//
//   [Site]
//   SiteUrl=https://www.spat4.jp/keiba/pc
//   NankanUrl=https://www.nankankeiba.com
//   CaFile=certs/test-ca.pem        (relative to the program folder)
//
// A missing file gives the defaults. A Site.ini that is there names the
// site: one that cannot be read (a folder, a device, a dangling link,
// garbage, larger than kMaxFileBytes), has no [Site] section or no SiteUrl
// in it, a key there that is none of the three (a misspelt SiteUrl) or an
// empty value is an error naming the file, never a quiet fall-back to the
// real site. The command-line options --site and --ca-file
// override the file. Only https addresses are
// taken, without user, query or fragment; a trailing "/" is dropped.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/ProgramFolder.h"

namespace velmora {

class SiteConfig {
 public:
  static constexpr std::string_view kDefaultSiteUrl = "https://www.spat4.jp/keiba/pc";
  static constexpr std::string_view kDefaultNankanUrl = "https://www.nankankeiba.com";
  static constexpr std::size_t kMaxFileBytes = 64u * 1024u;

  SiteConfig();

  // Reads the program folder's Site.ini over the current values. False, with the
  // reason in error, when the file cannot be read (nothing is taken) or a
  // value in it is not acceptable (the other values are still taken).
  bool Load(const ProgramFolder& programFolder, std::string& error);

  // Each false, with the reason in error and the old value kept, when the
  // value is not acceptable.
  bool SetSiteUrl(std::string_view url, std::string& error);
  bool SetNankanUrl(std::string_view url, std::string& error);
  // An existing file; relative paths are taken from base (empty: the
  // current folder). Empty clears it (the system's CA store is used).
  bool SetCaFile(std::string_view file, std::string& error, const std::filesystem::path& base = {});

  const std::string& SiteUrl() const { return siteUrl_; }
  const std::string& NankanUrl() const { return nankanUrl_; }
  const std::string& CaFile() const { return caFile_; }

  // Parts of SiteUrl: the host name ("www.spat4.jp"), the port (443 unless
  // given), host with the port as written ("localhost:8443"), and the path
  // ("/keiba/pc"; "/" when the address has none).
  std::string SiteHost() const;
  int SitePort() const;
  std::string SiteAuthority() const;
  std::string SitePath() const;

 private:
  std::string siteUrl_;
  std::string nankanUrl_;
  std::string caFile_;
};

// The parts of an https address; ok false (with error) when it is not one.
struct HttpsAddress {
  bool ok = false;
  std::string error;
  std::string normalized;  // scheme and host in lower case, no trailing "/"
  std::string host;
  int port = 443;
  std::string authority;  // host, and ":port" when given
  std::string path;       // "" or starting with "/"
};
HttpsAddress ParseHttpsAddress(std::string_view url);

}  // namespace velmora
