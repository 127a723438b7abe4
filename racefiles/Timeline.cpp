/*
 * Keeps one binary index per race day that counts the odds snapshots saved for each race and
 * stamps the time of the last one. The index holds kRecords fixed-size records; each is a 4-byte
 * little-endian count followed by the 8-byte little-endian bits of a DateTime serial. SaveTimeline
 * reads the index, starts it when missing and rebuilds it from the snapshot files when damaged. It
 * recounts a race whose count does not fit its files, writes the snapshot under the next number
 * and only then stores the new count and time. Writing the snapshot first means a failed index
 * write leaves a count that no longer fits the files, and the next save recounts it.
 */
#include "racefiles/Timeline.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <limits>
#include <system_error>

#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/clsHorseRace.h"
#include "racefiles/TimelineFiles.h"

namespace velmora {
namespace {

// Byte i becomes bits 8i..8i+7: bytes 01 02 give 0x0201.
std::uint64_t LoadLe(std::string_view bytes, std::size_t at, std::size_t size) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < size; ++i) v |= std::uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  return v;
}

void StoreLe(std::string& bytes, std::size_t at, std::size_t size, std::uint64_t v) {
  for (std::size_t i = 0; i < size; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

bool InIndex(std::int32_t r) { return r >= 1 && r <= Timeline::kRecords; }

// The first 1,441 bytes of an index (all of a shorter one): enough to tell
// an index of the right size from a longer one; nothing beyond them is read.
FileReadResult ReadIndexBytes(const std::filesystem::path& path, std::string& out) {
  return ReadFileHead(path, out, Timeline::kIndexBytes + 1);
}

}  // namespace

Timeline::Timeline(const Environment& env) : env_(env), log_(env), folder_(env.programFolder.DefaultData()) {}

std::filesystem::path Timeline::IndexPath(DateTime date) const { return DayFolder(folder_, date) / "timeline.idx"; }

std::int32_t Timeline::RecordNumber(std::int32_t course, std::int32_t race) {
  // Twelve races per course: course index 1, race 5 is record 5, and course index 2, race 1 is
  // record 13. The 64-bit sum keeps a wild course or race from overflowing, and a result outside
  // int32 becomes 0, which InIndex rejects.
  const std::int64_t r = (std::int64_t{clsHorseRace().ToJraCourse(course)} - 1) * 12 + race;
  if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(r);
}

std::string Timeline::SnapshotName(std::string_view courseName, std::int32_t race, std::int32_t snapshot) {
  char hex[16];
  // Only the low byte of the snapshot number is kept, as two upper-case hex digits: 10 gives "0A".
  std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(snapshot) & 0xFFU);
  return RaceFileName(courseName, race, std::string(hex) + "オッズ.ODD");
}

bool Timeline::ReadRecord(std::string_view index, std::int32_t r, TimelineRecord& record) {
  if (!InIndex(r)) return false;
  const std::size_t at = static_cast<std::size_t>(r - 1) * kRecordBytes;
  if (index.size() < at + kRecordBytes) return false;
  // The count is stored as unsigned 32 bits and read back as a signed int32.
  record.Count = static_cast<std::int32_t>(static_cast<std::uint32_t>(LoadLe(index, at, 4)));
  record.Time = DateTime(std::bit_cast<double>(LoadLe(index, at + 4, 8)));
  return true;
}

bool Timeline::WriteRecord(std::string& index, std::int32_t r, const TimelineRecord& record) {
  if (!InIndex(r)) return false;
  const std::size_t at = static_cast<std::size_t>(r - 1) * kRecordBytes;
  if (index.size() < at + kRecordBytes) return false;
  StoreLe(index, at, 4, static_cast<std::uint32_t>(record.Count));
  StoreLe(index, at + 4, 8, std::bit_cast<std::uint64_t>(record.Time.Serial()));
  return true;
}

// Sound only at exactly kIndexBytes with every count at most kMaxCount.
bool Timeline::IsSound(std::string_view index) {
  if (index.size() != kIndexBytes) return false;
  TimelineRecord record;
  for (std::int32_t r = 1; r <= kRecords; ++r) {
    if (!ReadRecord(index, r, record) || record.Count > kMaxCount) return false;
  }
  return true;
}

