#include "racefiles/Timeline.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"
#include "racefiles/TimelineFiles.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(TimelineNames, RecordNumbersAndSnapshotNames) {
  const std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t>> records{
      {50, 1, 1},   {51, 12, 24}, {56, 1, 37}, {61, 5, 53}, {57, 12, 72},
      {62, 12, 84}, {50, 13, 13}, {5, 1, -11}, {0, 3, -9}};
  for (const auto& [course, race, want] : records) EXPECT_EQ(Timeline::RecordNumber(course, race), want) << course;

  const std::vector<std::pair<std::int32_t, std::string>> names{
      {1, "大井05R01オッズ.ODD"},   {16, "大井05R10オッズ.ODD"},  {26, "大井05R1Aオッズ.ODD"},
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
  void Cut(std::size_t keep) const {
    const std::string index = test::TempDir::Read(day / "timeline.idx");
    ASSERT_TRUE(WriteFileAtomic(day / "timeline.idx", index.substr(0, keep)));
  }
  // The index with race 53's count set to `count`.
  std::string IndexWithCount(std::int32_t count) const {
    std::string index = test::TempDir::Read(day / "timeline.idx");
    Timeline::WriteRecord(index, 53, {count, clock.Now()});
    return index;
  }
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
  // A damaged index is rebuilt from the snapshots that exist: the newest
  // one's name tells the count, and the next never replaces one of them.
  const std::vector<std::pair<std::string, std::int32_t>> cases{
      {whole, 255},                         // sound, and no snapshot above 254: FF
      {whole.substr(0, 53 * 12 - 1), 256},  // record 53 cut short: FF is the newest, 00 next
      {whole + "garbage", 257},             // too long: 00 the newest, 01 next
      {std::string(5, '\xff'), 258},        // nothing whole
      {std::string(), 259},                 // empty
  };
  for (const auto& [bytes, want] : cases) {
    ASSERT_TRUE(WriteFileAtomic(day / "timeline.idx", bytes));
    clock.AdvanceSeconds(60);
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

// A lost or damaged index never makes a new snapshot replace one: the
// counts are told again by the snapshot files, and the new one gets the
// next number.
TEST_F(TimelineTest, ALostOrDamagedIndexNeverReplacesASnapshot) {
  KaisaiRecord kawasaki = oi;
  kawasaki.Course = 62;
  std::mt19937 random(7);
  std::string garbage(1440, '\0');
  for (char& c : garbage) c = static_cast<char>(random() & 0xFF);
  struct Case {
    std::string name;
    std::function<void()> damage;
  };
  const std::vector<Case> cases{
      {"deleted during the day", [&] { fs::remove(day / "timeline.idx"); }},
      {"cut short", [&] { Cut(100); }},
      {"cut to nothing", [&] { Cut(0); }},
      {"garbled", [&] { ASSERT_TRUE(WriteFileAtomic(day / "timeline.idx", garbage)); }},
      {"a count below the files", [&] { ASSERT_TRUE(WriteFileAtomic(day / "timeline.idx", IndexWithCount(2))); }},
      {"a count of none", [&] { ASSERT_TRUE(WriteFileAtomic(day / "timeline.idx", IndexWithCount(0))); }},
      {"a negative count", [&] { ASSERT_TRUE(WriteFileAtomic(day / "timeline.idx", IndexWithCount(-3))); }},
      {"a wrapped count whose file is not the newest",
       [&] { ASSERT_TRUE(WriteFileAtomic(day / "timeline.idx", IndexWithCount(0x12345603))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(day);
    for (int k = 1; k <= 5; ++k) {
      ASSERT_TRUE(timeline.SaveTimeline(oi, 5, "oi " + std::to_string(k)));
      if (k <= 3) {
        ASSERT_TRUE(timeline.SaveTimeline(kawasaki, 1, "kawasaki " + std::to_string(k)));
      }
      clock.AdvanceSeconds(60);
    }
    std::map<fs::path, std::string> before;
    for (const auto& e : fs::directory_iterator(day))
      if (e.path().extension() == ".ODD") before[e.path()] = test::TempDir::Read(e.path());
    ASSERT_EQ(before.size(), 8U);

    c.damage();
    ASSERT_TRUE(timeline.SaveTimeline(oi, 5, "oi 6")) << LogText();
    ASSERT_TRUE(timeline.SaveTimeline(kawasaki, 1, "kawasaki 4")) << LogText();
    for (const auto& [file, bytes] : before) EXPECT_EQ(test::TempDir::Read(file), bytes) << PathToUtf8(file);
    EXPECT_EQ(test::TempDir::Read(day / PathFromUtf8("大井05R06オッズ.ODD")), "oi 6");
    EXPECT_EQ(test::TempDir::Read(day / PathFromUtf8("川崎01R04オッズ.ODD")), "kawasaki 4");
    EXPECT_EQ(Record(53).Count, 6);
    EXPECT_EQ(Record(73).Count, 4);
    EXPECT_EQ(fs::file_size(day / "timeline.idx"), 1440U);
  }
}

// The rule that tells a count from the files, on its own.
TEST(TimelineFiles, TheCountTheFilesTell) {
  auto files = [](std::vector<int> names) {
    std::vector<timeline::SnapshotFile> out;
    for (int n : names) out.push_back({n, {}, {}, 0});
    return out;
  };
  EXPECT_EQ(timeline::CountFromFiles({}), 0);
  EXPECT_EQ(timeline::CountFromFiles(files({1, 2, 3})), 3);
  EXPECT_EQ(timeline::CountFromFiles(files({2, 3})), 3);  // 01 deleted
  EXPECT_EQ(timeline::CountFromFiles(files({0xFF, 0})), 256);
  EXPECT_EQ(timeline::CountFromFiles(files({0xFE, 0xFF, 0, 1})), 257);
  // 02 the newest of four: 258, but 03 and 04 are taken: 260, so that the next is 05.
  EXPECT_EQ(timeline::CountFromFiles(files({3, 4, 1, 2})), 260);
  std::vector<int> all;
  for (int n = 3; n <= 258; ++n) all.push_back(n & 0xFF);
  EXPECT_EQ(timeline::CountFromFiles(files(all)), 258);  // all 256 names: the wrap replaces the oldest, 03

  EXPECT_TRUE(timeline::CountFits(0, {}));
  EXPECT_FALSE(timeline::CountFits(0, files({1})));
  EXPECT_FALSE(timeline::CountFits(-1, {}));
  EXPECT_TRUE(timeline::CountFits(5, files({1, 2, 3})));
  EXPECT_FALSE(timeline::CountFits(2, files({1, 2, 3})));
  EXPECT_FALSE(timeline::CountFits(255, files({1, 0})));
  EXPECT_FALSE(timeline::CountFits(300, files({1, 2})));  // 300 is 2C: no such file

  std::string course;
  int race = 0;
  int name = 0;
  ASSERT_TRUE(timeline::ParseSnapshotName("大井05R1Aオッズ.ODD", course, race, name));
  EXPECT_EQ(course, "大井");
  EXPECT_EQ(race, 5);
  EXPECT_EQ(name, 0x1A);
  ASSERT_TRUE(timeline::ParseSnapshotName("川崎12Rffオッズ.odd", course, race, name));
  EXPECT_EQ(name, 0xFF);
  EXPECT_FALSE(timeline::ParseSnapshotName("大井05Rオッズ.ODD", course, race, name));
  EXPECT_FALSE(timeline::ParseSnapshotName("大井05R1Gオッズ.ODD", course, race, name));
  EXPECT_FALSE(timeline::ParseSnapshotName("05R1Aオッズ.ODD", course, race, name));
}

// A count that leaves no next number (2^31 - 1 with FF the newest snapshot
// wrote FF over and over), and anything but a file where the index
// belongs: the index is rebuilt from the files, and every download adds a
// snapshot without writing over one.
TEST_F(TimelineTest, AnIndexOutOfRangeOrNotAFileIsRebuiltFromTheFiles) {
  const fs::path outside = dir / "elsewhere.idx";
  struct Case {
    std::string name;
    std::function<void()> plant;
  };
  const std::vector<Case> cases{
      {"count 2^31 - 1", [&] { ASSERT_TRUE(WriteFileAtomic(day / "timeline.idx", IndexWithCount(INT32_MAX))); }},
      {"count above the largest",
       [&] { ASSERT_TRUE(WriteFileAtomic(day / "timeline.idx", IndexWithCount(Timeline::kMaxCount + 1))); }},
      {"a FIFO",
       [&] {
         fs::remove(day / "timeline.idx");
         ASSERT_EQ(::mkfifo((day / "timeline.idx").c_str(), 0600), 0);
       }},
      {"a link",
       [&] {
         ASSERT_TRUE(WriteFileAtomic(outside, IndexWithCount(1)));
         fs::remove(day / "timeline.idx");
         fs::create_symlink(outside, day / "timeline.idx");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(day);
    // Snapshot FF is the day's only one and the newest.
    ASSERT_TRUE(timeline.SaveTimeline(oi, 5, "first"));
    fs::remove(day / PathFromUtf8("大井05R01オッズ.ODD"));
    ASSERT_TRUE(WriteFileAtomic(day / "timeline.idx", IndexWithCount(254)));
    clock.AdvanceSeconds(60);
    ASSERT_TRUE(timeline.SaveTimeline(oi, 5, "ff"));
    c.plant();
    for (const std::string odds : {"00", "01", "02"}) {
      clock.AdvanceSeconds(60);
      ASSERT_TRUE(timeline.SaveTimeline(oi, 5, odds)) << LogText();
    }
    EXPECT_EQ(test::TempDir::Read(day / PathFromUtf8("大井05RFFオッズ.ODD")), "ff");
    for (const std::string odds : {"00", "01", "02"})
      EXPECT_EQ(test::TempDir::Read(day / PathFromUtf8("大井05R" + odds + "オッズ.ODD")), odds);
    EXPECT_EQ(Record(53).Count, 258);
    EXPECT_EQ(fs::symlink_status(day / "timeline.idx").type(), fs::file_type::regular);
  }
  // The file a link pointed to is never written through it.
  TimelineRecord kept;
  ASSERT_TRUE(Timeline::ReadRecord(test::TempDir::Read(outside), 53, kept));
  EXPECT_EQ(kept.Count, 1);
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
