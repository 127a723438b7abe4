/*
 * Finds a day folder's odds snapshot files by parsing their names, lists them for one race or for
 * every index record, and tells or checks a race's snapshot count from them. ForEachSnapshot walks
 * the folder once, keeping only regular files whose names parse, and both list functions then sort
 * by name. CountFromFiles needs its files ordered oldest first, so OrderOldestFirst, which reads
 * each file's Update stamp and write time, must run before it. CountFits orders its own copy of
 * the files, and only for a count of 256 or more.
 */
#include "racefiles/TimelineFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <optional>
#include <system_error>

#include "core/AtomicFile.h"
#include "core/clsHorseRace.h"
#include "racefiles/Timeline.h"

namespace velmora::timeline {
namespace {

constexpr std::string_view kSuffix = "オッズ";
constexpr std::string_view kExtension = ".ODD";
// Course codes whose names ListDaySnapshots maps back to codes, so only these courses reach the
// index.
constexpr std::array<std::int32_t, 7> kLocalCourses{50, 51, 55, 56, 57, 61, 62};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A file that cannot be stat'ed counts as written at 0, so it sorts first among files with equal
// Update stamps.
std::int64_t WrittenNs(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return 0;
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

template <typename Visit>
void ForEachSnapshot(const std::filesystem::path& dayFolder, Visit visit) {
  std::error_code ec;
  std::filesystem::directory_iterator it(dayFolder, ec);
  if (ec) return;
  std::string course;
  int race = 0;
  int name = 0;
  // An error while advancing ends the walk, but the files already visited stay listed.
  for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return;
    const std::string fileName = PathToUtf8(it->path().filename());
    if (!ParseSnapshotName(fileName, course, race, name)) continue;
    std::error_code typeError;
    // symlink_status does not follow links, so even a link to a regular snapshot file is skipped.
    if (it->symlink_status(typeError).type() != std::filesystem::file_type::regular) continue;  // no links, FIFOs...
    visit(course, race, SnapshotFile{name, it->path(), DateTime(), 0});
  }
}

void ByName(std::vector<SnapshotFile>& files) {
  std::sort(files.begin(), files.end(), [](const SnapshotFile& a, const SnapshotFile& b) { return a.Name < b.Name; });
}

}  // namespace

bool ParseSnapshotName(std::string_view fileName, std::string& courseName, int& race, int& name) {
  // course + "05" + "R" + "1A" + "オッズ" + ".ODD"
  const std::size_t tail = kSuffix.size() + kExtension.size();
  // Five ASCII bytes must precede the suffix: two race digits, the R and two hex digits. For
  // 大井05R1Aオッズ.ODD, the hex digits give 1×16+10 = 26, the two digits before the R give race 5, and
  // the course is 大井.
  if (fileName.size() < tail + 5) return false;
  const std::size_t at = fileName.size() - tail;
  if (fileName.substr(at, kSuffix.size()) != kSuffix) return false;
  if (!EqualsAsciiNoCase(fileName.substr(at + kSuffix.size()), kExtension)) return false;
  const int high = HexDigit(fileName[at - 2]);
  const int low = HexDigit(fileName[at - 1]);
  const char r = fileName[at - 3];
  const char tens = fileName[at - 5];
  const char ones = fileName[at - 4];
  if (high < 0 || low < 0 || (r != 'R' && r != 'r')) return false;
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return false;
  courseName.assign(fileName.substr(0, at - 5));
  race = (tens - '0') * 10 + (ones - '0');
  name = high * 16 + low;
  return !courseName.empty();
}

std::vector<SnapshotFile> ListRaceSnapshots(const std::filesystem::path& dayFolder, std::string_view courseName,
                                            int race) {
  std::vector<SnapshotFile> out;
  ForEachSnapshot(dayFolder, [&](const std::string& course, int r, SnapshotFile file) {
    if (course == courseName && r == race) out.push_back(std::move(file));
  });
  ByName(out);
  return out;
}

std::map<std::int32_t, std::vector<SnapshotFile>> ListDaySnapshots(const std::filesystem::path& dayFolder) {
  std::map<std::string, std::int32_t> codes;
  const clsHorseRace horseRace;
  for (std::int32_t code : kLocalCourses) codes[horseRace.GetCourse(code)] = code;
  std::map<std::int32_t, std::vector<SnapshotFile>> out;
  ForEachSnapshot(dayFolder, [&](const std::string& course, int race, SnapshotFile file) {
    const auto code = codes.find(course);
    // Race 00 is dropped, and so is any record that RecordNumber puts outside 1..kRecords.
    if (code == codes.end() || race < 1) return;
    const std::int32_t record = Timeline::RecordNumber(code->second, race);
    if (record >= 1 && record <= Timeline::kRecords) out[record].push_back(std::move(file));
  });
  for (auto& [record, files] : out) ByName(files);
  return out;
}

DateTime ReadUpdateStamp(const std::filesystem::path& file) {
  std::string head;
  // Only the first kilobyte is searched. The key starts with a line feed, so it matches only at
  // the start of a line, and a stamp with no line end inside that kilobyte reads as empty.
  if (!ReadFileHead(file, head, 1024).Ok()) return {};
  // The key is ASCII and a code page 932 character never holds a line break.
  static constexpr std::string_view kKey = "\nUpdate=";
  const std::size_t at = head.find(kKey);
  if (at == std::string::npos) return {};
  const std::size_t from = at + kKey.size();
  const std::size_t end = head.find_first_of("\r\n", from);
  if (end == std::string::npos) return {};
  const std::optional<DateTime> stamp = DateTime::Parse(std::string_view(head).substr(from, end - from));
  return stamp ? *stamp : DateTime();
}

void OrderOldestFirst(std::vector<SnapshotFile>& files) {
  for (SnapshotFile& f : files) {
    f.Update = ReadUpdateStamp(f.Path);
    f.WrittenNs = WrittenNs(f.Path);
  }
  std::stable_sort(files.begin(), files.end(), [](const SnapshotFile& a, const SnapshotFile& b) {
    if (a.Update != b.Update) return a.Update < b.Update;
    if (a.WrittenNs != b.WrittenNs) return a.WrittenNs < b.WrittenNs;
    return a.Name < b.Name;
  });
}

std::int32_t CountFromFiles(const std::vector<SnapshotFile>& oldestFirst) {
  if (oldestFirst.empty()) return 0;
  const auto files = static_cast<std::int64_t>(oldestFirst.size());
  // The count is the smallest value above the newest name, in steps of 256, that covers every
  // file. Newest 03 with 300 files gives 3, then 259, then 515. A lone file named 00 gives 256.
  std::int64_t count = oldestFirst.back().Name;
  while (count < 1 || count < files) count += 256;
  // With fewer than 256 files at least one name is free, so the loop stops. With files 01, 03 and
  // 02, oldest first, the count is 2; name 03 is taken, so it becomes 3.
  if (files < 256) {
    std::array<bool, 256> taken{};
    for (const SnapshotFile& f : oldestFirst) taken[static_cast<std::size_t>(f.Name)] = true;
    while (taken[static_cast<std::size_t>(NameOf(count + 1))]) ++count;
  }
  // The cap keeps the next number, count + 1, within int32.
  return static_cast<std::int32_t>(std::min<std::int64_t>(count, INT32_MAX - 1));
}

bool CountFits(std::int32_t count, std::vector<SnapshotFile> files) {
  if (count < 0 || count > Timeline::kMaxCount) return false;
  if (count == 0) return files.empty();
  // Below 256 no wrap has happened, so only names 01..count can exist; name 00 belongs to snapshot
  // 256.
  if (count < 256) {
    return std::none_of(files.begin(), files.end(),
                        [count](const SnapshotFile& f) { return f.Name > count || f.Name == 0; });
  }
  const int own = NameOf(count);
  if (std::none_of(files.begin(), files.end(), [own](const SnapshotFile& f) { return f.Name == own; })) return false;
  // The files are a by-value copy, so reordering them leaves the caller's order unchanged.
  OrderOldestFirst(files);
  return files.back().Name == own;
}

}  // namespace velmora::timeline
