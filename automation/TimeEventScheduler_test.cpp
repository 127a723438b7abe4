// The scheduler on a set clock with actions that only record what they were
// asked: when fixed and floating events are due, which one runs, what it
// requests, and the log lines it writes.
#include <gtest/gtest.h>

#include <random>

#include "automation/TimeEventScheduler.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

// The one day every scheduler test runs on; meetings dated kDay make each tick a meeting-day tick,
// and At() builds times on this day.
const DateTime kDay = DateTime::FromDate(2024, 5, 20);

// Adds the serial of a time of day to the day's serial, so At(9, 0, 5) is five seconds past nine
// on kDay.
DateTime At(int h, int m, int s = 0) { return DateTime(kDay.Serial() + DateTime::FromTime(h, m, s).Serial()); }

// Twelve races from 10:00, every 30 minutes.
KaisaiRecord Meeting(std::int32_t course, DateTime date = kDay, int races = kMaxRaces) {
  KaisaiRecord k;
  k.Date = date;
  k.Course = course;
  // RaceNo holds the race count, and only that many start-time slots are filled; the others keep
  // their default value.
  k.RaceNo = races;
  for (int r = 1; r <= races; ++r) {
    // Slot turns a 1-based race number into an array index; race r posts at 10:00 plus 30*(r-1)
    // minutes, so race 5 posts at 12:00 and race 12 at 15:30.
    k.StartTime[KaisaiRecord::Slot(r)] =
        DateTime(date.Serial() + DateTime::FromTime(10, 0).Serial()).AddMinutes(30 * (r - 1));
  }
  return k;
}

// Records every call. The download pass "downloads" what is requested: the
// request is cleared and the file time becomes now (or nothing arrives).
struct FakeActions : TimeEventActions {
  FakeActions(const Clock& c, MeetingTable& m) : clock(c), meetings(m) {}

  bool UpdateKaisaiInfo() override {
    calls.emplace_back("UpdateKaisaiInfo");
    return update ? update() : false;
  }
  // Walks every meeting and race. Each request flag equal to 1 is added to the call text as
  // "meeting:race" plus the kind, then cleared. When downloadsArrive is set, the matching file
  // time becomes now. All three times are written back, which is how the scheduler can tell
  // whether a file came.
  void DownloadData(std::int32_t mask) override {
    std::string call = "DownloadData(" + std::to_string(mask) + ")";
    for (int m = 0; m < kMaxMeetings; ++m) {
      const KaisaiRecord& k = meetings[m];
      for (int r = 1; r <= kMaxRaces; ++r) {
        const int s = KaisaiRecord::Slot(r);
        // Copies of the current times, so kinds that were not requested are written back
        // unchanged.
        DateTime card = k.RaceformTime[s], odds = k.OddsTime[s], result = k.SeisekiTime[s];
        auto take = [&](std::int16_t request, RaceFileKind kind, DateTime& time, const char* name) {
          // Only the value 1 counts as a request; any other value leaves the race untouched.
          if (request != 1) return;
          call += " " + std::to_string(m) + ":" + std::to_string(r) + name;
          meetings.Request(m, r, kind, false);
          // With downloadsArrive false the file time stays as it was, and a race action then
          // reports false (ARaceActionFailsWhenNoFileCame).
          if (downloadsArrive) time = clock.Now();
        };
        take(k.DownloadRaceform[s], RaceFileKind::Raceform, card, "card");
        take(k.DownloadOdds[s], RaceFileKind::Odds, odds, "odds");
        take(k.DownloadSeiseki[s], RaceFileKind::Seiseki, result, "result");
        meetings.SetRaceFileTimes(m, r, odds, card, result);
      }
    }
    // Recorded after the loop, so one pass gives one entry that lists every request it took.
    calls.push_back(call);
    // Runs after the requests were cleared, standing in for window events that fire inside the
    // pass; the re-entrant tick test uses it.
    if (duringDownload) duringDownload();
  }
  void ArchiveFile() override { calls.emplace_back("ArchiveFile"); }
  bool DownloadNankanKaisaiInfo() override {
    calls.emplace_back("DownloadNankanKaisaiInfo");
    return nankanResult;
  }
  void CloseProgram() override { calls.emplace_back("CloseProgram"); }
  // Counts every ask, whether or not it is allowed; the tests compare these counts with the ticks
  // that had an event due.
  bool BeginActions() override {
    ++begins;
    return mayBegin;
  }
  void EndActions() override { ++ends; }

