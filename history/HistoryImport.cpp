/*
 * Imports saved race-day folders into a HistoryStore one day at a time. Days finds year and
 * month-day folders within a range, and Update walks them oldest first. UpdateDay skips a day
 * whose fingerprint of day-file names, sizes and write times matches the stored one. Otherwise,
 * between BeginDay and CommitDay, it writes the meetings, then for each race the card, each odds
 * snapshot in number order, the final odds and the results. A damaged file, a missing snapshot, a
 * store error or a cancel rolls the day back, and the fingerprint is written only inside that
 * transaction.
 */
#include "history/HistoryImport.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <system_error>

#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/RegularFile.h"
#include "core/Text.h"
#include "core/clsCommon.h"
#include "core/clsHorseRace.h"
#include "history/CheckedOddsReader.h"
#include "racefiles/OddsFile.h"
#include "racefiles/RaceFileCheck.h"
#include "racefiles/RaceformFile.h"
#include "racefiles/SeisekiFile.h"
#include "racefiles/Timeline.h"
#include "racefiles/TimelineFiles.h"
#include "racefiles/TimelineReader.h"

namespace velmora::history {

namespace fs = std::filesystem;

namespace {

// ASCII letters compare case-blind by subtracting 32 from lower case; other bytes must match
// exactly, so "a.odd" ends with ".ODD".
bool EndsWithNoCase(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    const char a = name[name.size() - suffix.size() + i], b = suffix[i];
    if ((a >= 'a' && a <= 'z' ? a - 32 : a) != (b >= 'a' && b <= 'z' ? b - 32 : b)) return false;
  }
  return true;
}

bool IsDayFile(std::string_view name) {
  return EndsWithNoCase(name, ".RF") || EndsWithNoCase(name, ".ODD") || EndsWithNoCase(name, ".SEI") ||
         EndsWithNoCase(name, ".KAI") || EndsWithNoCase(name, "timeline.idx");
}

// "03月13日" → month and day.
bool ParseDayName(const std::string& name, int& month, int& day) {
  // Each %2d takes at most two digits; text after the second match is not checked.
  return std::sscanf(name.c_str(), "%2d\xE6\x9C\x88%2d\xE6\x97\xA5", &month, &day) == 2;
}

// A race file read and checked as the race data store reads it: the text,
// or the reason it cannot be read; nullopt text for a file that is not there.
struct RaceText {
  bool present = false;
  std::string text;
  std::string problem;  // "大井05R出馬表.RF 行 3: ..." when damaged
};

using Check = std::string (*)(std::string_view);

RaceText ReadRaceText(const fs::path& file, Check check, std::uint64_t& bytes) {
  RaceText r;
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling link counts as present; a status error
  // counts as absent.
  if (!fs::exists(fs::symlink_status(file, ec))) return r;
  r.present = true;
  std::string refused;
  r.text = clsCommon::LoadFile(file, filelimit::kRaceFile, &refused);
  bytes += r.text.size();
  // A refusal from LoadFile wins over the content check. Either way the file name is prefixed, and
  // the bytes are counted even when damaged.
  std::string problem = refused.empty() ? check(r.text) : refused;
  if (!problem.empty()) r.problem = PathToUtf8(file.filename()) + " " + problem;
  return r;
}

// The race's snapshot files, oldest first, straight from a sound
// timeline.idx whose count (below 256) fits the files and names a file for
// every number: the common case, without reading each file's head twice.
// nullopt for anything else: the timeline reader then decides (and names
// what is missing or damaged).
std::optional<std::vector<std::pair<int, fs::path>>> IndexedSnapshots(
    const std::optional<std::string>& index, const std::map<std::int32_t, std::vector<timeline::SnapshotFile>>& day,
    std::int32_t course, int race) {
  if (!index || !Timeline::IsSound(*index)) return std::nullopt;
  const std::int32_t record = Timeline::RecordNumber(course, race);
  TimelineRecord r;
  // Record numbers of 0 or below and counts outside 0..255 fall back to the timeline reader.
  if (record <= 0 || !Timeline::ReadRecord(*index, record, r) || r.Count < 0 || r.Count > 255) return std::nullopt;
  const auto it = day.find(record);
  const std::vector<timeline::SnapshotFile> none;
  const std::vector<timeline::SnapshotFile>& files = it == day.end() ? none : it->second;
  // A race with count 0 and no files has an empty timeline without asking CountFits.
  if (r.Count == 0 && files.empty()) return std::vector<std::pair<int, fs::path>>{};
  if (!timeline::CountFits(r.Count, files)) return std::nullopt;
  std::vector<std::pair<int, fs::path>> out;
  // Every number from 1 to Count needs a file of that name: with Count 3 and files 1 and 3, this
  // returns nullopt. Files numbered above Count are left out.
  for (int n = 1; n <= r.Count; ++n) {
    const auto f = std::find_if(files.begin(), files.end(), [n](const timeline::SnapshotFile& x) { return x.Name == n; });
    if (f == files.end()) return std::nullopt;
    out.emplace_back(n, f->Path);
  }
  return out;
}

}  // namespace

