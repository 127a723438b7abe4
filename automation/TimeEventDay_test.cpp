// A whole racing day of the simulated site driven by the example profile,
// tick by tick every 5 seconds from 8:00: the meetings in the morning, race
// cards and odds before every race, results after it, the archive at night
// and the end. The download pass here is done directly with clsSPAT4, the
// way the automation object's pass does it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "automation/LzhArchive.h"
#include "automation/NankanApiDownload.h"
#include "automation/NankanApiSession.h"
#include "automation/TimeEventRules.h"
#include "automation/TimeEventScheduler.h"
#include "automation/clsArchive.h"
#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/ScriptedUserInterface.h"
#include "core/Settings.h"
#include "core/testsupport/TempDir.h"
#include "racefiles/Timeline.h"
#include "spat4/SessionSetup.h"
#include "spat4/clsSPAT4.h"
#include "tools/spat4sim/Spat4SimServer.h"

namespace velmora {
namespace {

// The day the simulated site serves; the clock starts at 8:00 of it, so the morning meeting
// refresh runs before the table holds any meeting of that day.
const DateTime kDay = DateTime::FromDate(2024, 5, 20);

// The time events' work done with a SPAT4 session of its own.
class SessionActions : public TimeEventActions {
 public:
  SessionActions(const Environment& env, const SiteConfig& site, Settings& settings, MeetingTable& meetings)
      : env_(env), site_(site), settings_(settings), meetings_(meetings), session_(env, site) {
    session_.SetPagePause(std::chrono::milliseconds(0));
  }

  // Logs in and out before analysing the meeting page, then replaces the whole table with the
  // analysed records, saves them and takes LastDate from the first entry; false when the login
  // fails or no meeting was found.
  bool UpdateKaisaiInfo() override {
    Prepare();
    if (!session_.Login()) {
      env_.ui.SetLoginProgressMax(10);
      return false;
    }
    session_.Logout();
    const int n = session_.AnalyseKaisaiInfo();
    if (n <= 0) return false;
    std::vector<KaisaiRecord> day;
    for (int i = 0; i < n; ++i) day.push_back(session_.GetKaisai(i));
    meetings_.Replace(day);
    session_.SaveKaisaiInfo(meetings_.Entries());
    settings_.LastDate = meetings_[0].Date;
    return true;
  }

  // Walks the table the way the pass does: each requested page of each race is fetched into a copy
  // of the record, the copy's race facts go back into the table whether or not the fetch worked,
  // and the request is cleared only on success, so a failed page stays requested for the next
  // pass.
  void DownloadData(std::int32_t mask) override {
    ++passes;
    Prepare();
    session_.SetOddsFlag(mask);
    session_.SetHideDownload(true);
    if (session_.Login()) {
      for (int i = 0; i < meetings_.Count(); ++i) {
        const KaisaiRecord& k = meetings_[i];
        session_.SetKaisaiID(i + 1);
        // All twelve slots are looked at; a race beyond the meeting's RaceNo is fetched only when
        // it is requested.
        for (int r = 1; r <= kMaxRaces; ++r) {
          const int s = KaisaiRecord::Slot(r);
          auto fetch = [&](RaceFileKind kind) {
            KaisaiRecord work = k;
            const bool ok = (kind == RaceFileKind::Raceform  ? session_.FetchRaceform(work, r)
                             : kind == RaceFileKind::Seiseki ? session_.FetchSeiseki(work, r)
                                                             : session_.FetchOdds(work, r))
                                .Ok();
            meetings_.TakeRaceFacts(i, r, work);
            if (ok) meetings_.Request(i, r, kind, false);
          };
          if (k.DownloadRaceform[s] == 1) fetch(RaceFileKind::Raceform);
          if (k.DownloadSeiseki[s] == 1) fetch(RaceFileKind::Seiseki);
          if (k.DownloadOdds[s] == 1) fetch(RaceFileKind::Odds);
        }
      }
      session_.SaveKaisaiInfo(meetings_.Entries());
      session_.Logout();
    }
    // Runs whether or not the login succeeded, as TimeEventActions requires, because RequestRace
    // judges a race action by these file times.
    meetings_.RefreshFileTimes([this](const KaisaiRecord& m) { return session_.FileTimesOf(m); });
  }