  const Clock& clock;
  MeetingTable& meetings;
  std::vector<std::string> calls;
  std::function<bool()> update;
  std::function<void()> duringDownload;
  bool downloadsArrive = true;
  bool nankanResult = true;
  bool mayBegin = true;  // false: another process holds the program folder
  int begins = 0;
  int ends = 0;
};

struct SchedulerFixture : ::testing::Test {
  test::TempDir dir;
  // Ticks start at 08:00 on kDay unless a test sets the clock.
  ManualClock clock{At(8, 0)};
  ScriptedUserInterface ui;
  Environment env{dir.path(), clock, ui};
  MeetingTable table;
  FakeActions actions{clock, table};
  // The scheduler and the fake share one table and, through env, one clock, so downloads and ticks
  // see the same times.
  TimeEventScheduler scheduler{env, actions, table};
  std::vector<TimeEventReport> reports;

  void SetUp() override {
    // Collects every event run so tests can check numbers, races and results.
    scheduler.SetListener([this](const TimeEventReport& r) { reports.push_back(r); });
  }

  void Meetings(std::initializer_list<KaisaiRecord> meetings) { table.Replace(std::vector<KaisaiRecord>(meetings)); }
  // Turns newlines into CRLF and encodes CP932 before writing, then loads the profile and resets
  // all done marks. A failed load stops only this helper, as ASSERT does in gtest.
  void Profile(std::string_view utf8) {
    const auto path = dir.Write("VelmoraTimeEvent.txt", text::EncodeCp932(text::ReplaceAll(utf8, "\n", "\r\n")));
    ASSERT_TRUE(scheduler.LoadEventProfile(path));
    scheduler.InitializeEventFlag();
  }
  // Sets the clock and runs exactly one tick, returning the tick's own result.
  bool TickAt(DateTime t) {
    clock.Set(t);
    return scheduler.RunTimeEvents();
  }
  // Ticks every 5 seconds from `from` up to and including `to`.
  void TickEvery5s(DateTime from, DateTime to) {
    // Both ends are included, and the step matches the main window's 5-second timer.
    for (DateTime t = from; t <= to; t = t.AddSeconds(5)) TickAt(t);
  }
  // Empties the record, so each check sees only the calls made since the last take.
  std::vector<std::string> TakeCalls() { return std::exchange(actions.calls, {}); }
  // The log's lines, bytes as written.
  std::vector<std::string> LogLines() {
    // A fresh clsLog on the same env names today's file from the clock, so the file follows the
    // date the clock is set to.
    const std::string bytes = test::TempDir::Read(clsLog(env).TodayFile());
    std::vector<std::string> lines;
    for (std::string_view l : text::SplitLines(bytes)) lines.emplace_back(l);
    return lines;
  }
  // Five quoted, comma-separated fields (time, head, "0", message, "0"), encoded CP932 so they
  // compare byte for byte with the file.
  static std::string LogLine(DateTime t, std::string_view head, std::string_view message) {
    return text::EncodeCp932("\"" + t.Format("yyyy/mm/dd hh:nn:ss") + "\",\"" + std::string(head) + "\",\"0\",\"" +
                             std::string(message) + "\",\"0\"");
  }
  static std::vector<std::string> Calls(std::initializer_list<const char*> c) { return {c.begin(), c.end()}; }
};

