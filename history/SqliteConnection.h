#pragma once
// SqlConnection over libsqlite3: one database file, WAL, the history's SQL
// function odds_cell registered on every connection.

#include <memory>
#include <string>
#include <vector>

#include "history/SqlConnection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace velmora::history {

class SqliteConnection final : public SqlConnection {
 public:
  // A read-only open refuses a file that does not exist.
  static std::unique_ptr<SqliteConnection> Open(const std::string& path, Access access, Status& status);
  ~SqliteConnection() override;

  Backend Kind() const override { return Backend::SQLite; }
  Status Exec(std::string_view sql) override;
  int Prepare(std::string sql) override;
  Status Run(int statement, const std::vector<SqlValue>& params, std::optional<std::string>* first) override;
  QueryResult Select(int statement, const std::vector<SqlValue>& params) override;
  QueryResult Query(std::string_view sql) override;

 private:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  Status Error(std::string_view what) const;
  // The prepared statement with its parameters bound; null after an error.
  sqlite3_stmt* Bind(int statement, const std::vector<SqlValue>& params, Status& status);

  sqlite3* db_ = nullptr;
  std::vector<std::string> sql_;
  std::vector<sqlite3_stmt*> statements_;
};

}  // namespace velmora::history
