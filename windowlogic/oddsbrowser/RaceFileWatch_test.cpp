// The browser's check for files written by any process: the race's three
// files and its timeline record, compared with what was seen at the last
// load, without the meeting table knowing.
#include "windowlogic/oddsbrowser/RaceFileWatch.h"

#include <gtest/gtest.h>

#include <functional>

#include "racefiles/Timeline.h"
#include "racefiles/testsupport/RaceFilesTestSupport.h"
#include "windowlogic/oddsbrowser/OddsBrowserState.h"
#include "windowlogic/oddsbrowser/RaceLoader.h"

namespace velmora::windowlogic {
namespace {

namespace fs = std::filesystem;

struct RaceFileWatchTest : ::testing::Test, test::RaceFilesEnv {
  KaisaiRecord oi = test::OiMeeting();
  OddsBrowserState state;

  RaceFileWatchTest() {
    state.raceNo = 5;
    Write("05R", "オッズ.ODD", "odds 1");
    Write("05R", "出馬表.RF", "card 1");
    Timeline timeline(env);
    timeline.SetFolder(DataFolder());
    EXPECT_TRUE(timeline.SaveTimeline(oi, 5, "odds 1"));
  }
  void Write(std::string_view race, std::string_view suffix, std::string_view bytes) const {
    ASSERT_TRUE(WriteFileAtomic(InDay("大井" + std::string(race) + std::string(suffix)), bytes));
  }
  void Snapshot(int race) {
    Timeline timeline(env);
    timeline.SetFolder(DataFolder());
    ASSERT_TRUE(timeline.SaveTimeline(oi, race, "odds"));
  }
  // What the browser does at a load: marks taken.
  void Load() { state.LoadedFiles = MarkRaceFiles(DataFolder(), oi, state.raceNo); }
  bool Changed() { return FilesChangedOnDisk(state, DataFolder(), oi).has_value(); }
};

TEST_F(RaceFileWatchTest, AnyWriteToTheRacesFilesIsSeenAndNothingElse) {
  const struct {
    const char* what;
    std::function<void(RaceFileWatchTest&)> act;
    bool changed;
  } cases[] = {
      {"nothing", [](RaceFileWatchTest&) {}, false},
      // Same bytes, same size: a rename gives another file all the same.
      {"odds rewritten alike", [](RaceFileWatchTest& t) { t.Write("05R", "オッズ.ODD", "odds 1"); }, true},
      {"odds rewritten", [](RaceFileWatchTest& t) { t.Write("05R", "オッズ.ODD", "odds 22"); }, true},
      {"results come", [](RaceFileWatchTest& t) { t.Write("05R", "成績.SEI", "results"); }, true},
      {"race card goes", [](RaceFileWatchTest& t) { fs::remove(t.InDay("大井05R出馬表.RF")); }, true},
      {"a snapshot of the race", [](RaceFileWatchTest& t) { t.Snapshot(5); }, true},
      {"a snapshot of another race", [](RaceFileWatchTest& t) { t.Snapshot(6); }, false},
      {"another race's odds", [](RaceFileWatchTest& t) { t.Write("06R", "オッズ.ODD", "odds"); }, false},
      {"another course's odds",
       [](RaceFileWatchTest& t) { ASSERT_TRUE(WriteFileAtomic(t.InDay("川崎05Rオッズ.ODD"), "odds")); }, false},
      {"the index goes", [](RaceFileWatchTest& t) { fs::remove(t.Day() / "timeline.idx"); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Load();
    c.act(*this);
    EXPECT_EQ(Changed(), c.changed);
    // Seen once: the next tick finds nothing new (after the reload, or
    // with the marks refreshed when nothing of the race changed).
    if (c.changed) Load();
    EXPECT_FALSE(Changed());
  }
}

TEST_F(RaceFileWatchTest, AChangeTakesTheFileTimesIntoTheMeetingTable) {
  MeetingTable table;
  table.Replace({oi});  // another process writes: this table never hears of it
  int told = 0;
  const MeetingTable::Subscription heard = table.Subscribe([&](MeetingTable::Change) { ++told; });
  Load();
  const std::size_t s = KaisaiRecord::Slot(5);
  Write("05R", "成績.SEI", "results");
  const std::optional<std::array<DateTime, 3>> times = FilesChangedOnDisk(state, DataFolder(), oi);
  ASSERT_TRUE(times.has_value());
  EXPECT_EQ((*times)[0], FileWriteTime(InDay("大井05Rオッズ.ODD")));
  EXPECT_EQ((*times)[2], FileWriteTime(InDay("大井05R成績.SEI")));
  EXPECT_TRUE(table[0].OddsTime[s].IsEmpty()) << "the check itself writes nothing";

  // The window's check: the table takes the times and says so.
  Load();
  Write("05R", "成績.SEI", "results 2");
  ASSERT_TRUE(RaceNeedsReload(state, DataFolder(), table));
  EXPECT_EQ(told, 1);
  EXPECT_EQ(table[0].OddsTime[s], FileWriteTime(InDay("大井05Rオッズ.ODD")));
  EXPECT_EQ(table[0].SeisekiTime[s], FileWriteTime(InDay("大井05R成績.SEI")));
  EXPECT_FALSE(table[0].OddsTime[s].IsEmpty());
  EXPECT_TRUE(table[0].SeisekiTime[6 - 1].IsEmpty()) << "another race's times stay";
}

TEST_F(RaceFileWatchTest, NoRaceNoDateNothingToWatch) {
  KaisaiRecord none;
  EXPECT_FALSE(FilesChangedOnDisk(state, DataFolder(), none));
  state.raceNo = 0;
  EXPECT_FALSE(Changed());
  const RaceFileMarks marks = MarkRaceFiles(DataFolder(), oi, 5);
  EXPECT_TRUE(marks.files[0].exists);
  EXPECT_TRUE(marks.files[1].exists);
  EXPECT_FALSE(marks.files[2].exists);
  EXPECT_EQ(marks.record.Count, 1);
}

}  // namespace
}  // namespace velmora::windowlogic