  // The archive goes into a year folder under the archive setting, named from the first meeting's
  // date; the test later looks for it under that folder.
  void ArchiveFile() override {
    const DateTime date = meetings_[0].Date;
    const std::filesystem::path folder = PathFromUtf8(settings_.Archive) / date.Format("yyyy");
    std::filesystem::create_directories(folder);
    clsArchive archive(env_);
    archive.SetFolder(folder);
    archive.SetRaceDate(date);
    archive.Archive(PathFromUtf8(settings_.Data));
  }

  bool DownloadNankanKaisaiInfo() override {
    NankanApiAccount account{settings_, PathFromUtf8(settings_.Data)};
    return velmora::DownloadNankanKaisaiInfo(
        env_, [&] { return std::make_unique<NankanApiSession>(env_, site_, account); }, PathFromUtf8(settings_.Data),
        meetings_, settings_.LastDate);
  }

  // Only records the request; the tick loop below stops on it.
  void CloseProgram() override { closed = true; }

  bool closed = false;
  int passes = 0;

 private:
  // Called before each login so the session always uses the current settings, the data folder and
  // the saved-pages folder.
  void Prepare() { SetUpSession(session_, settings_, {PathFromUtf8(settings_.Data), env_.programFolder.SavedPages()}); }

  const Environment& env_;
  const SiteConfig& site_;
  Settings& settings_;
  MeetingTable& meetings_;
  clsSPAT4 session_;
};

struct EventRun {
  DateTime at;
  TimeEventReport report;
};

TEST(TimeEventDay, TheExampleProfileRunsASimulatedDay) {
  test::TempDir dir;
  // The clock is shared with the simulator, so the site and the scheduler see the same time as the
  // loop moves it.
  auto clock = std::make_shared<ManualClock>(DateTime(kDay.Serial() + DateTime::FromTime(8, 0).Serial()));
  ScriptedUserInterface ui;
  Environment env{dir.path(), *clock, ui};
  spat4sim::Spat4SimOptions o;
  o.seed = 3;
  o.date = kDay;
  o.clock = clock;
  o.keepAliveSeconds = 1;
  spat4sim::Spat4SimServer sim(o);
  std::string error;
  ASSERT_TRUE(sim.Start(&error)) << error;
  SiteConfig site;
  ASSERT_TRUE(site.SetSiteUrl(sim.BaseUrl(), error));
  ASSERT_TRUE(site.SetCaFile(sim.CaPath().string(), error));

  Settings settings;
  settings.ID = 12345678;
  settings.Birth = DateTime::FromDate(1970, 1, 1);
  settings.Data = PathToUtf8(dir / "data") + "/";
  settings.Archive = PathToUtf8(dir / "archive");
  std::filesystem::create_directories(dir / "data");
  MeetingTable table;
  SessionActions actions(env, site, settings, table);
  TimeEventScheduler scheduler(env, actions, table);
  ASSERT_TRUE(scheduler.LoadEventProfile(std::filesystem::path(VELMORA_EXAMPLES) / "VelmoraTimeEvent.txt"));
  scheduler.InitializeEventFlag();
  std::vector<EventRun> runs;
  // Each report is stored with the clock time of the tick that produced it.
  scheduler.SetListener([&](const TimeEventReport& r) { runs.push_back({clock->Now(), r}); });

  // Every 5 seconds, each tick's time computed afresh (no drift from adding up).
  const DateTime start = clock->Now();
  for (int tick = 1; !actions.closed && clock->Now() < kDay.AddDays(1); ++tick) {
    // The tick runs before the clock moves, so the first tick is at 8:00:00 and tick n is at 8:00
    // plus 5·(n−1) seconds.
    scheduler.RunTimeEvents();
    clock->Set(start.AddSeconds(5.0 * tick));
  }
  ASSERT_TRUE(actions.closed) << "the day ends with action 7";
  // Everything runs on one thread here, so no tick can arrive while another is busy.
  EXPECT_EQ(scheduler.SkippedTicks(), 0);

  // Fixed events: the meetings at 8:30, the archive at 22:00, the end at 22:30.
  std::vector<std::tuple<int, std::string>> fixed;
  for (const EventRun& r : runs) {
    if (r.report.fixed) fixed.emplace_back(r.report.number, r.at.Format("hh:nn:ss"));
  }
  // Event 1 runs at 8:30:05 and not at 8:30:00: before the refresh there is no meeting day, so
  // IsOtherDayDue applies, and it needs the event time to be strictly earlier than now. Events 2
  // and 3 run on the dot because IsFixedDue accepts 0 minutes.
  EXPECT_EQ(fixed, (std::vector<std::tuple<int, std::string>>{{1, "08:30:05"}, {2, "22:00:00"}, {3, "22:30:00"}}));
  const int meetings = static_cast<int>(sim.Day().Meetings().size());
  ASSERT_EQ(table.Count(), meetings);
  ASSERT_EQ(table.Count(), 2) << "seed 3 is a day of two meetings, each with floating events of its own";
  ASSERT_EQ(table[0].Date, kDay);
  EXPECT_EQ(settings.LastDate, kDay);

  // Floating events: each once per race of every meeting, within a minute
  // of its time, and every one of them a success.
  const int diffs[] = {-40, -30, -10, -3, 15};
  std::map<std::tuple<int, int, int>, DateTime> floating;
  for (const EventRun& r : runs) {
    if (r.report.fixed) continue;
    const auto key = std::make_tuple(r.report.meeting, r.report.race, r.report.number);
    // A second report for the same meeting, race and event fails the emplace and so shows that the
    // event ran twice.
    EXPECT_TRUE(floating.emplace(key, r.at).second) << "twice: " << r.report.message;
    EXPECT_TRUE(r.report.result) << r.report.message;
  }
  clsHorseRace codes;
  Timeline timeline(env);
  timeline.SetFolder(dir / "data");
  const std::string index = test::TempDir::Read(timeline.IndexPath(kDay));
  int races = 0;
  for (int m = 0; m < table.Count(); ++m) {
    const KaisaiRecord& k = table[m];
    for (int r = 1; r <= k.RaceNo; ++r, ++races) {
      SCOPED_TRACE(codes.GetCourse(k.Course) + std::to_string(r) + "R");
      const int s = KaisaiRecord::Slot(r);
      const DateTime post = k.StartTime[s];
      for (int e = 1; e <= 5; ++e) {
        auto it = floating.find({m, r, e});
        ASSERT_NE(it, floating.end()) << "event " << e << " did not run";
        const DateTime due = post.AddMinutes(diffs[e - 1]);
        // The delay must lie in [0, 60) seconds. Since only one floating event per meeting runs in
        // a tick, two events due together would push one of them later.
        const std::int64_t late = timeevent::StoredSeconds(it->second) - timeevent::StoredSeconds(due);
        EXPECT_TRUE(late >= 0 && late < 60) << "event " << e << " " << late << " s late";
      }
      // The odds three times before the race, kept as timeline snapshots;
      // the race card before it and the results after it.
      TimelineRecord snapshots;
      ASSERT_TRUE(Timeline::ReadRecord(index, Timeline::RecordNumber(k.Course, r), snapshots));
      // Three of the profile's events fetch odds before post time, and each pass keeps a timeline
      // copy, so there are three snapshots.
      EXPECT_EQ(snapshots.Count, 3);
      EXPECT_LT(snapshots.Time, post);
      EXPECT_GT(k.RaceformTime[s].Serial(), 0);
      EXPECT_GT(k.SeisekiTime[s].Serial(), 0);
      // The field size read from the race card and the results matches the simulated race.
      EXPECT_EQ(k.Tou[s], sim.Race(k.Course, r)->Race().FieldSize());
    }
  }
  // Exactly five reports per existing race, so no event fired for a race number beyond a meeting's
  // RaceNo.
  EXPECT_EQ(static_cast<int>(floating.size()), races * 5) << "no event ran for a race that does not exist";
  // Every floating event starts exactly one pass; the fixed events (refresh, archive, end) start
  // none.
  EXPECT_EQ(actions.passes, races * 5);

  // The archive holds the day's files.
  std::vector<LzhMember> members;
  ASSERT_TRUE(LzhArchive::List(dir / "archive" / "2024" / "spat4_20240520.lzh", members, &error)) << error;
  std::set<std::string> names;
  for (const LzhMember& member : members) names.insert(member.name);
  EXPECT_TRUE(names.count("KaisaiInfo.KAI"));
  const std::string course = codes.GetCourse(table[0].Course);
  for (const char* suffix : {"01R出馬表.RF", "01Rオッズ.ODD", "01R成績.SEI"})
    EXPECT_TRUE(names.count(course + suffix)) << suffix;
  // The third odds snapshot of race 1 is in the archive too, not only the plain race files.
  EXPECT_TRUE(names.count(Timeline::SnapshotName(course, 1, 3))) << "the third snapshot of race 1";
}

}  // namespace
}  // namespace velmora
