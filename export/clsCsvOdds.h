#pragma once
// Writes one race's runners and all its odds as a CSV file (code page 932,
// CR LF) for a spreadsheet; see CsvOddsText for the blocks. The file is
// replaced atomically; a failure is logged under "CSV出力" with the race's
// label and returned with its reason for the window or the headless tool.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Environment.h"
#include "core/KaisaiRecord.h"
#include "core/OddsRecords.h"
#include "core/clsCommon.h"
#include "core/clsLog.h"
#include "core/RaceDataSource.h"
#include "export/ExportResult.h"

namespace velmora {

class clsCsvOdds {
 public:
  clsCsvOdds(const Environment& env, RaceDataSource& store);
  ~clsCsvOdds();

  // The folder created before writing; initially the program folder's
  // "output". An empty path is ignored.
  void SetFolder(const std::filesystem::path& folder);
  const std::filesystem::path& Folder() const { return folder_; }
  // The file to write. An empty path is ignored.
  void SetFileName(const std::filesystem::path& file);
  const std::filesystem::path& FileName() const { return fileName_; }
  // The data folder the store reads from; empty leaves the store where it is.
  void SetDataFolder(const std::filesystem::path& folder) { dataFolder_ = folder; }
  // Written when the file was written; NothingToWrite without odds (nothing
  // logged); a damaged race file, a folder that cannot be made or a file
  // that cannot be written fails with its reason (logged).
  ExportResult WriteCsvOdds(const KaisaiRecord& meeting, std::int32_t race);

  // "2007年03月13日大井05R".
  static std::string Label(const KaisaiRecord& meeting, std::int32_t race);
  // The name the save dialog proposes: the label and ".csv".
  static std::string DefaultFileName(const KaisaiRecord& meeting, std::int32_t race);

 private:
  ExportResult Fail(const std::string& label, ExportOutcome why, std::string message);

  RaceDataSource& store_;
  clsLog log_;
  clsCommon common_;
  std::filesystem::path folder_;
  std::filesystem::path fileName_;
  std::filesystem::path dataFolder_;
  std::unique_ptr<RaceOdds> odds_;
};

}  // namespace velmora
