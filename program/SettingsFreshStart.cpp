/*
 * At start-up, checks whether the settings file can be read and, when it cannot, asks whether to
 * set it aside and start with defaults. OfferFreshStart reads the file only as a check. It builds
 * the kept name from the log clock through KeptSettingsPath and FreeName, asks with
 * FreshStartQuestion, and on Yes renames the file and logs where it went.
 */
#include "program/SettingsFreshStart.h"

#include <system_error>

#include "core/AtomicFile.h"
#include "core/clsLog.h"
#include "program/SettingsFile.h"

namespace velmora {
namespace {

constexpr std::string_view kCaption = "ベルモラSPAT4";

// A name not taken yet: a second start within the same second adds "-2".
std::filesystem::path FreeName(std::filesystem::path path) {
  std::error_code ec;
  const std::string base = PathToUtf8(path);
  // symlink_status makes even a dangling link count as taken. Suffixes are added to the fixed
  // base, so a taken "…-093005" gives "…-093005-2", then "…-093005-3", never "-2-3".
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(path, ec)); ++n)
    path = PathFromUtf8(base + "-" + std::to_string(n));
  return path;
}

}  // namespace

std::filesystem::path KeptSettingsPath(const ProgramFolder& folder, DateTime now) {
  const std::filesystem::path file = folder.SettingsFile();
  return file.parent_path() /
         PathFromUtf8(PathToUtf8(file.filename()) + ".unreadable-" + now.Format("yyyymmdd-hhnnss"));
}

std::string FreshStartQuestion(const std::string& readError, const std::filesystem::path& kept) {
  return readError +
         "\n\n新しい設定で始めますか？"
         "\n「はい」: このファイルを " +
         PathToUtf8(kept.filename()) +
         " として同じフォルダに残し、初めて起動したときの設定で始めます（加入者番号などを入力し直します）。"
         "\n「いいえ」: 何も変更せずに終了します。";
}

SettingsStart OfferFreshStart(const Environment& env) {
  Settings unused;
  std::string error;
  // The settings read here are thrown away; only whether the read succeeds matters.
  if (ReadSettingsFile(env.programFolder, true, unused, error)) return SettingsStart::Readable;
  const std::filesystem::path kept = FreeName(KeptSettingsPath(env.programFolder, env.LogClock().Now()));
  if (env.ui.ShowMessage(FreshStartQuestion(error, kept), kCaption, MessageIcon::Warning, MessageButtons::YesNo) !=
      MessageAnswer::Yes) {
    return SettingsStart::Quit;
  }
  // A rename keeps the bytes and the owner-only mode as they were.
  std::error_code ec;
  std::filesystem::rename(env.programFolder.SettingsFile(), kept, ec);
  // On a failed rename the program quits instead of starting afresh beside the unreadable file.
  if (ec) {
    env.ui.ShowMessage("設定ファイルを " + PathToUtf8(kept) + " として残せませんでした: " + ec.message() +
                           "\n何も変更せずに終了します。",
                       kCaption, MessageIcon::Critical, MessageButtons::Ok);
    return SettingsStart::Quit;
  }
  // The log line is written only after a successful rename, so a No answer or a failed rename
  // leaves no log behind.
  clsLog(env).WriteLog("LoadSettings", 0,
                       "読み込めない設定ファイルを " + PathToUtf8(kept) + " として残し、新しい設定で始めます");
  return SettingsStart::Fresh;
}

}  // namespace velmora
