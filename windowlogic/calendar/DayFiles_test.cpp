#include "windowlogic/calendar/DayFiles.h"

#include <gtest/gtest.h>

#include <array>

#include "racefiles/testsupport/RaceFilesTestSupport.h"

namespace velmora::windowlogic {
namespace {

TEST(DayFiles, ADayWithoutAnyRaceFileIsNamedWithWhatToDo) {
  std::array<KaisaiRecord, kMaxMeetings> day{velmora::test::OiMeeting(), KaisaiRecord{}, KaisaiRecord{}};
  EXPECT_EQ(RacesWithFiles(day), 0);
  const std::string message = NoRaceFilesMessage(day);
  EXPECT_NE(message.find("2010年03月13日"), std::string::npos) << message;
  EXPECT_NE(message.find("ダウンロード一覧画面"), std::string::npos) << message;
  // Any one file of any race of any meeting is something to show.
  const DateTime written = DateTime::FromCivil({2010, 3, 13, 12, 0, 0});
  for (int kind = 0; kind < 3; ++kind) {
    auto copy = day;
    copy[1] = velmora::test::OiMeeting();
    auto& times = kind == 0 ? copy[1].RaceformTime : kind == 1 ? copy[1].OddsTime : copy[1].SeisekiTime;
    times[static_cast<std::size_t>(KaisaiRecord::Slot(12))] = written;
    EXPECT_EQ(RacesWithFiles(copy), 1) << kind;
    EXPECT_EQ(NoRaceFilesMessage(copy), "") << kind;
  }
  // An empty table is no day at all: nothing to say here.
  EXPECT_EQ(NoRaceFilesMessage(std::array<KaisaiRecord, kMaxMeetings>{}), "");
}

}  // namespace
}  // namespace velmora::windowlogic
