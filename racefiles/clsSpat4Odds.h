#pragma once
// The page converter: turns the saved pages of a race into its race files
// (race card 出馬表.RF, odds オッズ.ODD with its timeline copies, results
// 成績.SEI) and brings the meeting record up to date. One object per
// downloader and per re-conversion; set Folder, LeftHtml and TimelineOdds
// before converting. Each conversion says whether it wrote the race file
// and, when not, why (ConversionResult).

#include <filesystem>
#include <memory>

#include "core/Environment.h"
#include "core/KaisaiRecord.h"
#include "core/OddsRecords.h"
#include "racefiles/ConversionResult.h"

namespace velmora {

class RaceformConverter;
class OddsConverter;
class SeisekiConverter;

class clsSpat4Odds {
 public:
  explicit clsSpat4Odds(const Environment& env);
  ~clsSpat4Odds();
  clsSpat4Odds(const clsSpat4Odds&) = delete;
  clsSpat4Odds& operator=(const clsSpat4Odds&) = delete;

  // Root of the data tree.
  void SetFolder(const std::filesystem::path& folder);
  // Keep the pages after conversion.
  void SetLeftHtml(bool keep);
  // Save a numbered timeline copy of every odds file written.
  void SetTimelineOdds(bool on);

  // Ok when the race card was converted and 出馬表.RF written.
  ConversionResult AnalyseRaceform(KaisaiRecord& meeting, int race);
  // Selector 0: every odds page of the race, then オッズ.ODD; a bet type:
  // only that type's pages, nothing written (to learn the field size).
  ConversionResult AnalyseOdds(KaisaiRecord& meeting, int race, int selector);
  // Ok when the results were converted and 成績.SEI written.
  ConversionResult AnalyseSeiseki(KaisaiRecord& meeting, int race);

  // The odds of the last conversion.
  const RaceOdds& Odds() const;

 private:
  std::unique_ptr<RaceformConverter> raceform_;
  std::unique_ptr<OddsConverter> odds_;
  std::unique_ptr<SeisekiConverter> seiseki_;
};

}  // namespace velmora
