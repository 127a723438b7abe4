/*
 * Checks the race menu's range and its change flag, the way a meeting choice keeps or resets the
 * race, and that panel flips leave the titles rewritten.
 */
#include "windowlogic/oddsbrowser/OddsBrowserState.h"

#include <gtest/gtest.h>

#include <array>

#include "racefiles/testsupport/RaceFilesTestSupport.h"

namespace velmora::windowlogic {
namespace {

TEST(OddsBrowserState, ThePickedRaceIsTakenOnlyWithinTheMeeting) {
  KaisaiRecord meeting = velmora::test::OiMeeting();
  // A count of 14 checks that the cap of 12 applies.
  meeting.RaceNo = 14;  // more than a day has: the menu still ends at 12
  OddsBrowserState state;
  struct Case {
    int race;
    bool changed;
    int shown;
  } const cases[] = {{5, true, 5}, {5, false, 5}, {0, false, 5}, {13, false, 5}, {12, true, 12}, {1, true, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(SelectRace(state, meeting, c.race), c.changed) << c.race;
    EXPECT_EQ(state.raceNo, c.shown) << c.race;
  }
}

TEST(OddsBrowserState, APickedMeetingKeepsTheRaceItHasAndRefusesOneWithoutADate) {
  std::array<KaisaiRecord, 3> table{velmora::test::OiMeeting(), velmora::test::OiMeeting(), KaisaiRecord{}};
  table[0].RaceNo = 12;
  table[1].RaceNo = 8;
  OddsBrowserState state;
  state.raceNo = 8;
  // Meeting 1 has eight races, so race 8 is kept.
  SelectMeeting(state, 1, table);
  EXPECT_EQ(state.Kaisai, 1);
  EXPECT_EQ(state.raceNo, 8);
  state.raceNo = 10;  // as a stale menu might leave it
  SelectMeeting(state, 1, table);
  EXPECT_EQ(state.raceNo, 1) << "meeting 1 has eight races";
  // The third entry has an empty date, so the choice falls back to meeting 0.
  SelectMeeting(state, 2, table);  // no date: the first meeting
  EXPECT_EQ(state.Kaisai, 0);
}

TEST(OddsBrowserState, FlippingThePanelsTwiceKeepsTheRewrittenTitles) {
  OddsBrowserState state;
  FlipPanels(state);
  EXPECT_TRUE(state.PanelsSwapped);
  EXPECT_TRUE(state.PanelTitlesRewritten);
  FlipPanels(state);
  EXPECT_FALSE(state.PanelsSwapped);
  EXPECT_TRUE(state.PanelTitlesRewritten);
}

}  // namespace
}  // namespace velmora::windowlogic
