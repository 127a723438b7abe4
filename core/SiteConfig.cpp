/*
 * Parses and checks the https addresses and the CA bundle path, and loads them from Site.ini.
 * ParseHttpsAddress splits an address into host, port, authority and path and builds its
 * normalized form. The setters store only that form, so the part getters can parse siteUrl_ again
 * on each call. Load first runs CheckSiteFile, which refuses a link, a non-regular or oversized
 * file, any non-INI line and a bad [Site] section; only then are values read through clsIniFile
 * and passed to the setters.
 */
#include "core/SiteConfig.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <system_error>
#include <vector>

#include "core/AtomicFile.h"
#include "core/IniLines.h"
#include "core/clsIniFile.h"

namespace velmora {
namespace {

constexpr std::string_view kScheme = "https://";

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool IsPrintableAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c > ' ' && c < 0x7F && c != '\\'; });
}

bool IsHostName(std::string_view h) {
  if (h.size() > 2 && h.front() == '[' && h.back() == ']') {
    // Only an address the HTTP client can connect to ("[7:1]" is none).
    const std::string address(h.substr(1, h.size() - 2));
    in6_addr parsed{};
    return ::inet_pton(AF_INET6, address.c_str(), &parsed) == 1;
  }
  return !h.empty() && h.front() != '.' && h.front() != '-' &&
         std::all_of(h.begin(), h.end(), [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '.'; });
}

// "8443" -> 8443; 0 when not a port number.
int ParsePort(std::string_view s) {
  // More than five characters can't be a port, so the loop runs at most five times and never
  // overflows. Both "0" and "99999" give 0, which the caller treats as no port.
  if (s.empty() || s.size() > 5) return 0;
  int port = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return 0;
    port = port * 10 + (c - '0');
  }
  return port <= 65535 ? port : 0;
}

// Whether a line of Site.ini is one an INI file may hold: empty, a comment,
// a section or key=value.
bool IsIniLine(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
  // Blanks and a trailing CR were trimmed first, so CRLF files and indented lines pass; "[]" is
  // refused as a section, and a line starting with '=' has no key.
  if (line.empty() || line.front() == ';') return true;
  if (line.front() == '[') return line.size() > 2 && line.back() == ']';
  const std::size_t eq = line.find('=');
  return eq != std::string_view::npos && eq > 0;
}

// The keys of [Site]: one Site.ini names the site, so a key the program
// does not know (a misspelt SiteUrl) or an empty value would otherwise
// leave the built-in address in force without a word.
constexpr std::array<std::string_view, 3> kSiteKeys = {"SiteUrl", "NankanUrl", "CaFile"};

// What is wrong with the [Site] section of a file that is an INI file;
// empty when nothing.
std::string SiteSectionProblem(std::string_view bytes) {
  const std::vector<ini::IniLine> lines = ini::ParseIni(bytes);
  const std::vector<ini::SectionBody> sections = ini::FindSections(lines, ini::NameMatcher("Site"));
  if (sections.empty()) return "[Site] セクションがありません";
  if (sections.size() > 1) return "[Site] セクションが2つ以上あります";
  bool hasSiteUrl = false;
  // Only key lines between the section header and the next section are checked. The first unknown
  // key or empty value ends the check, so a misspelt key is reported before a missing SiteUrl.
  for (std::size_t i = sections[0].first; i < sections[0].last; ++i) {
    const ini::IniLine& line = lines[i];
    if (line.kind != ini::LineKind::Key) continue;
    const auto known = std::find_if(kSiteKeys.begin(), kSiteKeys.end(),
                                    [&](std::string_view key) { return ini::NameMatcher(key).Matches(line.name); });
    const std::string name(line.name);
    if (known == kSiteKeys.end())
      return "[Site] に " + name + " というキーはありません (キーは SiteUrl, NankanUrl, CaFile)";
    if (ini::CleanValue(line.value).empty()) return name + "= が空です";
    hasSiteUrl = hasSiteUrl || *known == "SiteUrl";
  }
  if (!hasSiteUrl) return "[Site] に SiteUrl がありません";
  return {};
}

// Site.ini as it lies in the program folder. True when it is missing (the
// defaults hold) or is a readable INI file whose [Site] section names the
// site; otherwise false with the reason: a file that is there but cannot
// be read, or that names no site, must never leave the built-in address in
// force unnoticed.
bool CheckSiteFile(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  const auto link = std::filesystem::symlink_status(file, ec);
  // symlink_status does not follow links, so not_found here means nothing at all lies at the name,
  // and the built-in defaults stay.
  if (link.type() == std::filesystem::file_type::not_found) return true;
  const std::string name = PathToUtf8(file);
  const auto status = std::filesystem::status(file, ec);
  // Something lies at the name, but status, which follows links, finds nothing: a link whose
  // target is gone.
  if (status.type() == std::filesystem::file_type::not_found) {
    std::error_code readError;
    error = name + " はリンクですが、リンク先 " + PathToUtf8(std::filesystem::read_symlink(file, readError)) +
            " がありません";
    return false;
  }
  // A link to an existing file is refused too, naming its target, so the file read is the one
  // lying in the program folder itself.
  if (link.type() == std::filesystem::file_type::symlink) {
    std::error_code readError;
    error = name + " はリンク (" + PathToUtf8(std::filesystem::read_symlink(file, readError)) +
            ") です。リンクはたどりません。ファイルそのものを置いてください";
    return false;
  }
  if (ec || status.type() != std::filesystem::file_type::regular) {
    error = name + " は読み込めるファイルではありません";
    return false;
  }
  std::string bytes;
  if (ReadRegularFile(file, bytes, SiteConfig::kMaxFileBytes) != FileRead::Read) {
    error = name + " を読み込めません (または " + std::to_string(SiteConfig::kMaxFileBytes) +
            " バイトより大きいファイルです)";
    return false;
  }
  std::size_t start = 0;
  // Because start may equal the size, the piece after the last newline is checked as well: an
  // empty file gives one empty line, which passes. number counts lines from 1 for the error.
  for (int number = 1; start <= bytes.size(); ++number) {
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    const std::string_view line = std::string_view(bytes).substr(start, end - start);
    if (!IsIniLine(line) || line.find('\0') != std::string_view::npos) {
      error = name + ": " + std::to_string(number) + "行目がセクションでもコメントでも key=value でもありません";
      return false;
    }
    start = end + 1;
  }
  const std::string problem = SiteSectionProblem(bytes);
  if (!problem.empty()) error = name + ": " + problem;
  return problem.empty();
}