std::string Timeline::Repaired(std::string index) {
  // Whole records up to the 120th stay; a cut record and anything beyond go. With records of 12
  // bytes, a 100-byte index keeps 96 bytes and is padded with zeros to full size.
  if (index.size() == kIndexBytes) return index;
  // Whole records up to the 120th stay; a cut record and anything beyond go.
  const std::size_t keep = std::min(index.size() / kRecordBytes * kRecordBytes, kIndexBytes);
  index.resize(keep);
  index.resize(kIndexBytes, '\0');
  return index;
}

bool Timeline::InitializeTimeline(const std::filesystem::path& indexPath) {
  std::string error;
  // A new index holds zero bytes only, so every count starts at 0.
  if (WriteFileAtomic(indexPath, std::string(kIndexBytes, '\0'), &error)) return true;
  log_.WriteLog("InitializeTimeline", 0, error);
  return false;
}

std::string Timeline::RebuiltIndex(const std::filesystem::path& dayFolder) {
  std::string index(kIndexBytes, '\0');
  for (auto& [r, files] : timeline::ListDaySnapshots(dayFolder)) {
    timeline::OrderOldestFirst(files);
    // Files are sorted oldest first so that the time stored is the Update of the newest one. Races
    // with no files stay zero.
    WriteRecord(index, r, {timeline::CountFromFiles(files), files.empty() ? DateTime() : files.back().Update});
  }
  return index;
}

bool Timeline::SaveTimeline(const KaisaiRecord& meeting, std::int32_t race, std::string_view oddsFileBytes) {
  auto fail = [&](const std::string& description) {
    log_.WriteLog("SaveTimeline", 0, description);
    return false;
  };
  const std::int32_t r = RecordNumber(meeting.Course, race);
  if (!InIndex(r)) return fail("タイムラインのレコード番号が範囲外です(" + std::to_string(r) + ")");

  const std::filesystem::path indexPath = IndexPath(meeting.Date);
  const std::filesystem::path day = indexPath.parent_path();
  const std::string courseName = clsHorseRace().GetCourse(meeting.Course);
  std::string index;
  const FileReadResult read = ReadIndexBytes(indexPath, index);
  if (read.outcome == ReadOutcome::Unreadable)
    return fail("タイムラインを読めません(" + PathToUtf8(indexPath) + ")" + read.reason);
  // A FIFO, a folder or a link in the index's place is no index: it is
  // replaced by one rebuilt from the files, as a damaged one is.
  const bool exists = read.outcome != ReadOutcome::Missing;
  // A missing index is created on disk before anything else; if that fails nothing is written.
  if (!exists && !InitializeTimeline(indexPath)) return false;
  // A read that is not Ok, including a missing file, counts as damaged too, so a new index is also
  // filled from whatever snapshots already exist.
  const bool damaged = !read.Ok() || !IsSound(index);
  if (damaged) {
    // No index, or a damaged one: every race's count is told again by its
    // snapshot files, so that no snapshot that exists is written over.
    index = RebuiltIndex(day);
    // The rebuild is logged only for an index that existed.
    if (exists)
      log_.WriteLog("SaveTimeline", 0,
                    "タイムラインが壊れているのでスナップショットから作り直します(" + PathToUtf8(indexPath) + ")");
  }
  TimelineRecord record;
  ReadRecord(index, r, record);
  std::vector<timeline::SnapshotFile> files = timeline::ListRaceSnapshots(day, courseName, race);
  // A count that does not fit the race's files is recounted from them, so the next number never
  // lands on an existing snapshot.
  if (damaged || !timeline::CountFits(record.Count, files)) {
    if (!damaged)
      log_.WriteLog("SaveTimeline", 0,
                    "タイムラインの件数(" + std::to_string(record.Count) +
                        ")がスナップショットと合わないので数え直します(" + RaceFileName(courseName, race, "") + ")");
    timeline::OrderOldestFirst(files);
    record.Count = timeline::CountFromFiles(files);
  }
  // Sound counts lie within 0..kMaxCount, so the next number is always a new one.
  const std::int32_t n = std::clamp<std::int32_t>(record.Count, 0, kMaxCount);
  const std::int32_t k = n + 1;

  const std::string name = SnapshotName(courseName, race, k);
  std::string error;
  // The snapshot is written before the index. If the index write fails, the snapshot stays on disk
  // and the next save's recount includes it.
  if (!WriteFileAtomic(day / PathFromUtf8(name), oddsFileBytes, &error)) return fail(error);
  record.Count = k;
  record.Time = env_.clock.Now();
  WriteRecord(index, r, record);
  if (!WriteFileAtomic(indexPath, index, &error)) return fail(error);
  return true;
}

}  // namespace velmora
