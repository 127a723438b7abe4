#pragma once
// The one source of "now". Everything that asks for the current date and
// time (next race, sale states, stamps, log file names, the scheduler) asks a
// Clock, so that tests and the simulated site can set it.

#include <cstdint>

#include "core/DateTime.h"

namespace velmora {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() const = 0;
  // Milliseconds since some fixed start (the platform's tick count).
  virtual std::int64_t TickMs() const = 0;
  DateTime Today() const { return Now().DatePart(); }
};

// Japan time, read from the machine's UTC clock: the zone the machine or TZ
// names plays no part, so "today" is Japan's day everywhere.
class SystemClock final : public Clock {
 public:
  DateTime Now() const override;
  std::int64_t TickMs() const override;
};

// A clock that stands still until told otherwise (tests), or that runs from a
// chosen start at a chosen speed (the demo and accelerated test days).
class ManualClock final : public Clock {
 public:
  explicit ManualClock(DateTime now = DateTime::FromDate(2000, 1, 1)) : now_(now) {}
  DateTime Now() const override { return now_; }
  std::int64_t TickMs() const override { return tick_; }
  void Set(DateTime now) { now_ = now; }
  void AdvanceSeconds(double s) {
    now_ = now_.AddSeconds(s);
    tick_ += static_cast<std::int64_t>(s * 1000.0);
  }
  void SetTick(std::int64_t ms) { tick_ = ms; }

 private:
  DateTime now_;
  std::int64_t tick_ = 0;
};

// Real time shifted to start at `start` and running `speed` times as fast.
class ShiftedClock final : public Clock {
 public:
  ShiftedClock(DateTime start, double speed);
  DateTime Now() const override;
  std::int64_t TickMs() const override;

 private:
  DateTime start_;
  double speed_;
  std::int64_t originMs_;
};

// The machine's own zone's offset from UTC at this moment, in seconds east.
// Nothing computes with it: it only tells whether the windows should say that
// the times they show are Japan's.
int MachineUtcOffsetSeconds();

}  // namespace velmora