TEST_F(SchedulerFixture, FixedEventIsDueForThirtyMinutesFromItsTime) {
  Meetings({Meeting(61)});
  Profile("[TimeStatic1]\ntime=12:00\naction=8\n");
  const struct {
    DateTime now;
    bool due;
  } cases[] = {
      {At(11, 59, 59), false}, {At(12, 0, 0), true},   {At(12, 0, 30), true},
      {At(12, 30, 59), true},  {At(12, 31, 0), false}, {At(23, 59, 59), false},
  };
  // Flags are reset for each case, so an earlier case's done mark cannot hide a later one; the
  // window runs from 12:00:00 through 12:30:59.
  for (const auto& c : cases) {
    scheduler.InitializeEventFlag();
    // On the meeting day a tick returns true even when nothing was due.
    EXPECT_TRUE(TickAt(c.now));
    EXPECT_EQ(TakeCalls(), c.due ? Calls({"ArchiveFile"}) : Calls({})) << c.now.Format("hh:nn:ss");
  }
  // Once only.
  scheduler.InitializeEventFlag();
  // After one reset, an hour of ticks runs the event once, because its done mark stops every later
  // tick.
  TickEvery5s(At(12, 0), At(13, 0));
  EXPECT_EQ(TakeCalls(), Calls({"ArchiveFile"}));
}

TEST_F(SchedulerFixture, TwoFixedEventsDueInOneTickRunOnlyTheHigherNumbered) {
  Meetings({Meeting(61)});
  Profile("[TimeStatic1]\ntime=12:00\naction=8\n[TimeStatic2]\ntime=12:10\naction=7\n");
  // At 12:15 both windows are open. Only event 2 (action 7, CloseProgram) runs, and event 1 is
  // marked done with it.
  TickAt(At(12, 15));
  EXPECT_EQ(TakeCalls(), Calls({"CloseProgram"}));
  TickEvery5s(At(12, 15, 5), At(13, 0));
  EXPECT_EQ(TakeCalls(), Calls({})) << "the passed-over event is done as well";
  const auto lines = LogLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), LogLine(At(12, 15), "固定イベント", "イベントNo.2実行完了"));
}

TEST_F(SchedulerFixture, AFixedEventLaterInTheDayIsNotPassedOverByAnEarlierOneAfterIt) {
  Meetings({Meeting(61)});
  // Event 1 at 21:00 is not due at noon, so running event 2 does not mark it; it still runs at
  // 21:00:03.
  Profile("[TimeStatic1]\ntime=21:00\naction=7\n[TimeStatic2]\ntime=12:00\naction=8\n");
  TickEvery5s(At(11, 59), At(12, 1));
  EXPECT_EQ(TakeCalls(), Calls({"ArchiveFile"}));
  TickAt(At(21, 0, 3));
  EXPECT_EQ(TakeCalls(), Calls({"CloseProgram"}));
}

TEST_F(SchedulerFixture, OnAnotherDayOnlyTheMeetingRefreshRunsAndThenTheMeetingDayTakesOver) {
  // The meeting is dated the day before, so ticks take the other-day branch until UpdateKaisaiInfo
  // puts in a meeting dated kDay.
  Meetings({Meeting(61, kDay.AddDays(-1))});
  Profile(
      "[TimeStatic1]\ntime=8:00\naction=8\n"
      "[TimeStatic2]\ntime=9:00\naction=1\n"
      "[TimeStatic3]\ntime=9:10\naction=9\n"
      "[TimeVariable1]\ntimediff=-10\naction=3\n");
  actions.update = [this] {
    Meetings({Meeting(61)});
    return true;
  };
  // The 8:00 archive event is due, but on another day only actions 1 and 9 may run, so nothing
  // runs.
  EXPECT_FALSE(TickAt(At(8, 59, 59)));
  EXPECT_FALSE(TickAt(At(9, 0, 0))) << "earlier than now, not equal";
  EXPECT_EQ(TakeCalls(), Calls({})) << "other actions are passed over on another day";
  // The result is UpdateKaisaiInfo's own return; from the next tick the table is dated today.
  EXPECT_TRUE(TickAt(At(9, 0, 1)));
  EXPECT_EQ(TakeCalls(), Calls({"UpdateKaisaiInfo"}));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].number, 2);
  EXPECT_TRUE(TickAt(At(9, 0, 6))) << "the meeting-day branch";
  EXPECT_EQ(TakeCalls(), Calls({}));
  // From 9:10 the action 9 event is due and runs once. Race 1 posts at 10:00, so the -10 floating
  // event waits until 9:50.
  TickEvery5s(At(9, 0, 11), At(9, 49, 55));
  EXPECT_EQ(TakeCalls(), Calls({"DownloadNankanKaisaiInfo"}));
  TickAt(At(9, 50));
  EXPECT_EQ(TakeCalls(), Calls({"DownloadData(255) 0:1odds"}));
}

