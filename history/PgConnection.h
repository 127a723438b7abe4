#pragma once
// SqlConnection over libpq: a PostgreSQL server named by a connection URI.
// Parameters go as text (blobs as binary), results come back as text.

#include <memory>
#include <string>
#include <vector>

#include "history/SqlConnection.h"

struct pg_conn;

namespace velmora::history {

class PgConnection final : public SqlConnection {
 public:
  // A read-only connection makes every transaction read-only.
  static std::unique_ptr<PgConnection> Open(const std::string& uri, Access access, Status& status);
  ~PgConnection() override;

  Backend Kind() const override { return Backend::PostgreSQL; }
  Status Exec(std::string_view sql) override;
  int Prepare(std::string sql) override;
  Status Run(int statement, const std::vector<SqlValue>& params, std::optional<std::string>* first) override;
  QueryResult Select(int statement, const std::vector<SqlValue>& params) override;
  QueryResult Query(std::string_view sql) override;

 private:
  explicit PgConnection(pg_conn* c) : conn_(c) {}
  QueryResult Execute(int statement, const std::vector<SqlValue>& params, bool keepRows,
                      std::optional<std::string>* first);

  pg_conn* conn_ = nullptr;
  std::vector<std::string> sql_;
  std::vector<bool> prepared_;
};

}  // namespace velmora::history
