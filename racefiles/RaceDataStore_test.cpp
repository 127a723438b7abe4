/*
 * Tests RaceDataStore against a temporary data folder. The fixture builds a 12-race meeting on
 * 2010-03-13 at course 61, whose files the tests name 大井, and writes odds files with
 * OddsFile::Build encoded as CP932 where the store looks for them. The tests cover the one-minute
 * rule for reading odds again, an empty store, two stores holding separate odds, and the outcome
 * and detail of each kind of load.
 */
#include "racefiles/RaceDataStore.h"

#include <gtest/gtest.h>

#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"
#include "racefiles/OddsFile.h"

namespace velmora {
namespace {

struct StoreFixture : ::testing::Test {
  test::TempDir dir;
  // The clock stands still at 15:00, so the stamp an empty store reports is known in advance.
  ManualClock clock{DateTime::FromCivil({2010, 3, 13, 15, 0, 0})};
  ScriptedUserInterface ui;
  Environment env{dir.path(), clock, ui};
  RaceDataStore store{env};
  KaisaiRecord meeting;

  StoreFixture() {
    // WriteOdds writes under the same data folder.
    store.SetFolder(dir / "data");
    meeting.Date = DateTime::FromDate(2010, 3, 13);
    meeting.Course = 61;
    meeting.RaceNo = 12;
    for (int s = 0; s < 12; ++s) {
      meeting.Tou[s] = 8;
      // Races start at 15:00 and every 30 minutes after, one start time per slot.
      meeting.StartTime[s] = meeting.Date.AddMinutes(15 * 60 + 30 * s);
    }
  }