TEST_F(SchedulerFixture, AFailedMorningRefreshIsNotRepeated) {
  // With no meetings the ticks take the other-day branch and return the event's result, which is
  // false here for both actions.
  Meetings({});
  Profile("[TimeStatic1]\ntime=9:00\naction=1\n[TimeStatic2]\ntime=9:30\naction=9\n");
  actions.nankanResult = false;
  EXPECT_FALSE(TickAt(At(9, 0, 5)));
  // The failed refresh was marked done before it ran, so it is not tried again.
  EXPECT_FALSE(TickAt(At(9, 0, 10)));
  EXPECT_EQ(TakeCalls(), Calls({"UpdateKaisaiInfo"}));
  EXPECT_FALSE(TickAt(At(10, 0)));
  EXPECT_FALSE(TickAt(At(10, 0, 5)));
  EXPECT_EQ(TakeCalls(), Calls({"DownloadNankanKaisaiInfo"}));
}

TEST_F(SchedulerFixture, FloatingEventBeforePostTimeRunsOncePerRaceAndSkipsStartedRaces) {
  Meetings({Meeting(61)});
  // Races 1 to 4 posted at 10:00 to 11:30 and have started by 11:45; they are marked without
  // running. Race 5 (12:00) is due at 11:50 and race 6 (12:30) at 12:20.
  Profile("[TimeVariable3]\ntimediff=-10\naction=3\n");
  // Races 1 to 4 have started when the program comes up at 11:45.
  TickEvery5s(At(11, 45), At(12, 20));
  EXPECT_EQ(TakeCalls(), Calls({"DownloadData(255) 0:5odds", "DownloadData(255) 0:6odds"}));
  // The value 4 is the done bit of event number 3, 1 << (3 - 1).
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(table[0].EventDone[KaisaiRecord::Slot(r)], 4u) << r;
  EXPECT_EQ(table[0].EventDone[KaisaiRecord::Slot(7)], 0u);
  ASSERT_EQ(reports.size(), 2u);
  // True because the fake moved the odds file time to now.
  EXPECT_TRUE(reports[0].result) << "the odds file time came";
  EXPECT_EQ(reports[0].race, 5);
  const auto lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      LogLine(At(11, 50), "流動イベント", "イベントNo.3実行開始(大井05R) 発走:-10分=04")),
            lines.end());
}

TEST_F(SchedulerFixture, FloatingEventWindows) {
  // One race at 12:00. Event 2 (offset 0) is due only at the post time itself. Event 1 (+30) is
  // due from 12:30:00 through 13:30:59.
  Profile("[TimeVariable1]\ntimediff=30\naction=4\n[TimeVariable2]\ntimediff=0\naction=3\n");
  // One race at 12:00.
  const struct {
    DateTime now;
    std::vector<std::string> calls;
  } cases[] = {
      {At(11, 59, 59), {}},
      {At(12, 0, 0), {"DownloadData(255) 0:1odds"}},  // the post time itself
      {At(12, 0, 1), {}},                             // started: skipped
      {At(12, 29, 59), {}},
      {At(12, 30, 0), {"DownloadData(255) 0:1result"}},
      {At(13, 30, 59), {"DownloadData(255) 0:1result"}},
      {At(13, 31, 0), {}},
  };
  for (const auto& c : cases) {
    KaisaiRecord k = Meeting(61, kDay, 1);
    k.StartTime[0] = At(12, 0);
    Meetings({k});
    // Each case starts from a fresh table and fresh done marks.
    scheduler.InitializeEventFlag();
    TickAt(c.now);
    EXPECT_EQ(TakeCalls(), c.calls) << c.now.Format("hh:nn:ss");
  }
  // Skipped once means skipped for good; after post time, once only.
  scheduler.InitializeEventFlag();
  // From 12:00:03 the race has started, so event 2 is skipped and marked; event 1 runs once, at
  // 12:30.
  TickEvery5s(At(12, 0, 3), At(14, 0));
  EXPECT_EQ(TakeCalls(), Calls({"DownloadData(255) 0:1result"}));
}

