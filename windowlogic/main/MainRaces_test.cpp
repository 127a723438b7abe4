/*
 * Tests the race clock on a hand-built meeting of three races, including race counts of zero and
 * above kMaxRaces, and staleness by whole days.
 */
#include "windowlogic/main/MainRaces.h"

#include <gtest/gtest.h>

namespace velmora::windowlogic {
namespace {

DateTime At(int day, int hour, int minute) { return DateTime::FromCivil({2024, 5, day, hour, minute, 0}); }

// Three races on 20 May at 10:00, 10:30 and 11:00.
KaisaiRecord ThreeRaces() {
  KaisaiRecord m;
  m.Date = DateTime::FromDate(2024, 5, 20);
  m.RaceNo = 3;
  m.StartTime[0] = At(20, 10, 0);
  m.StartTime[1] = At(20, 10, 30);
  m.StartTime[2] = At(20, 11, 0);
  return m;
}

TEST(MainRaces, TheNextRaceIsTheFirstNotStartedAndTheBrowserStaysOnTheLast) {
  const KaisaiRecord m = ThreeRaces();
  struct Case {
    DateTime now;
    int next;
    int browser;
  } const cases[] = {
      {At(20, 9, 0), 1, 1},   {At(20, 10, 0), 2, 2},  // a race at its post time has started
      {At(20, 10, 59), 3, 3}, {At(20, 11, 0), 0, 3},  // all started: the browser opens the last race
      {At(21, 9, 0), 0, 3},
  };
  for (const Case& c : cases) {
    // At 10:00 race 1's post time is not later than now, so race 2 is next; from 11:00 no race is,
    // giving 0, while the browser stays on race 3.
    EXPECT_EQ(NextRace(m, c.now), c.next) << c.now.Format("dd hh:nn");
    EXPECT_EQ(OddsBrowserRace(m, c.now), c.browser) << c.now.Format("dd hh:nn");
  }
}

TEST(MainRaces, RaceCountsOutsideOneToTwelve) {
  KaisaiRecord none = ThreeRaces();
  none.RaceNo = 0;  // the post times are not looked at
  EXPECT_EQ(NextRace(none, At(20, 9, 0)), 0);
  EXPECT_EQ(OddsBrowserRace(none, At(20, 9, 0)), 1);

  KaisaiRecord many;
  many.Date = DateTime::FromDate(2024, 5, 20);
  many.RaceNo = 14;
  // Race r+1 starts at 10 + r/2 hours and 30 × (r % 2) minutes, so race 11 is at 15:00 and race 12
  // at 15:30.
  for (int r = 0; r < kMaxRaces; ++r) many.StartTime[static_cast<std::size_t>(r)] = At(20, 10 + r / 2, 30 * (r % 2));
  // At 15:15 race 12 is next; races 13 and 14 lie past kMaxRaces and are never looked at.
  EXPECT_EQ(NextRace(many, At(20, 15, 15)), 12);
  EXPECT_EQ(OddsBrowserRace(many, At(20, 23, 0)), 12);
}

TEST(MainRaces, MeetingInformationIsStaleWhenMissingOrOfAPastDay) {
  KaisaiRecord m = ThreeRaces();
  EXPECT_FALSE(MeetingInfoIsStale(m, DateTime::FromDate(2024, 5, 20)));
  EXPECT_FALSE(MeetingInfoIsStale(m, DateTime::FromDate(2024, 5, 19)));  // fetched the evening before
  // 21 May minus 20 May is exactly one day, which reaches the threshold.
  EXPECT_TRUE(MeetingInfoIsStale(m, DateTime::FromDate(2024, 5, 21)));
  m.Date = DateTime();
  EXPECT_TRUE(MeetingInfoIsStale(m, DateTime::FromDate(2024, 5, 20)));
}

}  // namespace
}  // namespace velmora::windowlogic
