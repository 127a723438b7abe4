#include "racefiles/Timeline.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(TimelineNames, RecordNumbersAndSnapshotNames) {
  const std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> records{
      {50, 1, 1}, {51, 12, 24}, {56, 1, 37}, {61, 5, 53}, {57, 12, 72}, {62, 12, 84}, {50, 13, 13}, {5, 1, -11},
      {0, 3, -9}};
  for (const auto& [course, race, want] : records) EXPECT_EQ(Timeline::RecordNumber(course, race), want) << course;

  const std::vector<std::pair<std::int32_t, std::string>> names{
      {1, "大井05R01オッズ.ODD"}, {16, "大井05R10オッズ.ODD"}, {26, "大井05R1Aオッズ.ODD"},
      {255, "大井05RFFオッズ.ODD"}, {256, "大井05R00オッズ.ODD"}, {257, "大井05R01オッズ.ODD"}};
  for (const auto& [k, want] : names) EXPECT_EQ(Timeline::SnapshotName("大井", 5, k), want);
}

struct TimelineTest : ::testing::Test {
  test::TempDir dir;
  ManualClock clock{DateTime::FromCivil({2024, 3, 15, 14, 5, 30})};
  ScriptedUserInterface ui;
  Environment env{dir.path(), clock, ui};
  Timeline timeline{env};
  KaisaiRecord oi;
  fs::path day;

  TimelineTest() {
    timeline.SetFolder(dir / "Data");
    oi.Date = DateTime::FromDate(2024, 3, 15);
    oi.Course = 61;
    day = DayFolder(dir / "Data", oi.Date);
  }
  TimelineRecord Record(std::int32_t r) const {
    TimelineRecord rec;
    EXPECT_TRUE(Timeline::ReadRecord(test::TempDir::Read(day / "timeline.idx"), r, rec));
    return rec;
  }
  std::string LogText() const { return text::DecodeCp932(test::TempDir::Read(dir / "log/2024/Log20240315.txt")); }
};

TEST_F(TimelineTest, SnapshotsAreCountedPerRace) {
  ASSERT_TRUE(timeline.SaveTimeline(oi, 5, "first"));
  EXPECT_EQ(fs::file_size(day / "timeline.idx"), 1440U);
  EXPECT_EQ(test::TempDir::Read(day / PathFromUtf8("大井05R01オッズ.ODD")), "first");
  EXPECT_EQ(Record(53).Count, 1);
  EXPECT_EQ(Record(53).Time, clock.Now());

  clock.AdvanceSeconds(60);
  ASSERT_TRUE(timeline.SaveTimeline(oi, 5, "second"));
  KaisaiRecord kawasaki = oi;
  kawasaki.Course = 62;
  ASSERT_TRUE(timeline.SaveTimeline(kawasaki, 1, "other"));
  EXPECT_EQ(test::TempDir::Read(day / PathFromUtf8("大井05R02オッズ.ODD")), "second");
  EXPECT_EQ(Record(53).Count, 2);
  EXPECT_EQ(Record(53).Time, clock.Now());
  EXPECT_EQ(Record(73).Count, 1);
  EXPECT_EQ(Record(52).Count, 0);

  // The index is little-endian whatever the machine: count 2 of record 53.
  const std::string index = test::TempDir::Read(day / "timeline.idx");
  EXPECT_EQ(index.substr(52 * 12, 4), std::string("\x02\x00\x00\x00", 4));
}

TEST_F(TimelineTest, DamagedIndexIsRepairedNotTrusted) {
  std::string whole(1440, '\0');
  TimelineRecord rec{254, DateTime(1.5)};
  Timeline::WriteRecord(whole, 53, rec);
  Timeline::WriteRecord(whole, 1, {-5, DateTime()});
  const std::vector<std::pair<std::string, std::int32_t>> cases{
      {whole, 255},                       // sound
      {whole.substr(0, 53 * 12 - 1), 1},  // record 53 cut short: it starts again
      {whole + "garbage", 255},           // too long: the tail goes
      {std::string(5, '\xff'), 1},        // nothing whole
      {std::string(), 1},                 // empty
  };
  for (const auto& [bytes, want] : cases) {
    ASSERT_TRUE(WriteFileAtomic(day / "timeline.idx", bytes));
    ASSERT_TRUE(timeline.SaveTimeline(oi, 5, "x")) << LogText();
    EXPECT_EQ(fs::file_size(day / "timeline.idx"), 1440U);
    EXPECT_EQ(Record(53).Count, want);
  }
  // A negative count reads as none.
  ASSERT_TRUE(WriteFileAtomic(day / "timeline.idx", whole));
  oi.Course = 50;
  ASSERT_TRUE(timeline.SaveTimeline(oi, 1, "x"));
  EXPECT_EQ(Record(1).Count, 1);
  EXPECT_EQ(Timeline::SnapshotName("水沢", 1, 1), "水沢01R01オッズ.ODD");
  EXPECT_TRUE(fs::exists(day / PathFromUtf8("水沢01R01オッズ.ODD")));
}

TEST_F(TimelineTest, RaceWithoutARecordIsLogged) {
  oi.Course = 5;  // a JRA course
  EXPECT_FALSE(timeline.SaveTimeline(oi, 3, "x"));
  EXPECT_NE(LogText().find("\"SaveTimeline\""), std::string::npos);
  EXPECT_FALSE(fs::exists(day / "timeline.idx"));

  fs::create_directories(day / "timeline.idx");  // the index cannot be read or written
  oi.Course = 61;
  EXPECT_FALSE(timeline.SaveTimeline(oi, 3, "x"));
}

}  // namespace
}  // namespace velmora
