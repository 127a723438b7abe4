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

RaceDataStore::RaceDataStore(const Environment& env) : env_(env), log_(env), folder_(env.programFolder.DefaultData()) {}

std::filesystem::path RaceDataStore::RaceFile(const KaisaiRecord& meeting, int race, std::string_view suffix) const {
  if (!KaisaiRecord::IsRace(race) || meeting.Date.IsEmpty()) return {};
  auto found = FindFileNoCase(DayFolder(folder_, meeting.Date),
                              RaceFileName(horseRace_.GetCourse(meeting.Course), race, suffix));
  return found ? *found : std::filesystem::path();
}

bool RaceDataStore::LoadRaceform(const KaisaiRecord& meeting, std::int32_t race) {
  raceInfo_ = RaceInfo{};
  raceformError_.clear();
  const std::filesystem::path file = RaceFile(meeting, race, "出馬表.RF");
  if (file.empty()) return false;
  std::string& error = raceformError_;
  std::string refused;
  const std::string text = clsCommon::LoadFile(file, filelimit::kRaceFile, &refused);
  if (Damaged(file, refused.empty() ? racefile::CheckRaceformText(text) : refused, "LoadRaceform", error)) return false;
  const bool read = RaceformFile::Read(text, meeting, race, raceInfo_, raceformStamp_, error);
  if (!error.empty()) log_.WriteLog("LoadRaceform", 0, error);
  return read;
}

bool RaceDataStore::LoadSeiseki(const KaisaiRecord& meeting, std::int32_t race) {
  raceResult_ = RaceResult{};
  seisekiError_.clear();
  const std::filesystem::path file = RaceFile(meeting, race, "成績.SEI");
  if (file.empty()) return false;
  std::string& error = seisekiError_;
  std::string refused;
  const std::string text = clsCommon::LoadFile(file, filelimit::kRaceFile, &refused);
  if (Damaged(file, refused.empty() ? racefile::CheckSeisekiText(text) : refused, "LoadSeiseki", error)) return false;
  const bool read = SeisekiFile::Read(text, raceResult_, seisekiStamp_, error);
  if (!error.empty()) log_.WriteLog("LoadSeiseki", 0, error);
  return read;
}

bool RaceDataStore::IsOddsLoaded(const KaisaiRecord& meeting, int race, int timeIndex) const {
  if (loadedMeeting_.Date != meeting.Date || loadedMeeting_.Course != meeting.Course) return false;
  if (loadedRace_ != race || loadedTimeIndex_ != timeIndex) return false;
  const std::filesystem::path file = RaceFile(meeting, race, "オッズ.ODD");
  if (file.empty()) return false;
  const DateTime fileStamp = OddsFile::GetOddsFileUpdate(
      file, KaisaiRecord::IsRace(race) ? meeting.StartTime[KaisaiRecord::Slot(race)] : DateTime());
  // Minute boundaries from the loaded stamp to the file's: a file rewritten
  // within the same minute counts as the same.
  auto minute = [](DateTime d) { return std::floor(d.Serial() * 1440.0 + 1e-6); };
  return minute(fileStamp) - minute(oddsStamp_) <= 0;
}

bool RaceDataStore::Damaged(const std::filesystem::path& file, const std::string& problem, std::string_view operation,
                            std::string& error) {
  if (problem.empty()) return false;
  error = PathToUtf8(file.filename()) + " " + problem;
  damage_ = "ファイルが壊れています: " + error;
  log_.WriteLog(operation, 0, PathToUtf8(file) + " " + problem);
  return true;
}

void RaceDataStore::ClearOdds() {
  OddsFile::ClearOdds(odds_);
  poolTimes_.reset();
}

bool RaceDataStore::LoadOdds(const KaisaiRecord& meeting, std::int32_t race, std::int32_t timeIndex) {
  const std::filesystem::path file = RaceFile(meeting, race, "オッズ.ODD");
  if (file.empty()) return false;
  if (IsOddsLoaded(meeting, race, timeIndex)) return true;
  oddsError_.clear();
  ClearOdds();
  std::string refused;
  const std::string text = clsCommon::LoadFile(file, filelimit::kRaceFile, &refused);
  if (Damaged(file, refused.empty() ? racefile::CheckOddsText(text) : refused, "LoadOdds", oddsError_)) {
    loadedMeeting_ = KaisaiRecord{};
    return false;
  }
  const DateTime start = meeting.StartTime[KaisaiRecord::Slot(race)];
  const bool read = OddsFile::Read(text, odds_, start, &oddsStamp_);
  // The pool file goes only by the name the converter gives it: no search
  // of the day folder on every load.
  const std::filesystem::path pools =
      file.parent_path() /
      PathFromUtf8(RaceFileName(horseRace_.GetCourse(meeting.Course), race, OddsPoolFile::kSuffix));
  if (std::string poolBytes; ReadRegularFile(pools, poolBytes) == FileRead::Read)
    poolTimes_ = OddsPoolFile::Read(text::DecodeCp932(poolBytes), text);
  loadedMeeting_ = meeting;
  loadedRace_ = race;
  loadedTimeIndex_ = timeIndex;
  return read;
}

}  // namespace velmora
