/*
 * Takes a race's fingerprint on disk: a stat mark for each of its three files and for the day's
 * timeline.idx, plus the race's record in that index. MarkRaceFiles gets the paths from
 * WatchedFiles and marks each with MarkOf. It reads the record through RecordOf only when the
 * index mark differs from the earlier marks it is given; otherwise it copies their record.
 * SameRace compares two fingerprints without the index mark.
 */
#include "windowlogic/oddsbrowser/RaceFileWatch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>

#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/clsHorseRace.h"

namespace velmora::windowlogic {
namespace {

FileMark MarkOf(const std::filesystem::path& file) {
  struct stat st {};
  // A missing path, or one that is not a regular file, gives the all-zero mark, so a file that
  // goes away differs from any mark it had.
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  FileMark mark;
  mark.exists = true;
  mark.size = static_cast<std::int64_t>(st.st_size);
  mark.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  mark.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
  mark.inode = static_cast<std::uint64_t>(st.st_ino);
  return mark;
}

// The race's record of the index; zeros when there is none to read.
TimelineRecord RecordOf(const std::filesystem::path& index, std::int32_t r) {
  TimelineRecord record;
  // A record number outside 1..kRecords reads nothing and leaves the zero record.
  if (r < 1 || r > Timeline::kRecords) return record;
  // O_NOFOLLOW makes a symbolic link fail to open, and O_NONBLOCK keeps the open from waiting on a
  // FIFO; a failed open gives zeros.
  const int fd = ::open(index.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return record;
  std::string bytes(Timeline::kRecordBytes, '\0');
  const auto at = static_cast<off_t>(static_cast<std::size_t>(r - 1) * Timeline::kRecordBytes);
  const ssize_t got = ::pread(fd, bytes.data(), bytes.size(), at);
  ::close(fd);
  // A short read, as from an index that ends before this record, gives zeros rather than part of a
  // record.
  if (got != static_cast<ssize_t>(bytes.size())) return record;
  // ReadRecord takes the record's place in a whole index: this one sits at 1.
  Timeline::ReadRecord(bytes, 1, record);
  return record;
}

}  // namespace

bool RaceFileMarks::SameRace(const RaceFileMarks& other) const {
  // Bit for bit: a damaged index may hold a time that is no number.
  return files == other.files && record.Count == other.record.Count &&
         std::bit_cast<std::uint64_t>(record.Time.Serial()) == std::bit_cast<std::uint64_t>(other.record.Time.Serial());
}

std::array<std::filesystem::path, 3> WatchedFiles(const std::filesystem::path& dataFolder, const KaisaiRecord& meeting,
                                                  int race) {
  const std::filesystem::path day = DayFolder(dataFolder, meeting.Date);
  const std::string course = clsHorseRace().GetCourse(meeting.Course);
  std::array<std::filesystem::path, 3> paths;
  for (std::size_t k = 0; k < paths.size(); ++k)
    paths[k] = day / PathFromUtf8(RaceFileName(course, race, kWatchedSuffixes[k]));
  return paths;
}

RaceFileMarks MarkRaceFiles(const std::filesystem::path& dataFolder, const KaisaiRecord& meeting, int race,
                            const RaceFileMarks* last) {
  RaceFileMarks marks;
  // Without a valid race number or a meeting date, every mark is absent and the record is zero.
  if (!KaisaiRecord::IsRace(race) || meeting.Date.IsEmpty()) return marks;
  const std::array<std::filesystem::path, 3> paths = WatchedFiles(dataFolder, meeting, race);
  for (std::size_t k = 0; k < paths.size(); ++k) marks.files[k] = MarkOf(paths[k]);
  const std::filesystem::path index = paths[0].parent_path() / "timeline.idx";
  marks.index = MarkOf(index);
  if (last != nullptr && last->index == marks.index) {
    marks.record = last->record;
  } else if (marks.index.exists) {
    marks.record = RecordOf(index, Timeline::RecordNumber(meeting.Course, race));
  }
  return marks;
}

}  // namespace velmora::windowlogic
