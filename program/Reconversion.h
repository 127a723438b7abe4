#pragma once
// Converting saved pages again: the main window's "再変換" (one kind, every
// race number of meeting 0) and the headless tool's convert command (chosen
// races and kinds, only where pages were saved).

#include <filesystem>
#include <string>
#include <vector>

#include "core/Environment.h"
#include "core/KaisaiRecord.h"
#include "core/MeetingTable.h"
#include "core/RaceFileKind.h"
#include "core/Settings.h"
#include "racefiles/ConversionResult.h"

namespace velmora {

struct ConversionOutcome {
  int race = 0;
  RaceFileKind kind = RaceFileKind::Raceform;
  bool pageFound = false;   // a saved page of the kind was there
  ConversionResult result;  // Ok: the race file was written; otherwise why not
};

struct ConversionRequest {
  std::vector<int> races;     // race numbers 1..12
  int kinds = kAllRaceFileKinds;  // RaceFileKind bits (RaceFileKindBit)
  bool onlyWithPages = true;  // skip a kind whose saved page is missing
};

// Converts the pages of entry `meeting` of the table in the order of a
// download pass (race card, results, odds); what the converters learn of a
// race (field size, scratches, distance) goes into the table; a refused page
// is logged with the race and the reason. The settings give the data folder
// and whether pages are kept (Option4).
std::vector<ConversionOutcome> ConvertSavedPages(const Environment& env, const Settings& settings, MeetingTable& table,
                                                 int meeting, const ConversionRequest& request);

// Whether the day folder holds a saved page of that kind for the race.
bool HasSavedPage(const std::filesystem::path& dataFolder, const KaisaiRecord& meeting, int race, RaceFileKind kind);

}  // namespace velmora
