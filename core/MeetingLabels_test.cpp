/*
 * Checks the zero padding of the race label and each meeting title style, for a record and for the
 * number-only overload.
 */
#include "core/MeetingLabels.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(MeetingLabels, RaceLabelAndEveryStyleOfTheMeetingTitle) {
  KaisaiRecord k;
  k.Date = DateTime::FromDate(2010, 3, 3);
  k.Course = 61;
  k.Kai = 12;
  k.Nichi = 3;
  EXPECT_EQ(RaceLabel(k, 5), "2010年03月03日大井05R");
  EXPECT_EQ(RaceLabel(k, 12), "2010年03月03日大井12R");
  EXPECT_EQ(MeetingTitle(k, MeetingTitleStyle::DayOrdinal), "第12回大井3日目");
  EXPECT_EQ(MeetingTitle(k, MeetingTitleStyle::Day), "第12回大井3日");
  EXPECT_EQ(MeetingTitle(k, MeetingTitleStyle::Listing), "大井 第12回 3日目");
  // The number-only overload needs no record, and this call checks a two-digit day.
  EXPECT_EQ(MeetingTitle(1, 62, 10, MeetingTitleStyle::Day), "第1回川崎10日");
}

}  // namespace
}  // namespace velmora
