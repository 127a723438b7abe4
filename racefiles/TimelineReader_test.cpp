// The odds timeline read back: order, the wrap of the names, missing, cut
// and damaged snapshots, a day without an index, and the cache.
#include "racefiles/TimelineReader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include <fstream>
#include <functional>
#include <memory>

#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/Text.h"
#include "racefiles/OddsFile.h"
#include "racefiles/Timeline.h"
#include "racefiles/testsupport/RaceFilesTestSupport.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

struct TimelineReaderTest : ::testing::Test, test::RaceFilesEnv {
  KaisaiRecord oi = test::OiMeeting();  // race 5: twelve runners
  Timeline timeline{env};
  TimelineReader reader;
  DateTime firstTime;

  TimelineReaderTest() {
    timeline.SetFolder(DataFolder());
    clock.Set(DateTime::FromCivil({2010, 3, 13, 9, 0, 0}));
    firstTime = clock.Now();
  }

  // The odds file of snapshot k: horse 1's win odds are 100 + k tenths,
  // horse 12 is out, 馬連 1-2 is 50 + k.
  std::string OddsBytes(int k) const {
    auto odds = std::make_unique<RaceOdds>();
    OddsFile::ClearOdds(*odds);
    TanFukuWakuOdds& t = odds->TanFukuWaku;
    t.TanshoOK = t.FukushoOK = odds->Umaren.OK = odds->Sanrentan.OK = true;
    for (std::size_t h = 0; h < 12; ++h) {
      t.Tansho[h] = static_cast<std::int32_t>(20 * (h + 1));
      t.Fukusho[h] = {11, 15};
      for (std::size_t j = 0; j < 12; ++j) odds->Umaren.Umaren[h][j] = h == j ? kNoOdds : 300;
      for (std::size_t b = 0; b < 12; ++b)
        for (std::size_t c = 0; c < 12; ++c) odds->Sanrentan.Odds[h][b][c] = 12345;
    }
    t.Tansho[0] = 100 + k;
    t.Tansho[11] = kOddsOut;
    odds->Umaren.Umaren[0][1] = odds->Umaren.Umaren[1][0] = 50 + k;
    return text::EncodeCp932(OddsFile::Build(oi, 5, *odds, clock.Now()));
  }
  // Saves snapshots first..last a minute apart, as downloads do.
  void Save(int count) {
    for (int i = 0; i < count; ++i) {
      const TimelineRecord rec = Record();
      ASSERT_TRUE(timeline.SaveTimeline(oi, 5, OddsBytes(rec.Count + 1)));
      clock.AdvanceSeconds(60);
    }
  }
  TimelineRecord Record() const {
    TimelineRecord rec;
    Timeline::ReadRecord(test::TempDir::Read(Index()), Timeline::RecordNumber(61, 5), rec);
    return rec;
  }
  fs::path Index() const { return Day() / "timeline.idx"; }
  fs::path Snapshot(int k) const { return InDay(Timeline::SnapshotName("大井", 5, k)); }
  RaceTimeline Read() { return reader.Read(DataFolder(), oi, 5); }
  static std::vector<std::int32_t> Numbers(const RaceTimeline& t) {
    std::vector<std::int32_t> out;
    for (const TimelineSnapshot& s : t.Snapshots) out.push_back(s.Number);
    return out;
  }
  static std::vector<std::string> Problems(const RaceTimeline& t) {
    std::vector<std::string> out;
    for (const TimelineProblem& p : t.Problems) out.push_back(p.Text());
    return out;
  }
  static void Cut(const fs::path& file, std::size_t keep) {
    std::string bytes = test::TempDir::Read(file);
    ASSERT_LT(keep, bytes.size());
    ASSERT_TRUE(WriteFileAtomic(file, bytes.substr(0, keep)));
  }
};

