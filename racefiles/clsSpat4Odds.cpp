/*
 * Forwards each call to one of three converters built from the same environment: race cards go to
 * the RaceformConverter, odds to the OddsConverter and results to the SeisekiConverter. The folder
 * and page-keeping settings are copied to all three. The timeline setting goes only to the odds
 * converter, and Odds reads that converter's last odds.
 */
#include "racefiles/clsSpat4Odds.h"

#include "racefiles/OddsConverter.h"
#include "racefiles/RaceformConverter.h"
#include "racefiles/SeisekiConverter.h"

namespace velmora {

clsSpat4Odds::clsSpat4Odds(const Environment& env)
    : raceform_(std::make_unique<RaceformConverter>(env)),
      odds_(std::make_unique<OddsConverter>(env)),
      seiseki_(std::make_unique<SeisekiConverter>(env)) {
  // All three converters start on the default data folder, so a caller that never calls SetFolder
  // still converts into the program's own data tree.
  SetFolder(env.programFolder.DefaultData());
}

clsSpat4Odds::~clsSpat4Odds() = default;

void clsSpat4Odds::SetFolder(const std::filesystem::path& folder) {
  raceform_->SetFolder(folder);
  odds_->SetFolder(folder);
  seiseki_->SetFolder(folder);
}

void clsSpat4Odds::SetLeftHtml(bool keep) {
  raceform_->SetLeftHtml(keep);
  odds_->SetLeftHtml(keep);
  seiseki_->SetLeftHtml(keep);
}

void clsSpat4Odds::SetTimelineOdds(bool on) { odds_->SetTimelineOdds(on); }

ConversionResult clsSpat4Odds::AnalyseRaceform(KaisaiRecord& meeting, int race) {
  return raceform_->AnalyseRaceform(meeting, race);
}

ConversionResult clsSpat4Odds::AnalyseOdds(KaisaiRecord& meeting, int race, int selector) {
  return odds_->AnalyseOdds(meeting, race, selector);
}

ConversionResult clsSpat4Odds::AnalyseSeiseki(KaisaiRecord& meeting, int race) {
  return seiseki_->AnalyseSeiseki(meeting, race);
}

const RaceOdds& clsSpat4Odds::Odds() const { return odds_->Odds(); }

}  // namespace velmora
