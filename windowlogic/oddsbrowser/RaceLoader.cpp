#include "windowlogic/oddsbrowser/RaceLoader.h"

#include <algorithm>

#include "core/RacePaths.h"
#include "windowlogic/oddsbrowser/HorseSelection.h"

namespace velmora::windowlogic {
namespace {

RaceFileState StateOf(bool exists, bool read, const std::string& error) {
  if (!exists) return RaceFileState::Missing;
  if (!read && !error.empty()) return RaceFileState::Damaged;
  if (!error.empty()) return RaceFileState::CutShort;
  return read ? RaceFileState::Read : RaceFileState::Empty;
}

void TakeFieldSize(KaisaiRecord& meeting, int slot, std::int32_t tou) {
  if (tou > 0 && tou != meeting.Tou[static_cast<std::size_t>(slot)])
    meeting.Tou[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(tou);
}

std::array<DateTime, 3> FileTimes(const KaisaiRecord& meeting, int race) {
  if (!KaisaiRecord::IsRace(race)) return {};
  const auto s = static_cast<std::size_t>(KaisaiRecord::Slot(race));
  return {meeting.OddsTime[s], meeting.RaceformTime[s], meeting.SeisekiTime[s]};
}

}  // namespace

bool RaceLoadReport::AnyDamaged() const {
  return std::any_of(files.begin(), files.end(), [](RaceFileState s) { return s == RaceFileState::Damaged; });
}

bool RaceLoadReport::AllRead() const {
  return std::all_of(files.begin(), files.end(), [](RaceFileState s) { return s == RaceFileState::Read; });
}

std::string RaceLoadReport::ProblemText() const {
  std::string out;
  for (RaceFileKind kind : kRaceFileKindsShown) {
    const std::size_t k = Index(kind);
    const char* why = files[k] == RaceFileState::Missing    ? "ファイルがありません"
                      : files[k] == RaceFileState::CutShort ? "ファイルが途中で切れています"
                      : files[k] == RaceFileState::Empty    ? "ファイルを読めません"
                      : files[k] == RaceFileState::Damaged  ? "ファイルが壊れています"
                                                            : nullptr;
    if (!why) continue;
    out += std::string(RaceFileKindName(kind)) + ": " + why;
    if (files[k] == RaceFileState::Damaged && !details[k].empty()) out += " (" + details[k] + ")";
    out += "\n";
  }
  return out;
}

RaceLoadReport LoadRace(RaceDataStore& store, const std::filesystem::path& dataFolder, KaisaiRecord& meeting, int race,
                        RaceData& out) {
  out = RaceData{};
  RaceLoadReport report;
  if (!KaisaiRecord::IsRace(race) || meeting.Date.IsEmpty()) return report;
  const int slot = KaisaiRecord::Slot(race);
  store.SetFolder(dataFolder);
  const bool oddsThere = !store.RaceFile(meeting, race, "オッズ.ODD").empty();
  const bool odds = store.LoadOdds(meeting, race, 0);
  if (odds) {
    const RaceOdds& o = store.Odds();
    out.Odds = o;
    out.PoolTimes = store.PoolTimes();
  }
  report.files[Index(RaceFileKind::Odds)] = StateOf(oddsThere, odds, store.OddsError());
  report.details[Index(RaceFileKind::Odds)] = store.OddsError();
  const bool cardThere = !store.RaceFile(meeting, race, "出馬表.RF").empty();
  const bool card = store.LoadRaceform(meeting, race);
  if (card) {
    out.Info = store.RaceCard();
    TakeFieldSize(meeting, slot, out.Info.Tou);
  }
  report.files[Index(RaceFileKind::Raceform)] = StateOf(cardThere, card, store.RaceformError());
  report.details[Index(RaceFileKind::Raceform)] = store.RaceformError();
  const bool resultsThere = !store.RaceFile(meeting, race, "成績.SEI").empty();
  const bool results = store.LoadSeiseki(meeting, race);
  if (results) {
    out.Result = store.Results();
    TakeFieldSize(meeting, slot, out.Result.Tou);
  }
  report.files[Index(RaceFileKind::Seiseki)] = StateOf(resultsThere, results, store.SeisekiError());
  report.details[Index(RaceFileKind::Seiseki)] = store.SeisekiError();
  out.FieldSize = std::clamp<int>(meeting.Tou[static_cast<std::size_t>(slot)], 0, kBrowserHorses);
  out.Converted = ComputeConvertedOdds(out.Odds.Umaren, out.FieldSize);
  return report;
}

RaceLoadReport ReloadRace(OddsBrowserState& state, RaceData& race, RaceDataStore& store,
                          const std::filesystem::path& dataFolder, KaisaiRecord& meeting) {
  ResetOrders(state);
  state.LoadedFiles = MarkRaceFiles(dataFolder, meeting, state.raceNo);
  // The meeting table says the files changed: read them, whatever minute
  // their stamps name.
  store.Forget();
  RaceLoadReport report = LoadRace(store, dataFolder, meeting, state.raceNo, race);
  state.LoadedTimes = FileTimes(meeting, state.raceNo);
  RaceShown(state, race);
  return report;
}

void RaceShown(OddsBrowserState& state, const RaceData& race) {
  if (race.FieldSize < 9) state.OddsMode = 0;
  state.MatrixInNumberOrder = false;
  const int row = RowOfHorse(state, race, state.AxisHorse);
  MoveHighlight(state, row, row);
}

bool NeedsReload(const OddsBrowserState& state, const KaisaiRecord& meeting) {
  const std::array<DateTime, 3> now = FileTimes(meeting, state.raceNo);
  for (std::size_t k = 0; k < now.size(); ++k) {
    if (now[k] > state.LoadedTimes[k]) return true;
  }
  return false;
}

bool FilesChangedOnDisk(OddsBrowserState& state, const std::filesystem::path& dataFolder, KaisaiRecord& meeting) {
  if (!KaisaiRecord::IsRace(state.raceNo) || meeting.Date.IsEmpty()) return false;
  RaceFileMarks now = MarkRaceFiles(dataFolder, meeting, state.raceNo, &state.LoadedFiles);
  if (now.SameRace(state.LoadedFiles)) {
    state.LoadedFiles = now;
    return false;
  }
  const auto s = static_cast<std::size_t>(KaisaiRecord::Slot(state.raceNo));
  const std::array<std::filesystem::path, 3> files = WatchedFiles(dataFolder, meeting, state.raceNo);
  meeting.OddsTime[s] = FileWriteTime(files[0]);
  meeting.RaceformTime[s] = FileWriteTime(files[1]);
  meeting.SeisekiTime[s] = FileWriteTime(files[2]);
  return true;
}

bool RaceNeedsReload(OddsBrowserState& state, const std::filesystem::path& dataFolder, KaisaiRecord& meeting) {
  return NeedsReload(state, meeting) || FilesChangedOnDisk(state, dataFolder, meeting);
}

}  // namespace velmora::windowlogic
