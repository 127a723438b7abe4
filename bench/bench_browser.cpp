// The odds browser on a 16-runner race with all seven bet types switched
// on, offscreen, over two races downloaded from the simulated site when the
// program starts (a few seconds before the first figure).
//
//   BM_RaceSwitch  one race change between two 16-runner races: the three
//                  race files read, the figures computed, every grid filled
//                  and the window painted once (target: median <= 8 ms)
//   BM_ReloadWithTickets
//                  a reload with the 買い目 window open on a 98-ticket 3連単
//                  formation of the marks: the list, stakes and values
//                  rebuilt and both windows painted once (target: within
//                  the race switch's budget, median <= 6 ms)
//   BM_RaceSwitchWithMovement
//                  the same with the movement view open: its provider asked
//                  for the race's movement (hand-made here, 30 snapshots of
//                  every runner), the chart and the pools' table refilled and
//                  both windows painted once (target: median <= 8 ms)
//   BM_RaceSwitchWithTimeline
//                  the same on real snapshots: the same two races downloaded
//                  30 times a minute apart with timeline copies (as the
//                  timed downloads keep them), the view reading them through
//                  its own loader; the first visit of each race reads its 30
//                  snapshots, later ones find them read (target: median <= 8 ms)
//   BM_Reload      the shown race's odds file newer in the meeting table:
//                  the 5-second check reloads it and the window is painted
//                  (target: median <= 8 ms)
//   BM_ReloadWithTimeline
//                  the same with the movement view open on the 30 real
//                  snapshots: the reload asks the view's loader again, which
//                  finds the snapshots read (target: median <= 8 ms)
// Both report rss_mb, the resident memory of the whole program with the
// browser open (target: < 100 MB; the simulated site runs in the same
// process), and BM_RaceSwitch paints, the odds matrix's paints per switch
// (1: the window is painted once). Medians are over ten repetitions in one
// process.
//
//   build/release/bench/bench_browser [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "automation/clsVelmora.h"
#include "core/ScriptedUserInterface.h"
#include "core/testsupport/TempDir.h"
#include "program/testsupport/SimOddsDay.h"
#include "tools/spat4sim/SimTestSite.h"
#include "ui/oddsbrowser/OffscreenBrowser.h"
#include "windowlogic/movement/testsupport/HandMadeMovement.h"

namespace velmora {
namespace {

double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// The program's state with two races downloaded, and the browser.
struct Day {
  test::TempDir home;
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(DateTime::FromCivil({2024, 5, 20, 23, 0, 0}));
  spat4sim::SimTestSite sim;
  ScriptedUserInterface ui;
  Environment env{home.path(), *clock, ui};
  mMain main{env, ""};
  std::unique_ptr<OffscreenBrowser> view;
  int meeting = 0;
  int raceA = 0;
  int raceB = 0;
  std::uint64_t daySeed = 0;  // the simulated site's day found
  std::string error;

  // The first seed of the simulated site whose day has a meeting with two
  // 16-runner races.
  bool Prepare() {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      if (TryDay(seed)) {
        daySeed = seed;
        return Open();
      }
      if (!error.empty()) return Fail(error);
    }
    return Fail("no simulated day with two 16-runner races in one meeting");
  }

  bool TryDay(std::uint64_t seed) {
    sim = spat4sim::SimTestSite{};
    std::error_code ec;
    std::filesystem::remove_all(home / "data", ec);
    if (!sim.Start(seed, DateTime::FromDate(2024, 5, 20), clock)) return Error(sim.error);
    if (!test::DownloadSimulatedMeetings(main, env, sim.site)) return Error("no meetings");
    // Race cards first (one page a race) to find two 16-runner races of one
    // meeting, then their odds of every bet type and results.
    clsVelmora velmora(env, sim.site, ProgramState{main.Settings, main.Meetings()});
    velmora.SetHideDownload(1);
    for (int i = 0; i < main.Meetings().Count(); ++i) {
      for (int r = 1; r <= kMaxRaces; ++r) main.Meetings().Request(i, r, RaceFileKind::Raceform);
    }
    if (!velmora.DownloadData(255).Ran()) return Error("the download pass did not run");
    if (!FindRaces()) return false;
    const KaisaiRecord& k = main.Meetings()[meeting];
    for (int r : {raceA, raceB}) {
      main.Meetings().Request(meeting, r, RaceFileKind::Odds);
      main.Meetings().Request(meeting, r, RaceFileKind::Seiseki);
    }
    if (!velmora.DownloadData(255).Ran() || k.OddsTime[KaisaiRecord::Slot(raceB)].IsEmpty()) return Error("no odds");
    return true;
  }

  bool FindRaces() {
    for (meeting = 0; meeting < main.Meetings().Count(); ++meeting) {
      const KaisaiRecord& k = main.Meetings()[meeting];
      raceA = raceB = 0;
      for (int r = 1; r <= std::min<int>(k.RaceNo, kMaxRaces); ++r) {
        if (k.Tou[KaisaiRecord::Slot(r)] != 16) continue;
        (raceA == 0 ? raceA : raceB) = r;
        if (raceB != 0) return true;
      }
    }
    return false;
  }

