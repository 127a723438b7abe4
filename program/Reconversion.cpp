/*
 * Converts a meeting's saved race pages back into race files, race by race and kind by kind in
 * download-pass order, and records for each pair whether a page was found and what the converter
 * returned. HasSavedPage decides from the files in the day folder whether a kind has a page, and
 * Convert picks the converter method for the kind. The converters work on a copy of the meeting,
 * and after each conversion the race facts they filled in are copied into the table.
 */
#include "program/Reconversion.h"

#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/VbNumber.h"
#include "core/clsHorseRace.h"
#include "core/clsLog.h"
#include "racefiles/clsSpat4Odds.h"

namespace velmora {

bool HasSavedPage(const std::filesystem::path& dataFolder, const KaisaiRecord& meeting, int race, RaceFileKind kind) {
  clsHorseRace codes;
  auto exists = [&](std::string_view suffix) {
    std::error_code ec;
    return std::filesystem::is_regular_file(RaceFilePath(dataFolder, meeting.Date, meeting.Course, race, suffix), ec);
  };
  switch (kind) {
    case RaceFileKind::Raceform:
      return exists("出馬表.htm");
    case RaceFileKind::Seiseki:
      return exists("成績.htm");
    case RaceFileKind::Odds:
      // Bet types 1, 3, 5, 6 and 7 are found by the name clsHorseRace gives them, and the two
      // other odds pages are checked only by their 01 page; any one of these is enough.
      for (int t : {1, 3, 5, 6, 7}) {
        if (exists(codes.GetBetTypeName(static_cast<BetType>(t)) + ".htm")) return true;
      }
      return exists("三連複01.htm") || exists("三連単01.htm");
  }
  return false;
}

namespace {

ConversionResult Convert(clsSpat4Odds& converter, KaisaiRecord& meeting, int race, RaceFileKind kind) {
  switch (kind) {
    case RaceFileKind::Raceform:
      return converter.AnalyseRaceform(meeting, race);
    case RaceFileKind::Seiseki:
      return converter.AnalyseSeiseki(meeting, race);
    case RaceFileKind::Odds:
      break;
  }
  return converter.AnalyseOdds(meeting, race, 0);
}

}  // namespace

std::vector<ConversionOutcome> ConvertSavedPages(const Environment& env, const Settings& settings, MeetingTable& table,
                                                 int index, const ConversionRequest& request) {
  const MeetingTable::Batch batch(table);
  // The converters fill in the race as they go: they work on a copy.
  KaisaiRecord meeting = table[index];
  clsSpat4Odds converter(env);
  const std::filesystem::path data = env.programFolder.DataFolder(settings);
  converter.SetFolder(data);
  converter.SetLeftHtml(settings.Option4 == 1);
  clsLog log(env);
  clsHorseRace codes;
  std::vector<ConversionOutcome> outcomes;
  for (int race : request.races) {
    if (!KaisaiRecord::IsRace(race)) continue;
    for (RaceFileKind kind : kRaceFileKindsInPassOrder) {
      if ((request.kinds & RaceFileKindBit(kind)) == 0) continue;
      // Each outcome starts as a NoPage refusal, so a kind that is skipped for lack of a page
      // reports that reason, and the logging step below passes it over.
      ConversionOutcome o{race, kind, HasSavedPage(data, meeting, race, kind),
                          ConversionResult::Refused(ConversionRefusal::NoPage, "保存されたページがありません")};
      // With onlyWithPages false a kind is converted even when no page exists, and the converter's
      // own result replaces the NoPage refusal.
      if (o.pageFound || !request.onlyWithPages) {
        o.result = Convert(converter, meeting, race, kind);
        // The facts are taken after every conversion, refused or not, so the table follows
        // whatever the copy of the meeting now holds.
        table.TakeRaceFacts(index, race, meeting);
      }
      if (!o.result.Ok() && o.result.refusal != ConversionRefusal::NoPage) {
        log.WriteLog("ConvertSavedPages", 0,
                     codes.GetCourse(meeting.Course) + FormatZeroPad(race, 2) + "R" +
                         std::string(RaceFileKindName(kind)) + "を変換できませんでした(" + o.result.detail + ")");
      }
      outcomes.push_back(std::move(o));
      // Events are processed after each outcome, so the interface keeps answering during a long
      // run of races and kinds.
      env.ui.ProcessEvents();
    }
  }
  return outcomes;
}

}  // namespace velmora
