/*
 * Loads one race's race card, results and odds files from the day folder under folder_. Each load
 * finds its file without regard to case through RaceFile, reads it under a size limit and runs the
 * matching RaceFileCheck validator. Only then does it run the format reader, and it maps the
 * result to a RaceFileLoad. The race card and results are cleared before each load, but odds are
 * cleared only when they are actually read again. loadedMeeting_, loadedRace_, loadedTimeIndex_
 * and oddsStamp_ together decide whether an odds load can be skipped, and a damaged odds file
 * resets loadedMeeting_ so that the next call reads the file again.
 */
#include "racefiles/RaceDataStore.h"

#include <cmath>

#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/Text.h"
#include "core/clsCommon.h"
#include "racefiles/OddsFile.h"
#include "racefiles/OddsPools.h"
#include "racefiles/RaceFileCheck.h"
#include "racefiles/RaceformFile.h"
#include "racefiles/SeisekiFile.h"

namespace velmora {

// folder_ starts at the program's default data folder and holds it until SetFolder is called.
RaceDataStore::RaceDataStore(const Environment& env) : env_(env), log_(env), folder_(env.programFolder.DefaultData()) {}

std::filesystem::path RaceDataStore::RaceFile(const KaisaiRecord& meeting, int race, std::string_view suffix) const {
  // An invalid race or a meeting without a date gives an empty path, which every loader returns as
  // the default load (Missing, as the tests show).
  if (!KaisaiRecord::IsRace(race) || meeting.Date.IsEmpty()) return {};
  auto found = FindFileNoCase(DayFolder(folder_, meeting.Date),
                              RaceFileName(horseRace_.GetCourse(meeting.Course), race, suffix));
  return found ? *found : std::filesystem::path();
}

RaceFileLoad RaceDataStore::ReadOutcome(const std::filesystem::path& file, bool read, const std::string& error) {
  // The detail names only the file, not its folder, and stays empty when there was no error.
  const std::string detail = error.empty() ? std::string() : PathToUtf8(file.filename()) + " " + error;
  // A reader that read nothing is Empty even with an error; one that read something is CutShort
  // with an error and Read without one.
  if (!read) return RaceFileLoad::Of(RaceFileOutcome::Empty, detail);
  return RaceFileLoad::Of(error.empty() ? RaceFileOutcome::Read : RaceFileOutcome::CutShort, detail);
}

RaceFileLoad RaceDataStore::LoadRaceform(const KaisaiRecord& meeting, std::int32_t race) {
  // The record is cleared before the file is looked up, so a missing file leaves it empty.
  raceInfo_ = RaceInfo{};
  const std::filesystem::path file = RaceFile(meeting, race, "出馬表.RF");
  if (file.empty()) return {};
  std::string refused;
  const std::string text = clsCommon::LoadFile(file, filelimit::kRaceFile, &refused);
  // A refusal from LoadFile, such as a file over kRaceFile, takes precedence; the text check runs
  // only on text that was loaded.
  if (auto damaged = Damaged(file, refused.empty() ? racefile::CheckRaceformText(text) : refused, "LoadRaceform"))
    return *damaged;
  std::string error;
  const bool read = RaceformFile::Read(text, meeting, race, raceInfo_, raceformStamp_, error);
  // An error from a partial read is logged but still gives a CutShort or Empty outcome rather than
  // Damaged.
  if (!error.empty()) log_.WriteLog("LoadRaceform", 0, error);
  return ReadOutcome(file, read, error);
}

RaceFileLoad RaceDataStore::LoadSeiseki(const KaisaiRecord& meeting, std::int32_t race) {
  raceResult_ = RaceResult{};
  const std::filesystem::path file = RaceFile(meeting, race, "成績.SEI");
  if (file.empty()) return {};
  std::string refused;
  const std::string text = clsCommon::LoadFile(file, filelimit::kRaceFile, &refused);
  if (auto damaged = Damaged(file, refused.empty() ? racefile::CheckSeisekiText(text) : refused, "LoadSeiseki"))
    return *damaged;
  std::string error;
  const bool read = SeisekiFile::Read(text, raceResult_, seisekiStamp_, error);
  if (!error.empty()) log_.WriteLog("LoadSeiseki", 0, error);
  return ReadOutcome(file, read, error);
}

bool RaceDataStore::IsOddsLoaded(const KaisaiRecord& meeting, int race, int timeIndex) const {
  // Forget and a damaged odds load both reset loadedMeeting_ to a default record, which makes this
  // comparison fail for a real meeting.
  if (loadedMeeting_.Date != meeting.Date || loadedMeeting_.Course != meeting.Course) return false;
  if (loadedRace_ != race || loadedTimeIndex_ != timeIndex) return false;
  const std::filesystem::path file = RaceFile(meeting, race, "オッズ.ODD");
  if (file.empty()) return false;
  const DateTime fileStamp = OddsFile::GetOddsFileUpdate(
      file, KaisaiRecord::IsRace(race) ? meeting.StartTime[KaisaiRecord::Slot(race)] : DateTime());
  // Minute boundaries from the loaded stamp to the file's: a file rewritten
  // within the same minute counts as the same.
  auto minute = [](DateTime d) { return std::floor(d.Serial() * 1440.0 + 1e-6); };
  // A file whose stamp is older than, or in the same minute as, the loaded one counts as already
  // loaded.
  return minute(fileStamp) - minute(oddsStamp_) <= 0;
}

std::optional<RaceFileLoad> RaceDataStore::Damaged(const std::filesystem::path& file, const std::string& problem,
                                                   std::string_view operation) {
  if (problem.empty()) return std::nullopt;
  log_.WriteLog(operation, 0, PathToUtf8(file) + " " + problem);
  // The log gets the full path, while the returned detail carries only the file name.
  return RaceFileLoad::Of(RaceFileOutcome::Damaged, PathToUtf8(file.filename()) + " " + problem);
}

void RaceDataStore::ClearOdds() {
  OddsFile::ClearOdds(odds_);
  // Pool times are dropped together with the odds so that old fetch times never stay beside new
  // odds.
  poolTimes_.reset();
}

RaceFileLoad RaceDataStore::LoadOdds(const KaisaiRecord& meeting, std::int32_t race, std::int32_t timeIndex) {
  const std::filesystem::path file = RaceFile(meeting, race, "オッズ.ODD");
  // This returns before ClearOdds, so a missing file keeps the odds already held.
  if (file.empty()) return {};
  // A current load reads nothing and reports Read with no detail.
  if (IsOddsLoaded(meeting, race, timeIndex)) return RaceFileLoad::Of(RaceFileOutcome::Read);
  ClearOdds();
  std::string refused;
  const std::string text = clsCommon::LoadFile(file, filelimit::kRaceFile, &refused);
  if (auto damaged = Damaged(file, refused.empty() ? racefile::CheckOddsText(text) : refused, "LoadOdds")) {
    // The loaded identity is reset so that even the same race is read again next time, while the
    // odds stay cleared.
    loadedMeeting_ = KaisaiRecord{};
    return *damaged;
  }
  // RaceFile returned a path, so the race passed IsRace and Slot(race) is a valid index.
  const DateTime start = meeting.StartTime[KaisaiRecord::Slot(race)];
  const bool read = OddsFile::Read(text, odds_, start, &oddsStamp_);
  // The pool file goes only by the name the converter gives it: no search
  // of the day folder on every load.
  const std::filesystem::path pools =
      file.parent_path() /
      PathFromUtf8(RaceFileName(horseRace_.GetCourse(meeting.Course), race, OddsPoolFile::kSuffix));
  // The pool file is read only when the read succeeds, otherwise poolTimes_ stays empty from
  // ClearOdds; its bytes are decoded from CP932 and read together with the odds text.
  if (std::string poolBytes; ReadRegularFile(pools, poolBytes) == FileRead::Read)
    poolTimes_ = OddsPoolFile::Read(text::DecodeCp932(poolBytes), text);
  loadedMeeting_ = meeting;
  loadedRace_ = race;
  loadedTimeIndex_ = timeIndex;
  // No error is passed, so the outcome is Read or Empty, depending only on whether the reader read
  // anything.
  return ReadOutcome(file, read, {});
}

}  // namespace velmora
