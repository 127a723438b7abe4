// Bytes as the settings file Spat4Velmora.INI and as Site.ini: every way of
// reading an INI file must end, and agree with the others.
//
// - IniDocument (read once) and clsIniFile (read per key) give every key the
//   same value, for the keys the file names and the settings' own keys.
// - What ReadSettingsFile takes, written with SettingsFileText and read
//   again, reads back the same (a save never changes a setting).
// - SiteConfig keeps only https addresses, whose host and port are the ones
//   libcurl connects to, whether or not the file was taken.
// - A file one byte over the size limit is refused, one at the limit read
//   (inputs ending in 0xFF are padded to it).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/IniBytes.h"
#include "core/IniDocument.h"
#include "core/IniLines.h"
#include "core/SiteConfig.h"
#include "core/clsIniFile.h"
#include "fuzz/FuzzSupport.h"
#include "program/SettingsFile.h"
#include "program/clsCrypt.h"
#include "spat4/UrlOrigin.h"

namespace {

using namespace velmora;

const std::filesystem::path& Root() {
  static const std::filesystem::path root = fuzz::ScratchFolder("settings-fuzz");
  static const struct Cleanup {
    ~Cleanup() {
      std::error_code ec;
      std::filesystem::remove_all(root, ec);
    }
  } cleanup;
  return root;
}

// A plain write: the readers are the subject, and an atomic write's fsync
// would cost more than the reading.
void Write(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  fuzz::Check(static_cast<bool>(out));
}

// Section and key names to ask: the settings' own, and those the file holds.
std::vector<std::pair<std::string, std::string>> KeysToAsk(const std::string& cp932) {
  std::vector<std::pair<std::string, std::string>> keys = {{"Position", "LastDate"},
                                                           {"Folder", "Data"},
                                                           {"Option", "UserUrl"},
                                                           {"PrivateInfo", "ID"},
                                                           {"PrivateInfo", "Pass"},
                                                           {"Site", "SiteUrl"},
                                                           {"", "x"},
                                                           {"Pat", "PAT1"}};
  std::string section;
  for (const ini::IniLine& line : ini::ParseIni(cp932)) {
    if (keys.size() > 24) break;
    if (line.kind == ini::LineKind::Section) section = text::DecodeCp932(line.name);
    if (line.kind == ini::LineKind::Key) keys.emplace_back(section, text::DecodeCp932(line.name));
  }
  return keys;
}

void CompareReaders(const std::filesystem::path& file) {
  IniDocument doc;
  std::string error;
  if (doc.Load(file, error) != ini::ReadStatus::Read) return;
  for (const auto& [section, key] : KeysToAsk(doc.Bytes())) {
    const clsIniFile perKey(file, section);
    fuzz::Check(doc.GetString(section, key, "<none>") == perKey.GetString(key, "<none>"));
    fuzz::Check(doc.GetInteger(section, key, -7) == perKey.GetInteger(key, -7));
  }
}

void RoundTripSettings(const ProgramFolder& folder) {
  Settings first;
  std::string error;
  if (!ReadSettingsFile(folder, true, first, error)) {
    fuzz::Check(!error.empty());
    return;
  }
  clsCrypt crypt;
  const auto pass = crypt.EncryptNumber(first.Pass);
  fuzz::Check(pass.has_value());
  Write(folder.SettingsFile(), text::EncodeCp932(SettingsFileText(first, *pass)));
  Settings second;
  fuzz::Check(ReadSettingsFile(folder, true, second, error));
  fuzz::Check(SettingsFileText(first, "") == SettingsFileText(second, ""));
  fuzz::Check(first.Pass == second.Pass);
}

// The address the program names and the one libcurl goes to are the same.
void CheckAddress(const std::string& url, bool site, const SiteConfig& config) {
  const HttpsAddress parsed = ParseHttpsAddress(url);
  fuzz::Check(parsed.ok && parsed.normalized == url);
  const auto origin = OriginOf(url);
  fuzz::Check(origin && origin->scheme == "https");
  if (!site) return;
  fuzz::Check(origin->port == config.SitePort());
  fuzz::Check(OriginOf("https://" + config.SiteAuthority() + config.SitePath()) == origin);
}

void LoadSite(const ProgramFolder& folder) {
  SiteConfig config;
  std::string error;
  if (!config.Load(folder, error)) fuzz::Check(!error.empty());
  CheckAddress(config.SiteUrl(), true, config);
  CheckAddress(config.NankanUrl(), false, config);
}

void CheckSizeLimit(const std::filesystem::path& file, std::string bytes, bool over) {
  bytes.resize(ini::kMaxIniBytes + (over ? 1 : 0), ' ');
  Write(file, bytes);
  std::string read, error;
  const ini::ReadStatus status = ini::ReadIniBytes(file, read, error);
  fuzz::Check(status == (over ? ini::ReadStatus::Unreadable : ini::ReadStatus::Read));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  static const ProgramFolder folder(Root());
  std::filesystem::create_directories(Root());
  if (!bytes.empty() && bytes.back() == '\xFF') {
    CheckSizeLimit(Root() / "big.ini", bytes, bytes.size() % 2 == 0);
    return 0;
  }
  Write(folder.SettingsFile(), bytes);
  CompareReaders(folder.SettingsFile());
  RoundTripSettings(folder);
  Write(folder.SiteFile(), bytes);
  LoadSite(folder);
  return 0;
}
