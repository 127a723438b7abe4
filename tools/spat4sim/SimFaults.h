#pragma once
// Faults the site can be told to show, at start or while it runs.
//
// A rule names what happens (kind), and which requests it hits: the Nth
// request since the start, requests of one handler (HANDLERR), requests
// whose path and query contain a text, or all of them, at most `times`
// times. Delays add up with the fixed latency; of the other rules the first
// that matches (in the order added) decides the answer.
//
// Written form (command line): kind[,n=N][,handler=H][,path=TEXT][,times=T][,ms=MS]
//   kinds: delay (needs ms), drop, truncate, 500, empty, error, stop,
//   redirect (needs to=ADDRESS; status=301|302|303|307|308, 302 unless said),
//   trickle (one byte every ms, 1000 unless said)
//   e.g. "error,n=5", "drop,handler=WP110S,times=2", "delay,ms=300,handler=WP103S"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::spat4sim {

struct RecordedRequest;

enum class FaultKind {
  Delay,           // answer late by delayMs
  Drop,            // close the connection without an answer
  Truncate,        // announce the full length, send half, close
  ServerError,     // HTTP 500
  EmptyBody,       // 200 with no body
  ErrorPage,       // the site's error page ("インターネット投票 エラー")
  ServiceStopped,  // from this request on, the site is stopped
  Redirect,        // a redirect (redirectStatus) to redirectTo
  Trickle,         // announce the full length, then send one byte every delayMs
};

struct FaultRule {
  FaultKind kind = FaultKind::ErrorPage;
  int onRequest = 0;         // only the request with this sequence number (0: any)
  std::string handler;       // only requests of this handler (empty: any)
  std::string target;        // only requests whose path?query contains this (empty: any)
  int times = -1;            // fires at most this often (-1: no limit)
  int delayMs = 0;           // for Delay; for Trickle the pause between bytes
  std::string redirectTo;    // for Redirect: the Location sent
  int redirectStatus = 302;  // for Redirect

  static std::optional<FaultRule> Parse(std::string_view spec);
  bool Matches(const RecordedRequest& request) const;
};

struct FaultDecision {
  int delayMs = 0;
  int trickleMs = 0;                // Trickle: the pause between bytes
  std::optional<FaultKind> action;  // none: answer normally
  std::string redirectTo;           // Redirect: where to
  int redirectStatus = 302;
};

class SimFaults {
 public:
  void Add(FaultRule rule);
  void Clear();  // rules only; the latency stays
  void SetLatency(int ms);
  int Latency() const;

  // What to do with a request; counts the firing of the rules that hit it.
  FaultDecision Decide(const RecordedRequest& request);

 private:
  mutable std::mutex mutex_;
  std::vector<FaultRule> rules_;
  int latencyMs_ = 0;
};

}  // namespace velmora::spat4sim