HttpsAddress Fail(std::string_view url, std::string_view why) {
  HttpsAddress a;
  a.error = "https のアドレスではありません (" + std::string(why) + "): " + std::string(url);
  return a;
}

}  // namespace

HttpsAddress ParseHttpsAddress(std::string_view url) {
  if (url.size() < kScheme.size() || Lower(url.substr(0, kScheme.size())) != kScheme) {
    return Fail(url, "https しか使えません");
  }
  if (!IsPrintableAscii(url)) return Fail(url, "空白などの文字は使えません");
  if (url.find_first_of("?#") != std::string_view::npos) return Fail(url, "? や # は使えません");
  std::string_view rest = url.substr(kScheme.size());
  std::size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  // With no slash the path is empty; trailing slashes are then stripped, so "/keiba/pc/" becomes
  // "/keiba/pc" and a lone "/" becomes empty.
  std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  if (authority.find('@') != std::string_view::npos) return Fail(url, "ユーザー名は使えません");
  HttpsAddress a;
  std::size_t colon = authority.rfind(':');
  // The last colon separates a port only if no ']' follows it: "[::1]:8443" gives port 8443, but
  // in "[::1]" the last colon is inside the brackets and the whole authority is the host.
  if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
    a.port = ParsePort(authority.substr(colon + 1));
    if (a.port == 0) return Fail(url, "ポート番号が正しくありません");
    a.host = Lower(authority.substr(0, colon));
  } else {
    a.host = Lower(authority);
  }
  if (!IsHostName(a.host)) return Fail(url, "ホスト名が正しくありません");
  a.ok = true;
  a.authority = Lower(authority);
  a.path = std::string(path);
  a.normalized = std::string(kScheme) + a.authority + a.path;
  return a;
}

SiteConfig::SiteConfig() : siteUrl_(kDefaultSiteUrl), nankanUrl_(kDefaultNankanUrl) {}

bool SiteConfig::Load(const ProgramFolder& programFolder, std::string& error) {
  if (!CheckSiteFile(programFolder.SiteFile(), error)) return false;
  clsIniFile ini(programFolder.SiteFile(), "Site");
  std::string where = " (" + PathToUtf8(ini.FileName()) + ")";
  bool ok = true;
  // Keeps only the first failure in error, but every value is still tried, so a bad SiteUrl keeps
  // the old one while a good NankanUrl after it is taken.
  auto take = [&](bool set, const std::string& why) {
    if (!set && ok) error = why + where;
    ok = ok && set;
  };
  std::string why;
  if (std::string v = ini.GetString("SiteUrl", ""); !v.empty()) take(SetSiteUrl(v, why), why);
  if (std::string v = ini.GetString("NankanUrl", ""); !v.empty()) take(SetNankanUrl(v, why), why);
  if (std::string v = ini.GetString("CaFile", ""); !v.empty()) take(SetCaFile(v, why, programFolder.Root()), why);
  return ok;
}

bool SiteConfig::SetSiteUrl(std::string_view url, std::string& error) {
  HttpsAddress a = ParseHttpsAddress(url);
  if (!a.ok) {
    error = "SiteUrl: " + a.error;
    return false;
  }
  siteUrl_ = a.normalized;
  return true;
}

bool SiteConfig::SetNankanUrl(std::string_view url, std::string& error) {
  HttpsAddress a = ParseHttpsAddress(url);
  if (!a.ok) {
    error = "NankanUrl: " + a.error;
    return false;
  }
  nankanUrl_ = a.normalized;
  return true;
}

bool SiteConfig::SetCaFile(std::string_view file, std::string& error, const std::filesystem::path& base) {
  if (file.empty()) {
    caFile_.clear();
    return true;
  }
  std::filesystem::path p = PathFromUtf8(file);
  // A relative name is joined to base, which is the program folder when called from Load. With an
  // empty base, absolute() resolves it from the working folder.
  if (p.is_relative() && !base.empty()) p = base / p;
  std::error_code ec;
  p = std::filesystem::absolute(p, ec);
  if (ec || !std::filesystem::is_regular_file(p, ec)) {
    error = "CaFile: ファイルがありません: " + PathToUtf8(p);
    return false;
  }
  caFile_ = PathToUtf8(p.lexically_normal());
  return true;
}

// siteUrl_ holds the built-in address or one that already parsed and was normalized, so parsing it
// here again gives its parts.
std::string SiteConfig::SiteHost() const { return ParseHttpsAddress(siteUrl_).host; }
int SiteConfig::SitePort() const { return ParseHttpsAddress(siteUrl_).port; }
std::string SiteConfig::SiteAuthority() const { return ParseHttpsAddress(siteUrl_).authority; }

std::string SiteConfig::SitePath() const {
  std::string path = ParseHttpsAddress(siteUrl_).path;
  return path.empty() ? "/" : path;
}

}  // namespace velmora
