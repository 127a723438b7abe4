#pragma once
// Following the shown race's files on disk, whoever writes them: this
// program's downloads, another window of a second program, velmora-cli or
// the unattended mode of another process. The meeting table only hears of
// the downloads of this process, so the browser's 5-second timer also
// compares the race's files as they are now with what they were at the last
// load.
//
// What is compared, per race: 出馬表.RF, オッズ.ODD and 成績.SEI (size,
// modification and change time, inode: every file is replaced by a rename,
// so even a rewrite of the same size within the file system's clock step
// is a new inode), and the race's record in the day's timeline.idx (its
// snapshot count and time). The index is shared by all races of the day;
// a snapshot of another race changes the index but not this race's record,
// and reloads nothing.
//
// A tick costs four stats; the index's 12-byte record is read only when the
// index itself changed. The files are looked for under the names the
// program writes (a copy named ".odd" is read by the store all the same,
// but only its meeting-table times make it reload).

#include <array>
#include <cstdint>
#include <filesystem>

#include "core/KaisaiRecord.h"
#include "racefiles/Timeline.h"

namespace velmora::windowlogic {

struct FileMark {
  bool exists = false;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileMark&, const FileMark&) = default;
};

struct RaceFileMarks {
  std::array<FileMark, 3> files{};  // odds, race card, results (kRaceFileKindsShown order)
  FileMark index;                   // the day's timeline.idx
  TimelineRecord record;            // the race's record in it; zeros without one
  // The same race files and timeline record (the index itself may differ:
  // another race's snapshot).
  bool SameRace(const RaceFileMarks& other) const;
};

// File name suffixes in RaceFileMarks::files order.
inline constexpr std::array<const char*, 3> kWatchedSuffixes{"オッズ.ODD", "出馬表.RF", "成績.SEI"};

// How race `race` of the meeting lies on disk now. `last` (the marks of an
// earlier look at the same race) lends its timeline record while the index
// has not changed, so that a tick reads nothing.
RaceFileMarks MarkRaceFiles(const std::filesystem::path& dataFolder, const KaisaiRecord& meeting, int race,
                            const RaceFileMarks* last = nullptr);

// The paths of the watched files of a race, in RaceFileMarks::files order.
std::array<std::filesystem::path, 3> WatchedFiles(const std::filesystem::path& dataFolder, const KaisaiRecord& meeting,
                                                  int race);

}  // namespace velmora::windowlogic