TEST_F(SchedulerFixture, TwoFloatingEventsDueForOneRaceRunTheHigherAndTheNextRaceWaitsATick) {
  KaisaiRecord k = Meeting(61);
  // Race 6 moved to 12:04. At 11:56 both events are due for race 5 (12:00); only event 2 runs, and
  // both bits are set (value 3).
  k.StartTime[KaisaiRecord::Slot(6)] = At(12, 4);
  Meetings({k});
  Profile("[TimeVariable1]\ntimediff=-10\naction=2\n[TimeVariable2]\ntimediff=-5\naction=3\n");
  TickAt(At(11, 56));
  EXPECT_EQ(TakeCalls(), Calls({"DownloadData(255) 0:5odds"}));
  EXPECT_EQ(table[0].EventDone[KaisaiRecord::Slot(5)], 3u);
  EXPECT_EQ(LogLines().back(), LogLine(At(11, 56), "流動イベント", "イベントNo.2実行開始(大井05R) 発走:-5分=03"));
  // Race 6 has event 1 due from 11:54, but each meeting runs one race per tick, so its card
  // request waits for this tick.
  TickAt(At(11, 56, 5));
  EXPECT_EQ(TakeCalls(), Calls({"DownloadData(255) 0:6card"}));
  TickEvery5s(At(11, 56, 10), At(12, 0));
  // Event 2 for race 6 becomes due at 11:59.
  EXPECT_EQ(TakeCalls(), Calls({"DownloadData(255) 0:6odds"}));
}

TEST_F(SchedulerFixture, EveryMeetingOfTheDayHasItsOwnFloatingEvents) {
  // Both meetings have race 5 at 12:00. One tick runs a race for each meeting, in table order, and
  // logs each.
  Meetings({Meeting(61), Meeting(56)});
  Profile("[TimeVariable1]\ntimediff=-10\naction=3\n");
  TickAt(At(11, 50));
  EXPECT_EQ(TakeCalls(), Calls({"DownloadData(255) 0:5odds", "DownloadData(255) 1:5odds"}));
  const auto lines = LogLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2],
            LogLine(At(11, 50), "流動イベント", "イベントNo.1実行開始(大井05R) 発走:-10分=01"));
  EXPECT_EQ(lines.back(), LogLine(At(11, 50), "流動イベント", "イベントNo.1実行開始(浦和05R) 発走:-10分=01"));
}

TEST_F(SchedulerFixture, FloatingEventsBeyondThirtyTwoAreDoneOnceToo) {
  KaisaiRecord k = Meeting(61, kDay, 1);
  k.StartTime[0] = At(12, 0);
  Meetings({k});
  // Event numbers above 32 use bits 44 and 59 of the 64-bit EventDone. The -1 event is due at
  // 11:59 and the +15 event at 12:15.
  Profile("[TimeVariable45]\ntimediff=15\naction=4\n[TimeVariable60]\ntimediff=-1\naction=3\n");
  TickEvery5s(At(11, 58), At(13, 30));
  EXPECT_EQ(TakeCalls(), Calls({"DownloadData(255) 0:1odds", "DownloadData(255) 0:1result"}));
  EXPECT_EQ(table[0].EventDone[0], (std::uint64_t{1} << 44) | (std::uint64_t{1} << 59));
}

TEST_F(SchedulerFixture, EventsWithoutAnActionNeverRun) {
  Meetings({Meeting(61)});
  // A missing action key and action 0 both give no call and no report, all day long.
  Profile(
      "[TimeStatic1]\ntime=12:00\n[TimeStatic2]\ntime=12:00\naction=0\n"
      "[TimeVariable1]\ntimediff=-10\n[TimeVariable2]\ntimediff=-10\naction=0\n");
  for (DateTime t = At(8, 0); t <= At(23, 59); t = t.AddMinutes(1)) TickAt(t);
  EXPECT_EQ(TakeCalls(), Calls({}));
  EXPECT_TRUE(reports.empty());
}