  bool Open() {
    view = std::make_unique<OffscreenBrowser>(main);
    view->Open(meeting, raceA);
    return true;
  }
  bool Error(const std::string& why) {
    error = why;
    return false;
  }
  bool Fail(const std::string& why) {
    std::fprintf(stderr, "bench_browser: %s\n", why.c_str());
    return false;
  }
};

Day* day = nullptr;

// The timed loop: the view switches between the day's two races (every
// iteration a change, whichever race the last repetition left shown); the
// odds matrix's paints per switch and the process's memory are reported.
void SwitchRaces(benchmark::State& state, OffscreenBrowser& view) {
  const int paintsBefore = view.MatrixPaints();
  for (auto _ : state) view.SelectRace(view.ShownRace() == day->raceA ? day->raceB : day->raceA);
  state.counters["paints"] =
      static_cast<double>(view.MatrixPaints() - paintsBefore) / static_cast<double>(state.iterations());
  state.counters["rss_mb"] = ResidentMegabytes();
}

void BM_RaceSwitch(benchmark::State& state) { SwitchRaces(state, *day->view); }
BENCHMARK(BM_RaceSwitch)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_RaceSwitchWithMovement(benchmark::State& state) {
  day->view->SetMovementProvider([](const KaisaiRecord&, int, const windowlogic::RaceData& race) {
    return windowlogic::test::MakeMovementOf(race, 30);
  });
  day->view->ShowMovementView(true);
  SwitchRaces(state, *day->view);
  day->view->ShowMovementView(false);
}
BENCHMARK(BM_RaceSwitchWithMovement)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// The two races downloaded 30 times with timeline copies, and a browser on
// them with the movement view open: made once for every repetition (a day
// takes some seconds), on the first call.
struct TimelineDay {
  test::SimOddsDay day;
  std::unique_ptr<OffscreenBrowser> view;
  std::string error;
};

std::unique_ptr<TimelineDay> timelineDay;  // dropped in main, before the application

TimelineDay& Timeline() {
  if (timelineDay) return *timelineDay;
  timelineDay = std::make_unique<TimelineDay>();
  TimelineDay& t = *timelineDay;
  test::SimOddsDayOptions o;
  o.seed = day->daySeed;
  o.meetings = {day->meeting};
  o.races = {day->raceA, day->raceB};
  o.snapshots = 30;
  o.minutesApart = 1;
  o.mask = 5;  // what the series take; the last pass has every bet type
  if (!t.day.Make(o)) {
    t.error = "no timeline: " + t.day.Error();
    return t;
  }
  t.view = std::make_unique<OffscreenBrowser>(t.day.Main());
  t.view->Open(day->meeting, day->raceA);
  t.view->ShowMovementView(true);
  return t;
}

void BM_RaceSwitchWithTimeline(benchmark::State& state) {
  TimelineDay& timeline = Timeline();
  if (!timeline.view) {
    state.SkipWithError(timeline.error.c_str());
    return;
  }
  SwitchRaces(state, *timeline.view);
}
BENCHMARK(BM_RaceSwitchWithTimeline)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// Newer odds of the shown race in the meeting table, then the 5-second
// check; whether it reloaded. The table tells the window once the check is
// done (the batch), so what is timed is the check's reload and paint.
bool NewerOdds(MeetingTable& table, int meeting, int slot, OffscreenBrowser& view) {
  const MeetingTable::Batch batch(table);
  const auto s = static_cast<std::size_t>(slot);
  const KaisaiRecord& k = table[meeting];
  table.SetRaceFileTimes(meeting, slot + 1, k.OddsTime[s].AddSeconds(1), k.RaceformTime[s], k.SeisekiTime[s]);
  return view.CheckForNewFiles();
}

void BM_Reload(benchmark::State& state) {
  day->view->SelectRace(day->raceA);
  const int slot = KaisaiRecord::Slot(day->raceA);
  for (auto _ : state) {
    if (!NewerOdds(day->main.Meetings(), day->meeting, slot, *day->view)) state.SkipWithError("no reload");
  }
  state.counters["rss_mb"] = ResidentMegabytes();
}
BENCHMARK(BM_Reload)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_ReloadWithTimeline(benchmark::State& state) {
  TimelineDay& timeline = Timeline();
  if (!timeline.view) {
    state.SkipWithError(timeline.error.c_str());
    return;
  }
  timeline.view->SelectRace(day->raceA);
  const int slot = KaisaiRecord::Slot(day->raceA);
  for (auto _ : state) {
    if (!NewerOdds(timeline.day.Main().Meetings(), day->meeting, slot, *timeline.view))
      state.SkipWithError("no reload");
  }
  state.counters["rss_mb"] = ResidentMegabytes();
}
BENCHMARK(BM_ReloadWithTimeline)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// A reload with the 買い目 window open on a 3連単 formation of the marks
// (◎ 1 / ▲ 7 / × 8: 1 × 7 × 14 = 98 tickets with stakes and values): the
// window's list is rebuilt and painted with the browser's.
void BM_ReloadWithTickets(benchmark::State& state) {
  day->view->SelectRace(day->raceA);
  static const bool marked = [] {  // a second click would take a mark away
    day->view->ShowTicketsView(true, 7, 8);
    return true;
  }();
  (void)marked;
  const int slot = KaisaiRecord::Slot(day->raceA);
  for (auto _ : state) {
    if (!NewerOdds(day->main.Meetings(), day->meeting, slot, *day->view)) state.SkipWithError("no reload");
  }
  state.counters["tickets"] = day->view->TicketCount();
  state.counters["rss_mb"] = ResidentMegabytes();
}
BENCHMARK(BM_ReloadWithTickets)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  velmora::OffscreenBrowser::StartApplication();
  velmora::Day prepared;
  if (!prepared.Prepare()) return 1;
  velmora::day = &prepared;
  std::fprintf(stderr, "meeting %d, races %d and %d, 16 runners, every bet type on\n", prepared.meeting, prepared.raceA,
               prepared.raceB);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  velmora::timelineDay.reset();
  velmora::day = nullptr;
  return 0;
}
