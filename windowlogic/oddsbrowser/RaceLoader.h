#pragma once
// Loading the shown race from the race data store: the three files are read
// afresh, the window's copies replaced, the converted odds computed, and the
// report says which file could not be read and why. Reading changes no
// record: what the files tell the meeting table (the field size, the file
// times) goes in through its operations, by the window's variants below
// that take the table.

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "core/KaisaiRecord.h"
#include "core/MeetingTable.h"
#include "core/RaceFileKind.h"
#include "racefiles/RaceDataStore.h"
#include "windowlogic/oddsbrowser/OddsBrowserState.h"
#include "windowlogic/oddsbrowser/RaceData.h"

namespace velmora::windowlogic {

enum class RaceFileState {
  Read,
  Missing,   // no such file
  CutShort,  // reading stopped at a malformed or cut line; what came before is shown
  Empty,     // the file is there but gave nothing to show
  Damaged,   // the file is damaged (garbled, cut, lines moved): nothing of it is shown
};

struct RaceLoadReport {
  // Indexed by the kind (core/RaceFileKind.h).
  std::array<RaceFileState, kRaceFileKinds> files{RaceFileState::Missing, RaceFileState::Missing,
                                                  RaceFileState::Missing};
  // For a damaged file: the file and the line, as the store says it.
  std::array<std::string, kRaceFileKinds> details;
  // The field size the race card or the results give (the results' when
  // both do); 0 when neither was read.
  std::int16_t fieldSize = 0;
  RaceFileState State(RaceFileKind kind) const { return files[Index(kind)]; }
  bool AllRead() const;
  bool AnyDamaged() const;
  // One line per file that was not read ("オッズ: ファイルがありません"); empty when all were.
  std::string ProblemText() const;
};

// The data part of a reload: `out` is replaced by what the files give; its
// field size is the files' (report.fieldSize), else the meeting's.
RaceLoadReport LoadRace(RaceDataStore& store, const std::filesystem::path& dataFolder, const KaisaiRecord& meeting,
                        int race, RaceData& out);

// ShowRace with reload: orders back to horse-number order, the race's
// files marked (before they are read: a file written meanwhile shows at
// the next check), the race loaded, LoadedTimes taken; then what every
// show does (RaceShown). Marks, bet types, the axis horse and the odds
// mode survive.
RaceLoadReport ReloadRace(OddsBrowserState& state, RaceData& race, RaceDataStore& store,
                          const std::filesystem::path& dataFolder, const KaisaiRecord& meeting);
// The window's reload of race state.raceNo of meeting state.Kaisai: the
// same, then the field size the files gave goes into the table.
RaceLoadReport ReloadRace(OddsBrowserState& state, RaceData& race, RaceDataStore& store,
                          const std::filesystem::path& dataFolder, MeetingTable& table);

// What every show does to the state: a field below 9 runners returns the
// horse grid to normal odds; the highlight stands on the axis horse's row.
void RaceShown(OddsBrowserState& state, const RaceData& race);

// Whether any of the race's file times in the meeting table is later than
// at the last load (the 5-second reload check).
bool NeedsReload(const OddsBrowserState& state, const KaisaiRecord& meeting);

// The other half of the 5-second check: whether the race's files on disk
// (or its timeline record) differ from those at the last load, whoever
// wrote them. When they do, the answer is the files' times (odds, race
// card, results) and the caller reloads; when they do not, nothing, and the
// marks are refreshed (another race's snapshot changed the shared index).
std::optional<std::array<DateTime, 3>> FilesChangedOnDisk(OddsBrowserState& state,
                                                          const std::filesystem::path& dataFolder,
                                                          const KaisaiRecord& meeting);

// The 5-second check as the window asks it for race state.raceNo of meeting
// state.Kaisai: newer times in the meeting table (a download of this
// process) or changed files on disk (any process; file times count whole
// seconds, so two downloads within one second differ on disk only). Files
// changed on disk give the table their times (the title names the odds
// file's time).
bool RaceNeedsReload(OddsBrowserState& state, const std::filesystem::path& dataFolder, MeetingTable& table);

}  // namespace velmora::windowlogic
