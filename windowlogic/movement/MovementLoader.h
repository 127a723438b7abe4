#pragma once
// The odds browser's movement view reads through one of these: it keeps
// the timeline reader (and so what it read) for the window's life, so a
// reload reads only the new snapshots and a switch back to a race already
// seen reads no snapshot again.
//
//   MovementLoader loader;                       // one per window
//   RaceMovement m = loader.Load(dataFolder, meeting, race, raceData, options);
//
// `dataFolder` is the data folder (ProgramFolder::DataFolder(settings)),
// `meeting` the meeting table's record of the shown race (its date, course
// and post times), `latest` what the browser loaded for the race (RaceLoader:
// race card names and brackets, field size, the latest odds for the pool
// comparison). Nothing is written; no lock is needed.

#include <filesystem>

#include "core/KaisaiRecord.h"
#include "racefiles/TimelineReader.h"
#include "windowlogic/movement/OddsMovement.h"
#include "windowlogic/oddsbrowser/RaceData.h"

namespace velmora::windowlogic {

class MovementLoader {
 public:
  // The race's movement: its snapshots (oldest first), a row per horse
  // 1..field size with a point per snapshot, the changes, the sharp-fall
  // flags and the pool shares of the latest odds, and a line per snapshot
  // that could not be read. Empty() when the race has no readable snapshot.
  RaceMovement Load(const std::filesystem::path& dataFolder, const KaisaiRecord& meeting, int race,
                    const RaceData& latest, const MovementOptions& options = {});

  // The reader with its cache (FilesRead() tells how many files it read).
  const TimelineReader& Reader() const { return reader_; }
  // Drops what was read: the next Load reads every snapshot again.
  void Forget() { reader_.Forget(); }

 private:
  TimelineReader reader_;
};

}  // namespace velmora::windowlogic
