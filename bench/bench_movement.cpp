// The odds timeline of a 16-runner race with 30 snapshots, downloaded from
// the simulated site at 30 clock times with every bet type (so each
// snapshot is a whole odds file, about 60 KB), read back for the odds
// browser's movement view. The day is made when the program starts (some
// seconds before the first figure).
//
//   BM_ReadTimeline/uncached   the reader with nothing kept: timeline.idx,
//                              then the head and the last line of each of
//                              the 30 files (target: median <= 1 ms)
//   BM_ReadTimeline/cached     the same race again: only the files' sizes
//                              and times are looked at (a switch back)
//   BM_LoadMovement/uncached   MovementLoader::Load: the read above plus
//   BM_LoadMovement/cached     every figure (30 × 16 points, 馬連換算 per
//                              snapshot, the pool shares of the latest odds)
//
// The files lie in the page cache after the first run, as they do for the
// browser (they were just written by the download). Medians (and the best
// run, "min") are over ten repetitions in one process.
//
//   build/release/bench/bench_movement [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "program/testsupport/SimOddsDay.h"
#include "racefiles/RaceDataStore.h"
#include "racefiles/TimelineReader.h"
#include "tools/spat4sim/SimDay.h"
#include "windowlogic/movement/MovementLoader.h"
#include "windowlogic/oddsbrowser/RaceLoader.h"

namespace velmora {
namespace {

constexpr int kSnapshots = 30;

struct Prepared {
  test::SimOddsDay day;
  KaisaiRecord meeting;
  int race = 0;
  windowlogic::RaceData latest;

  bool Make() {
    test::SimOddsDayOptions o;
    o.snapshots = kSnapshots;
    o.minutesApart = 1;
    for (std::uint64_t seed = 1; seed <= 40 && race == 0; ++seed) {
      const spat4sim::SimDay sim = spat4sim::SimDay::Generate(seed, o.date);
      for (const spat4sim::SimRace& r : sim.Meetings()[0].races) {
        if (r.FieldSize() != 16) continue;
        o.seed = seed;
        race = r.number;
        break;
      }
    }
    if (race == 0) return Fail("no simulated day with a 16-runner race");
    o.races = {race};
    if (!day.Make(o)) return Fail(day.Error());
    meeting = day.Meeting(0);
    RaceDataStore store(day.Env());
    windowlogic::LoadRace(store, day.DataFolder(), meeting, race, latest);
    return true;
  }
  static bool Fail(const std::string& why) {
    std::fprintf(stderr, "bench_movement: %s\n", why.c_str());
    return false;
  }
};

Prepared* prepared = nullptr;

// The best repetition beside the median: on a machine shared with other work
// it tells what the code costs.
double Min(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }

// Both benchmarks: without the cache (every file read again) and with it,
// ten repetitions each.
void UncachedAndCached(benchmark::internal::Benchmark* b) {
  b->ArgName("cached")
      ->Arg(0)
      ->Arg(1)
      ->Unit(benchmark::kMicrosecond)
      ->Repetitions(10)
      ->ComputeStatistics("min", Min)
      ->ReportAggregatesOnly(true);
}

void BM_ReadTimeline(benchmark::State& state) {
  const bool cached = state.range(0) != 0;
  TimelineReader reader;
  reader.Read(prepared->day.DataFolder(), prepared->meeting, prepared->race);
  std::size_t snapshots = 0;
  for (auto _ : state) {
    if (!cached) reader.Forget();
    snapshots = reader.Read(prepared->day.DataFolder(), prepared->meeting, prepared->race).Snapshots.size();
  }
  if (snapshots != kSnapshots) state.SkipWithError("not every snapshot was read");
  state.counters["snapshots"] = static_cast<double>(snapshots);
}
BENCHMARK(BM_ReadTimeline)->Apply(UncachedAndCached);

void BM_LoadMovement(benchmark::State& state) {
  const bool cached = state.range(0) != 0;
  windowlogic::MovementLoader loader;
  loader.Load(prepared->day.DataFolder(), prepared->meeting, prepared->race, prepared->latest);
  std::size_t horses = 0;
  for (auto _ : state) {
    if (!cached) loader.Forget();
    const windowlogic::RaceMovement m =
        loader.Load(prepared->day.DataFolder(), prepared->meeting, prepared->race, prepared->latest);
    horses = m.Horses.size();
    benchmark::DoNotOptimize(m);
  }
  if (horses != 16) state.SkipWithError("not 16 horses");
}
BENCHMARK(BM_LoadMovement)->Apply(UncachedAndCached);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  auto day = std::make_unique<velmora::Prepared>();
  if (!day->Make()) return 1;
  velmora::prepared = day.get();
  std::fprintf(stderr, "race %d of meeting 0, 16 runners, %d snapshots\n", day->race, velmora::kSnapshots);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  velmora::prepared = nullptr;
  return 0;
}
