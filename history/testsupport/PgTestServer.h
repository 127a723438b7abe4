#pragma once
// A PostgreSQL server of the tests' own: Debian's server binaries
// (/usr/lib/postgresql/<version>/bin) make a cluster in a temporary folder,
// listening only on a Unix socket in that folder (no TCP), and stop it and
// remove the folder when the object goes. Run as root, the cluster belongs
// to "nobody" (the server refuses to run as root).
//
//   PgTestServer server;
//   if (!server.Start()) GTEST_SKIP() << server.Error();
//   auto url = server.NewDatabase();  // "postgresql:///h1?host=/tmp/...&user=velmora"

#include <filesystem>
#include <string>

namespace velmora::test {

class PgTestServer {
 public:
  PgTestServer() = default;
  ~PgTestServer();
  PgTestServer(const PgTestServer&) = delete;
  PgTestServer& operator=(const PgTestServer&) = delete;

  // False with Error() when the binaries are missing or the server did not
  // start (Unavailable() tells the first from the second).
  bool Start();
  void Stop();
  const std::string& Error() const { return error_; }
  bool Unavailable() const { return unavailable_; }

  // A new empty database on the server; its connection URI.
  std::string NewDatabase();
  // The URI of the server's "postgres" database.
  std::string Url(const std::string& database = "postgres") const;

 private:
  int Run(const std::string& command);

  std::filesystem::path bin_;
  std::filesystem::path folder_;
  std::string runAs_;  // "runuser -u nobody -- " when root
  std::string error_;
  bool unavailable_ = false;
  bool running_ = false;
  int databases_ = 0;
};

}  // namespace velmora::test
