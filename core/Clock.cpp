#include "core/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace velmora {
namespace {
std::int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

DateTime SystemClock::Now() const {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  double day = DateTime::FromDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday).Serial();
  double secs = tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + static_cast<double>(ms) / 1000.0;
  return DateTime(day + secs / 86400.0);
}

std::int64_t SystemClock::TickMs() const { return SteadyMs(); }

ShiftedClock::ShiftedClock(DateTime start, double speed) : start_(start), speed_(speed), originMs_(SteadyMs()) {}

DateTime ShiftedClock::Now() const {
  double elapsedMs = static_cast<double>(SteadyMs() - originMs_) * speed_;
  return start_.AddSeconds(elapsedMs / 1000.0);
}

std::int64_t ShiftedClock::TickMs() const {
  return static_cast<std::int64_t>(std::llround(static_cast<double>(SteadyMs() - originMs_) * speed_));
}

}  // namespace velmora
