/*
 * Runs the program's start-up in a fixed order. The settings come first, because the folders to
 * make, the folders to sweep for leftovers and the meeting date all come from them; the command
 * line switches come last. Saving takes the settings lock, rereads the file and merges in only the
 * keys this process changed since baseline_, which holds the settings as last read or written.
 * LoadKaisaiTable fills the meetings table from the day's meeting file, or from the saved meeting
 * page when that file is missing.
 */
#include "program/mMain.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <vector>

#include "core/AtomicFile.h"
#include "core/FolderLock.h"
#include "core/TemporaryFiles.h"
#include "core/Text.h"
#include "core/clsCommon.h"
#include "program/SettingsFile.h"
#include "program/clsCrypt.h"
#include "spat4/clsKaisaiInfo.h"

namespace velmora {
namespace {

constexpr std::string_view kStartHeading = "システム起動";

}  // namespace

mMain::mMain(const Environment& env, std::string commandLine)
    : env_(env), commandLine_(std::move(commandLine)), log_(env) {
  Settings = DefaultSettings(env.programFolder);
  baseline_ = Settings;
}

bool mMain::StartUp(Leftovers leftovers) {
  bool ok = LoadSettings();
  // InitFolders comes first in the expression, so a failed load does not skip it.
  ok = InitFolders() && ok;
  if (leftovers == Leftovers::Remove) RemoveLeftovers();
  // Uses the LastDate just loaded; a zero date means today.
  LoadKaisaiTable(Settings.LastDate);
  ReadCommandLine();
  return ok;
}

bool mMain::LoadSettings() {
  log_.StartLog(kStartHeading, 0);
  settingsError_.clear();
  const bool read = ReadSettingsFile(env_.programFolder, DataFromFile(), Settings, settingsError_);
  // SaveSettings measures this process's changes from this copy.
  baseline_ = Settings;
  FontSizes = {7, 9, 11};
  // An unreadable file returns before the first-run hook and the save, so the defaults never
  // replace it.
  if (!read) {
    log_.WriteLog("LoadSettings", 0, settingsError_);
    return false;
  }
  if (Settings.ID != 0) return true;
  log_.WriteLog(kStartHeading, 0, "ID未設定");
  // The hook may change Settings before the save below writes them.
  if (Hooks.firstRun) Hooks.firstRun(*this);
  return SaveSettings();
}

bool mMain::SaveSettings() {
  // Read, merge and write under the settings file's own lock: two processes
  // saving at once would otherwise each write over the other's change.
  FolderLock saving;
  std::string error;
  if (!saving.AcquireSettings(env_.programFolder, "settings", FolderLock::kDefaultWait, error)) {
    log_.WriteLog("SaveSettings", 0, error);
    return false;
  }
  velmora::Settings onDisk;
  // Rereads the file as it is now, Data included, so a save made by another process since the load
  // is kept. An unreadable file stops the save here.
  if (!ReadSettingsFile(env_.programFolder, true, onDisk, error)) {
    log_.WriteLog("SaveSettings", 0, error);
    return false;
  }
  velmora::Settings merged = MergeSettings(onDisk, baseline_, Settings);
  // Without /OddsTime, this process's own Data is written over the file's value.
  if (!DataFromFile()) merged.Data = Settings.Data;
  if (!WriteSettings(merged)) return false;
  // Both copies take the merged result. This process then sees the other process's changes, and
  // its next save counts changes from here.
  baseline_ = merged;
  Settings = merged;
  return true;
}

bool mMain::WriteSettings(const velmora::Settings& settings) {
  clsCrypt crypt;
  // With no key given, a new random key is drawn, so each save writes a different text. A PIN of 0
  // gives an empty text.
  std::optional<std::string> pass = crypt.EncryptNumber(settings.Pass);
  // Only a PIN of 0-9999 can be stored; anything else is written as not set.
  if (!pass) log_.WriteLog("SaveSettings", 0, "暗証番号が範囲外です");
  std::string text = SettingsFileText(settings, pass.value_or(std::string()));
  WriteOptions options;
  options.ownerOnly = true;
  std::string error;
  if (WriteFileAtomic(env_.programFolder.SettingsFile(), text::EncodeCp932(text), &error, options)) return true;
  log_.WriteLog("SaveSettings", 0, error);
  return false;
}

bool mMain::InitFolders() {
  clsCommon common(env_);
  bool ok = true;
  // Covers the Odds folder and the four folders named in Settings; an empty setting is skipped.
  for (const std::string& folder : {ProgramFolder::FolderText(env_.programFolder.OddsFolder()), Settings.Output1,
                                    Settings.Output2, Settings.Archive, Settings.Data}) {
    if (folder.empty()) continue;
    // A trailing "/" makes every piece a folder, even one named like "v1.2".
    std::string path = folder.back() == '/' ? folder : folder + "/";
    // A failure is remembered, but the remaining folders are still made.
    ok = common.MakeFolders(PathFromUtf8(path)) && ok;
  }
  log_.WriteLog(kStartHeading, 0, "フォルダ初期化");
  return ok;
}

std::size_t mMain::RemoveLeftovers() {
  const ProgramFolder& folder = env_.programFolder;
  // Each number is passed to RemoveLeftoverTemporaries as its depth. A negative number picks the
  // recent-days sweep instead.
  const std::vector<std::pair<std::filesystem::path, int>> folders = {
      {folder.Root(), 0},
      {folder.LogFolder(), 1},
      {folder.SavedPages(), 0},
      {folder.OddsFolder(), 0},
      {folder.OutputFolder(), 0},
      {folder.DefaultData(), -1},
      {folder.DataFolder(Settings), -1},
      {folder.ArchiveFolder(Settings), 1},
      {PathFromUtf8(Settings.Output1), 1},
      {PathFromUtf8(Settings.Output2), 1},
  };
  std::vector<std::filesystem::path> done;
  std::size_t removed = 0;
  for (const auto& [path, depth] : folders) {
    if (path.empty()) continue;
    const std::filesystem::path normal = path.lexically_normal();
    // Entries that name the same folder after normalising are swept once, with the first entry's
    // number. By default Output1 and Output2 both hold the program folder's text.
    if (std::find(done.begin(), done.end(), normal) != done.end()) continue;
    done.push_back(normal);
    // A data folder: the day folders changed in the last 40 days only.
    removed += depth < 0 ? RemoveLeftoverTemporariesOfRecentDays(normal, std::chrono::hours(24 * 40))
                         : RemoveLeftoverTemporaries(normal, depth);
  }
  if (removed > 0) log_.WriteLog(kStartHeading, 0, "一時ファイルの残りを削除: " + std::to_string(removed));
  return removed;
}

void mMain::LoadKaisaiTable(DateTime date) {
  clsKaisaiInfo info(env_);
  info.SetFolder(env_.programFolder.DataFolder(Settings));
  info.SetTemporaryFolder(env_.programFolder.SavedPages());
  int count = 0;
  meetingFileError_.clear();
  if (info.LoadKaisaiInfo(date)) {
    count = info.KaisaiNo();
  } else if (!info.Damage().empty()) {
    meetingFileError_ = MeetingFileDamageText(info.Damage());
  } else {
    // With no file, the saved meeting page is read, and LastDate follows its first meeting's date.
    count = info.AnalyseKaisaiInfo();
    if (count > 0) Settings.LastDate = info.GetKaisai(0).Date;
  }
  std::vector<KaisaiRecord> loaded;
  // At most kMaxMeetings entries are kept, whatever the count.
  for (int i = 0; i < std::min(count, kMaxMeetings); ++i) loaded.push_back(info.GetKaisai(i));
  info.CheckFileState(loaded);
  meetings_.Replace(loaded);
}

void mMain::ReadCommandLine() {
  DebugSwitch = HasSwitch(commandLine_, "/debug");
  // /debug turns the timed mode off. DataFromFile still looks at /OddsTime alone, so "/debug
  // /OddsTime" reads Data from the file.
  OddsTimeMode = !DebugSwitch && HasSwitch(commandLine_, "/OddsTime");
}

std::string MeetingFileDamageText(std::string_view damage) {
  return "開催情報ファイルが壊れています: " + std::string(damage);
}

std::string CommandLineText(int argc, const char* const* argv) {
  std::string text;
  // argv[0] is skipped, and the remaining arguments are joined exactly as given.
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

}  // namespace velmora
