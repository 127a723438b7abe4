#include "history/SqliteConnection.h"

#include <sqlite3.h>

#include <filesystem>

#include "history/OddsPack.h"

namespace velmora::history {

namespace {

// odds_cell(snapshot_id, pool, a, b, c): the cell's odds (12.3) in that
// snapshot, summed from the race's packs up to it; NULL for none or out.
void OddsCellFunction(sqlite3_context* context, int, sqlite3_value** argv) {
  // Any NULL argument makes the result NULL before anything is read.
  for (int i = 0; i < 5; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(context);
  const sqlite3_int64 snapshot = sqlite3_value_int64(argv[0]);
  const int pool = sqlite3_value_int(argv[1]);
  const int a = sqlite3_value_int(argv[2]), b = sqlite3_value_int(argv[3]), c = sqlite3_value_int(argv[4]);
  const bool triple = pack::IsTriple(pool);
  // a and b must lie in 1..kGrid. c is checked only for pools IsTriple accepts; other pools ignore
  // it and pass 1 as c.
  if (a < 1 || a > pack::kGrid || b < 1 || b > pack::kGrid || (triple && (c < 1 || c > pack::kGrid)))
    return sqlite3_result_null(context);
  const int index = pack::CellIndex(pool, a, b, triple ? c : 1);
  sqlite3* db = sqlite3_context_db_handle(context);
  // Joins the snapshot to every snapshot of the same race whose seq is at or below its own, then
  // to their packs of this pool. Since each pack holds a change against the snapshot before,
  // summing the cell over these rows rebuilds its value at this snapshot.
  static constexpr const char* kSql =
      "SELECT o.cells FROM snapshots s JOIN snapshots t ON t.race_id = s.race_id AND t.seq <= s.seq "
      "JOIN odds_pack o ON o.snapshot_id = t.snapshot_id AND o.pool = ?2 WHERE s.snapshot_id = ?1";
  sqlite3_stmt* own = nullptr;
  // A failed prepare becomes the SQL function's error, so the calling query fails instead of
  // seeing NULL.
  if (sqlite3_prepare_v2(db, kSql, -1, &own, nullptr) != SQLITE_OK) {
    sqlite3_result_error(context, sqlite3_errmsg(db), -1);
    return;
  }
  sqlite3_bind_int64(own, 1, snapshot);
  sqlite3_bind_int(own, 2, pool);
  std::int64_t value = 0;
  int rc = 0;
  while ((rc = sqlite3_step(own)) == SQLITE_ROW) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(own, 0));
    const int n = sqlite3_column_bytes(own, 0);
    // A NULL blob comes back as a null pointer, so an empty view is passed in its place.
    value += pack::CellDelta(std::string_view(bytes ? bytes : "", static_cast<std::size_t>(n)), index);
  }
  if (rc != SQLITE_DONE) {
    sqlite3_result_error(context, sqlite3_errmsg(db), -1);
  } else if (value >= 3) {
    sqlite3_result_double(context, static_cast<double>(value - 2) / 10.0);
  } else {
    sqlite3_result_null(context);
  }
  // Reached on every path once the prepare succeeded, including the step error above.
  sqlite3_finalize(own);
}

}  // namespace

// For ReadOnly, a path that is missing or not a regular file fails here with a message naming it.
// The error_code overload keeps filesystem errors from throwing, so they count as missing too.
std::unique_ptr<SqliteConnection> SqliteConnection::Open(const std::string& path, Access access, Status& status) {
  if (access == Access::ReadOnly) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::u8path(path), ec)) {
      status = Status::Error("履歴データベースがありません: " + path);
      return nullptr;
    }
  }
  sqlite3* db = nullptr;
  // ReadWrite creates the file when it is missing. NOFOLLOW makes the open fail when the path
  // contains a symbolic link.
  const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
    // sqlite3_open_v2 can hand back a handle even on failure; that handle carries the message and
    // still has to be closed. A null handle means none could be allocated.
    status = Status::Error(path + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
    sqlite3_close(db);
    return nullptr;
  }
  // Owned from here on, so each early return below closes the handle through the destructor.
  std::unique_ptr<SqliteConnection> c(new SqliteConnection(db));
  // A call waits up to 10 seconds on a locked database before it gives up as busy.
  sqlite3_busy_timeout(db, 10000);
  // Registered on this connection only, so any SQL run through it, Query's free text included, can
  // call odds_cell.
  sqlite3_create_function_v2(db, "odds_cell", 5, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, OddsCellFunction,
                             nullptr, nullptr, nullptr);
  // ReadOnly also makes the connection refuse writes at the SQL level. ReadWrite switches to WAL,
  // sets synchronous to NORMAL, and sets a cache of 65536 KiB (a negative size counts kibibytes).
  status = access == Access::ReadOnly ? c->Exec("PRAGMA query_only = 1")
                                      : c->Exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                                                "PRAGMA cache_size = -65536");
  if (!status) return nullptr;
  return c;
}

SqliteConnection::~SqliteConnection() {
  // Every cached statement is finalized before the close so the handle can be released. Slots that
  // were never bound are null, and finalizing null does nothing.
  for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
  sqlite3_close(db_);
}

Status SqliteConnection::Error(std::string_view what) const {
  std::string text(sqlite3_errmsg(db_));
  // Bind, Run, Select and Query pass an empty what and get the bare engine message.
  if (!what.empty()) text = std::string(what) + ": " + text;
  return Status::Error(std::move(text));
}

