/*
 * Turns written fault specs into FaultRule values and decides, for each request, how the simulated
 * site should misbehave. FaultRule::Parse reads the kind before the first comma, then hands each
 * "key=value" option to ApplyOption, then checks what the kind needs. SimFaults keeps the rules
 * and the base latency behind one mutex, so Add, Clear, SetLatency and Decide may be called from
 * different threads. Decide walks the rules in the order added: every matching Delay rule adds its
 * milliseconds to the latency, the first matching rule of another kind sets the action, and each
 * rule that fires counts down its `times`.
 */
#include "tools/spat4sim/SimFaults.h"

#include <charconv>
#include <utility>

#include "tools/spat4sim/SimRequestLog.h"

namespace velmora::spat4sim {
namespace {

// A linear scan over the table; an unknown name gives nullopt, which makes Parse reject the whole
// spec.
std::optional<FaultKind> KindFromName(std::string_view name) {
  static const std::pair<std::string_view, FaultKind> kNames[] = {
      {"delay", FaultKind::Delay},         {"drop", FaultKind::Drop},         {"truncate", FaultKind::Truncate},
      {"500", FaultKind::ServerError},     {"empty", FaultKind::EmptyBody},   {"error", FaultKind::ErrorPage},
      {"stop", FaultKind::ServiceStopped}, {"redirect", FaultKind::Redirect}, {"trickle", FaultKind::Trickle},
  };
  for (const auto& [n, k] : kNames) {
    if (n == name) return k;
  }
  return std::nullopt;
}

// The whole text must be digits, with an optional leading minus: "12x", "" and "+5" fail, and so
// does a value too large for int.
bool ParseInt(std::string_view s, int& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// Returns false for any unknown key or any bad value, and Parse then drops the whole rule, so a
// field written before the check fails does no harm.
bool ApplyOption(FaultRule& rule, std::string_view key, std::string_view value) {
  if (key == "n") return ParseInt(value, rule.onRequest) && rule.onRequest > 0;
  if (key == "times") return ParseInt(value, rule.times) && rule.times > 0;
  if (key == "ms") return ParseInt(value, rule.delayMs) && rule.delayMs >= 0;
  if (key == "handler") {
    rule.handler = std::string(value);
    return !value.empty();
  }
  if (key == "to") {
    rule.redirectTo = std::string(value);
    return !value.empty();
  }
  if (key == "status") {
    // A reference, so the check below sees the value ParseInt has just stored; "status=304" parses
    // but is refused.
    const int& st = rule.redirectStatus;
    return ParseInt(value, rule.redirectStatus) && (st == 301 || st == 302 || st == 303 || st == 307 || st == 308);
  }
  if (key == "path") {
    rule.target = std::string(value);
    return !value.empty();
  }
  return false;
}

}  // namespace

// For example, "drop,handler=WP110S,times=2" gives kind Drop, handler "WP110S" and times 2.
std::optional<FaultRule> FaultRule::Parse(std::string_view spec) {
  FaultRule rule;
  std::size_t comma = spec.find(',');
  // With no comma, substr(0, npos) takes the whole spec as the kind.
  auto kind = KindFromName(spec.substr(0, comma));
  if (!kind) return std::nullopt;
  rule.kind = *kind;
  while (comma != std::string_view::npos) {
    std::size_t start = comma + 1;
    comma = spec.find(',', start);
    // A trailing comma yields an empty option, which has no "=" and so rejects the spec.
    std::string_view option = spec.substr(start, comma == spec.npos ? spec.npos : comma - start);
    // Splits at the first "=", so "to=/a?b=c" keeps "/a?b=c" as the value.
    std::size_t eq = option.find('=');
    if (eq == std::string_view::npos || !ApplyOption(rule, option.substr(0, eq), option.substr(eq + 1))) {
      return std::nullopt;
    }
  }
  if (rule.kind == FaultKind::Delay && rule.delayMs <= 0) return std::nullopt;
  if (rule.kind == FaultKind::Redirect && rule.redirectTo.empty()) return std::nullopt;
  // Trickle without ms, or with ms=0, sends one byte every 1000 ms.
  if (rule.kind == FaultKind::Trickle && rule.delayMs <= 0) rule.delayMs = 1000;
  return rule;
}

bool FaultRule::Matches(const RecordedRequest& request) const {
  // 0 means the rule is used up; -1 never reaches 0 because Decide counts down only positive
  // values.
  if (times == 0) return false;
  if (onRequest > 0 && request.sequence != onRequest) return false;
  if (!handler.empty() && request.handler != handler) return false;
  if (!target.empty()) {
    // The path and query are joined the way the client sent them: path "/x" and query "a=1" are
    // searched as "/x?a=1".
    std::string full = request.path + (request.query.empty() ? "" : "?" + request.query);
    if (full.find(target) == std::string::npos) return false;
  }
  return true;
}

void SimFaults::Add(FaultRule rule) {
  std::lock_guard lock(mutex_);
  rules_.push_back(std::move(rule));
}

void SimFaults::Clear() {
  std::lock_guard lock(mutex_);
  rules_.clear();
}

void SimFaults::SetLatency(int ms) {
  std::lock_guard lock(mutex_);
  // A negative latency is stored as 0.
  latencyMs_ = ms < 0 ? 0 : ms;
}

int SimFaults::Latency() const {
  std::lock_guard lock(mutex_);
  return latencyMs_;
}

FaultDecision SimFaults::Decide(const RecordedRequest& request) {
  std::lock_guard lock(mutex_);
  FaultDecision decision;
  decision.delayMs = latencyMs_;
  for (auto& rule : rules_) {
    bool isDelay = rule.kind == FaultKind::Delay;
    // Once an action is set, later non-delay rules are skipped without counting down, while later
    // Delay rules still match and add up.
    if ((!isDelay && decision.action) || !rule.Matches(request)) continue;
    if (rule.times > 0) --rule.times;
    if (isDelay) {
      decision.delayMs += rule.delayMs;
    } else {
      decision.action = rule.kind;
      decision.redirectTo = rule.redirectTo;
      decision.redirectStatus = rule.redirectStatus;
      decision.trickleMs = rule.kind == FaultKind::Trickle ? rule.delayMs : 0;
    }
  }
  return decision;
}

}  // namespace velmora::spat4sim
