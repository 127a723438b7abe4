/*
 * Packs the chosen day's folder under a data folder into the dated LZH file in the archive folder.
 * An empty date returns false without logging, and any packing failure is logged with the archive
 * path.
 */
#include "automation/clsArchive.h"

#include <string>

#include "automation/LzhArchive.h"
#include "core/AtomicFile.h"
#include "core/RacePaths.h"

namespace velmora {

clsArchive::clsArchive(const Environment& env) : env_(env), folder_(env.programFolder.Root()) {}

std::filesystem::path clsArchive::ArchivePath() const {
  return folder_ / ("spat4_" + raceDate_.Format("yyyymmdd") + ".lzh");
}

bool clsArchive::Archive(const std::filesystem::path& dataFolder) {
  if (raceDate_.IsEmpty()) return false;
  const std::filesystem::path dayFolder = DayFolder(dataFolder, raceDate_);
  std::string error;
  if (LzhArchive::AddFolder(ArchivePath(), dayFolder, &error)) return true;
  // The log is created only at the first failure and then reused.
  if (!log_) log_ = std::make_unique<clsLog>(env_);
  log_->WriteLog("Archive", 0, PathToUtf8(ArchivePath()) + ": " + error);
  return false;
}

}  // namespace velmora
