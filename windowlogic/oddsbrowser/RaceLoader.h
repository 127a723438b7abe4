#pragma once
// Loading the shown race from the race data store: the three files are read
// afresh, the window's copies replaced, the field size written back to the
// meeting table, the converted odds computed, and the report says which
// file could not be read and why.

#include <array>
#include <filesystem>
#include <string>

#include "core/KaisaiRecord.h"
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
  RaceFileState State(RaceFileKind kind) const { return files[Index(kind)]; }
  bool AllRead() const;
  bool AnyDamaged() const;
  // One line per file that was not read ("オッズ: ファイルがありません"); empty when all were.
  std::string ProblemText() const;
};

// The data part of a reload: `out` is replaced by what the files give.
RaceLoadReport LoadRace(RaceDataStore& store, const std::filesystem::path& dataFolder, KaisaiRecord& meeting, int race,
                        RaceData& out);

// ShowRace with reload: orders back to horse-number order, the race's
// files marked (before they are read: a file written meanwhile shows at
// the next check), the race loaded, LoadedTimes taken; then what every
// show does (RaceShown). Marks, bet types, the axis horse and the odds
// mode survive.
RaceLoadReport ReloadRace(OddsBrowserState& state, RaceData& race, RaceDataStore& store,
                          const std::filesystem::path& dataFolder, KaisaiRecord& meeting);

// What every show does to the state: a field below 9 runners returns the
// horse grid to normal odds; the highlight stands on the axis horse's row.
void RaceShown(OddsBrowserState& state, const RaceData& race);

// Whether any of the race's file times in the meeting table is later than
// at the last load (the 5-second reload check).
bool NeedsReload(const OddsBrowserState& state, const KaisaiRecord& meeting);

// The other half of the 5-second check: whether the race's files on disk
// (or its timeline record) differ from those at the last load, whoever
// wrote them. When they do, the race's file times in the meeting table are
// taken from the files (the title names the odds file's time) and the
// caller reloads; when they do not, the marks are refreshed (another race's
// snapshot changed the shared index).
bool FilesChangedOnDisk(OddsBrowserState& state, const std::filesystem::path& dataFolder, KaisaiRecord& meeting);

// The 5-second check as the window asks it: newer times in the meeting table
// (a download of this process) or changed files on disk (any process; file
// times count whole seconds, so two downloads within one second differ on
// disk only).
bool RaceNeedsReload(OddsBrowserState& state, const std::filesystem::path& dataFolder, KaisaiRecord& meeting);

}  // namespace velmora::windowlogic
