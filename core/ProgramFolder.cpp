/*
 * Gives every path the program keeps under its root folder by appending a fixed name, and picks
 * the data and archive folders from the settings.
 */
#include "core/ProgramFolder.h"

#include <system_error>

#include "core/AtomicFile.h"
#include "core/Settings.h"

namespace velmora {

std::filesystem::path ProgramFolder::SettingsFile() const { return root_ / "Spat4Velmora.INI"; }
std::filesystem::path ProgramFolder::SiteFile() const { return root_ / "Site.ini"; }
std::filesystem::path ProgramFolder::TimeEventProfile() const { return root_ / "VelmoraTimeEvent.txt"; }
std::filesystem::path ProgramFolder::LogFolder() const { return root_ / "log"; }
std::filesystem::path ProgramFolder::SavedPages() const { return root_ / "spat4"; }
std::filesystem::path ProgramFolder::OddsFolder() const { return root_ / "Odds"; }
std::filesystem::path ProgramFolder::OutputFolder() const { return root_ / "output"; }
std::filesystem::path ProgramFolder::DefaultData() const { return root_ / "data"; }
std::filesystem::path ProgramFolder::DefaultArchive() const { return root_ / "archive"; }
std::filesystem::path ProgramFolder::LockFile() const { return root_ / "velmora.lock"; }
std::filesystem::path ProgramFolder::SettingsLockFile() const { return root_ / "velmora-settings.lock"; }

std::filesystem::path ProgramFolder::DataFolder(const Settings& settings) const {
  const std::filesystem::path folder = PathFromUtf8(settings.Data);
  std::error_code ec;
  // The error_code overload reports errors in ec instead of throwing, so a missing drive, a plain
  // file or an empty setting all fall back to DefaultData.
  return !folder.empty() && std::filesystem::is_directory(folder, ec) ? folder : DefaultData();
}

std::filesystem::path ProgramFolder::ArchiveFolder(const Settings& settings) const {
  // Unlike the data folder, a non-empty archive setting is used without checking that it exists.
  return settings.Archive.empty() ? DefaultArchive() : PathFromUtf8(settings.Archive);
}

std::string ProgramFolder::FolderText(const std::filesystem::path& folder) {
  // "/p//x/../data" normalises to "/p/data"; the loop then strips trailing slashes but keeps a
  // lone "/".
  std::string s = PathToUtf8(folder.lexically_normal());
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace velmora