Status SqliteConnection::Exec(std::string_view sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message) == SQLITE_OK) return Status::Ok();
  // The message sqlite3_exec allocated is preferred over errmsg, and is freed afterwards.
  Status s = Status::Error(message ? message : sqlite3_errmsg(db_));
  sqlite3_free(message);
  return s;
}

// Nothing is compiled here. The SQL is stored beside a null slot, so bad SQL only shows at its
// first Bind. The returned index, starting at 0, is its position in both vectors.
int SqliteConnection::Prepare(std::string sql) {
  sql_.push_back(std::move(sql));
  statements_.push_back(nullptr);
  return static_cast<int>(statements_.size()) - 1;
}

sqlite3_stmt* SqliteConnection::Bind(int statement, const std::vector<SqlValue>& params, Status& status) {
  // at() throws for an index that Prepare never returned.
  sqlite3_stmt*& s = statements_.at(statement);
  // The statement is compiled on first use and kept (PERSISTENT). A failed compile leaves the slot
  // null, so the next Bind tries again.
  if (!s && sqlite3_prepare_v3(db_, sql_[statement].c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
    status = Error({});
    return nullptr;
  }
  // Reset lets a statement left from an earlier run step again. It does not clear bindings, so
  // parameters beyond params.size() keep their earlier values.
  sqlite3_reset(s);
  for (std::size_t i = 0; i < params.size(); ++i) {
    // "$n" is a name to SQLite, numbered where it first stands in the text:
    // parameter n is found by its name.
    const std::string name = "$" + std::to_string(i + 1);
    int at = sqlite3_bind_parameter_index(s, name.c_str());
    // With no "$n" name in the text, parameters bind by position, so params[0] goes to index 1.
    if (at == 0) at = static_cast<int>(i) + 1;
    const SqlValue& v = params[i];
    int rc = SQLITE_OK;
    if (const auto* n = std::get_if<std::int64_t>(&v)) {
      rc = sqlite3_bind_int64(s, at, *n);
    } else if (const auto* t = std::get_if<std::string>(&v)) {
      // TRANSIENT makes SQLite copy the bytes, so params need not outlive the call.
      rc = sqlite3_bind_text(s, at, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
    } else if (const auto* b = std::get_if<SqlBlob>(&v)) {
      rc = sqlite3_bind_blob(s, at, b->bytes.data(), static_cast<int>(b->bytes.size()), SQLITE_TRANSIENT);
    } else {
      // Any other alternative of SqlValue binds NULL.
      rc = sqlite3_bind_null(s, at);
    }
    if (rc != SQLITE_OK) {
      status = Error({});
      return nullptr;
    }
  }
  return s;
}

namespace {

// A NULL column gives nullopt, which differs from empty text. The length comes from column_bytes,
// so text with embedded NULs is kept whole.
std::optional<std::string> ColumnText(sqlite3_stmt* s, int i) {
  if (sqlite3_column_type(s, i) == SQLITE_NULL) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
  return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, i)));
}

// Steps a statement to its end, keeping its rows in `result` when given.
int StepAll(sqlite3_stmt* s, QueryTable* table, std::optional<std::string>* first) {
  // Returns the last step code, which is SQLITE_DONE when every row was read. The header is filled
  // from the column names even when no row comes, and first takes only the first column of the
  // first row.
  int rc = 0;
  const int columns = sqlite3_column_count(s);
  if (table) {
    table->Header.clear();
    table->Rows.clear();
    for (int i = 0; i < columns; ++i) table->Header.emplace_back(sqlite3_column_name(s, i));
  }
  bool firstRow = true;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    if (first && firstRow && columns > 0) *first = ColumnText(s, 0);
    firstRow = false;
    if (!table) continue;
    auto& row = table->Rows.emplace_back();
    row.reserve(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i) row.push_back(ColumnText(s, i));
  }
  return rc;
}

}  // namespace

// first is cleared before stepping, so a statement with no rows leaves it empty. The statement is
// reset after stepping whatever the outcome, so it does not stay active between calls.
Status SqliteConnection::Run(int statement, const std::vector<SqlValue>& params, std::optional<std::string>* first) {
  Status status;
  sqlite3_stmt* s = Bind(statement, params, status);
  if (!s) return status;
  if (first) first->reset();
  const int rc = StepAll(s, nullptr, first);
  sqlite3_reset(s);
  return rc == SQLITE_DONE ? Status::Ok() : Error({});
}

QueryResult SqliteConnection::Select(int statement, const std::vector<SqlValue>& params) {
  QueryResult r;
  sqlite3_stmt* s = Bind(statement, params, r.status);
  if (!s) return r;
  const int rc = StepAll(s, &r.table, nullptr);
  if (rc != SQLITE_DONE) r.status = Error({});
  sqlite3_reset(s);
  return r;
}

// Prepares the free text one statement at a time, each starting where the last one ended (tail),
// and finalizes each instead of caching it. Only the last statement's table is returned; on a
// failure, r holds the error with the table of the statement before.
QueryResult SqliteConnection::Query(std::string_view sql) {
  QueryResult r;
  std::string text(sql);
  const char* at = text.c_str();
  while (at && *at) {
    sqlite3_stmt* s = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, at, -1, &s, &tail) != SQLITE_OK) {
      r.status = Error({});
      return r;
    }
    at = tail;
    if (!s) continue;  // white space or a comment
    QueryTable table;
    const int rc = StepAll(s, &table, nullptr);
    if (rc != SQLITE_DONE) r.status = Error({});
    sqlite3_finalize(s);
    if (!r.status) return r;
    r.table = std::move(table);
  }
  return r;
}

}  // namespace velmora::history
