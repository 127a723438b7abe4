#pragma once
// What the odds browser's CSV, PAT and download buttons ask of the program:
// the program hands the window an implementation over its automation object,
// which writes under the program folder's lock as every other writer does.
// Each answers with what came of it and why, for the window's status line.

#include <filesystem>

#include "automation/DownloadSummary.h"
#include "export/ExportResult.h"

namespace velmora {

class OddsBrowserActions {
 public:
  virtual ~OddsBrowserActions() = default;
  // PAT files of one race in every layout switched on: written, or why not
  // (no layout on, a refused folder, no race file, a damaged race file, a
  // file that could not be written). Busy while another process writes the
  // program folder (the user was told in a message box).
  virtual ExportResult OutputPatRace(int meeting, int race) = 0;
  // The race's odds and race card requested and one download pass run (all
  // bet types; whatever else the meeting table asks comes too): what the
  // pass did. Refused (folderBusy) while another process writes the
  // program folder (the user was told in a message box).
  virtual DownloadSummary DownloadRace(int meeting, int race) = 0;
  // The race's runners and odds as CSV into `file`: written, or why not.
  // Busy as OutputPatRace.
  virtual ExportResult SaveCsv(int meeting, int race, const std::filesystem::path& file) = 0;
};

}  // namespace velmora
