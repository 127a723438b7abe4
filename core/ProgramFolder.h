#pragma once
// The program folder and what the program keeps in it: the settings file,
// Site.ini, the time-event profile, the log, the last meeting page, the
// default data, archive and output folders. Every part is named here once;
// whoever needs one asks this type.
//
// The data folder comes from the settings ("Data"); while that names no
// folder (empty, or a drive that is gone) the default one beside the
// settings is used, by the writers and the readers alike.

#include <filesystem>
#include <string>

namespace velmora {

struct Settings;

class ProgramFolder {
 public:
  ProgramFolder() = default;
  // Implicit: a program folder is named by its path.
  ProgramFolder(std::filesystem::path root) : root_(std::move(root)) {}  // NOLINT(google-explicit-constructor)

  const std::filesystem::path& Root() const { return root_; }

  std::filesystem::path SettingsFile() const;      // Spat4Velmora.INI
  std::filesystem::path SiteFile() const;          // Site.ini
  std::filesystem::path TimeEventProfile() const;  // VelmoraTimeEvent.txt
  std::filesystem::path LogFolder() const;         // log
  std::filesystem::path SavedPages() const;        // spat4: the last meeting page
  std::filesystem::path OddsFolder() const;        // Odds
  std::filesystem::path OutputFolder() const;      // output: CSV files
  std::filesystem::path DefaultData() const;       // data
  std::filesystem::path DefaultArchive() const;    // archive
  std::filesystem::path LockFile() const;          // velmora.lock: who writes (core/FolderLock.h)
  std::filesystem::path SettingsLockFile() const;  // velmora-settings.lock: who saves the settings

  // The data folder of the settings, or DefaultData while it names no folder.
  std::filesystem::path DataFolder(const Settings& settings) const;
  // The archive folder of the settings, or DefaultArchive when it is empty.
  std::filesystem::path ArchiveFolder(const Settings& settings) const;

  // A folder as the settings file writes it: UTF-8, without a trailing "/".
  static std::string FolderText(const std::filesystem::path& folder);

 private:
  std::filesystem::path root_;
};

}  // namespace velmora
