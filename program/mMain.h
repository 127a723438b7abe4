#pragma once
// The program-wide state every window and class reads, and the start-up
// sequence that fills it. One instance lives as long as the program and is
// passed to whoever needs it.
//
// Start-up: LoadSettings, InitFolders, RemoveLeftovers, LoadKaisaiTable for
// LastDate, then the command line switches. The windows (or the headless tool) come after.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "core/Environment.h"
#include "core/MeetingTable.h"
#include "core/Settings.h"
#include "core/clsLog.h"

namespace velmora {

class mMain;

// The steps of start-up that belong to parts built on top of this one.
struct StartupHooks {
  // First run without a subscriber number: the windows show the settings
  // dialog here, modally. Headless start-up goes straight on to the save.
  std::function<void(mMain&)> firstRun;
};

class mMain {
 public:
  // commandLine: the program's arguments as one text (CommandLineText).
  mMain(const Environment& env, std::string commandLine);

  velmora::Settings Settings;
  // "/debug" on the command line: the download selection window keeps its
  // buttons enabled on other days.
  bool DebugSwitch = false;
  // "/OddsTime" without "/debug": the unattended timed-download mode.
  bool OddsTimeMode = false;
  // Grid font sizes in points, indexed by Settings.Font.
  std::array<std::int16_t, 3> FontSizes{7, 9, 11};
  StartupHooks Hooks;

  // The meetings shown, at most three a day. Entry 0 is the one the
  // next-race display follows.
  MeetingTable& Meetings() { return meetings_; }
  const MeetingTable& Meetings() const { return meetings_; }

  // Whether start-up removes the leftovers of killed writes. A process that
  // only reads race files (the tool's show, movement, tickets and calendar)
  // keeps them: it reads no temporary name, the sweep walks every day
  // folder changed in the last 40 days, and the next process that writes
  // removes them.
  enum class Leftovers { Remove, Keep };

  // The whole sequence. False when the settings file could not be read (see
  // SettingsError) or written, or a working folder could not be made
  // (start-up goes on regardless, but never saves over an unreadable file).
  bool StartUp(Leftovers leftovers = Leftovers::Remove);
  // Fills Settings and FontSizes; on first run (ID 0) runs the first-run hook
  // and saves. False when that save failed, or when the file exists but
  // cannot be read: then SettingsError says why, the defaults stay and
  // nothing is saved.
  bool LoadSettings();
  // Writes the settings file (owner-only: it holds personal data). Only the
  // keys changed since the file was read are written over what the file
  // holds now, so another process's change made meanwhile survives.
  // Without "/OddsTime" Data is always written (this process never read it).
  // Another process's save is waited for (the settings lock, not the
  // program folder's: a save may run beside a download). False, with
  // nothing written, when the file on disk cannot be read or that save does
  // not end within the wait.
  bool SaveSettings();
  // Why the settings file could not be read; empty when it could.
  const std::string& SettingsError() const { return settingsError_; }
  // Creates the Odds, output, archive and data folders. False when one of
  // them could not be made.
  bool InitFolders();
  // Removes what writes killed before their end left behind in the
  // folders the program writes to (core/TemporaryFiles.h): the program
  // folder, its data, log, saved-page, Odds and output folders, the data
  // folder's year and day folders, the PAT output and archive folders.
  // Returns how many files went.
  std::size_t RemoveLeftovers();
  // The meetings of the date (zero = today) from its KaisaiInfo.KAI or, when
  // that is missing, from the last saved meeting page; then the file times.
  // A damaged KaisaiInfo.KAI leaves the table empty (the saved page may be
  // of another day) and MeetingFileError says why.
  void LoadKaisaiTable(DateTime date);
  // "開催情報ファイルが壊れています: <file> 行 n: what" when the last
  // LoadKaisaiTable found the day's file damaged; empty otherwise.
  const std::string& MeetingFileError() const { return meetingFileError_; }
  // Sets DebugSwitch and OddsTimeMode from the command line.
  void ReadCommandLine();

  const Environment& Env() const { return env_; }
  const std::string& CommandLine() const { return commandLine_; }
  clsLog& Log() { return log_; }

  // The switches are found anywhere in the text, letter case as written.
  static bool HasSwitch(std::string_view commandLine, std::string_view name) {
    return commandLine.find(name) != std::string_view::npos;
  }

 private:
  bool DataFromFile() const { return HasSwitch(commandLine_, "/OddsTime"); }
  bool WriteSettings(const velmora::Settings& settings);

  const Environment& env_;
  std::string commandLine_;
  clsLog log_;
  MeetingTable meetings_;
  velmora::Settings baseline_;  // as last read from or written to the file
  std::string settingsError_;
  std::string meetingFileError_;
};

// What the user is told of a damaged KaisaiInfo.KAI ("<file> 行 n: what").
std::string MeetingFileDamageText(std::string_view damage);

// The arguments after the program name, joined by single spaces.
std::string CommandLineText(int argc, const char* const* argv);

}  // namespace velmora
