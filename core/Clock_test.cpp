// The program's time is Japan's, read from the machine's UTC clock: the
// zone the machine or TZ names never moves "now", "today" or a file time.
#include "core/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "core/testsupport/ScopedZone.h"

namespace velmora {
namespace {

// Japan's wall clock at a Unix time, worked out with the C library's UTC
// conversion alone.
DateTime JapanByGmtime(std::time_t unixSeconds) {
  // Adding Japan's nine hours before a UTC breakdown gives Japan's wall clock directly, because
  // Japan keeps no daylight saving time.
  const std::time_t shifted = unixSeconds + 9 * 3600;
  std::tm tm{};
  gmtime_r(&shifted, &tm);
  return DateTime::FromCivil({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec});
}

struct Instant {
  std::int64_t unixSeconds;
  CivilDateTime japan;
  const char* what;
};

// Each case pairs a Unix time with Japan's wall clock at it, on both sides of Japan's midnight, at
// a year change, at a clock change elsewhere and before the epoch. For example, -32401 is nine
// hours and one second before the epoch, which is 23:59:59 on 1969-12-31 in Japan.
const Instant kInstants[] = {
    {1797192000, {2026, 12, 14, 5, 0, 0}, "13th 20:00 UTC is already the 14th in Japan"},
    {1797173999, {2026, 12, 13, 23, 59, 59}, "the last second of the 13th in Japan"},
    {1797174000, {2026, 12, 14, 0, 0, 0}, "Japan's midnight is 15:00 UTC"},
    {1798729200, {2027, 1, 1, 0, 0, 0}, "Japan's new year while most zones are in the old one"},
    {1772953200, {2026, 3, 8, 16, 0, 0}, "the hour North America moves its clocks"},
    {0, {1970, 1, 1, 9, 0, 0}, "the epoch"},
    {-32401, {1969, 12, 31, 23, 59, 59}, "before the epoch"},
};

TEST(JapanTime, InstantsReadTheSameInEveryZone) {
  // The machine's zone is switched to each test zone in turn, and every result must stay the same.
  for (const char* zone : test::kTestZones) {
    test::ScopedZone inZone(zone);
    for (const Instant& i : kInstants) {
      const DateTime japan = DateTime::FromCivil(i.japan);
      EXPECT_EQ(DateTime::FromUnixJapan(i.unixSeconds), japan) << zone << ": " << i.what;
      EXPECT_EQ(japan.ToUnixJapan(), i.unixSeconds) << zone << ": " << i.what;
      EXPECT_EQ(DateTime::FromUnixJapan(i.unixSeconds), JapanByGmtime(static_cast<std::time_t>(i.unixSeconds)))
          << zone << ": " << i.what;
      // Milliseconds go into the time of day.
      const DateTime withMs = DateTime::FromUnixMsJapan(i.unixSeconds * 1000 + 250);
      // Compared with a tolerance because the 250 ms become a fraction of a day held in a double.
      EXPECT_NEAR(withMs.Serial(), japan.AddSeconds(0.25).Serial(), 1e-9) << zone << ": " << i.what;
      EXPECT_EQ(withMs.DatePart(), japan.DatePart()) << zone << ": " << i.what;
    }
  }
}

TEST(JapanTime, SystemClockAnswersJapanTimeInEveryZone) {
  for (const char* zone : test::kTestZones) {
    test::ScopedZone inZone(zone);
    const std::time_t before = std::time(nullptr);
    const DateTime now = SystemClock().Now();
    const std::time_t after = std::time(nullptr);
    // Now lies between the whole second read before the call and the end of the second read after
    // it; the + 1 covers the milliseconds past that last whole second.
    EXPECT_GE(now, JapanByGmtime(before)) << zone;
    EXPECT_LT(now, JapanByGmtime(after + 1)) << zone;
    EXPECT_EQ(SystemClock().Today(), now.DatePart()) << zone;
  }
}

TEST(JapanTime, MachineOffsetFollowsTheMachineZone) {
  // Etc/GMT+12 is twelve hours west despite its plus sign, following the POSIX sign convention
  // these zone names use.
  const std::pair<const char*, int> cases[] = {
      {"Etc/GMT+12", -12 * 3600}, {"Pacific/Kiritimati", 14 * 3600}, {"UTC", 0}, {"Asia/Tokyo", 9 * 3600}};
  for (const auto& [zone, offset] : cases) {
    test::ScopedZone inZone(zone);
    EXPECT_EQ(MachineUtcOffsetSeconds(), offset) << zone;
  }
}

}  // namespace
}  // namespace velmora