HistoryImport::HistoryImport(HistoryStore& store, fs::path dataFolder, MeetingReader meetings)
    : store_(store), data_(std::move(dataFolder)), meetings_(std::move(meetings)) {}

std::vector<DateTime> HistoryImport::Days(const fs::path& dataFolder, DateTime from, DateTime to) {
  std::vector<DateTime> days;
  std::error_code ec;
  for (const auto& year : fs::directory_iterator(dataFolder, ec)) {
    const std::string y = PathToUtf8(year.path().filename());
    if (y.size() != 4 || !std::all_of(y.begin(), y.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    if (!year.is_directory(ec)) continue;
    std::error_code ec2;
    for (const auto& dayDir : fs::directory_iterator(year.path(), ec2)) {
      int month = 0, day = 0;
      if (!dayDir.is_directory(ec2) || !ParseDayName(PathToUtf8(dayDir.path().filename()), month, day)) continue;
      if (month < 1 || month > 12 || day < 1 || day > 31) continue;
      const DateTime date = DateTime::FromDate(std::stoi(y), month, day);
      if (date.Month() != month) continue;  // 02月30日
      // Bounds compare date parts only, so their times of day are ignored, and an empty bound
      // leaves that side open.
      if (!from.IsEmpty() && date.Serial() < from.DatePart().Serial()) continue;
      if (!to.IsEmpty() && date.Serial() > to.DatePart().Serial()) continue;
      days.push_back(date);
    }
  }
  // Sorted because directory order is unspecified.
  std::sort(days.begin(), days.end(), [](DateTime a, DateTime b) { return a.Serial() < b.Serial(); });
  return days;
}

std::string HistoryImport::Fingerprint(const fs::path& dayFolder) {
  std::vector<std::string> lines;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dayFolder, ec)) {
    const std::string name = PathToUtf8(entry.path().filename());
    if (!IsDayFile(name)) continue;
    std::error_code e2;
    const auto size = entry.file_size(e2);
    const auto time = entry.last_write_time(e2).time_since_epoch().count();
    lines.push_back(name + "\t" + std::to_string(e2 ? 0 : size) + "\t" + std::to_string(time));
  }
  // No day files gives an empty fingerprint, which UpdateDay reports as an Empty day.
  if (lines.empty()) return {};
  // Sorting makes the hash independent of listing order.
  std::sort(lines.begin(), lines.end());
  // FNV-1a over the lines: the fingerprint stays short whatever the count.
  std::uint64_t h = 1469598103934665603ull;
  for (const auto& line : lines) {
    for (unsigned char c : line) h = (h ^ c) * 1099511628211ull;
    h = (h ^ '\n') * 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  // The form is count, colon, then 16 hex digits, e.g. 5 files give "5:" plus the hash.
  return std::to_string(lines.size()) + ":" + hex;
}

ImportSummary HistoryImport::Update(DateTime from, DateTime to,
                                    const std::function<void(const DayReport&, int, int)>& progress,
                                    const std::atomic<bool>* cancel) {
  ImportSummary summary;
  const std::vector<DateTime> days = Days(data_, from, to);
  int done = 0;
  for (DateTime day : days) {
    if (cancel && cancel->load()) {
      summary.cancelled = true;
      break;
    }
    DayReport report = UpdateDay(day, cancel, summary);
    // A day stopped by cancel is neither counted nor reported to progress.
    if (summary.cancelled) break;
    switch (report.outcome) {
      case DayOutcome::Imported: ++summary.imported; break;
      case DayOutcome::Unchanged: ++summary.unchanged; break;
      case DayOutcome::Failed: ++summary.failed; break;
      case DayOutcome::Empty: break;
    }
    summary.days.push_back(report);
    if (progress) progress(report, ++done, static_cast<int>(days.size()));
  }
  return summary;
}

DayReport HistoryImport::UpdateDay(DateTime day, const std::atomic<bool>* cancel, ImportSummary& summary) {
  DayReport report{day, DayOutcome::Empty, {}};
  const fs::path folder = DayFolder(data_, day);
  const std::string fingerprint = Fingerprint(folder);
  if (fingerprint.empty()) return report;
  Status status;
  // The stored status is checked only after a mismatch, so an error that still returns the
  // matching fingerprint counts as Unchanged.
  if (store_.DayFingerprint(day, &status) == fingerprint) {
    report.outcome = DayOutcome::Unchanged;
    return report;
  }
  // Rolls back the open day and returns the report as Failed with the message.
  auto fail = [&](std::string message) {
    store_.RollbackDay();
    report.outcome = DayOutcome::Failed;
    report.message = std::move(message);
    return report;
  };
  if (!status) return fail(status.message);
  std::string damage;
  // With no meeting reader set, or none read, the day fails with the reader's damage text or a
  // missing-KaisaiInfo message.
  const auto meetings = meetings_ ? meetings_(day, &damage) : std::nullopt;
  if (!meetings) return fail(!damage.empty() ? damage : PathToUtf8(folder.filename()) + "/KaisaiInfo.KAI: ファイルがありません");
  if (Status s = store_.BeginDay(day); !s) return fail(s.message);

  clsHorseRace horseRace;
  TimelineReader timeline;
  std::optional<std::string> index;
  // Read once per day; without a regular timeline.idx every race uses the timeline reader.
  if (std::string bytes; ReadRegularFile(folder / "timeline.idx", bytes) == FileRead::Read) index = std::move(bytes);
  const auto daySnapshots = timeline::ListDaySnapshots(folder);
  // One set of odds tables serves every file of the day and is cleared before each read.
  auto odds = std::make_unique<RaceOdds>();
  for (const KaisaiRecord& meeting : *meetings) {
    if (meeting.Date.IsEmpty() || meeting.Course == 0) continue;
    if (Status s = store_.WriteMeeting(meeting); !s) return fail(s.message);
    const std::string course = horseRace.GetCourse(meeting.Course);
    // RaceNo is clamped to 0..kMaxRaces, so a negative count imports no races.
    const int races = std::clamp<int>(meeting.RaceNo, 0, kMaxRaces);
    for (int race = 1; race <= races; ++race) {
      if (cancel && cancel->load()) {
        summary.cancelled = true;
        return fail("中断しました");
      }
      const DateTime post = meeting.StartTime[KaisaiRecord::Slot(race)];
      auto path = [&](std::string_view suffix) { return folder / PathFromUtf8(RaceFileName(course, race, suffix)); };

      RaceText card = ReadRaceText(path("出馬表.RF"), racefile::CheckRaceformText, summary.bytesRead);
      if (!card.problem.empty()) return fail("ファイルが壊れています: " + card.problem);
      // A missing card is not an error; a damaged one has already failed the day.
      if (card.present) {
        ++summary.filesRead;
        RaceInfo info;
        DateTime stamp;
        std::string error;
        RaceformFile::Read(card.text, meeting, race, info, stamp, error);
        if (Status s = store_.WriteRaceCard(meeting, race, info); !s) return fail(s.message);
      }

      auto snapshots = IndexedSnapshots(index, daySnapshots, meeting.Course, race);
      if (!snapshots) {
        // The timeline reader's first problem fails the day; otherwise its snapshots are used in
        // the order it gives.
        const RaceTimeline line = timeline.Read(data_, meeting, race);
        if (!line.Problems.empty()) return fail("スナップショットを読めません: " + line.Problems.front().Text());
        snapshots.emplace();
        for (const TimelineSnapshot& s : line.Snapshots) snapshots->emplace_back(s.Number, s.File);
      }
      auto writeOdds = [&](const fs::path& file, int number, bool final) -> std::string {
        RaceText t = ReadRaceText(file, racefile::CheckOddsText, summary.bytesRead);
        // A missing final odds file is allowed, but a snapshot the timeline named must exist.
        if (!t.present) return final ? std::string() : PathToUtf8(file.filename()) + ": ファイルがありません";
        if (!t.problem.empty()) return "ファイルが壊れています: " + t.problem;
        ++summary.filesRead;
        OddsFile::ClearOdds(*odds);
        DateTime stamp;
        // Starts from the meeting's field size for this race; a Tou= line in the file overrides
        // it.
        std::int32_t tou = meeting.Tou[KaisaiRecord::Slot(race)];
        ReadCheckedOdds(t.text, *odds, post, stamp, tou);
        const OddsSnapshot snap{number, final, stamp, tou, odds.get()};
        if (Status s = store_.WriteOdds(meeting, race, snap); !s) return s.message;
        return {};
      };
      for (const auto& [number, file] : *snapshots) {
        if (std::string e = writeOdds(file, number, false); !e.empty()) return fail(e);
      }
      if (std::string e = writeOdds(path("オッズ.ODD"), 0, true); !e.empty()) return fail(e);

      RaceText results = ReadRaceText(path("成績.SEI"), racefile::CheckSeisekiText, summary.bytesRead);
      if (!results.problem.empty()) return fail("ファイルが壊れています: " + results.problem);
      if (results.present) {
        ++summary.filesRead;
        RaceResult result;
        DateTime stamp;
        std::string error;
        SeisekiFile::Read(results.text, result, stamp, error);
        if (Status s = store_.WriteResult(meeting, race, result); !s) return fail(s.message);
      }
    }
  }
  // Stored inside the same day transaction, so it is kept only if CommitDay succeeds.
  if (Status s = store_.SetDayFingerprint(day, fingerprint); !s) return fail(s.message);
  if (Status s = store_.CommitDay(); !s) return fail(s.message);
  report.outcome = DayOutcome::Imported;
  return report;
}

}  // namespace velmora::history
