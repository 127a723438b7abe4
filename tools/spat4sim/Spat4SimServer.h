#pragma once
// The simulated SPAT4 site as a real HTTPS server on loopback, for tests,
// benchmarks and the demo. A test starts it in-process on a free port:
//
//   Spat4SimOptions o;
//   o.seed = 7;
//   o.date = DateTime::FromDate(2024, 5, 20);
//   o.clock = std::make_shared<ManualClock>(o.date.AddMinutes(13 * 60));
//   Spat4SimServer sim(o);
//   ASSERT_TRUE(sim.Start());
//   // trust sim.CaPath(), talk to sim.BaseUrl() ("https://127.0.0.1:PORT/keiba/pc")
//   sim.AddFault(*FaultRule::Parse("drop,handler=WP110S"));
//   auto requests = sim.Requests();
//   SimOdds odds = sim.Race(61, 5)->OddsAt(sim.Now());  // what the odds pages show
//
// The server answers on a pool of threads; everything here may be called
// from the test's thread while it runs. A ManualClock handed in should only
// be moved between requests.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Clock.h"
#include "core/DateTime.h"
#include "tools/spat4sim/SimCertificates.h"
#include "tools/spat4sim/SimFaults.h"
#include "tools/spat4sim/SimLogin.h"
#include "tools/spat4sim/SimRaceModel.h"
#include "tools/spat4sim/SimRequestLog.h"
#include "tools/spat4sim/SimSite.h"

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}  // namespace httplib

namespace velmora::spat4sim {

struct Spat4SimOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: a free port, see Port()
  std::uint64_t seed = 1;
  DateTime date;                       // empty: the clock's today
  bool longShotRace = false;           // race 1 of the first meeting is SimDay's long-shot race
  std::shared_ptr<const Clock> clock;  // empty: the machine's clock
  SimCredentials credentials;          // 12345678 / 19700101
  SimServiceHours hours;               // 6:00 to 23:30 by the clock
  bool serviceStopped = false;
  // Where the CA certificate is written as ca.pem; empty: a temporary
  // folder of the server's own, removed when it goes.
  std::filesystem::path certDir;
  // Load the identity instead of generating it (both or neither; the CA
  // file may stay empty for a self-signed certificate).
  std::filesystem::path certFile;
  std::filesystem::path keyFile;
  std::filesystem::path caFile;
  std::filesystem::path requestLogFile;  // empty: requests are kept in memory only
  std::vector<FaultRule> faults;
  int latencyMs = 0;
  int keepAliveSeconds = 2;  // idle connections hold Stop() this long at most
};

class Spat4SimServer {
 public:
  explicit Spat4SimServer(Spat4SimOptions options = {});
  ~Spat4SimServer();
  Spat4SimServer(const Spat4SimServer&) = delete;
  Spat4SimServer& operator=(const Spat4SimServer&) = delete;

  // Certificates, ca.pem, the port, the listening thread. False (with the
  // reason in `error`) when any of it fails.
  bool Start(std::string* error = nullptr);
  void Stop();
  bool Running() const;

  int Port() const { return port_; }
  std::string Origin() const;   // "https://127.0.0.1:PORT"
  std::string BaseUrl() const;  // Origin() + "/keiba/pc"
  const std::filesystem::path& CaPath() const { return caPath_; }
  std::string CaPem() const;

  SimSite& Site() { return *site_; }
  const SimDay& Day() const { return site_->Day(); }
  // What the race pages of a race show: odds at any moment, the result
  // (see SimRaceModel). Empty when the day has no such race.
  std::optional<SimRaceModel> Race(int courseCode, int raceNo) const {
    return SimRaceModel::ForCourse(Day(), courseCode, raceNo);
  }

  void SetCredentials(SimCredentials credentials) { site_->SetCredentials(std::move(credentials)); }
  void SetServiceStopped(bool stopped) { site_->SetServiceStopped(stopped); }
  void SetClock(std::shared_ptr<const Clock> clock) { site_->SetClock(std::move(clock)); }
  DateTime Now() const { return site_->Now(); }

  void AddFault(FaultRule rule) { faults_.Add(std::move(rule)); }
  void ClearFaults() { faults_.Clear(); }
  void SetLatency(int ms) { faults_.SetLatency(ms); }

  std::vector<RecordedRequest> Requests() const { return log_.All(); }
  int RequestCount() const { return log_.Received(); }
  void ClearRequests() { log_.Clear(); }
  bool SetRequestLogFile(const std::filesystem::path& file) { return log_.SetFile(file); }

 private:
  bool PrepareCertificates(std::string* error);
  bool Listen(std::string* error);
  void Serve(const httplib::Request& req, httplib::Response& res);
  SimResponse Answer(const SimHttpRequest& request, std::optional<FaultKind> action);

  Spat4SimOptions options_;
  std::unique_ptr<SimSite> site_;
  SimFaults faults_;
  SimRequestLog log_;
  std::optional<SimCertificates> certificates_;
  std::filesystem::path ownCertDir_;
  std::filesystem::path caPath_;
  std::unique_ptr<httplib::SSLServer> http_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  int port_ = -1;
};

}  // namespace velmora::spat4sim
