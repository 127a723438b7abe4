/*
 * Chooses the engine from the URL's prefix, opens a connection through that engine's class and
 * wraps it in SqlHistoryStore. It also gives the default database path and tells whether an SQLite
 * URL names a file that is not there yet.
 */
#include "history/HistoryStore.h"

#include "history/PgConnection.h"
#include "history/SqlHistoryStore.h"
#include "history/SqliteConnection.h"

namespace velmora::history {

namespace {

// substr clamps to the string's length, so a text shorter than the prefix compares unequal rather
// than throwing.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

OpenResult OpenHistory(std::string_view url, Access access) {
  OpenResult out;
  std::unique_ptr<SqlConnection> connection;
  if (StartsWith(url, "postgresql://") || StartsWith(url, "postgres://")) {
    connection = PgConnection::Open(std::string(url), access, out.status);
  } else {
    // Strips the seven characters of "sqlite:". Any other text is taken as the path itself.
    std::string path(StartsWith(url, "sqlite:") ? url.substr(7) : url);
    if (path.empty()) {
      out.status = Status::Error("履歴データベースの場所がありません");
      return out;
    }
    connection = SqliteConnection::Open(path, access, out.status);
  }
  if (!connection) return out;
  auto store = std::make_unique<SqlHistoryStore>(std::move(connection), access, out.status);
  // The store is handed out only when its construction left the status ok. Otherwise the caller
  // gets the reason and no store.
  if (out.status) out.store = std::move(store);
  return out;
}

std::string DefaultHistoryUrl(const std::filesystem::path& programFolder) {
  return (programFolder / "history.sqlite3").string();
}

bool IsMissingSqliteFile(std::string_view url) {
  if (StartsWith(url, "postgresql://") || StartsWith(url, "postgres://")) return false;
  const std::string path(StartsWith(url, "sqlite:") ? url.substr(7) : url);
  std::error_code ec;
  // An error while checking for the file (ec set) counts as not missing, so only a file known to
  // be absent answers true.
  return !path.empty() && !std::filesystem::exists(std::filesystem::path(path), ec) && !ec;
}

}  // namespace velmora::history
