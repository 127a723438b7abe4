#pragma once
// The odds timeline's snapshot files as they lie in a day folder, and the
// rule that tells a race's snapshot count from them when timeline.idx is
// missing, damaged or does not fit them (the rule is described in
// Timeline.h). Used by Timeline::SaveTimeline and by TimelineReader.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"

namespace velmora::timeline {

// A snapshot number's file name: only its last two hexadecimal digits.
constexpr int NameOf(std::int64_t number) { return static_cast<int>(number & 0xFF); }

// One snapshot file found in a day folder.
struct SnapshotFile {
  int Name = 0;  // the two hexadecimal digits of the name, 0..255
  std::filesystem::path Path;
  DateTime Update;             // the [RaceInfo] Update stamp; empty until read or when it does not read
  std::int64_t WrittenNs = 0;  // last-write time, nanoseconds of the file system's clock
};

// The parts of a snapshot file name "大井05R1Aオッズ.ODD" (".odd" in any
// letter case, the hexadecimal digits too); false for any other name.
bool ParseSnapshotName(std::string_view fileName, std::string& courseName, int& race, int& name);

// The snapshot files of one race (Update not read yet), in name order.
std::vector<SnapshotFile> ListRaceSnapshots(const std::filesystem::path& dayFolder, std::string_view courseName,
                                            int race);
// The snapshot files of every race of the seven local courses in a day
// folder, by the race's index record (Timeline::RecordNumber).
std::map<std::int32_t, std::vector<SnapshotFile>> ListDaySnapshots(const std::filesystem::path& dayFolder);

// The Update stamp of an odds file, read from its first kilobyte; empty
// when the file cannot be read or the stamp does not read as a date.
DateTime ReadUpdateStamp(const std::filesystem::path& file);
// Reads every file's Update stamp, then orders them oldest first: by Update
// stamp, then by last-write time, then by name.
void OrderOldestFirst(std::vector<SnapshotFile>& files);

// The count the files tell (files ordered oldest first; see Timeline.h):
// the newest file's name n gives the count n + 256q, the smallest such that
// is at least 1 and at least the number of files; while fewer than 256
// files exist and the next snapshot's name is taken, the count moves on
// past it, so that the next snapshot never replaces one that exists.
std::int32_t CountFromFiles(const std::vector<SnapshotFile>& oldestFirst);

// Whether an index count fits the race's files (in name order; their Update
// stamps are read when needed): no count below 0 or above
// Timeline::kMaxCount; count 0 with no file; a count 1..255 with no file
// named above it (nor 00); a count of 256 or more whose own file exists and
// is the newest.
bool CountFits(std::int32_t count, std::vector<SnapshotFile> files);

}  // namespace velmora::timeline
