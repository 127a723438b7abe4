/*
 * Tests the table's rules. Replace keeps at most three meetings and clears the rest. Each
 * operation sends Updated exactly once when it changes a value, and never when it doesn't. Batches
 * merge their notifications. Facts learnt on a copy reach only the same meeting.
 */
#include "core/MeetingTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace velmora {
namespace {

// Every meeting has the same date and only the course differs, so entries can be told apart.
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
  // Sets a request so the next Replace can be shown to erase it.
  table.Request(2, 1, RaceFileKind::Odds);
  EXPECT_EQ(table[2].DownloadOdds[0], 1);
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
  table.SetFieldSize(0, 1, 12);
  {
    // One that goes away while others are told.
    MeetingTable::Subscription inner;
    // The listener resets itself from inside its own call, which tests Notify's copied listener
    // list.
    inner = table.Subscribe([&](MeetingTable::Change) { inner.Reset(); });
    table.SetFieldSize(0, 1, 10);
    table.SetFieldSize(0, 1, 11);
  }
  subscription.Reset();
  table.Clear();
  using C = MeetingTable::Change;
  // The outer listener hears the Replace and field sizes 12, 10 and 11. The inner listener is gone
  // after the size-10 call. Clear comes after the outer reset, so nobody hears it.
  EXPECT_EQ(heard, (std::vector<C>{C::Replaced, C::Updated, C::Updated, C::Updated}));
}

// Every operation changes what it names and tells Updated, once, only when
// something changed; out-of-range meetings and races change nothing.
TEST(MeetingTable, EveryOperationTellsWhenItChangesSomething) {
  MeetingTable table;
  table.Replace({Meeting(61), Meeting(62)});
  int told = 0;
  const auto subscription = table.Subscribe([&](MeetingTable::Change c) {
    EXPECT_EQ(c, MeetingTable::Change::Updated);
    ++told;
  });
  const DateTime t = DateTime::FromCivil({2010, 3, 13, 15, 0, 0});
  // A copy of entry 1 is changed in slot 4 (race 5), as a download would; its Name change must not
  // be taken.
  KaisaiRecord worked = table[1];
  worked.Tou[4] = 9;
  worked.Scratch[4] = "0100000000000000";
  worked.Distance[4] = 1600;
  worked.Name[4] = "a copy's other fields stay out";
  DownloadRequests ticks;
  ticks.DownloadSeiseki[2] = 1;
  const struct {
    const char* what;
    std::function<void()> act;
    std::function<bool()> done;
  } cases[] = {
      {"request", [&] { table.Request(0, 3, RaceFileKind::Seiseki); },
       [&] { return table[0].DownloadSeiseki[2] == 1; }},
      {"request withdrawn", [&] { table.Request(0, 3, RaceFileKind::Seiseki, false); },
       [&] { return table[0].DownloadSeiseki[2] == 0; }},
      {"requests of the download list", [&] { table.SetRequests(1, ticks); },
       [&] { return table[1].DownloadSeiseki[2] == 1; }},
      {"no requests", [&] { table.ClearRequests(); }, [&] { return table[1].DownloadSeiseki[2] == 0; }},
      {"field size", [&] { table.SetFieldSize(1, 5, 14); }, [&] { return table[1].Tou[4] == 14; }},
      {"what a download learnt", [&] { table.TakeRaceFacts(1, 5, worked); },
       [&] {
         const KaisaiRecord& k = table[1];
         return k.Tou[4] == 9 && k.Scratch[4] == worked.Scratch[4] && k.Distance[4] == 1600 && k.Name[4].empty();
       }},
      {"file times", [&] { table.SetRaceFileTimes(0, 12, t, t.AddMinutes(1), DateTime()); },
       [&] { return table[0].OddsTime[11] == t && table[0].RaceformTime[11] == t.AddMinutes(1); }},
      {"event done", [&] { table.MarkEventDone(0, 2, 59); },
       [&] { return table[0].EventDone[1] == std::uint64_t{1} << 59; }},
      {"no events done", [&] { table.ClearEventMarks(); }, [&] { return table[0].EventDone[1] == 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each act runs twice. The first run must change the field and notify once; the second repeats
    // the same values and must notify nothing.
    told = 0;
    c.act();
    EXPECT_TRUE(c.done());
    EXPECT_EQ(told, 1);
    c.act();
    EXPECT_EQ(told, 1) << "the same again changes nothing";
  }
  told = 0;
  // Meeting 3, race 13, meeting -1 and event 64 are each out of range, so none of them changes
  // anything or notifies.
  table.Request(3, 1, RaceFileKind::Odds);
  table.Request(0, 13, RaceFileKind::Odds);
  table.SetFieldSize(-1, 1, 5);
  table.MarkEventDone(0, 1, 64);
  EXPECT_EQ(told, 0);
  // Reading back each record's own times changes nothing, yet the refresh still notifies.
  table.RefreshFileTimes([](const KaisaiRecord& k) { return RaceFileTimes(k); });
  EXPECT_EQ(told, 1) << "a refresh is told even when no time changed";
}

TEST(MeetingTable, ABatchTellsOnceAtItsEnd) {
  MeetingTable table;
  table.Replace({Meeting(61)});
  std::vector<MeetingTable::Change> heard;
  const auto subscription = table.Subscribe([&](MeetingTable::Change c) { heard.push_back(c); });
  {
    const MeetingTable::Batch outer(table);
    // Without batching, twelve requests and the nested batch's field size would send thirteen
    // notifications.
    for (int race = 1; race <= kMaxRaces; ++race) table.Request(0, race, RaceFileKind::Raceform);
    {
      const MeetingTable::Batch inner(table);
      table.SetFieldSize(0, 1, 8);
    }
    EXPECT_TRUE(heard.empty()) << "nothing before the outer batch ends";
  }
  EXPECT_EQ(heard, std::vector<MeetingTable::Change>{MeetingTable::Change::Updated});
  {
    const MeetingTable::Batch nothing(table);
    // Field size 8 is already set, so nothing changes and the batch ends silently.
    table.SetFieldSize(0, 1, 8);
  }
  EXPECT_EQ(heard.size(), 1u) << "a batch that changed nothing tells nothing";
}

// A download worked on a copy of a meeting that the table no longer holds
// (a new day came meanwhile): what it learnt does not go into the new day.
TEST(MeetingTable, WhatACopyLearntGoesOnlyToItsOwnMeeting) {
  MeetingTable table;
  table.Replace({Meeting(61)});
  KaisaiRecord worked = table[0];
  worked.Tou[0] = 11;
  // The new day has course 62, so the copy made from course 61 no longer matches.
  table.Replace({Meeting(62)});
  table.TakeRaceFacts(0, 1, worked);
  EXPECT_EQ(table[0].Tou[0], 0);
  KaisaiRecord otherDay = Meeting(62);
  // This copy has the same course but the next day, so the date check alone rejects it.
  otherDay.Date = otherDay.Date.AddDays(1);
  otherDay.Tou[0] = 11;
  table.TakeRaceFacts(0, 1, otherDay);
  EXPECT_EQ(table[0].Tou[0], 0);
}

}  // namespace
}  // namespace velmora
