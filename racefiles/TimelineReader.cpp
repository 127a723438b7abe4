#include "racefiles/TimelineReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <span>
#include <tuple>

#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/RegularFile.h"
#include "core/Text.h"
#include "core/clsHorseRace.h"
#include "racefiles/OddsFile.h"
#include "racefiles/RaceFileCheck.h"
#include "racefiles/Timeline.h"
#include "racefiles/TimelineFiles.h"

namespace velmora {
namespace {

constexpr std::string_view kMissing = "ファイルがありません";
constexpr std::string_view kCutShort = "途中で切れています";
constexpr std::string_view kUnreadable = "読めません";
constexpr std::size_t kHeadBytes = 4096;  // the head of a 16-runner file is about 3.3 KB
// The head is looked for no further than this, whatever the file's size: a
// file without it there is damaged, and a 4 GB file is not read to its end.
constexpr std::size_t kMaxHeadBytes = 64u << 10;
constexpr std::size_t kTailBytes = 160;   // more than the last 三連単 line and the line ends after it
constexpr std::size_t kFileHorses = 16;
constexpr std::size_t kWidth = 6;
constexpr std::size_t kCacheLimit = 8192;

struct FileId {
  std::int64_t size = -1;
  std::int64_t writtenNs = 0;
};

// Nothing when there is no such name; a link, FIFO or folder of that name
// is there (and refused when it is read).
std::optional<FileId> Identify(const TimelineReader::FileRef& file) {
  struct stat st {};
  if (::fstatat(file.dir, file.Name(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return FileId{static_cast<std::int64_t>(st.st_size),
                static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// An open file, closed when it goes.
class ReadOnlyFile {
 public:
  ReadOnlyFile(int dir, const char* name, int flags = O_RDONLY) : fd_(::openat(dir, name, flags | O_CLOEXEC)) {}
  ~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  bool Open() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }

 private:
  int fd_;
};

// Up to `count` bytes from `offset` into `buffer` (fewer at the end of the
// file): the bytes read, or nullopt on an error.
std::optional<std::string_view> ReadPart(const RegularFile& file, std::int64_t offset, std::size_t count,
                                         std::string& buffer) {
  if (buffer.size() < count) buffer.resize(count);
  const std::optional<std::size_t> got = file.ReadAt(static_cast<std::uint64_t>(offset), buffer.data(), count);
  if (!got) return std::nullopt;
  return std::string_view(buffer.data(), *got);
}

bool IsField(std::string_view f) {
  const char c = f.empty() ? '0' : f.front();
  if (c == '-' || c == '*') return f.find_first_not_of(c) == std::string_view::npos;
  return f.find_first_not_of("0123456789") == std::string_view::npos;
}

// The file's last line: the last table of a whole file ("16:" and 16 fields
// of `width`), then the line end and the file's closing empty line.
bool EndsWhole(std::string_view tail, std::size_t width) {
  // Line ends as SplitLines counts them: CR LF, LF or a lone CR.
  std::size_t breaks = 0;
  while (!tail.empty() && (tail.back() == '\r' || tail.back() == '\n')) {
    const bool crlf = tail.size() >= 2 && tail.back() == '\n' && tail[tail.size() - 2] == '\r';
    tail.remove_suffix(crlf ? 2 : 1);
    ++breaks;
  }
  if (breaks < 2) return false;
  const std::size_t start = tail.rfind('\n');
  if (start == std::string_view::npos) return false;
  const std::string_view last = tail.substr(start + 1);
  if (last.size() != 3 + kFileHorses * width || last.substr(0, 3) != "16:") return false;
  for (std::size_t f = 0; f < kFileHorses; ++f)
    if (!IsField(last.substr(3 + f * width, width))) return false;
  return true;
}

std::string_view ValueOf(std::string_view line, std::string_view key) {
  return line.size() > key.size() && line.substr(0, key.size()) == key ? line.substr(key.size()) : std::string_view();
}

// The fields of a checked line, as OddsFile::GetOddsField reads them: a
// field of digits is its number, one of dashes no value, one of stars out;
// any other field (none passes the check) goes to the field reader itself.
void ReadFields(std::string_view fields, std::span<std::int32_t> out) {
  for (std::size_t f = 0; f < kFileHorses; ++f) {
    const std::string_view field = fields.substr(std::min(fields.size(), f * kWidth), kWidth);
    std::int32_t v = 0;
    bool digits = field.size() == kWidth;
    for (char c : field) {
      digits = digits && c >= '0' && c <= '9';
      v = v * 10 + (c - '0');
    }
    if (digits) {
      out[f] = v;
    } else if (field.size() == kWidth && field.find_first_not_of('-') == std::string_view::npos) {
      out[f] = kNoOdds;
    } else if (field.size() == kWidth && field.find_first_not_of('*') == std::string_view::npos) {
      out[f] = kOddsOut;
    } else {
      out[f] = OddsFile::GetOddsField(fields, static_cast<int>(f) + 1, kWidth);
    }
  }
}

// The head's figures; the head has passed CheckOddsHeadText, so every key
// stands where the writer puts it.
void ParseHead(const std::vector<std::string_view>& lines, DateTime raceStart, SnapshotOdds& odds, DateTime& time) {
  odds = SnapshotOdds{};
  odds.Win.fill(kNoOdds);
  for (auto& p : odds.Place) p.fill(kNoOdds);
  for (auto& row : odds.Quinella.Umaren) row.fill(kNoOdds);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (std::string_view v = ValueOf(line, "Tou="); !v.empty()) {
      odds.Tou = std::stoi(std::string(v));
    } else if (std::string_view u = ValueOf(line, "Update="); !u.empty()) {
      const std::optional<DateTime> stamp = DateTime::Parse(u);
      time = stamp && *stamp != DateTime::FromDate(1899, 12, 29) ? *stamp : raceStart;
    } else if (std::string_view w = ValueOf(line, "#ODDS01="); !w.empty() && i + 1 < lines.size()) {
      odds.WinOK = w == "1";
      ReadFields(lines[i + 1], odds.Win);
    } else if (std::string_view p = ValueOf(line, "#ODDS02="); !p.empty() && i + 2 < lines.size()) {
      odds.PlaceOK = p == "1";
      std::array<std::int32_t, kMaxHorses> lower{};
      std::array<std::int32_t, kMaxHorses> upper{};
      ReadFields(lines[i + 1], lower);
      ReadFields(lines[i + 2], upper);
      for (std::size_t h = 0; h < kFileHorses; ++h) odds.Place[h] = {lower[h], upper[h]};
    } else if (std::string_view q = ValueOf(line, "#ODDS05="); !q.empty() && i + kFileHorses < lines.size()) {
      odds.Quinella.OK = q == "1";
      for (std::size_t k = 0; k < kFileHorses; ++k) ReadFields(lines[i + 1 + k].substr(3), odds.Quinella.Umaren[k]);
    }
  }
}

}  // namespace

std::string TimelineProblem::Text() const { return PathToUtf8(File.filename()) + ": " + Reason; }

bool TimelineReader::ReadSnapshot(const std::filesystem::path& file, DateTime raceStart, SnapshotOdds& odds,
                                  DateTime& time, std::string& reason) {
  std::string buffer;
  return ReadSnapshotFile({AT_FDCWD, file.string(), 0}, -1, raceStart, buffer, odds, time, reason);
}

bool TimelineReader::ReadSnapshotFile(const FileRef& file, std::int64_t size, DateTime raceStart, std::string& buffer,
                                      SnapshotOdds& odds, DateTime& time, std::string& reason) {
  RegularFile opened;
  const FileReadResult open = opened.OpenAt(file.dir, file.Name(), UINT64_MAX);
  if (open.outcome == ReadOutcome::Missing) {
    reason = kMissing;
    return false;
  }
  if (!open.Ok()) {
    reason = open.outcome == ReadOutcome::NotAFile ? open.reason : std::string(kUnreadable);
    return false;
  }
  size = static_cast<std::int64_t>(opened.Size());
  std::optional<std::string_view> bytes = ReadPart(opened, 0, kHeadBytes, buffer);
  if (!bytes) {
    reason = kUnreadable;
    return false;
  }
  static constexpr std::string_view kWideKey = "\n#ODDS06=";
  std::size_t wide = bytes->find(kWideKey);
  if (wide == std::string::npos && size > static_cast<std::int64_t>(bytes->size())) {
    bytes = ReadPart(opened, 0, static_cast<std::size_t>(std::min<std::int64_t>(size, kMaxHeadBytes)), buffer);
    if (!bytes) {
      reason = kUnreadable;
      return false;
    }
    wide = bytes->find(kWideKey);
  }
  // The file's last bytes: in the head when the file is that short.
  std::string tailBuffer;
  std::optional<std::string_view> tail;
  if (size <= static_cast<std::int64_t>(bytes->size())) {
    tail = bytes->substr(bytes->size() - std::min(bytes->size(), kTailBytes));
  } else if (!(tail = ReadPart(opened, size - static_cast<std::int64_t>(kTailBytes), kTailBytes, tailBuffer))) {
    reason = kUnreadable;
    return false;
  }
  if (wide == std::string::npos) {
    const bool whole = EndsWhole(*tail, 7) || EndsWhole(*tail, kWidth);
    reason = whole ? "壊れています (#ODDS06 がありません)" : std::string(kCutShort);
    return false;
  }
  // The head's lines, split on the bytes (code page 932 never puts CR or LF
  // in a character) and decoded one by one where a line is not plain ASCII:
  // the same text as decoding the head whole, without copying the tables.
  std::vector<std::string_view> lines = text::SplitLines(bytes->substr(0, wide + 1));
  std::vector<std::string> decoded;
  decoded.reserve(lines.size());  // the views below point into these strings
  for (std::string_view& line : lines) {
    if (std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) continue;
    std::string wideText = text::DecodeCp932(line);
    line = decoded.emplace_back(wideText.empty() ? "\uFFFD" : std::move(wideText));  // nothing decoded: garbled
  }
  if (std::string problem = racefile::CheckOddsHeadLines(lines); !problem.empty()) {
    reason = "壊れています (" + problem + ")";
    return false;
  }
  ParseHead(lines, raceStart, odds, time);
  if (!EndsWhole(*tail, odds.Tou >= 1 ? 7 : kWidth)) {
    reason = kCutShort;
    return false;
  }
  return true;
}

const TimelineReader::Entry* TimelineReader::Load(const FileRef& file, DateTime raceStart) {
  const std::optional<FileId> id = Identify(file);
  if (!id) return nullptr;
  if (auto it = cache_.find(file.path); it != cache_.end()) {
    if (it->second.size == id->size && it->second.writtenNs == id->writtenNs) return &it->second;
  }
  if (cache_.size() >= kCacheLimit) cache_.clear();
  Entry entry;
  entry.size = id->size;
  entry.writtenNs = id->writtenNs;
  auto odds = std::make_shared<SnapshotOdds>();
  ++filesRead_;
  if (ReadSnapshotFile(file, id->size, raceStart, buffer_, *odds, entry.time, entry.reason))
    entry.odds = std::move(odds);
  Entry& stored = cache_[file.path];
  stored = std::move(entry);
  return &stored;
}

RaceTimeline TimelineReader::Read(const std::filesystem::path& dataFolder, const KaisaiRecord& meeting, int race) {
  RaceTimeline out;
  if (!KaisaiRecord::IsRace(race) || meeting.Date.IsEmpty()) return out;
  const std::filesystem::path day = DayFolder(dataFolder, meeting.Date);
  const std::string course = clsHorseRace().GetCourse(meeting.Course);
  const DateTime start = meeting.StartTime[static_cast<std::size_t>(KaisaiRecord::Slot(race))];
  // The files are looked up in the day folder's descriptor, one path step
  // each; "<day>/" + "大井05R" + "1A" + "オッズ.ODD" is the cache's key.
  const ReadOnlyFile dayFolder(AT_FDCWD, day.c_str(), O_RDONLY | O_DIRECTORY);
  const std::string folder = PathToUtf8(day) + "/";
  const std::string race00R = RaceFileName(course, race, "");
  auto in = [&](std::string name) {
    if (!dayFolder.Open()) return FileRef{AT_FDCWD, folder + name, 0};
    return FileRef{dayFolder.Descriptor(), folder + name, folder.size()};
  };
  auto fileOf = [&](std::int64_t number) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const int name = timeline::NameOf(number);
    return in(race00R + kHex[name >> 4] + kHex[name & 15] + "オッズ.ODD");
  };
  auto take = [&](std::int32_t number, const FileRef& file, const Entry& e) {
    if (e.odds) {
      out.Snapshots.push_back({number, PathFromUtf8(file.path), e.time, e.odds});
    } else {
      out.Problems.push_back({PathFromUtf8(file.path), e.reason});
    }
  };

  // By the index, when it is sound and its count fits the files.
  std::vector<TimelineProblem> indexedProblems;
  std::string index;
  const std::int32_t r = Timeline::RecordNumber(meeting.Course, race);
  TimelineRecord record;
  const bool sound =
      ReadFileHead(day / "timeline.idx", index, Timeline::kIndexBytes + 1).Ok() && Timeline::IsSound(index);
  if (sound && Timeline::ReadRecord(index, r, record) && record.Count >= 1) {
    const std::int64_t n = record.Count;
    bool fits = n >= 256 || !Identify(fileOf(n + 1));
    std::int64_t newest = -1;
    std::tuple<DateTime, std::int64_t> newestKey{};
    for (std::int64_t k = std::max<std::int64_t>(1, n - 255); k <= n && fits; ++k) {
      const FileRef file = fileOf(k);
      const Entry* e = Load(file, start);
      if (!e) {
        out.Problems.push_back({PathFromUtf8(file.path), std::string(kMissing)});
        continue;
      }
      take(static_cast<std::int32_t>(k), file, *e);
      if (e->odds && (newest < 0 || std::tuple(e->time, e->writtenNs) >= newestKey)) {
        newest = k;
        newestKey = {e->time, e->writtenNs};
      }
    }
    if (n >= 256 && newest != n) fits = false;
    if (fits && !out.Snapshots.empty()) {
      out.Indexed = true;
      out.Count = record.Count;
      return out;
    }
    // Every snapshot the index counts is gone or unreadable: unless the
    // files tell more, these are the ones to name.
    if (fits) indexedProblems = std::move(out.Problems);
    out = RaceTimeline{};
  } else if (sound && record.Count == 0 && !Identify(fileOf(1))) {
    return out;  // no snapshot yet
  }

  // From the files that exist.
  std::vector<timeline::SnapshotFile> files = timeline::ListRaceSnapshots(day, course, race);
  std::vector<std::pair<timeline::SnapshotFile, Entry>> readable;
  for (timeline::SnapshotFile& f : files) {
    const Entry* e = Load(in(PathToUtf8(f.Path.filename())), start);
    if (!e) continue;
    if (!e->odds) {
      out.Problems.push_back({f.Path, e->reason});
      continue;
    }
    f.Update = e->time;
    f.WrittenNs = e->writtenNs;
    readable.emplace_back(f, *e);
  }
  std::stable_sort(readable.begin(), readable.end(), [](const auto& a, const auto& b) {
    return std::tuple(a.first.Update, a.first.WrittenNs, a.first.Name) <
           std::tuple(b.first.Update, b.first.WrittenNs, b.first.Name);
  });
  if (readable.empty()) {
    if (!indexedProblems.empty()) out.Problems = std::move(indexedProblems);
    return out;
  }
  const int newestName = readable.back().first.Name;
  std::int64_t base = newestName;
  while (base < 1 || base < static_cast<std::int64_t>(readable.size())) base += 256;
  for (const auto& [f, e] : readable)
    take(static_cast<std::int32_t>(base - ((newestName - f.Name) & 0xFF)), in(PathToUtf8(f.Path.filename())), e);
  out.Count = static_cast<std::int32_t>(base);
  // A number between two read ones that has no file was deleted: it is
  // named as a damaged one is. (Only while the stamps and the names tell
  // the same order; otherwise the numbers say little.)
  const auto byNumber = [](const TimelineSnapshot& a, const TimelineSnapshot& b) { return a.Number < b.Number; };
  if (out.Snapshots.front().Number >= 1 &&
      std::adjacent_find(out.Snapshots.begin(), out.Snapshots.end(), std::not_fn(byNumber)) == out.Snapshots.end()) {
    for (std::size_t i = 1; i < out.Snapshots.size(); ++i) {
      for (std::int64_t k = out.Snapshots[i - 1].Number + 1; k < out.Snapshots[i].Number; ++k) {
        if (const FileRef file = fileOf(k); !Identify(file))
          out.Problems.push_back({PathFromUtf8(file.path), std::string(kMissing)});
      }
    }
    std::stable_sort(out.Problems.begin(), out.Problems.end(),
                     [](const TimelineProblem& a, const TimelineProblem& b) { return a.File < b.File; });
  }
  return out;
}

}  // namespace velmora