TEST_F(SchedulerFixture, WhatEachActionCodeDoes) {
  const struct {
    std::int32_t action;
    std::vector<std::string> calls;
    bool result;
  } cases[] = {
      {1, {"UpdateKaisaiInfo"}, false},
      {2, {"DownloadData(255)"}, false},  // a fixed event has no race
      {3, {"DownloadData(255)"}, false},
      {4, {"DownloadData(255)"}, false},
      {5, {"DownloadData(255) 0:1card 0:2card 1:1card"}, true},
      {6, {"DownloadData(255) 0:1result 0:2result 1:1result"}, true},
      {7, {"CloseProgram"}, false},
      {8, {"ArchiveFile"}, false},
      {9, {"DownloadNankanKaisaiInfo"}, true},
      {10, {}, false},
      {-1, {}, false},
  };
  for (const auto& c : cases) {
    // Two meetings with 2 races and 1 race. A fixed event has race 0, so actions 2 to 4 request
    // nothing, while 5 and 6 request every race of every meeting.
    Meetings({Meeting(61, kDay, 2), Meeting(57, kDay, 1)});
    Profile("[TimeStatic1]\ntime=9:00\naction=" + std::to_string(c.action) + "\n");
    reports.clear();
    TickAt(At(9, 0));
    EXPECT_EQ(TakeCalls(), c.calls) << c.action;
    // Action 10 runs nothing but is still reported, with false; action -1 is not reported at all.
    ASSERT_EQ(reports.size(), c.action > 0 ? 1u : 0u) << c.action;
    if (c.action > 0) {
      EXPECT_EQ(reports[0].result, c.result) << c.action;
      EXPECT_EQ(reports[0].action, c.action);
    }
  }
}

TEST_F(SchedulerFixture, ARaceActionFailsWhenNoFileCame) {
  Meetings({Meeting(61)});
  // With the -40 offset, race 1 (10:00) is due at 9:20; no file comes, so the run reports false.
  Profile("[TimeVariable1]\ntimediff=-40\naction=2\n");
  actions.downloadsArrive = false;
  TickAt(At(9, 20));
  EXPECT_EQ(TakeCalls(), Calls({"DownloadData(255) 0:1card"}));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(reports[0].result);
}

TEST_F(SchedulerFixture, EndingTheProgramStopsTheTick) {
  Meetings({Meeting(61)});
  Profile("[TimeStatic1]\ntime=9:50\naction=7\n[TimeVariable1]\ntimediff=-10\naction=3\n");
  // The fixed CloseProgram and race 1's floating event are both due at 9:50. Closing ends the tick
  // before any floating event runs.
  TickAt(At(9, 50));
  EXPECT_EQ(TakeCalls(), Calls({"CloseProgram"}));
}

TEST_F(SchedulerFixture, ATickInsideARunningActionIsSkippedAndLogged) {
  Meetings({Meeting(61)});
  Profile("[TimeVariable1]\ntimediff=-10\naction=3\n[TimeVariable2]\ntimediff=-5\naction=3\n");
  bool inner = true;
  actions.duringDownload = [&] {
    // The pass lets window events run; the timer fires 5 seconds later.
    clock.Set(clock.Now().AddSeconds(300));
    inner = scheduler.RunTimeEvents();
  };
  TickAt(At(9, 50));
  EXPECT_FALSE(inner);
  EXPECT_EQ(scheduler.SkippedTicks(), 1);
  EXPECT_EQ(TakeCalls(), Calls({"DownloadData(255) 0:1odds"}));
  EXPECT_EQ(LogLines().back(),
            LogLine(At(9, 55), "RunTimeEvents", "前回のイベントを実行中のため、このタイマーを見送りました"));
  actions.duringDownload = nullptr;
  // The skipped tick marked nothing, so event 2 runs at the next tick.
  EXPECT_TRUE(TickAt(At(9, 55, 5)));
  EXPECT_EQ(TakeCalls(), Calls({"DownloadData(255) 0:1odds"}));
}

