/*
 * Converts DateTime serials into whole seconds and decides from them whether a fixed or floating
 * time event is due. Stored times are rounded and the clock's time is cut, so that equal times
 * compare equal. Minute counts use floor division, so every boundary steps by one, including
 * before the zero day.
 */
#include "automation/TimeEventRules.h"

#include <cmath>

#include "core/clsCommon.h"

namespace velmora::timeevent {
namespace {

// Seconds per day; a serial counts days, so serial × kDay gives seconds.
constexpr std::int64_t kDay = 86400;
constexpr int kFixedWindowMinutes = 30;
constexpr int kAfterWindowMinutes = 60;

// Rounds toward minus infinity: FloorDiv(-1, 60) is -1, while -1 / 60 is 0, so -1 s and 0 s fall
// into different minutes.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::int64_t StoredSeconds(DateTime t) { return std::llround(t.Serial() * static_cast<double>(kDay)); }

std::int64_t NowSeconds(DateTime now) {
  // Milliseconds first, so that 12:00:00 held as 11:59:59.9999 is 12:00:00.
  return FloorDiv(std::llround(now.Serial() * static_cast<double>(kDay) * 1000.0), 1000);
}

std::int64_t MinutesBetween(std::int64_t from, std::int64_t to) { return FloorDiv(to, 60) - FloorDiv(from, 60); }

bool SameDay(std::int64_t a, std::int64_t b) { return FloorDiv(a, kDay) == FloorDiv(b, kDay); }

bool IsFixedDue(const TimeEvent& e, DateTime meetingDate, std::int64_t now) {
  const std::int64_t time = StoredSeconds(e.Time);
  if (e.Action <= 0 || time <= 0 || e.Done) return false;
  // The event's Time holds only a time of day, so it is added to the midnight of the meeting date;
  // for example, 8:30 adds 30600 s.
  const std::int64_t due = StoredSeconds(meetingDate) + time;
  const std::int64_t minutes = MinutesBetween(due, now);
  return SameDay(due, now) && minutes >= 0 && minutes <= kFixedWindowMinutes;
}

bool IsOtherDayDue(const TimeEvent& e, std::int64_t now) {
  const std::int64_t time = StoredSeconds(e.Time);
  // Seconds since midnight of now; the event runs only once this has passed its time of day.
  const std::int64_t timeOfDay = now - FloorDiv(now, kDay) * kDay;
  return !e.Done && time > 0 && time < timeOfDay &&
         (e.Action == kActionUpdateKaisaiInfo || e.Action == kActionNankanKaisaiInfo);
}

FloatingState CheckFloating(const TimeEvent& e, int race, DateTime start, bool done, std::int64_t now) {
  if (e.Action <= 0 || !clsCommon::GetBit(e.RaceMask, race)) return FloatingState::NotDue;
  const std::int64_t post = StoredSeconds(start);
  const std::int64_t due = post + std::int64_t{e.TimeDiff} * 60;
  const std::int64_t minutes = MinutesBetween(due, now);
  if (minutes < 0) return FloatingState::NotDue;
  // An event after post time has its own 60-minute window, and it runs whether or not the race has
  // started.
  if (e.TimeDiff > 0) return !done && minutes <= kAfterWindowMinutes ? FloatingState::Due : FloatingState::NotDue;
  // An event at or before post time stays due up to and including the post second; from the next
  // second on it is Started, and the caller marks it without running it.
  if (post >= now) return done ? FloatingState::NotDue : FloatingState::Due;
  return FloatingState::Started;
}

}  // namespace velmora::timeevent