TEST_F(TimelineReaderTest, SnapshotsInCountOrderWithTheirTimesAndOdds) {
  Save(5);
  const RaceTimeline t = Read();
  EXPECT_TRUE(t.Indexed);
  EXPECT_EQ(t.Count, 5);
  EXPECT_TRUE(t.Problems.empty());
  ASSERT_EQ(Numbers(t), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  for (std::size_t i = 0; i < t.Snapshots.size(); ++i) {
    const TimelineSnapshot& s = t.Snapshots[i];
    EXPECT_EQ(s.File, Snapshot(static_cast<int>(i) + 1));
    EXPECT_EQ(s.Time, firstTime.AddMinutes(static_cast<double>(i)));
    ASSERT_TRUE(s.Odds);
    EXPECT_EQ(s.Odds->Tou, 12);
    EXPECT_TRUE(s.Odds->WinOK && s.Odds->PlaceOK && s.Odds->Quinella.OK);
    EXPECT_EQ(s.Odds->Win[0], 101 + static_cast<int>(i));
    EXPECT_EQ(s.Odds->Win[1], 40);
    EXPECT_EQ(s.Odds->Win[11], kOddsOut);
    EXPECT_EQ(s.Odds->Win[12], kNoOdds);  // past the field
    EXPECT_EQ(s.Odds->Place[3][0], 11);
    EXPECT_EQ(s.Odds->Place[3][1], 15);
    EXPECT_EQ(s.Odds->Quinella.Umaren[1][0], 51 + static_cast<int>(i));
  }
}

// The head reader agrees with the whole-file reader the store uses.
TEST_F(TimelineReaderTest, TheHeadReadsAsTheOddsFileReaderReadsIt) {
  Save(1);
  const RaceTimeline t = Read();
  ASSERT_EQ(t.Snapshots.size(), 1U);
  auto whole = std::make_unique<RaceOdds>();
  OddsFile::ClearOdds(*whole);
  DateTime update;
  OddsFile::Read(text::DecodeCp932(test::TempDir::Read(Snapshot(1))), *whole, DateTime(), &update);
  const SnapshotOdds& head = *t.Snapshots[0].Odds;
  EXPECT_EQ(head.Win, whole->TanFukuWaku.Tansho);
  EXPECT_EQ(head.Place, whole->TanFukuWaku.Fukusho);
  EXPECT_EQ(head.Quinella.Umaren, whole->Umaren.Umaren);
  EXPECT_EQ(t.Snapshots[0].Time, update);
}

// Line ends as the store takes them: LF alone, and an extra line end after
// the file (as a copy "followed by CR LF" has).
TEST_F(TimelineReaderTest, LineEndsAsTheStoreTakesThem) {
  Save(2);
  const std::string crlf = test::TempDir::Read(Snapshot(1));
  ASSERT_TRUE(WriteFileAtomic(Snapshot(1), text::ReplaceAll(crlf, "\r\n", "\n")));
  ASSERT_TRUE(WriteFileAtomic(Snapshot(2), test::TempDir::Read(Snapshot(2)) + "\r\n"));
  const RaceTimeline t = Read();
  EXPECT_TRUE(t.Problems.empty()) << t.Problems.front().Text();
  ASSERT_EQ(Numbers(t), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(t.Snapshots[0].Odds->Quinella.Umaren[0][1], 51);
}

TEST_F(TimelineReaderTest, ARaceWithOneSnapshot) {
  Save(1);
  const RaceTimeline t = Read();
  EXPECT_EQ(Numbers(t), std::vector<std::int32_t>{1});
  EXPECT_TRUE(t.Problems.empty());
  // Another race of the day has none.
  EXPECT_TRUE(reader.Read(DataFolder(), oi, 6).Snapshots.empty());
  EXPECT_TRUE(reader.Read(DataFolder(), oi, 6).Problems.empty());
}

TEST_F(TimelineReaderTest, AMissingSnapshotIsSkippedAndReported) {
  Save(5);
  fs::remove(Snapshot(3));
  const RaceTimeline t = Read();
  EXPECT_TRUE(t.Indexed);
  EXPECT_EQ(Numbers(t), (std::vector<std::int32_t>{1, 2, 4, 5}));
  EXPECT_EQ(Problems(t), std::vector<std::string>{"大井05R03オッズ.ODD: ファイルがありません"});
}

// However the snapshots are numbered, one that was deleted is named, never
// left as a silent gap.
TEST_F(TimelineReaderTest, DeletedSnapshotsAreNamedWhateverNumbersThem) {
  const auto missing = [](std::initializer_list<int> names) {
    std::vector<std::string> out;
    for (int k : names) out.push_back(Timeline::SnapshotName("大井", 5, k) + ": ファイルがありません");
    return out;
  };
  const struct {
    const char* what;
    std::vector<int> deleted;
    std::function<void(TimelineReaderTest&)> index;  // what becomes of timeline.idx
    bool indexed;
    std::vector<std::int32_t> numbers;
    std::vector<std::string> problems;
  } cases[] = {
      {"every one the index counts", {1, 2, 3, 4, 5}, nullptr, false, {}, missing({1, 2, 3, 4, 5})},
      {"one, without an index",
       {3},
       [](TimelineReaderTest& t) { fs::remove(t.Index()); },
       false,
       {1, 2, 4, 5},
       missing({3})},
      {"one, with a count that does not fit",
       {2},
       [](TimelineReaderTest& t) {
         std::string index = test::TempDir::Read(t.Index());
         Timeline::WriteRecord(index, Timeline::RecordNumber(61, 5), {3, t.clock.Now()});  // 04, 05 beyond it
         ASSERT_TRUE(WriteFileAtomic(t.Index(), index));
       },
       false,
       {1, 3, 4, 5},
       missing({2})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int k = 1; k <= 6; ++k) fs::remove(Snapshot(k));
    fs::remove(Index());
    Save(5);
    for (int k : c.deleted) fs::remove(Snapshot(k));
    if (c.index) c.index(*this);
    const RaceTimeline t = Read();
    EXPECT_EQ(t.Indexed, c.indexed);
    EXPECT_EQ(Numbers(t), c.numbers);
    EXPECT_EQ(Problems(t), c.problems);
  }
  // Listed out of name order (05 holds the oldest odds): the numbers say
  // nothing of what is missing, and nothing is named.
  clock.Set(firstTime.AddMinutes(-10));
  ASSERT_TRUE(WriteFileAtomic(Snapshot(5), OddsBytes(0)));
  EXPECT_TRUE(Read().Problems.empty());
}

TEST_F(TimelineReaderTest, CutShortAndDamagedSnapshotsAreSkippedAndReported) {
  Save(6);
  const std::size_t size = fs::file_size(Snapshot(2));
  Cut(Snapshot(2), size / 2);  // in the three-horse tables: the head alone is whole
  Cut(Snapshot(3), 900);       // in the head
  Cut(Snapshot(4), size - 2);  // the closing empty line
  std::string garbled = test::TempDir::Read(Snapshot(5));
  garbled[garbled.find("#ODDS01") + 20] = 'x';  // a win odds field
  ASSERT_TRUE(WriteFileAtomic(Snapshot(5), garbled));
  const RaceTimeline t = Read();
  EXPECT_EQ(Numbers(t), (std::vector<std::int32_t>{1, 6}));
  const std::vector<std::string> problems = Problems(t);
  ASSERT_EQ(problems.size(), 4U);
  EXPECT_EQ(problems[0], "大井05R02オッズ.ODD: 途中で切れています");
  EXPECT_EQ(problems[1], "大井05R03オッズ.ODD: 途中で切れています");
  EXPECT_EQ(problems[2], "大井05R04オッズ.ODD: 途中で切れています");
  EXPECT_EQ(problems[3].rfind("大井05R05オッズ.ODD: 壊れています (行 ", 0), 0U) << problems[3];
  // An empty file and one that is not a snapshot at all.
  ASSERT_TRUE(WriteFileAtomic(Snapshot(1), ""));
  ASSERT_TRUE(WriteFileAtomic(Snapshot(6), "\x82\xa0\r\n"));
  const RaceTimeline none = Read();
  EXPECT_TRUE(none.Snapshots.empty());
  EXPECT_EQ(none.Problems.size(), 6U);
}

TEST_F(TimelineReaderTest, TheNamesWrapAfterFFAndTheCountTellsTheNewest) {
  // 258 snapshots: numbers 3..258 remain, 256..258 named 00..02.
  std::string index(Timeline::kIndexBytes, '\0');
  Timeline::WriteRecord(index, Timeline::RecordNumber(61, 5), {258, clock.Now()});
  ASSERT_TRUE(WriteFileAtomic(Index(), index));
  for (int k = 3; k <= 258; ++k) {
    std::ofstream(Snapshot(k), std::ios::binary) << OddsBytes(k);
    clock.AdvanceSeconds(60);
  }
  for (bool indexed : {true, false}) {
    SCOPED_TRACE(indexed ? "by the index" : "without the index");
    if (!indexed) fs::remove(Index());
    const RaceTimeline t = Read();
    EXPECT_EQ(t.Indexed, indexed);
    EXPECT_EQ(t.Count, 258);
    EXPECT_TRUE(t.Problems.empty());
    ASSERT_EQ(t.Snapshots.size(), 256U);
    for (std::size_t i = 0; i < t.Snapshots.size(); ++i) {
      const int k = static_cast<int>(i) + 3;
      EXPECT_EQ(t.Snapshots[i].Number, k);
      EXPECT_EQ(t.Snapshots[i].File, Snapshot(k));
      EXPECT_EQ(t.Snapshots[i].Odds->Win[0], 100 + k);
      if (i > 0) {
        EXPECT_GT(t.Snapshots[i].Time, t.Snapshots[i - 1].Time);
      }
    }
    EXPECT_EQ(PathToUtf8(t.Snapshots.back().File.filename()), "大井05R02オッズ.ODD");
  }
}

TEST_F(TimelineReaderTest, ADayWithoutASoundIndexListsTheFilesByTheirStamps) {
  Save(5);
  // Written out of name order: 05 holds the oldest odds, so it comes first.
  clock.Set(firstTime.AddMinutes(-10));
  ASSERT_TRUE(WriteFileAtomic(Snapshot(5), OddsBytes(0)));
  const std::string whole = test::TempDir::Read(Index());
  for (const std::string& bytes : {std::string(), whole.substr(0, 100), whole + "x"}) {
    SCOPED_TRACE(bytes.size());
    if (bytes.empty()) {
      fs::remove(Index());
    } else {
      ASSERT_TRUE(WriteFileAtomic(Index(), bytes));
    }
    const RaceTimeline t = Read();
    EXPECT_FALSE(t.Indexed);
    ASSERT_EQ(t.Snapshots.size(), 5U);
    EXPECT_EQ(t.Snapshots[0].File, Snapshot(5));
    EXPECT_EQ(t.Snapshots[0].Odds->Win[0], 100);
    for (std::size_t i = 1; i < 5; ++i) {
      EXPECT_EQ(t.Snapshots[i].File, Snapshot(static_cast<int>(i)));
      EXPECT_GT(t.Snapshots[i].Time, t.Snapshots[i - 1].Time);
    }
    EXPECT_EQ(t.Snapshots.back().Number, t.Count);
  }
  // Nothing at all: no snapshots, nothing to report.
  for (int k = 1; k <= 5; ++k) fs::remove(Snapshot(k));
  EXPECT_TRUE(Read().Snapshots.empty());
  EXPECT_TRUE(Read().Problems.empty());
}

TEST_F(TimelineReaderTest, AnIndexCountThatDoesNotFitTheFilesIsNotTrusted) {
  Save(5);
  std::string index = test::TempDir::Read(Index());
  Timeline::WriteRecord(index, Timeline::RecordNumber(61, 5), {3, clock.Now()});  // 04 and 05 exist
  ASSERT_TRUE(WriteFileAtomic(Index(), index));
  RaceTimeline t = Read();
  EXPECT_FALSE(t.Indexed);
  EXPECT_EQ(Numbers(t), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  Timeline::WriteRecord(index, Timeline::RecordNumber(61, 5), {0x12345603, clock.Now()});  // 03 is not the newest
  ASSERT_TRUE(WriteFileAtomic(Index(), index));
  t = Read();
  EXPECT_FALSE(t.Indexed);
  EXPECT_EQ(Numbers(t), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(t.Problems.empty());
}

long PeakKilobytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// What lies where the index or a snapshot belongs is looked at, never
// waited on nor read whole: a FIFO index is no index, a 4 GB snapshot is
// read no further than its head could reach, a link is not followed.
TEST_F(TimelineReaderTest, AFifoIndexAHugeSnapshotAndALinkAreNeitherWaitedOnNorReadWhole) {
  Save(4);
  fs::remove(Index());
  ASSERT_EQ(::mkfifo(Index().c_str(), 0600), 0);
  const fs::path elsewhere = Day() / "elsewhere.txt";
  fs::rename(Snapshot(2), elsewhere);
  fs::create_symlink(elsewhere, Snapshot(2));
  {
    std::ofstream(Snapshot(3), std::ios::binary | std::ios::trunc).flush();
    fs::resize_file(Snapshot(3), std::uintmax_t{4} << 30);  // holes only: nothing on disk
  }
  const long before = PeakKilobytes();
  auto read = std::async(std::launch::async, [&] { return Read(); });
  if (read.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    const int fd = ::open(Index().c_str(), O_WRONLY | O_NONBLOCK);  // lets the stuck reader go
    if (fd >= 0) ::close(fd);
    FAIL() << "blocked on the FIFO";
  }
  const RaceTimeline t = read.get();
  EXPECT_LT(PeakKilobytes() - before, 64 * 1024) << "the 4 GB file was read";
  EXPECT_FALSE(t.Indexed);
  EXPECT_EQ(Numbers(t), (std::vector<std::int32_t>{1, 4}));
  ASSERT_EQ(t.Problems.size(), 1U);
  EXPECT_EQ(t.Problems[0].File, Snapshot(3));

  // By the index, the link and the huge file are reported where they stand.
  fs::remove(Index());
  std::string index(Timeline::kIndexBytes, '\0');
  Timeline::WriteRecord(index, Timeline::RecordNumber(61, 5), {4, clock.Now()});
  ASSERT_TRUE(WriteFileAtomic(Index(), index));
  const RaceTimeline indexed = Read();
  EXPECT_TRUE(indexed.Indexed);
  EXPECT_EQ(Numbers(indexed), (std::vector<std::int32_t>{1, 4}));
  ASSERT_EQ(indexed.Problems.size(), 2U);
  EXPECT_NE(indexed.Problems[0].Reason.find("リンク"), std::string::npos) << indexed.Problems[0].Text();
  EXPECT_EQ(indexed.Problems[1].File, Snapshot(3));
}

TEST_F(TimelineReaderTest, ARaceReadAgainReadsOnlyNewOrChangedFiles) {
  Save(5);
  EXPECT_EQ(Read().Snapshots.size(), 5U);
  EXPECT_EQ(reader.FilesRead(), 5U);
  EXPECT_EQ(Read().Snapshots.size(), 5U);  // a switch back
  EXPECT_EQ(reader.FilesRead(), 5U);
  Save(2);  // a reload after two more downloads
  EXPECT_EQ(Read().Snapshots.size(), 7U);
  EXPECT_EQ(reader.FilesRead(), 7U);
  Cut(Snapshot(2), 900);  // a changed file is read again
  const RaceTimeline t = Read();
  EXPECT_EQ(t.Snapshots.size(), 6U);
  EXPECT_EQ(reader.FilesRead(), 8U);
  EXPECT_EQ(Problems(t), std::vector<std::string>{"大井05R02オッズ.ODD: 途中で切れています"});
  reader.Forget();
  EXPECT_EQ(Read().Snapshots.size(), 6U);
  EXPECT_EQ(reader.FilesRead(), 15U);
}

}  // namespace
}  // namespace velmora
