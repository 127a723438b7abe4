// Tickets of a 16-runner race, headless.
//
//   BM_TrifectaFormation  3連単 formation 1 / 2..16 / 2..16 (1 × 15 × 14,
//                         210 points): the tickets with their odds and
//                         values, and stakes for a budget of 100,000 yen
//                         (target: < 1 ms)
//   BM_TrioBox            3連複 box of all 16 (560 points), the same
//   BM_WideBox            ワイド box of all 16 (120 points), each value a
//                         sum over the third horses
//
//   build/release/bench/bench_tickets

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>

#include "windowlogic/tickets/Tickets.h"

namespace {

using namespace velmora;
using namespace velmora::windowlogic;

// 16 runners with Harville odds from a spread of win chances.
RaceData SixteenRunners() {
  RaceData race;
  race.FieldSize = 16;
  WinChances p(16);
  for (std::size_t h = 0; h < 16; ++h) p[h] = 1.0 / static_cast<double>(h + 2);
  const double sum = std::accumulate(p.begin(), p.end(), 0.0);
  for (double& v : p) v /= sum;
  auto odds = [](double chance, double rate) { return std::max(10, static_cast<std::int32_t>(rate / chance * 10)); };
  for (std::size_t a = 0; a < 16; ++a) {
    race.Odds.TanFukuWaku.Tansho[a] = odds(p[a], 0.8);
    for (std::size_t b = 0; b < 16; ++b) {
      if (a == b) continue;
      race.Odds.Umaren.Umaren[a][b] = odds(QuinellaChance(p, a, b), 0.75);
      race.Odds.Wide.Lower[a][b] = odds(WideChance(p, a, b) / 3, 0.75);
      for (std::size_t c = 0; c < 16; ++c) {
        if (c == a || c == b) continue;
        race.Odds.Sanrentan.Odds[a][b][c] = odds(TrifectaChance(p, a, b, c), 0.75);
        race.Odds.Sanrenpuku.Odds[a][b][c] = odds(TrioChance(p, a, b, c), 0.75);
      }
    }
  }
  return race;
}

void Run(benchmark::State& state, const TicketRequest& request, int points) {
  static const RaceData race = SixteenRunners();
  for (auto _ : state) {
    TicketSet set = BuildTickets(race, request);
    SpreadStakes(set, 100000);
    benchmark::DoNotOptimize(set.LowestPayout);
    if (set.Points() != points) state.SkipWithError("wrong points");
  }
}

std::vector<int> AllBut(std::vector<int> gone) {
  std::vector<int> out;
  for (int h = 1; h <= 16; ++h)
    if (std::find(gone.begin(), gone.end(), h) == gone.end()) out.push_back(h);
  return out;
}

void BM_TrifectaFormation(benchmark::State& state) {
  Run(state, {BetType::Sanrentan, TicketKind::Formation, {{1}, AllBut({1}), AllBut({1})}, {}}, 210);
}
void BM_TrioBox(benchmark::State& state) { Run(state, {BetType::Sanrenpuku, TicketKind::Box, {AllBut({})}, {}}, 560); }
void BM_WideBox(benchmark::State& state) { Run(state, {BetType::Wide, TicketKind::Box, {AllBut({})}, {}}, 120); }

BENCHMARK(BM_TrifectaFormation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrioBox)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WideBox)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
