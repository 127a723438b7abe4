/*
 * Reads a race's odds, race card and results through the RaceDataStore into a freshly cleared
 * RaceData, recording each file's state and detail in a RaceLoadReport. It then derives the field
 * size and the converted odds. ReloadRace wraps the load with state housekeeping in a fixed order:
 * reset orders, mark the files, make the store forget, load, take the table's file times, then
 * RaceShown. The MeetingTable variants push what the files gave back into the table through its
 * SetFieldSize and SetRaceFileTimes operations. The reload checks compare the table's times and
 * the on-disk marks against what the state kept at the last load.
 */
#include "windowlogic/oddsbrowser/RaceLoader.h"

#include <algorithm>

#include "core/RacePaths.h"
#include "windowlogic/oddsbrowser/HorseSelection.h"

namespace velmora::windowlogic {
namespace {

// The order of tests decides the state. A failed load with a detail is Damaged. A successful load
// that still has a detail is CutShort, meaning partial data is used. Without a detail, success is
// Read and failure is Empty; for example, a file that exists but fails with no detail is Empty.
RaceFileState StateOf(bool exists, const RaceFileLoad& load) {
  if (!exists) return RaceFileState::Missing;
  if (!load.Ok() && !load.detail.empty()) return RaceFileState::Damaged;
  if (!load.detail.empty()) return RaceFileState::CutShort;
  return load.Ok() ? RaceFileState::Read : RaceFileState::Empty;
}

// Only a positive size overwrites. Because results are read after the card, the results' size wins
// when both give one.
void TakeFieldSize(RaceLoadReport& report, std::int32_t tou) {
  if (tou > 0) report.fieldSize = static_cast<std::int16_t>(tou);
}

// The times come in the order odds, race card, results, which is the order LoadedTimes and
// NeedsReload use. A number that is not a race gives default times.
std::array<DateTime, 3> FileTimes(const KaisaiRecord& meeting, int race) {
  if (!KaisaiRecord::IsRace(race)) return {};
  const auto s = static_cast<std::size_t>(KaisaiRecord::Slot(race));
  return {meeting.OddsTime[s], meeting.RaceformTime[s], meeting.SeisekiTime[s]};
}

}  // namespace

bool RaceLoadReport::AnyDamaged() const {
  return std::any_of(files.begin(), files.end(), [](RaceFileState s) { return s == RaceFileState::Damaged; });
}

// Empty and CutShort files count as not read here.
bool RaceLoadReport::AllRead() const {
  return std::all_of(files.begin(), files.end(), [](RaceFileState s) { return s == RaceFileState::Read; });
}

// Kinds are listed in kRaceFileKindsShown order. A Read file maps to no reason and is skipped, and
// only Damaged files get their detail in parentheses.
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

RaceLoadReport LoadRace(RaceDataStore& store, const std::filesystem::path& dataFolder, const KaisaiRecord& meeting,
                        int race, RaceData& out) {
  // Clearing first means an early return or a failed file leaves zeros rather than the previous
  // race's values.
  out = RaceData{};
  RaceLoadReport report;
  // For a number that is not a race or a meeting without a date, every kind stays Missing and
  // fieldSize stays 0.
  if (!KaisaiRecord::IsRace(race) || meeting.Date.IsEmpty()) return report;
  const int slot = KaisaiRecord::Slot(race);
  store.SetFolder(dataFolder);
  // Existence is checked apart from the load, so StateOf can tell a missing file from one that is
  // there but unreadable.
  const bool oddsThere = !store.RaceFile(meeting, race, "オッズ.ODD").empty();
  const RaceFileLoad odds = store.LoadOdds(meeting, race, 0);
  // Store data is copied only when the load succeeds, so a damaged file shows none of its
  // contents.
  if (odds) {
    const RaceOdds& o = store.Odds();
    out.Odds = o;
    out.PoolTimes = store.PoolTimes();
  }
  report.files[Index(RaceFileKind::Odds)] = StateOf(oddsThere, odds);
  report.details[Index(RaceFileKind::Odds)] = odds.detail;
  const bool cardThere = !store.RaceFile(meeting, race, "出馬表.RF").empty();
  const RaceFileLoad card = store.LoadRaceform(meeting, race);
  if (card) {
    out.Info = store.RaceCard();
    TakeFieldSize(report, out.Info.Tou);
  }
  report.files[Index(RaceFileKind::Raceform)] = StateOf(cardThere, card);
  report.details[Index(RaceFileKind::Raceform)] = card.detail;
  const bool resultsThere = !store.RaceFile(meeting, race, "成績.SEI").empty();
  const RaceFileLoad results = store.LoadSeiseki(meeting, race);
  if (results) {
    out.Result = store.Results();
    TakeFieldSize(report, out.Result.Tou);
  }
  report.files[Index(RaceFileKind::Seiseki)] = StateOf(resultsThere, results);
  report.details[Index(RaceFileKind::Seiseki)] = results.detail;
  // The files' size wins over the meeting's, then the value is clamped to 0..kBrowserHorses. For
  // example, a card of ten with a meeting of sixteen gives ten, and no files give sixteen.
  const int tou = report.fieldSize > 0 ? report.fieldSize : meeting.Tou[static_cast<std::size_t>(slot)];
  out.FieldSize = std::clamp<int>(tou, 0, kBrowserHorses);
  // The converted odds need the final field size, so they are computed after it is set; with no
  // odds file they are computed from zeroed Umaren odds.
  out.Converted = ComputeConvertedOdds(out.Odds.Umaren, out.FieldSize);
  return report;
}

RaceLoadReport ReloadRace(OddsBrowserState& state, RaceData& race, RaceDataStore& store,
                          const std::filesystem::path& dataFolder, const KaisaiRecord& meeting) {
  ResetOrders(state);
  // The marks are taken before reading, so a file written during the read differs from them at the
  // next check.
  state.LoadedFiles = MarkRaceFiles(dataFolder, meeting, state.raceNo);
  // The meeting table says the files changed: read them, whatever minute
  // their stamps name.
  store.Forget();
  RaceLoadReport report = LoadRace(store, dataFolder, meeting, state.raceNo, race);
  // These table times are what NeedsReload later compares against.
  state.LoadedTimes = FileTimes(meeting, state.raceNo);
  RaceShown(state, race);
  return report;
}

RaceLoadReport ReloadRace(OddsBrowserState& state, RaceData& race, RaceDataStore& store,
                          const std::filesystem::path& dataFolder, MeetingTable& table) {
  RaceLoadReport report = ReloadRace(state, race, store, dataFolder, table[state.Kaisai]);
  // Only a size the files gave reaches the table. The test shows that passing the same size again
  // announces nothing.
  if (report.fieldSize > 0) table.SetFieldSize(state.Kaisai, state.raceNo, report.fieldSize);
  return report;
}

void RaceShown(OddsBrowserState& state, const RaceData& race) {
  // Fewer than nine runners forces normal odds. The highlight goes to the axis horse's row in both
  // coordinates.
  if (race.FieldSize < 9) state.OddsMode = 0;
  state.MatrixInNumberOrder = false;
  const int row = RowOfHorse(state, race, state.AxisHorse);
  MoveHighlight(state, row, row);
}

bool NeedsReload(const OddsBrowserState& state, const KaisaiRecord& meeting) {
  const std::array<DateTime, 3> now = FileTimes(meeting, state.raceNo);
  for (std::size_t k = 0; k < now.size(); ++k) {
    // Only a strictly later table time counts; an equal time means the files already loaded are
    // current.
    if (now[k] > state.LoadedTimes[k]) return true;
  }
  return false;
}

std::optional<std::array<DateTime, 3>> FilesChangedOnDisk(OddsBrowserState& state,
                                                          const std::filesystem::path& dataFolder,
                                                          const KaisaiRecord& meeting) {
  // For a number that is not a race or an undated meeting, nothing is checked and the marks are
  // left as they are.
  if (!KaisaiRecord::IsRace(state.raceNo) || meeting.Date.IsEmpty()) return std::nullopt;
  RaceFileMarks now = MarkRaceFiles(dataFolder, meeting, state.raceNo, &state.LoadedFiles);
  if (now.SameRace(state.LoadedFiles)) {
    // The fresh marks are adopted, so the next check starts from them.
    state.LoadedFiles = now;
    return std::nullopt;
  }
  const std::array<std::filesystem::path, 3> files = WatchedFiles(dataFolder, meeting, state.raceNo);
  // The answer is the write times of the watched files, in odds, race card, results order.
  return std::array<DateTime, 3>{FileWriteTime(files[0]), FileWriteTime(files[1]), FileWriteTime(files[2])};
}

bool RaceNeedsReload(OddsBrowserState& state, const std::filesystem::path& dataFolder, MeetingTable& table) {
  const KaisaiRecord& meeting = table[state.Kaisai];
  // Table times are checked first. Disk changes are only looked for when the table has nothing
  // newer, and their times then go into the table, so a reload's LoadedTimes come to match them.
  if (NeedsReload(state, meeting)) return true;
  const std::optional<std::array<DateTime, 3>> times = FilesChangedOnDisk(state, dataFolder, meeting);
  if (!times) return false;
  table.SetRaceFileTimes(state.Kaisai, state.raceNo, (*times)[0], (*times)[1], (*times)[2]);
  return true;
}

}  // namespace velmora::windowlogic