// Another process writes the program folder: a tick with an event due runs
// and marks nothing, and the event runs at the first tick that can begin.
// Ticks with nothing due do not ask.
TEST_F(SchedulerFixture, AnEventThatCannotBeginIsTriedAgainAtTheNextTick) {
  const struct {
    const char* name;
    DateTime meetingDay;
    const char* profile;
    DateTime due;
    std::vector<std::string> calls;
  } cases[] = {
      {"fixed", kDay, "[TimeStatic1]\ntime=12:00\naction=8\n", At(12, 0), {"ArchiveFile"}},
      {"other day", kDay.AddDays(-1), "[TimeStatic1]\ntime=9:00\naction=1\n", At(9, 0, 5), {"UpdateKaisaiInfo"}},
      {"floating", kDay, "[TimeVariable1]\ntimediff=-10\naction=3\n", At(9, 50), {"DownloadData(255) 0:1odds"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Meetings({Meeting(61, c.meetingDay)});
    Profile(c.profile);
    actions.begins = actions.ends = 0;
    // Five seconds early nothing is due, so the tick does not call BeginActions.
    TickAt(c.due.AddSeconds(-5));
    EXPECT_EQ(actions.begins, 0) << "nothing due yet";
    actions.mayBegin = false;
    // Each of the three ticks asks to begin, is refused and returns false; no event is marked.
    for (int tick = 0; tick < 3; ++tick) EXPECT_FALSE(TickAt(c.due.AddSeconds(5 * tick)));
    EXPECT_EQ(TakeCalls(), Calls({}));
    EXPECT_EQ(actions.begins, 3);
    EXPECT_EQ(table[0].EventDone[0], 0u);
    actions.mayBegin = true;
    // Still inside the window; the event runs, and EndActions is called once.
    TickAt(c.due.AddSeconds(15));
    EXPECT_EQ(TakeCalls(), c.calls);
    EXPECT_EQ(actions.ends, 1);
    // With nothing due this tick does not ask, so the count stays at the four asks made earlier.
    TickAt(c.due.AddSeconds(20));
    EXPECT_EQ(TakeCalls(), Calls({})) << "done once it ran";
    EXPECT_EQ(actions.begins, 4);
  }
}

TEST_F(SchedulerFixture, AHostileProfileRunsOnlyActionsItNames) {
  // Holds an unknown action, an unreadable time, a repeated section, offsets out of range and the
  // largest int action.
  std::string bytes = text::EncodeCp932(
      "[TimeStatic1]\r\ntime=12:00\r\naction=12\r\n[TimeStatic2]\r\ntime=noon\r\naction=7\r\n"
      "[TimeStatic3]\r\ntime=12:05\r\naction=-8\r\n[TimeStatic3]\r\ntime=12:06\r\naction=7\r\n"
      "[TimeVariable1]\r\ntimediff=99999\r\naction=3\r\n[TimeVariable2]\r\ntimediff=-5\r\naction=2147483647\r\n"
      "[TimeVariable3]\r\ntimediff=-32768\r\naction=8\r\n");
  std::mt19937 rng(3);
  // 4096 pseudo-random bytes from a fixed seed, so every run reads the same profile.
  for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>(rng()));
  // A valid section after the garbage, which the 12 result downloads show is still loaded.
  bytes += "\r\n[TimeVariable4]\r\ntimediff=+2\r\naction=4\r\n";
  ASSERT_TRUE(scheduler.LoadEventProfile(dir.Write("VelmoraTimeEvent.txt", bytes)));
  scheduler.InitializeEventFlag();
  Meetings({Meeting(61)});
  for (DateTime t = At(8, 0); t <= At(23, 59); t = t.AddMinutes(1)) TickAt(t);
  // TimeVariable3 (-32768 minutes, weeks before) is due for every race that
  // has not started; TimeVariable4 two minutes after each post time.
  std::vector<std::string> calls = TakeCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ArchiveFile"), 12);
  // Twelve archive calls plus twelve TimeVariable4 downloads leave room for no other call; action
  // 7 never runs.
  EXPECT_EQ(calls.size(), 24u);
  for (const TimeEventReport& r : reports) {
    EXPECT_TRUE(r.action == 8 || r.action == 4 || r.action == 12 || r.action == 2147483647) << r.action;
  }
}

}  // namespace
}  // namespace velmora
