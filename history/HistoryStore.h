#pragma once
// The odds history: every imported day's meetings, race cards, results with
// payouts, final odds and every timeline snapshot of all nine pools, kept
// across days in one database. Two back ends answer the same schema, views
// and queries (docs/HISTORY.md):
//   - SQLite, the default: a file (history.sqlite3 in the program folder),
//     named by a path or "sqlite:PATH";
//   - PostgreSQL, for several machines collecting into one server, named
//     by "postgresql://..." or "postgres://..." (libpq's connection URI).
//
// Use:
//
//   auto opened = history::OpenHistory(url, history::Access::ReadWrite);
//   if (!opened) { show(opened.status.message); return; }
//   HistoryStore& db = *opened.store;
//   // writing: one transaction per day; a day is always replaced whole
//   db.BeginDay(day);                       // drops what the day held
//   db.WriteMeeting(meeting);               // then per race:
//   db.WriteRaceCard(meeting, race, card);  db.WriteResult(meeting, race, result);
//   db.WriteOdds(meeting, race, snapshot);  // timeline snapshots oldest first, the final odds file last
//   db.SetDayFingerprint(day, fingerprint);
//   db.CommitDay();                         // or RollbackDay(): the day keeps what it had
//
//   // reading (a read-only store refuses every write):
//   auto past = db.HorseHistory("ベルモラ");   // a horse's earlier races, newest first
//   auto table = db.Query("SELECT * FROM race_final WHERE day = '2026-12-13'");
//
// Every operation answers a result that carries the engine's reason; a
// failed write leaves the open day to be rolled back by RollbackDay (or by
// closing the store). The race cards carry no registration number or birth
// date, so a horse is known by its name: two horses of one name share it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"
#include "core/KaisaiRecord.h"
#include "core/OddsRecords.h"
#include "core/RaceInfo.h"
#include "core/RaceResult.h"

namespace velmora::history {

// What happened: ok, or the reason (the engine's message, or ours).
struct Status {
  bool ok = true;
  std::string message;

  static Status Ok() { return {}; }
  static Status Error(std::string text) { return {false, std::move(text)}; }
  explicit operator bool() const { return ok; }
};

enum class Access { ReadWrite, ReadOnly };
enum class Backend { SQLite, PostgreSQL };

// One odds file of a race: a numbered timeline snapshot or the final odds
// file (オッズ.ODD as it stands when the day is imported).
struct OddsSnapshot {
  std::int32_t Number = 0;  // timeline number (1..); ignored for the final file
  bool Final = false;       // the odds file itself, written after the race's snapshots
  DateTime TakenAt;         // the file's Update stamp (minutes)
  std::int32_t Tou = 0;     // the file's field size
  const RaceOdds* Odds = nullptr;
};

// The answer of a query: column names and rows of text; NULL is nullopt.
struct QueryTable {
  std::vector<std::string> Header;
  std::vector<std::vector<std::optional<std::string>>> Rows;
};
struct QueryResult {
  Status status;
  QueryTable table;
};

// One earlier race of a horse (過去の成績).
struct HorseRace {
  std::string Day;         // "YYYY-MM-DD"
  std::int32_t Course = 0; // course code
  std::string CourseName;  // 大井 ...
  std::int32_t Race = 0;
  std::int32_t Horse = 0;  // horse number in that race
  std::string Name;
  std::optional<std::int32_t> Win10;       // final win odds × 10; none when not sold / out
  std::optional<std::int32_t> Popularity;  // rank of the final win odds (1 = favourite)
  std::optional<std::int32_t> Finish;      // finishing position; none without a result or when out
};
struct HorseHistoryResult {
  Status status;
  std::vector<HorseRace> races;  // newest first
};

class HistoryStore {
 public:
  virtual ~HistoryStore() = default;
  HistoryStore() = default;
  HistoryStore(const HistoryStore&) = delete;
  HistoryStore& operator=(const HistoryStore&) = delete;

  virtual Backend Kind() const = 0;
  virtual Access Mode() const = 0;

  // Writing one day (a read-only store answers an error).
  virtual Status BeginDay(DateTime day) = 0;
  virtual Status WriteMeeting(const KaisaiRecord& meeting) = 0;
  virtual Status WriteRaceCard(const KaisaiRecord& meeting, int race, const RaceInfo& card) = 0;
  virtual Status WriteResult(const KaisaiRecord& meeting, int race, const RaceResult& result) = 0;
  virtual Status WriteOdds(const KaisaiRecord& meeting, int race, const OddsSnapshot& snapshot) = 0;
  virtual Status SetDayFingerprint(DateTime day, std::string_view fingerprint) = 0;
  virtual Status CommitDay() = 0;
  virtual void RollbackDay() = 0;

  // The fingerprint an earlier update kept for the day; nullopt for a day
  // never imported (or after an error, in `status`).
  virtual std::optional<std::string> DayFingerprint(DateTime day, Status* status = nullptr) = 0;

  // Any SQL the engine takes; on a read-only store only reading succeeds.
  virtual QueryResult Query(std::string_view sql) = 0;

  // The horse's races in the database by its name (as the race card writes
  // it), newest first; `before` (when set) leaves out that day and later.
  virtual HorseHistoryResult HorseHistory(std::string_view name, DateTime before = {}) = 0;
};

struct OpenResult {
  Status status;
  std::unique_ptr<HistoryStore> store;
  explicit operator bool() const { return status.ok && store != nullptr; }
};

// Opens (creating the schema where writing is allowed) the database the URL
// names: a file path or "sqlite:PATH" for SQLite, "postgresql://..." or
// "postgres://..." for PostgreSQL.
OpenResult OpenHistory(std::string_view url, Access access);

// history.sqlite3 in the program folder: the database used when nothing
// names one.
std::string DefaultHistoryUrl(const std::filesystem::path& programFolder);

// True when the URL names an SQLite file that does not exist yet: nothing
// was imported, and a reader has nothing to open.
bool IsMissingSqliteFile(std::string_view url);

}  // namespace velmora::history
