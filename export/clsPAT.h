#pragma once
// The PAT exporter: writes a race's odds, race card and results, and the
// day's meeting information, as the fixed-width files of the PAT98 or PAT V50
// layout that another betting program reads from a folder.
//
// Every file is built whole in memory, converted to code page 932 and written
// in one atomic replacement into the output folder, so a reader never sees a
// half-written file. Race files end with one CR (no line feed) and carry the
// Update stamp of the race file they came from as their file times.
//
// A run that fails (the output folder cannot be made or holds files of the
// other layout, a file cannot be written, a race file is damaged) reports
// it: logged under the operation's name, returned in the run's ExportResult
// with whether any file was written, and shown with a warning icon unless
// errors are hidden.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Environment.h"
#include "core/KaisaiRecord.h"
#include "core/OddsRecords.h"
#include "core/RaceDataSource.h"
#include "core/RaceInfo.h"
#include "core/RaceResult.h"
#include "core/clsCommon.h"
#include "core/clsLog.h"
#include "export/ExportResult.h"
#include "export/PatRaceTitle.h"

namespace velmora {

class clsPAT {
 public:
  // The store is the exporter's own: every run reloads it.
  clsPAT(const Environment& env, RaceDataSource& store);
  ~clsPAT();

  // Taken only when the folder exists; otherwise the previous one stays and
  // the result is false. Initially the program folder's "output".
  bool SetOutputFolder(const std::filesystem::path& folder);
  const std::filesystem::path& OutputFolder() const { return outputFolder_; }
  // 1 = PAT98, 2 = PAT V50 (the initial layout); other values are refused.
  bool SetPatFormat(std::int32_t format);
  std::int32_t PatFormat() const { return patFormat_; }
  // JRA-style course and meeting numbers; on for the value 1 only.
  void SetTreatJraCode(std::int32_t value) { treatJraCode_ = value == 1; }
  bool TreatJraCode() const { return treatJraCode_; }
  // The data folder the store reads the race files from; empty leaves the
  // store where it is.
  void SetDataFolder(const std::filesystem::path& folder) { dataFolder_ = folder; }
  // Failed runs show a message box; off when the automation hides its work.
  void SetShowErrors(bool on) { showErrors_ = on; }

  // Every run says whether any file was written and what failed first.
  // Zo-, Uo- and, for PAT V50, So- and Yo-.
  ExportResult WritePatOdds(const KaisaiRecord& meeting, std::int32_t race, std::int32_t timeIndex = 0);
  // De- (when the race card is this race's) and UT- (when it has weights).
  ExportResult WritePatRaceform(const KaisaiRecord& meeting, std::int32_t race);
  // Ks-.
  ExportResult WritePatSeiseki(const KaisaiRecord& meeting, std::int32_t race);
  // Uy-A .. Uy-C for the meetings of the day that have a date; the files of
  // the other letters (up to F) are removed.
  ExportResult WritePatKaisaiInfo(std::span<const KaisaiRecord> table);

  // The titles of the race's card; blank without one.
  void SetRaceTitle(const KaisaiRecord& meeting, std::int32_t race);
  const PatRaceTitle& RaceTitle() const { return title_; }
  // Writes header and body followed by CR in code page 932 and sets the
  // file's times to the stamp.
  bool SavePatFile(std::string_view fileName, std::string_view content, DateTime stamp);
  // Where a PAT file of that name goes.
  std::filesystem::path FilePath(std::string_view fileName) const;

  // The copies the last runs took.
  const RaceInfo& RaceCard() const { return raceInfo_; }
  const RaceResult& Results() const { return raceResult_; }

 private:
  bool BeginRun();
  ExportResult EndRun(std::string_view operation, bool written);
  bool WriteBytes(std::string_view fileName, std::string_view bytes);
  bool RemoveFile(std::string_view fileName);
  void Fail(ExportOutcome why, std::string message);
  // A load that failed on a damaged race file is a failure of the run
  // (nothing written).
  bool FailOnDamage(const RaceFileLoad& load);
  void KeepNotes(const std::vector<std::string>& notes);
  bool BelongsToRace(const KaisaiRecord& meeting, std::int32_t race) const;

  const Environment& env_;
  RaceDataSource& store_;
  clsLog log_;
  clsCommon common_;
  std::filesystem::path outputFolder_;
  std::filesystem::path dataFolder_;
  std::int32_t patFormat_;
  bool treatJraCode_ = false;
  bool showErrors_ = true;
  PatRaceTitle title_;
  RaceInfo raceInfo_;
  RaceResult raceResult_;
  std::unique_ptr<RaceOdds> odds_;
  ExportResult run_;  // the running run's
  std::vector<std::string> notes_;
};

}  // namespace velmora
