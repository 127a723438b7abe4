#pragma once
// Import of day folders into the odds history: per day its meetings
// (KaisaiInfo.KAI, read through the caller's reader: that file's reader
// lives with the site access), per race the race card, the results with
// payouts, every timeline snapshot (oldest first) and the final odds file.
//
// One transaction per day. A day whose files (KaisaiInfo.KAI, timeline.idx,
// every .RF, .ODD and .SEI) have the sizes and write times an earlier update
// kept in its fingerprint is skipped; a changed day is replaced whole. A
// damaged or missing file names itself, and its day is rolled back: the day
// keeps what an earlier update imported. A cancel (Ctrl-C) rolls the open
// day back too.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/KaisaiRecord.h"
#include "history/HistoryStore.h"

namespace velmora::history {

// The meetings of a day; nullopt when they cannot be had, with the damaged
// file's description in `damage` when that is why.
using MeetingReader = std::function<std::optional<std::vector<KaisaiRecord>>(DateTime day, std::string* damage)>;

enum class DayOutcome { Imported, Unchanged, Failed, Empty };

struct DayReport {
  DateTime day;
  DayOutcome outcome = DayOutcome::Empty;
  std::string message;  // the damaged or missing file, or the engine's reason
};

struct ImportSummary {
  std::vector<DayReport> days;
  int imported = 0, unchanged = 0, failed = 0;
  bool cancelled = false;
  std::uint64_t bytesRead = 0;  // race files and snapshots read
  std::uint64_t filesRead = 0;
};

class HistoryImport {
 public:
  HistoryImport(HistoryStore& store, std::filesystem::path dataFolder, MeetingReader meetings);

  // Days from `from` to `to` (empty: no bound) that have a day folder.
  ImportSummary Update(DateTime from, DateTime to,
                       const std::function<void(const DayReport&, int done, int total)>& progress = {},
                       const std::atomic<bool>* cancel = nullptr);

  // One day; false when it failed (the reason in the report).
  DayReport UpdateDay(DateTime day, const std::atomic<bool>* cancel, ImportSummary& summary);

  // The dates of the data folder's day folders (yyyy/mm月dd日), oldest first.
  static std::vector<DateTime> Days(const std::filesystem::path& dataFolder, DateTime from, DateTime to);
  // The sizes and write times of a day folder's race files, as one text;
  // empty when the folder holds none.
  static std::string Fingerprint(const std::filesystem::path& dayFolder);

 private:
  HistoryStore& store_;
  std::filesystem::path data_;
  MeetingReader meetings_;
};

}  // namespace velmora::history
