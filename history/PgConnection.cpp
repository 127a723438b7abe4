/*
 * Runs SQL on a PostgreSQL server through libpq and hands results back as text rows. Open connects
 * and sets up the session. Prepare only records SQL under a number; Execute prepares it on the
 * server the first time it runs, under the name v plus that number, and both Run and Select go
 * through Execute. Every result from Exec, Execute or Query passes through TakeResult, which turns
 * a failed status into the server's message.
 */
#include "history/PgConnection.h"

#include <libpq-fe.h>

namespace velmora::history {

namespace {

// libpq messages end in a newline, so trailing newlines and spaces are dropped before the text
// goes into a Status.
std::string Trimmed(const char* text) {
  std::string s(text ? text : "");
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// The rows of a result as text; false with the server's message otherwise.
Status TakeResult(PGresult* res, QueryTable* table, std::optional<std::string>* first) {
  const ExecStatusType st = PQresultStatus(res);
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) return Status::Error(Trimmed(PQresultErrorMessage(res)));
  const int rows = PQntuples(res), columns = PQnfields(res);
  // first is written only when there is a non-NULL cell to put in it, so Execute resets it
  // beforehand.
  if (first && rows > 0 && columns > 0 && !PQgetisnull(res, 0, 0)) *first = std::string(PQgetvalue(res, 0, 0));
  if (!table) return Status::Ok();
  table->Header.clear();
  table->Rows.clear();
  for (int c = 0; c < columns; ++c) table->Header.emplace_back(PQfname(res, c));
  table->Rows.reserve(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    auto& row = table->Rows.emplace_back();
    for (int c = 0; c < columns; ++c) {
      if (PQgetisnull(res, r, c)) {
        row.emplace_back(std::nullopt);
      } else {
        // Values are copied with their length, so the text outlives the PQclear that follows.
        row.emplace_back(std::string(PQgetvalue(res, r, c), static_cast<std::size_t>(PQgetlength(res, r, c))));
      }
    }
  }
  return Status::Ok();
}

}  // namespace

std::unique_ptr<PgConnection> PgConnection::Open(const std::string& uri, Access access, Status& status) {
  PGconn* c = PQconnectdb(uri.c_str());
  if (!c || PQstatus(c) != CONNECTION_OK) {
    // A null handle and a failed connection both give nullptr, with the reason in status.
    status = Status::Error(c ? Trimmed(PQerrorMessage(c)) : std::string("libpq: out of memory"));
    PQfinish(c);
    return nullptr;
  }
  std::unique_ptr<PgConnection> p(new PgConnection(c));
  // A read-only connection turns on default_transaction_read_only, so the server refuses writes in
  // every later transaction. If these settings fail, p's destructor closes the connection.
  status = p->Exec(access == Access::ReadOnly
                       ? "SET client_min_messages = warning; SET client_encoding = 'UTF8'; "
                         "SET default_transaction_read_only = on"
                       : "SET client_min_messages = warning; SET client_encoding = 'UTF8'");
  if (!status) return nullptr;
  return p;
}

PgConnection::~PgConnection() { PQfinish(conn_); }

Status PgConnection::Exec(std::string_view sql) {
  PGresult* res = PQexec(conn_, std::string(sql).c_str());
  Status s = res ? TakeResult(res, nullptr, nullptr) : Status::Error(Trimmed(PQerrorMessage(conn_)));
  PQclear(res);
  return s;
}

int PgConnection::Prepare(std::string sql) {
  sql_.push_back(std::move(sql));
  prepared_.push_back(false);
  return static_cast<int>(sql_.size()) - 1;
}

QueryResult PgConnection::Execute(int statement, const std::vector<SqlValue>& params, bool keepRows,
                                  std::optional<std::string>* first) {
  QueryResult r;
  const std::string name = "v" + std::to_string(statement);
  // prepared_ is set only after PQprepare succeeds, so a failed prepare is tried again on the next
  // call. at() throws for a number Prepare never gave out.
  if (!prepared_.at(statement)) {
    PGresult* res = PQprepare(conn_, name.c_str(), sql_[statement].c_str(), 0, nullptr);
    r.status = res ? TakeResult(res, nullptr, nullptr) : Status::Error(Trimmed(PQerrorMessage(conn_)));
    PQclear(res);
    if (!r.status) return r;
    prepared_[statement] = true;
  }
  // texts keeps each integer's decimal form alive until PQexecPrepared returns. A monostate leaves
  // its value pointer null, which libpq sends as SQL NULL. Only blobs go in binary format with
  // their length.
  std::vector<std::string> texts(params.size());
  std::vector<const char*> values(params.size(), nullptr);
  std::vector<int> lengths(params.size(), 0), formats(params.size(), 0);
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (const auto* n = std::get_if<std::int64_t>(&params[i])) {
      texts[i] = std::to_string(*n);
      values[i] = texts[i].c_str();
    } else if (const auto* t = std::get_if<std::string>(&params[i])) {
      values[i] = t->c_str();
    } else if (const auto* b = std::get_if<SqlBlob>(&params[i])) {
      values[i] = b->bytes.data();
      lengths[i] = static_cast<int>(b->bytes.size());
      formats[i] = 1;
    }
  }
  PGresult* res = PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()), values.data(), lengths.data(),
                                 formats.data(), 0);
  // The reset means an error or an empty result leaves no value from an earlier call.
  if (first) first->reset();
  r.status = res ? TakeResult(res, keepRows ? &r.table : nullptr, first) : Status::Error(Trimmed(PQerrorMessage(conn_)));
  PQclear(res);
  return r;
}

Status PgConnection::Run(int statement, const std::vector<SqlValue>& params, std::optional<std::string>* first) {
  return Execute(statement, params, false, first).status;
}

QueryResult PgConnection::Select(int statement, const std::vector<SqlValue>& params) {
  return Execute(statement, params, true, nullptr);
}

QueryResult PgConnection::Query(std::string_view sql) {
  QueryResult r;
  if (!PQsendQuery(conn_, std::string(sql).c_str())) {
    r.status = Status::Error(Trimmed(PQerrorMessage(conn_)));
    return r;
  }
  // Every statement's result in turn: the last one's rows are the answer,
  // the first error is the error.
  while (PGresult* res = PQgetResult(conn_)) {
    // After the first error, the remaining results are still read and cleared, since the
    // connection takes no new command until PQgetResult returns null. A later statement without
    // rows keeps the rows of an earlier one.
    if (r.status) {
      QueryTable table;
      r.status = TakeResult(res, &table, nullptr);
      if (r.status && PQresultStatus(res) == PGRES_TUPLES_OK) r.table = std::move(table);
    }
    PQclear(res);
  }
  return r;
}

}  // namespace velmora::history
