#include "core/RacePaths.h"

#include <gtest/gtest.h>

#include "core/AtomicFile.h"
#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

TEST(RacePaths, DayFolderAndNames) {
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
  EXPECT_FALSE(FindFileNoCase(dir / "missing", "a"));
}

TEST(RacePaths, WriteTimeOfMissingFileIsTheEmptyDate) {
  test::TempDir dir;
  EXPECT_TRUE(FileWriteTime(dir / "none").IsEmpty());
  auto p = dir.Write("f", "x");
  EXPECT_GT(FileWriteTime(p).Serial(), 40000.0);
}

}  // namespace
}  // namespace velmora
