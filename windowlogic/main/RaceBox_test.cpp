#include "windowlogic/main/RaceBox.h"

#include <gtest/gtest.h>

#include "racefiles/testsupport/RaceFilesTestSupport.h"
#include "windowlogic/main/MainRaces.h"
#include "windowlogic/main/TrayMenu.h"

namespace velmora::windowlogic {
namespace {

DateTime At(int hour, int minute) { return DateTime::FromCivil({2010, 3, 13, hour, minute, 0}); }

// The test meeting's races start out of order (race 1 at 13:00, race 2 at
// 14:30, race 10 at 20:10, race 12 at 19:30): the next race is the first in
// race order whose post time is still to come.
TEST(RaceBox, NamesTheNextRaceAndAfterTheLastSaysTheDayIsOver) {
  const KaisaiRecord meeting = velmora::test::OiMeeting();
  struct Case {
    DateTime now;
    int race;
    const char* number;
    const char* time;
    bool over;
  } const cases[] = {
      {At(9, 0), 1, "1R", "13:00", false},
      {At(13, 0), 2, "2R", "14:30", false},  // a race at its post time is gone
      {At(19, 45), 10, "10R", "20:10", false},
      {At(20, 10), 12, "終了", "最終12R", true},
      {At(23, 59), 12, "終了", "最終12R", true},
      {DateTime::FromCivil({2010, 3, 14, 9, 0, 0}), 12, "終了", "最終12R", true},  // a day after
  };
  for (const Case& c : cases) {
    const RaceBox box = MainRaceBox(meeting, c.now);
    EXPECT_EQ(box.race, c.race) << c.now.Format("hh:nn");
    EXPECT_EQ(box.number, c.number) << c.now.Format("hh:nn");
    EXPECT_EQ(box.time, c.time) << c.now.Format("hh:nn");
    EXPECT_EQ(box.dayOver, c.over);
    EXPECT_EQ(NextRace(meeting, c.now), c.over ? 0 : c.race);
  }
  // Over, the tip names the last race and its post time, and what a click does.
  EXPECT_NE(MainRaceBox(meeting, At(23, 59)).tip.find("最終12R 19:30発走"), std::string::npos)
      << MainRaceBox(meeting, At(23, 59)).tip;
}

TEST(RaceBox, AMeetingOfFewerRacesEndsAtItsLastAndOneWithoutRacesLeadsNowhere) {
  KaisaiRecord meeting = velmora::test::OiMeeting();
  meeting.RaceNo = 7;
  RaceBox box = MainRaceBox(meeting, At(18, 0));  // race 8 at 17:00 is not the meeting's
  EXPECT_TRUE(box.dayOver);
  EXPECT_EQ(box.race, 7);
  EXPECT_EQ(box.time, "最終7R");
  meeting.RaceNo = 0;
  box = MainRaceBox(meeting, At(9, 0));
  EXPECT_EQ(box.race, 0);
  EXPECT_FALSE(box.dayOver);
  EXPECT_EQ(box.number, "--R");
}

TEST(TrayMenu, ShowsTheWindowTheUnattendedStateAndQuit) {
  for (bool on : {false, true}) {
    const auto entries = TrayMenuEntries(on);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].command, TrayCommand::ShowWindow);
    EXPECT_EQ(entries[1].command, TrayCommand::UnattendedState);
    EXPECT_FALSE(entries[1].enabled) << "a state, not a command";
    EXPECT_EQ(entries[2].command, TrayCommand::Quit);
    EXPECT_NE(entries[1].text.find(on ? "実行中" : "停止中"), std::string::npos) << entries[1].text;
  }
}

}  // namespace
}  // namespace velmora::windowlogic
