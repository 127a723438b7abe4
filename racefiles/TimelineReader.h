#pragma once
// Reading the odds timeline back (Timeline.h, TimelineFiles.h): the
// snapshots of one race, oldest first, each with its number, file, time and
// the odds the movement figures need.
//
// Which snapshots:
//   - When timeline.idx is sound (1,440 bytes) and the race's count n fits
//     the files (at least one of them exists, no file is named after n while
//     n < 255, and for n >= 256 the file of n is the newest), the snapshots
//     are numbers max(1, n - 255) .. n: only the last 256 can exist, since
//     a name keeps the number's last two hexadecimal digits (snapshot 256 is
//     "00" again). A number whose file is missing is reported and skipped.
//   - Otherwise (no index, a damaged one, a count that does not fit) the
//     race's snapshot files that exist are listed, ordered by their Update
//     stamps (then write time, then name), and numbered back from the count
//     their newest name tells (timeline::CountFromFiles). A number between
//     two of them without a file (while stamps and names agree on the
//     order) is reported as missing too.
//   - When every snapshot the index counts is missing or unreadable, and
//     the files tell nothing more, those are the ones reported.
// Each snapshot's time is its file's [RaceInfo] Update stamp (minutes;
// 1899/12/29 stands for the race's post time, as the store reads it).
//
// How a snapshot is read: only the head of the file, up to the 馬連 table
// (the ワイド and three-horse sections are never read), checked as the
// store checks a whole odds file (racefile::CheckOddsHeadText) and read
// with OddsFile's field reader; the file's last line is checked too, so a
// file cut anywhere is found without reading the rest. A file that is cut
// short, damaged or unreadable is skipped and reported ("大井05R03オッズ.ODD:
// 途中で切れています"), never half read.
//
// The reader keeps what it read, keyed by file path, size and modification
// time: reading a race again reads only new or changed snapshot files.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/DateTime.h"
#include "core/KaisaiRecord.h"
#include "core/OddsRecords.h"

namespace velmora {

// The odds of one snapshot that the movement figures take: win, place and
// 馬連, odds × 10 as in RaceOdds (kNoOdds for none, kOddsOut for out).
struct SnapshotOdds {
  std::int32_t Tou = 0;  // the file's field size
  bool WinOK = false;
  bool PlaceOK = false;
  std::array<std::int32_t, kMaxHorses> Win{};
  Table2<std::int32_t, kMaxHorses, 2> Place{};  // [h - 1][0] lower, [1] upper
  UmarenOdds Quinella{};
};

struct TimelineSnapshot {
  std::int32_t Number = 0;  // 1.., in count order (not the wrapped file name)
  std::filesystem::path File;
  DateTime Time;  // the file's Update stamp
  std::shared_ptr<const SnapshotOdds> Odds;
};

// A snapshot that could not be read.
struct TimelineProblem {
  std::filesystem::path File;
  std::string Reason;  // "ファイルがありません", "途中で切れています", "壊れています (行 12: ...)", "読めません"
  // "大井05R03オッズ.ODD: 途中で切れています"
  std::string Text() const;
};

struct RaceTimeline {
  std::vector<TimelineSnapshot> Snapshots;  // oldest first
  std::vector<TimelineProblem> Problems;    // in number (or name) order
  bool Indexed = false;                     // numbered by timeline.idx; false: listed from the files
  std::int32_t Count = 0;                   // the newest number (0 without snapshots)
};

class TimelineReader {
 public:
  // The snapshots of race `race` of the meeting, from the day folder under
  // `dataFolder`. Never fails: what cannot be read is in Problems.
  RaceTimeline Read(const std::filesystem::path& dataFolder, const KaisaiRecord& meeting, int race);

  // One snapshot file read afresh: true with its odds and Update stamp;
  // false with the reason (TimelineProblem::Reason).
  static bool ReadSnapshot(const std::filesystem::path& file, DateTime raceStart, SnapshotOdds& odds, DateTime& time,
                           std::string& reason);

  // Snapshot files read (not taken from the cache) since the reader was made.
  std::size_t FilesRead() const { return filesRead_; }
  // Drops everything kept.
  void Forget() { cache_.clear(); }

  // A file as the reader opens it: its name relative to a folder's
  // descriptor (AT_FDCWD: the whole path), its whole path the cache's key.
  struct FileRef {
    int dir = 0;
    std::string path;
    std::size_t nameAt = 0;  // where the name starts in `path`
    const char* Name() const { return path.c_str() + nameAt; }
  };

 private:
  struct Entry {
    std::int64_t size = -1;
    std::int64_t writtenNs = 0;
    std::shared_ptr<const SnapshotOdds> odds;  // null when it could not be read
    DateTime time;
    std::string reason;
  };
  // The file's entry, read when new or changed; null when there is no such file.
  const Entry* Load(const FileRef& file, DateTime raceStart);
  // ReadSnapshot with the file's size when known (else -1) and a buffer kept between reads.
  static bool ReadSnapshotFile(const FileRef& file, std::int64_t size, DateTime raceStart, std::string& buffer,
                               SnapshotOdds& odds, DateTime& time, std::string& reason);

  std::unordered_map<std::string, Entry> cache_;
  std::string buffer_;
  std::size_t filesRead_ = 0;
};

}  // namespace velmora
