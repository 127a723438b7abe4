/*
 * Checks the folder and file names against fixed examples, the letter-case-free lookup, and that
 * write times come back as Japan time whatever the process's time zone is.
 */
#include "core/RacePaths.h"

#include <gtest/gtest.h>

#include <sys/time.h>

#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/testsupport/ScopedZone.h"
#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

TEST(RacePaths, DayFolderAndNames) {
  // The race number is padded to two digits: 5 becomes 05R, while 12 stays 12R.
  EXPECT_EQ(PathToUtf8(DayFolder("/d", DateTime::FromDate(2010, 3, 13))), "/d/2010/03月13日");
  EXPECT_EQ(RaceFileName("大井", 5, "出馬表.RF"), "大井05R出馬表.RF");
  EXPECT_EQ(RaceFileName("川崎", 12, "三連単03.htm"), "川崎12R三連単03.htm");
}

TEST(RacePaths, FindsFilesWithoutRegardToLetterCase) {
  test::TempDir dir;
  dir.Write("大井05Rオッズ.odd", "x");
  auto found = FindFileNoCase(dir.path(), "大井05Rオッズ.ODD");
  ASSERT_TRUE(found);
  EXPECT_EQ(PathToUtf8(found->filename()), "大井05Rオッズ.odd");
  EXPECT_FALSE(FindFileNoCase(dir.path(), "大井06Rオッズ.ODD"));
  // A folder that does not exist gives nullopt rather than an error.
  EXPECT_FALSE(FindFileNoCase(dir / "missing", "a"));
}

TEST(RacePaths, WriteTimeOfMissingFileIsTheEmptyDate) {
  test::TempDir dir;
  EXPECT_TRUE(FileWriteTime(dir / "none").IsEmpty());
  auto p = dir.Write("f", "x");
  EXPECT_GT(FileWriteTime(p).Serial(), 40000.0);
}

// File times are read as Japan time, so that they compare with the clock and
// show the same in every zone.
TEST(RacePaths, WriteTimeIsJapanTimeInEveryZone) {
  test::TempDir dir;
  const auto fixed = dir.Write("fixed", "x");
  const timeval at[2] = {{1797192000, 0}, {1797192000, 0}};  // 2026-12-13 20:00 UTC
  ASSERT_EQ(::utimes(fixed.c_str(), at), 0);
  for (const char* zone : test::kTestZones) {
    test::ScopedZone inZone(zone);
    // 20:00 UTC plus Japan's nine hours is 05:00 on the next day, and the answer must be the same
    // in every zone tried.
    EXPECT_EQ(FileWriteTime(fixed), DateTime::FromCivil({2026, 12, 14, 5, 0, 0})) << zone;
    // A fresh file's time must fall within two seconds of the clock on either side, which holds
    // only if both are read as Japan time.
    const DateTime before = SystemClock().Now().AddSeconds(-2);
    const auto fresh = dir.Write("fresh", zone);
    EXPECT_GE(FileWriteTime(fresh), before) << zone;
    EXPECT_LE(FileWriteTime(fresh), SystemClock().Now().AddSeconds(2)) << zone;
  }
}

}  // namespace
}  // namespace velmora
