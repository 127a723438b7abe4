#pragma once
// The odds timeline: every odds file written during a download is also kept
// as a numbered snapshot, so a day's successive odds of a race survive later
// downloads.
//
// Snapshots lie in the day folder beside the odds file and carry its bytes:
// course + race "00R" + the snapshot number as two upper-case hexadecimal
// digits (only the last two: snapshot 256 is "00" again) + "オッズ.ODD",
// e.g. 大井05R1Aオッズ.ODD for snapshot 26.
//
// timeline.idx, one per day folder for all courses, counts them: fixed
// 12-byte records, numbered from 1 (record r at byte (r - 1) × 12):
//
//   offset 0, 4 bytes  snapshot count, signed, little-endian
//   offset 4, 8 bytes  time of the last snapshot, IEEE 754 double,
//                      little-endian, days since 1899-12-30 (fraction = time)
//
// The record of a race is (JRA-style course number - 1) × 12 + race, so the
// seven local courses use records 1..84 in blocks of twelve. A new index is
// 120 records of zeros (1,440 bytes), and no record lies beyond them.
//
// The index is never trusted over the snapshot files (TimelineFiles.h): a
// damaged or missing index must not make a new snapshot replace one that
// exists. SaveTimeline therefore
//   - takes an index of any size but 1,440 bytes, one with a count above
//     kMaxCount (a count near the 32-bit limit would leave no next number),
//     and anything but a regular file in its place as damaged, and
//     a missing one (deleted during the day) as lost: every race's record
//     is rebuilt from the snapshot files that exist in the day folder;
//   - checks the race's count against its files (timeline::CountFits): a
//     count below 0; a count of 0 while files exist; a count 1..255 while a
//     file named above it (or 00) exists; a count of 256 or more whose own
//     file is missing or not the newest: such a count is rebuilt from the
//     files too.
// The rebuild (timeline::CountFromFiles): the files are ordered by their
// [RaceInfo] Update stamps (then write time, then name); the newest one's
// name n tells the count modulo 256, so the count is n + 256q, the smallest
// that is at least 1 and at least the number of files. While fewer than 256
// files exist and the next snapshot's name is taken, the count moves on
// past it. Only the wrap itself replaces a file: with all 256 names in use
// the next snapshot replaces the oldest, as it always has. The rebuilt
// record's time is the newest file's Update stamp.
//
// Readers (TimelineReader) number the snapshots by the index when its count
// fits the files, and otherwise list the files that exist, oldest first as
// above, numbered by the count the rebuild gives.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "core/Environment.h"
#include "core/KaisaiRecord.h"
#include "core/clsLog.h"

namespace velmora {

struct TimelineRecord {
  std::int32_t Count = 0;
  DateTime Time;
};

class Timeline {
 public:
  static constexpr std::size_t kRecordBytes = 12;
  static constexpr std::int32_t kRecords = 120;
  static constexpr std::size_t kIndexBytes = kRecordBytes * kRecords;
  // More snapshots of one race than any day's downloads can make (one a
  // second all day is 86,400); a larger count is damage.
  static constexpr std::int32_t kMaxCount = 0xFFFFFF;

  explicit Timeline(const Environment& env);

  // Root of the per-date tree (the data folder).
  void SetFolder(const std::filesystem::path& dataFolder) { folder_ = dataFolder; }
  const std::filesystem::path& Folder() const { return folder_; }

  // Saves the odds file's bytes as the race's next snapshot and counts it in
  // the day's index (created when missing; rebuilt from the files when
  // missing, damaged or not fitting them, as above). False after an error,
  // which is logged under "SaveTimeline" (or "InitializeTimeline"); the odds
  // file itself is never touched.
  bool SaveTimeline(const KaisaiRecord& meeting, std::int32_t race, std::string_view oddsFileBytes);
  // Writes a new index of 120 zero records; errors are logged.
  bool InitializeTimeline(const std::filesystem::path& indexPath);

  std::filesystem::path IndexPath(DateTime date) const;
  // The record number of a race: 0 or less for a course outside the seven
  // local courses.
  static std::int32_t RecordNumber(std::int32_t course, std::int32_t race);
  // "大井05R1Aオッズ.ODD" for snapshot 26 of 大井 race 5.
  static std::string SnapshotName(std::string_view courseName, std::int32_t race, std::int32_t snapshot);

  // Record r (1..120) of an index; false outside the index.
  static bool ReadRecord(std::string_view index, std::int32_t r, TimelineRecord& record);
  // Puts record r (1..120) into the index; false outside the index.
  static bool WriteRecord(std::string& index, std::int32_t r, const TimelineRecord& record);
  // Whether an index is whole: 1,440 bytes, no count above kMaxCount (a
  // count below 0 is the race's own damage: its count is told again).
  static bool IsSound(std::string_view index);
  // The index as it should be: 1,440 bytes, damaged parts as zeros (the
  // in-memory repair; SaveTimeline rebuilds a damaged index from the files).
  static std::string Repaired(std::string index);
  // An index of the day folder's snapshot files: each race's count and
  // time told by its files (see above), zeros for races without any.
  static std::string RebuiltIndex(const std::filesystem::path& dayFolder);

 private:
  const Environment& env_;
  clsLog log_;
  std::filesystem::path folder_;
};

}  // namespace velmora
