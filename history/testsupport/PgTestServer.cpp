/*
 * Runs a throwaway PostgreSQL server for tests. Start finds the server binaries, makes a temporary
 * folder, initializes a cluster in it and starts the server on a socket there. Url and NewDatabase
 * build connection URIs against that server, and Stop, also called by the destructor, stops the
 * server and deletes the folder. Every command goes through Run, which prefixes runAs_ and appends
 * output to commands.log in the folder, so Start sets folder_ and runAs_ before the first Run.
 */
#include "history/testsupport/PgTestServer.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "history/HistoryStore.h"
#include "history/PgConnection.h"

namespace velmora::test {

namespace fs = std::filesystem;

PgTestServer::~PgTestServer() { Stop(); }

// Returns std::system's raw status, which callers only compare with 0.
int PgTestServer::Run(const std::string& command) {
  const std::string line = runAs_ + command + " >>" + (folder_ / "commands.log").string() + " 2>&1";
  return std::system(line.c_str());
}

bool PgTestServer::Start() {
  std::error_code ec;
  // Versions are tried newest first, and the first one with all three binaries is used.
  for (const char* version : {"17", "16", "15", "14", "13"}) {
    const fs::path bin = fs::path("/usr/lib/postgresql") / version / "bin";
    if (fs::exists(bin / "initdb", ec) && fs::exists(bin / "pg_ctl", ec) && fs::exists(bin / "postgres", ec)) {
      bin_ = bin;
      break;
    }
  }
  if (bin_.empty()) {
    unavailable_ = true;
    error_ = "the PostgreSQL server binaries (/usr/lib/postgresql/*/bin/initdb, postgres) are not installed "
             "(scripts/install-deps installs postgresql)";
    return false;
  }
  // mkdtemp replaces the X's in place, so pattern then holds the folder's name.
  char pattern[] = "/tmp/velmora-pg-XXXXXX";
  if (!::mkdtemp(pattern)) {
    error_ = "mkdtemp failed";
    return false;
  }
  folder_ = pattern;
  // As root, commands run as nobody, and nobody must own the folder to write the cluster there.
  if (::geteuid() == 0) {
    if (std::system("id -u nobody >/dev/null 2>&1") != 0) {
      unavailable_ = true;
      error_ = "running as root without a user \"nobody\" to run the server as";
      return false;
    }
    runAs_ = "runuser -u nobody -- ";
    if (std::system(("chown nobody " + folder_.string()).c_str()) != 0) {
      error_ = "chown nobody " + folder_.string() + " failed";
      return false;
    }
  }
  const fs::path data = folder_ / "data";
  // Trust authentication for the user velmora means the URIs need no password. --no-sync skips
  // flushing the new files to disk.
  if (Run((bin_ / "initdb").string() + " -D " + data.string() +
          " -U velmora -A trust -E UTF8 --locale=C --no-sync --no-instructions") != 0) {
    error_ = "initdb failed (" + (folder_ / "commands.log").string() + ")";
    return false;
  }
  // An empty listen_addresses turns TCP off, so connections come only through the socket that -k
  // places in the folder.
  const std::string options = "-k " + folder_.string() + " -c listen_addresses= -c fsync=off -c full_page_writes=off";
  // -w makes pg_ctl wait, up to 60 seconds, until the server accepts connections.
  if (Run((bin_ / "pg_ctl").string() + " -D " + data.string() + " -l " + (folder_ / "server.log").string() +
          " -w -t 60 -o \"" + options + "\" start") != 0) {
    error_ = "pg_ctl start failed (" + (folder_ / "server.log").string() + ")";
    return false;
  }
  running_ = true;
  return true;
}

// Each step is guarded, so calling Stop again, or after a failed Start, only does what is left. A
// Start that failed after mkdtemp still has its folder removed here.
void PgTestServer::Stop() {
  if (running_) {
    Run((bin_ / "pg_ctl").string() + " -D " + (folder_ / "data").string() + " -m fast -w stop");
    running_ = false;
  }
  if (!folder_.empty()) {
    std::error_code ec;
    fs::remove_all(folder_, ec);
    folder_.clear();
  }
}

std::string PgTestServer::Url(const std::string& database) const {
  // With the host part left empty and host= set to a folder, libpq connects through the Unix
  // socket in that folder.
  return "postgresql:///" + database + "?host=" + folder_.string() + "&user=velmora";
}

std::string PgTestServer::NewDatabase() {
  // Names run h1, h2, ... for each server object. An empty result means the connection or CREATE
  // DATABASE failed; the temporary connection closes on return.
  const std::string name = "h" + std::to_string(++databases_);
  history::Status status;
  auto c = history::PgConnection::Open(Url(), history::Access::ReadWrite, status);
  if (!c) return {};
  if (!c->Exec("CREATE DATABASE " + name)) return {};
  return Url(name);
}

}  // namespace velmora::test
