/*
 * Implements the real clock and the shifted clock. Both read the monotonic steady clock for ticks
 * and elapsed time. Only the real clock's date and time come from the system clock, converted to
 * Japan time.
 */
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
  return DateTime::FromUnixMsJapan(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

std::int64_t SystemClock::TickMs() const { return SteadyMs(); }

// The steady reading taken here is the zero point, so Now() starts at `start` and TickMs() at 0.
ShiftedClock::ShiftedClock(DateTime start, double speed) : start_(start), speed_(speed), originMs_(SteadyMs()) {}

DateTime ShiftedClock::Now() const {
  // Real elapsed time is scaled by speed: at speed 60, two real seconds move Now() on by 120
  // seconds.
  double elapsedMs = static_cast<double>(SteadyMs() - originMs_) * speed_;
  return start_.AddSeconds(elapsedMs / 1000.0);
}

std::int64_t ShiftedClock::TickMs() const {
  return static_cast<std::int64_t>(std::llround(static_cast<double>(SteadyMs() - originMs_) * speed_));
}

int MachineUtcOffsetSeconds() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  // If the local conversion fails, the offset reads as 0; tm_gmtoff is in seconds east of UTC.
  if (localtime_r(&t, &tm) == nullptr) return 0;
  return static_cast<int>(tm.tm_gmtoff);
}

}  // namespace velmora