  // Writes race r's odds file with every win odds set to `win` (× 10), stamped at `stamp`.
  void WriteOdds(int race, std::int32_t win, DateTime stamp) {
    RaceOdds odds;
    OddsFile::ClearOdds(odds);
    // Horse h gets win + h, so Tansho[0] equals `win`, which is the value the tests check.
    for (int h = 0; h < 8; ++h) odds.TanFukuWaku.Tansho[static_cast<std::size_t>(h)] = win + h;
    odds.TanFukuWaku.TanshoOK = true;
    // The pair is set in both orders to three times `win`, so race 6 written with 500 gives the
    // 1500 checked in the first test.
    odds.Umaren.Umaren[0][1] = odds.Umaren.Umaren[1][0] = win * 3;
    odds.Umaren.OK = true;
    std::string text = OddsFile::Build(meeting, race, odds, stamp);
    // The name is built the same way the store searches for it: the day folder, then RaceFileName
    // with the course name.
    ASSERT_TRUE(WriteFileAtomic(DayFolder(dir / "data", meeting.Date) / PathFromUtf8(RaceFileName("大井", race, "オッズ.ODD")),
                                text::EncodeCp932(text)));
  }
};

TEST_F(StoreFixture, OddsAreReadOnceUntilTheFileMovesOnAMinute) {
  WriteOdds(5, 123, DateTime::FromCivil({2010, 3, 13, 14, 0, 10}));
  ASSERT_TRUE(store.LoadOdds(meeting, 5, 0));
  EXPECT_EQ(store.Odds().TanFukuWaku.Tansho[0], 123);
  // The file was stamped 14:00:10, yet the store reports 14:00:00, the start of that minute.
  EXPECT_EQ(store.UpdateOdds(), DateTime::FromCivil({2010, 3, 13, 14, 0, 0}));
  // Rewritten within the same minute: not read again.
  WriteOdds(5, 200, DateTime::FromCivil({2010, 3, 13, 14, 0, 50}));
  // A stamp of 14:00:50 is in the same minute as the loaded one, so the file is not read and the
  // value stays 123.
  ASSERT_TRUE(store.LoadOdds(meeting, 5, 0));
  EXPECT_EQ(store.Odds().TanFukuWaku.Tansho[0], 123);
  // A minute later: read again.
  WriteOdds(5, 300, DateTime::FromCivil({2010, 3, 13, 14, 1, 0}));
  // A stamp of 14:01:00 is one minute later, so the file is read again and shows 300.
  ASSERT_TRUE(store.LoadOdds(meeting, 5, 0));
  EXPECT_EQ(store.Odds().TanFukuWaku.Tansho[0], 300);
  // Another race of the same meeting is always read; a race without a file
  // keeps the odds that were loaded.
  WriteOdds(6, 500, DateTime::FromCivil({2010, 3, 13, 14, 1, 0}));
  // A different race fails IsOddsLoaded, so it is read whatever its stamp.
  ASSERT_TRUE(store.LoadOdds(meeting, 6, 0));
  EXPECT_EQ(store.Odds().TanFukuWaku.Tansho[0], 500);
  // There is no file for race 7, so the load is false and race 6's odds stay, as the 1500 below
  // shows.
  EXPECT_FALSE(store.LoadOdds(meeting, 7, 0));
  UmarenOdds umaren;
  store.GetUmarenOdds(umaren);
  EXPECT_EQ(umaren.Umaren[0][1], 1500);
}

TEST_F(StoreFixture, EmptyStoreAndClearedOdds) {
  // With no odds read, UpdateOdds falls back to the clock.
  EXPECT_EQ(store.UpdateOdds(), clock.Now());
  EXPECT_FALSE(store.LoadRaceform(meeting, 1));
  EXPECT_FALSE(store.LoadSeiseki(meeting, 1));
  // No odds file exists for race 13, so this load is false.
  EXPECT_FALSE(store.LoadOdds(meeting, 13, 0));
  store.ClearOdds();
  // Cleared tables do not share one empty value: the Wakuren cells hold 0 while the Umaren and
  // Sanrentan cells hold -1.
  EXPECT_EQ(store.Odds().TanFukuWaku.Wakuren[3][4], 0);
  EXPECT_EQ(store.Odds().Umaren.Umaren[3][4], -1);
  EXPECT_EQ(store.Odds().Sanrentan.Odds[17][16][15], -1);
}

TEST_F(StoreFixture, EachStoreKeepsItsOwnThreeHorseOdds) {
  WriteOdds(5, 123, DateTime::FromCivil({2010, 3, 13, 14, 0, 0}));
  RaceOdds odds;
  OddsFile::ClearOdds(odds);
  odds.Sanrentan.Odds[0][1][2] = 4567;
  odds.Sanrentan.OK = true;
  // Race 6's file is written directly with one three-horse value, 4567, that race 5's file does
  // not have.
  ASSERT_TRUE(WriteFileAtomic(DayFolder(dir / "data", meeting.Date) / PathFromUtf8("大井06Rオッズ.ODD"),
                              text::EncodeCp932(OddsFile::Build(meeting, 6, odds, clock.Now()))));
  RaceDataStore other(env);
  other.SetFolder(dir / "data");
  ASSERT_TRUE(store.LoadOdds(meeting, 5, 0));
  ASSERT_TRUE(other.LoadOdds(meeting, 6, 0));
  EXPECT_EQ(other.Odds().Sanrentan.Odds[0][1][2], 4567);
  // The store loaded race 5, which has no Sanrentan odds, so it still holds -1 and the other
  // store's value does not reach it.
  EXPECT_EQ(store.Odds().Sanrentan.Odds[0][1][2], -1);
}

// Every load says what it came to; a damaged file names itself and its
// line, and that reason belongs to its own load only: the next load of
// another file does not carry it.
TEST_F(StoreFixture, EachLoadSaysWhatItCameToAndWhy) {
  WriteOdds(5, 123, DateTime::FromCivil({2010, 3, 13, 14, 0, 0}));
  const std::filesystem::path day = DayFolder(dir / "data", meeting.Date);
  // Race 6's odds file and race 5's results are a single line that fails the text checks.
  ASSERT_TRUE(WriteFileAtomic(day / PathFromUtf8(RaceFileName("大井", 6, "オッズ.ODD")), "broken\r\n"));
  ASSERT_TRUE(WriteFileAtomic(day / PathFromUtf8(RaceFileName("大井", 5, "成績.SEI")), "broken\r\n"));

  // A missing file gives Missing with no damage text.
  const RaceFileLoad missing = store.LoadOdds(meeting, 7, 0);
  EXPECT_EQ(missing.outcome, RaceFileOutcome::Missing);
  EXPECT_EQ(DamageText(missing), "");
  const RaceFileLoad damaged = store.LoadOdds(meeting, 6, 0);
  EXPECT_EQ(damaged.outcome, RaceFileOutcome::Damaged);
  EXPECT_FALSE(damaged);
  // rfind with position 0 tests that the text starts with this prefix, which includes the file's
  // name.
  EXPECT_EQ(DamageText(damaged).rfind("ファイルが壊れています: 大井06Rオッズ.ODD ", 0), 0u) << DamageText(damaged);
  const RaceFileLoad results = store.LoadSeiseki(meeting, 5);
  EXPECT_TRUE(results.Damaged());
  EXPECT_NE(results.detail.find("大井05R成績.SEI"), std::string::npos) << results.detail;
  // The damaged race 6 load reset loadedMeeting_, so race 5 is read in full and carries no detail
  // from the two failed loads.
  const RaceFileLoad read = store.LoadOdds(meeting, 5, 0);
  EXPECT_EQ(read.outcome, RaceFileOutcome::Read);
  EXPECT_EQ(read.detail, "");
  // The second call takes the already-loaded path and still reports Read.
  EXPECT_EQ(store.LoadOdds(meeting, 5, 0).outcome, RaceFileOutcome::Read);  // already loaded
}

}  // namespace
}  // namespace velmora
