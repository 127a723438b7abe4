#pragma once
// The page converter of a download pass: the ordinary converter, noting
// whether the conversion that writes a race file was tried, so that a failed
// download can tell pages that never came from pages that did not convert.

#include "racefiles/clsSpat4Odds.h"

namespace velmora {

class PassConverter final : public clsSpat4Odds {
 public:
  using clsSpat4Odds::clsSpat4Odds;

  void Reset() { fileConversionTried_ = false; }
  bool FileConversionTried() const { return fileConversionTried_; }

  ConversionResult AnalyseRaceform(KaisaiRecord& meeting, int race) override {
    fileConversionTried_ = true;
    return clsSpat4Odds::AnalyseRaceform(meeting, race);
  }
  ConversionResult AnalyseOdds(KaisaiRecord& meeting, int race, int selector) override {
    if (selector == 0) fileConversionTried_ = true;
    return clsSpat4Odds::AnalyseOdds(meeting, race, selector);
  }
  ConversionResult AnalyseSeiseki(KaisaiRecord& meeting, int race) override {
    fileConversionTried_ = true;
    return clsSpat4Odds::AnalyseSeiseki(meeting, race);
  }

 private:
  bool fileConversionTried_ = false;
};

}  // namespace velmora
