// The total of a download pass's progress: counted from the meeting table,
// again when a race's field size becomes known, and from the steps a race
// took once it has ended.
#include "automation/PassProgress.h"

#include <gtest/gtest.h>

#include <vector>

#include "spat4/OddsPages.h"

namespace velmora {
namespace {

constexpr std::int32_t kAll = 255;

KaisaiRecord Meeting(int races, std::int16_t tou) {
  KaisaiRecord m;
  m.Date = DateTime::FromDate(2024, 5, 20);
  m.RaceNo = races;
  m.Tou.fill(tou);
  return m;
}

void Request(KaisaiRecord& m, int race, bool raceform, bool seiseki, bool odds) {
  const int s = KaisaiRecord::Slot(race);
  m.DownloadRaceform[s] = raceform ? 1 : 0;
  m.DownloadSeiseki[s] = seiseki ? 1 : 0;
  m.DownloadOdds[s] = odds ? 1 : 0;
}

TEST(OddsPages, APageForEachGroupTheFieldCanHave) {
  struct Case {
    std::int32_t mask;
    int tou;
    int pages;
  };
  const Case cases[] = {
      {kAll, 16, 5 + 2 * 16},  // every single page and both first-horse groups
      {kAll, 9, 5 + 2 * 9},
      {kAll, 8, 4 + 2 * 8},  // no 枠複 below 9
      {kAll, 4, 4 + 2 * 4},
      {kAll, 3, 3 + 3},  // no ワイド and no 三連複 below 4
      {kAll, 2, 2 + 2},  // no 馬連 below 3
      {kAll, 0, 2},      // 単勝 and 馬単 ask for no field; first-horse pages need one
      {kAll, 30, 5 + 2 * kMaxFirstHorsePages},
      {1 | 64, 12, 1 + 12},
      {32 | 64, 12, 12 + 12},
      {0, 16, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountOddsPages(c.mask, c.tou), c.pages) << "mask " << c.mask << " field " << c.tou;
  }
}

TEST(PassProgress, PlansFromTheRequestsAndFieldSizesOfTheTable) {
  std::vector<KaisaiRecord> day{Meeting(10, 16), Meeting(4, 8), KaisaiRecord{}};
  Request(day[0], 1, true, true, true);    // 2 + 37
  Request(day[0], 2, false, false, true);  // 37
  Request(day[0], 11, true, true, true);   // beyond the meeting's races: nothing
  Request(day[1], 4, true, false, true);   // 1 + 4 + 16
  day[2].RaceNo = 12;                      // no date: nothing
  Request(day[2], 1, true, true, true);
  PassProgress p;
  p.Plan(day, kAll);
  EXPECT_EQ(p.Total(), 39 + 37 + 21);
  p.Plan(day, 1 | 64);
  EXPECT_EQ(p.Total(), (2 + 17) + 17 + (1 + 9));
  p.Plan(day, 0);
  EXPECT_EQ(p.Total(), 3);
}

// A race of the meeting page's 16 runners that has 11: the race card tells,
// and the race's share follows before its next page; once it has ended it
// counts what it took, so the last page brings the count to the total.
TEST(PassProgress, FollowsTheFieldSizeOfTheRunningRaceAndEndsAtTheCount) {
  std::vector<KaisaiRecord> day{Meeting(2, 16)};
  Request(day[0], 1, true, true, true);
  Request(day[0], 2, false, false, true);
  PassProgress p;
  p.Plan(day, kAll);
  ASSERT_EQ(p.Total(), 39 + 37);

  p.BeginRace(0, 1, day[0]);
  EXPECT_FALSE(p.Follow());
  p.Step();            // the race card
  day[0].Tou[0] = 11;  // read from it
  EXPECT_TRUE(p.Follow());
  EXPECT_EQ(p.Total(), (2 + 5 + 22) + 37);
  EXPECT_FALSE(p.Follow());  // nothing new
  day[0].Tou[0] = 0;         // forgotten until the 単勝 page tells again
  EXPECT_FALSE(p.Follow());
  EXPECT_EQ(p.Total(), 29 + 37);
  day[0].Tou[0] = 11;
  EXPECT_FALSE(p.Follow());
  for (int i = 1; i < 29; ++i) p.Step();
  p.EndRace();
  EXPECT_EQ(p.Total(), 29 + 37);

  // Race 2: the 単勝 page says 8 runners; then one page does not come.
  p.BeginRace(0, 2, day[0]);
  p.Step();
  day[0].Tou[1] = 8;
  EXPECT_TRUE(p.Follow());
  EXPECT_EQ(p.Total(), 29 + 20);
  for (int i = 1; i < 19; ++i) p.Step();
  p.EndRace();
  EXPECT_EQ(p.Done(), 29 + 19);
  EXPECT_EQ(p.Total(), p.Done());
}

TEST(PassProgress, ARaceCountsItsRequestsAsItStartsAndNeverLessThanItTook) {
  std::vector<KaisaiRecord> day{Meeting(3, 16)};
  Request(day[0], 1, true, false, false);
  PassProgress p;
  p.Plan(day, kAll);
  ASSERT_EQ(p.Total(), 1);
  // Asked for after the plan (a window's selection while the pass runs).
  Request(day[0], 2, false, false, true);
  p.BeginRace(0, 2, day[0]);
  EXPECT_EQ(p.Total(), 1 + 37);
  // More pages than the count of the field (a record that shrank to 2 after
  // the first-horse pages came) never bring the share below what was taken.
  for (int i = 0; i < 10; ++i) p.Step();
  day[0].Tou[1] = 2;
  EXPECT_TRUE(p.Follow());
  EXPECT_EQ(p.Total(), 1 + 10);
  // Out of range: nothing changes.
  p.BeginRace(3, 1, day[0]);
  p.BeginRace(0, 13, day[0]);
  EXPECT_EQ(p.Total(), 11);
}

}  // namespace
}  // namespace velmora
