#pragma once
// The day archive: every file of a day's folder (saved pages and race files)
// packed into "spat4_yyyymmdd.lzh" in the archive folder. Archiving a day
// again adds the folder's files to the archive that is there: members of the
// same name are replaced, the others kept.

#include <filesystem>
#include <memory>

#include "core/DateTime.h"
#include "core/Environment.h"
#include "core/clsLog.h"

namespace velmora {

class clsArchive {
 public:
  explicit clsArchive(const Environment& env);

  // The folder that receives the archive; the program folder at first.
  void SetFolder(const std::filesystem::path& folder) { folder_ = folder; }
  const std::filesystem::path& Folder() const { return folder_; }
  // The day to archive; the empty date at first.
  void SetRaceDate(DateTime date) { raceDate_ = date; }
  DateTime RaceDate() const { return raceDate_; }

  // Folder / "spat4_" + yyyymmdd + ".lzh".
  std::filesystem::path ArchivePath() const;

  // Adds the files of the day folder under `dataFolder` to the archive,
  // creating it when it does not exist. Nothing happens without a date.
  // False when nothing was archived (no date, no day folder, no files, an
  // archive that cannot be read or written); the reason is logged.
  bool Archive(const std::filesystem::path& dataFolder);

 private:
  const Environment& env_;
  std::filesystem::path folder_;
  DateTime raceDate_;
  std::unique_ptr<clsLog> log_;
};

}  // namespace velmora
