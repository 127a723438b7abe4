#include "core/MeetingTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

KaisaiRecord Meeting(int course) {
  KaisaiRecord k;
  k.Date = DateTime::FromDate(2010, 3, 13);
  k.Course = course;
  return k;
}

TEST(MeetingTable, ReplaceTakesAtMostThreeAndEmptiesTheRest) {
  MeetingTable table;
  table.Replace({Meeting(61), Meeting(62), Meeting(57), Meeting(56)});
  EXPECT_EQ(table.Count(), 3);
  EXPECT_EQ(table[2].Course, 57);
  table.Edit(2).DownloadOdds[0] = 1;
  table.Replace({Meeting(56)});
  EXPECT_EQ(table.Count(), 1);
  EXPECT_EQ(table[0].Course, 56);
  EXPECT_TRUE(table[2].Date.IsEmpty());
  EXPECT_EQ(table[2].DownloadOdds[0], 0) << "nothing of the old day stays";
  table.Clear();
  EXPECT_EQ(table.Count(), 0);
  EXPECT_TRUE(table[0].Date.IsEmpty());
}

TEST(MeetingTable, ListenersHearEveryChangeUntilTheirSubscriptionGoes) {
  MeetingTable table;
  std::vector<MeetingTable::Change> heard;
  auto subscription = table.Subscribe([&](MeetingTable::Change c) { heard.push_back(c); });
  table.Replace({Meeting(61)});
  table.NotifyUpdated();
  {
    // One that goes away while others are told.
    MeetingTable::Subscription inner;
    inner = table.Subscribe([&](MeetingTable::Change) { inner.Reset(); });
    table.NotifyUpdated();
    table.NotifyUpdated();
  }
  subscription.Reset();
  table.Clear();
  using C = MeetingTable::Change;
  EXPECT_EQ(heard, (std::vector<C>{C::Replaced, C::Updated, C::Updated, C::Updated}));
}

}  // namespace
}  // namespace velmora
