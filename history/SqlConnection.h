#pragma once
// The little a history store asks of a database client: statements run
// once, statements prepared once and run with parameters, and a query that
// answers text. SqliteConnection and PgConnection implement it; SQL text
// writes its parameters as $1, $2 ... (both engines take them).

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "history/HistoryStore.h"

namespace velmora::history {

struct SqlBlob {
  std::string bytes;
};
using SqlValue = std::variant<std::monostate, std::int64_t, std::string, SqlBlob>;

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  SqlConnection() = default;
  SqlConnection(const SqlConnection&) = delete;
  SqlConnection& operator=(const SqlConnection&) = delete;

  virtual Backend Kind() const = 0;
  // One or more statements without parameters.
  virtual Status Exec(std::string_view sql) = 0;
  // A statement kept for Run; its number.
  virtual int Prepare(std::string sql) = 0;
  // Runs a prepared statement; the first row's first column goes to
  // `first` when given (nullopt when there is no row or it is NULL).
  virtual Status Run(int statement, const std::vector<SqlValue>& params,
                     std::optional<std::string>* first = nullptr) = 0;
  // Runs a prepared statement and answers every row as text.
  virtual QueryResult Select(int statement, const std::vector<SqlValue>& params) = 0;
  // Any SQL text, answering the last statement's rows as text.
  virtual QueryResult Query(std::string_view sql) = 0;
};

}  // namespace velmora::history
