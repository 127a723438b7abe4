#include "tools/spat4sim/SimMarket.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "tools/spat4sim/SimRandom.h"

namespace velmora::spat4sim {
namespace {

constexpr int N = SimPools::N;
constexpr double kWinShake = 0.05;   // per minute, on the log of a win probability
constexpr double kPoolShake = 0.06;  // per minute and combination, on the log of a share

// Salts that keep the shakes of the pools apart.
enum class Pool : std::uint64_t { Win = 1, Place, Wakuren, Wakutan, Umaren, Umatan, Wide, Trio, Trifecta, Outsider };

double Shake(std::uint64_t key, std::int64_t minute, Pool pool, std::size_t index, double sigma) {
  std::uint64_t k = SimRandom::Mix(key, static_cast<std::uint64_t>(minute));
  SimRandom r(SimRandom::Mix(k, static_cast<std::uint64_t>(pool) * 100003u + index));
  return std::exp(sigma * (2.0 * r.Unit() - 1.0));
}

void Normalise(std::vector<double>& v) {
  double sum = std::accumulate(v.begin(), v.end(), 0.0);
  if (sum > 0) {
    for (double& x : v) x /= sum;
  }
}

std::size_t Idx(int a) { return static_cast<std::size_t>(a - 1); }

// Harville's probabilities of the market: ex for "i then j", tri for "i
// then j then k", trio for the set {i < j < k} (at its sorted index).
struct Harville {
  std::vector<double> ex = std::vector<double>(N * N, 0.0);
  std::vector<double> tri = std::vector<double>(N * N * N, 0.0);
  std::vector<double> trio = std::vector<double>(N * N * N, 0.0);

  Harville(const std::vector<double>& q, int n) {
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) {
        if (i == j || q[Idx(i)] <= 0 || q[Idx(j)] <= 0) continue;
        ex[SimPools::Pair(i, j)] = q[Idx(i)] * q[Idx(j)] / (1.0 - q[Idx(i)]);
        for (int k = 1; k <= n; ++k) {
          if (k == i || k == j || q[Idx(k)] <= 0) continue;
          tri[SimOdds::Index3(i, j, k)] = ex[SimPools::Pair(i, j)] * q[Idx(k)] / (1.0 - q[Idx(i)] - q[Idx(j)]);
        }
      }
    }
    for (int i = 1; i <= n; ++i) {
      for (int j = i + 1; j <= n; ++j) {
        for (int k = j + 1; k <= n; ++k) {
          trio[SimOdds::Index3(i, j, k)] = T(i, j, k) + T(i, k, j) + T(j, i, k) + T(j, k, i) + T(k, i, j) + T(k, j, i);
        }
      }
    }
  }
  double T(int i, int j, int k) const { return tri[SimOdds::Index3(i, j, k)]; }
  double Trio(int a, int b, int c) const {
    int s[3] = {a, b, c};
    std::sort(s, s + 3);
    return trio[SimOdds::Index3(s[0], s[1], s[2])];
  }
};

// The shake of one combination of one pool in the minute.
struct Shaker {
  std::uint64_t key;
  std::int64_t minute;
  double operator()(Pool pool, std::size_t index) const { return Shake(key, minute, pool, index, kPoolShake); }
};

// 馬単, 三連単 and 複勝: one share per combination as it is.
void FillOrderedPools(const Harville& h, const Shaker& shake, SimPools& p) {
  const int n = p.fieldSize;
  for (int i = 1; i <= n; ++i) {
    double inPlace = 0;
    for (int j = 1; j <= n; ++j) {
      if (j == i) continue;
      std::size_t x = SimPools::Pair(i, j);
      p.umatan[x] = h.ex[x] * shake(Pool::Umatan, x);
      if (p.placesPaid == 2) inPlace += h.ex[x] + h.ex[SimPools::Pair(j, i)];
      for (int k = 1; k <= n; ++k) {
        if (k == i || k == j) continue;
        std::size_t y = SimOdds::Index3(i, j, k);
        p.trifecta[y] = h.tri[y] * shake(Pool::Trifecta, y);
        if (p.placesPaid == 3 && j < k) inPlace += h.Trio(i, j, k);
      }
    }
    p.place[Idx(i)] = inPlace * shake(Pool::Place, Idx(i));
  }
  for (auto* v : {&p.umatan, &p.trifecta, &p.place}) Normalise(*v);
}

// 馬連, ワイド and 三連複: shaken and normalised once per set of horses,
// then written in every order.
void FillUnorderedPools(const Harville& h, const Shaker& shake, SimPools& p) {
  const int n = p.fieldSize;
  std::vector<double> umaren(N * N, 0.0), wide(N * N, 0.0), trio(N * N * N, 0.0);
  for (int i = 1; i <= n; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      std::size_t x = SimPools::Pair(i, j);
      umaren[x] = (h.ex[x] + h.ex[SimPools::Pair(j, i)]) * shake(Pool::Umaren, x);
      double both = 0;
      for (int k = 1; k <= n; ++k) {
        if (k != i && k != j) both += h.Trio(i, j, k);
      }
      wide[x] = both * shake(Pool::Wide, x);
      for (int k = j + 1; k <= n; ++k) {
        std::size_t y = SimOdds::Index3(i, j, k);
        trio[y] = h.trio[y] * shake(Pool::Trio, y);
      }
    }
  }
  for (auto* v : {&umaren, &wide, &trio}) Normalise(*v);
  for (int i = 1; i <= n; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      p.umaren[SimPools::Pair(i, j)] = p.umaren[SimPools::Pair(j, i)] = umaren[SimPools::Pair(i, j)];
      p.wide[SimPools::Pair(i, j)] = p.wide[SimPools::Pair(j, i)] = wide[SimPools::Pair(i, j)];
      for (int k = j + 1; k <= n; ++k) {
        double v = trio[SimOdds::Index3(i, j, k)];
        for (auto [a, b, c] : {std::array{i, j, k}, std::array{i, k, j}, std::array{j, i, k}, std::array{j, k, i},
                               std::array{k, i, j}, std::array{k, j, i}}) {
          p.trio[SimOdds::Index3(a, b, c)] = v;
        }
      }
    }
  }
}

// 枠複 and 枠単: the sums over the horses of the brackets.
void FillBracketPools(const SimRace& race, const Harville& h, const Shaker& shake, SimPools& p) {
  for (int i = 1; i <= p.fieldSize; ++i) {
    for (int j = 1; j <= p.fieldSize; ++j) {
      if (i == j) continue;
      int a = race.runners[Idx(i)].bracket, b = race.runners[Idx(j)].bracket;
      p.wakutan[SimPools::Bracket(a, b)] += h.ex[SimPools::Pair(i, j)];
      p.wakuren[SimPools::Bracket(std::min(a, b), std::max(a, b))] += h.ex[SimPools::Pair(i, j)];
    }
  }
  for (std::size_t x = 0; x < 64; ++x) {
    p.wakutan[x] *= shake(Pool::Wakutan, x);
    p.wakuren[x] *= shake(Pool::Wakuren, x);
  }
  Normalise(p.wakutan);
  Normalise(p.wakuren);
  for (int a = 1; a <= 8; ++a) {
    for (int b = a + 1; b <= 8; ++b) p.wakuren[SimPools::Bracket(b, a)] = p.wakuren[SimPools::Bracket(a, b)];
  }
}

void ClearUnsold(SimPools& p) {
  std::vector<double>* pools[] = {nullptr,   &p.win,    &p.place, &p.wakuren, &p.wakutan,
                                  &p.umaren, &p.umatan, &p.wide,  &p.trio,    &p.trifecta};
  for (int t = 1; t <= 9; ++t) {
    if (!p.sold[static_cast<std::size_t>(t)]) std::fill(pools[t]->begin(), pools[t]->end(), 0.0);
  }
}

std::int32_t Cut(BetType type, double x) {
  const std::int32_t cap = type == BetType::Sanrentan ? 9999999 : 999999;
  double tenths = std::floor(x * 10.0 + 1e-7);
  if (!(tenths >= 10)) return 10;
  return tenths >= cap ? cap : static_cast<std::int32_t>(tenths);
}

}  // namespace

SimMarket::SimMarket(const SimRace& race, std::uint64_t key) : race_(&race), key_(key) {
  SimRandom r(SimRandom::Mix(key, static_cast<std::uint64_t>(Pool::Outsider)));
  const bool byRace = race.outsiderOdds > 0;
  if ((r.Chance(12) || byRace) && race.Starters() >= 8) {
    double weakest = 0;
    for (const auto& h : race.runners) {
      if (!h.IsScratched() && (outsider_ == 0 || h.strength < weakest)) {
        outsider_ = h.number;
        weakest = h.strength;
      }
    }
    outsiderOdds_ = byRace ? race.outsiderOdds : 1200.0 + r.Below(1700);
  }
}

double SimMarket::Takeout(BetType type) {
  switch (type) {
    case BetType::Tan:
    case BetType::Fuku:
      return 0.20;
    case BetType::Wakufuku:
    case BetType::Umaren:
    case BetType::Wide:
      return 0.225;
    case BetType::Wakutan:
    case BetType::Umatan:
    case BetType::Sanrenpuku:
      return 0.25;
    case BetType::Sanrentan:
      return 0.275;
  }
  return 0.25;
}

bool SimMarket::IsSold(const SimRace& race, BetType type) {
  switch (type) {
    case BetType::Wakufuku:
    case BetType::Wakutan:
      return race.FieldSize() >= 9;
    case BetType::Fuku:
      return race.Starters() >= 5;
    case BetType::Tan:
      return race.Starters() >= 2;
    case BetType::Umaren:
    case BetType::Umatan:
      return race.Starters() >= 2;
    case BetType::Wide:
    case BetType::Sanrenpuku:
    case BetType::Sanrentan:
      return race.Starters() >= 3;
  }
  return false;
}

DateTime SimMarket::MinuteAt(DateTime now) const {
  DateTime t = std::min(now, race_->postTime);
  return DateTime(std::floor(t.Serial() * 1440.0 + 1e-6) / 1440.0);
}

std::vector<double> SimMarket::WinProbabilities(std::int64_t minute) const {
  std::vector<double> q(N, 0.0);
  for (const auto& h : race_->runners) {
    if (h.IsScratched() || h.number == outsider_) continue;
    q[Idx(h.number)] = h.strength * Shake(key_, minute, Pool::Win, Idx(h.number), kWinShake);
  }
  Normalise(q);
  if (outsider_ > 0) {
    double share = 0.8 / outsiderOdds_ * Shake(key_, minute, Pool::Win, Idx(outsider_), kWinShake);
    for (double& x : q) x *= 1.0 - share;
    q[Idx(outsider_)] = share;
  }
  return q;
}

SimPools SimMarket::PoolsAt(DateTime now) const {
  const std::int64_t minute = std::llround(MinuteAt(now).Serial() * 1440.0);
  SimPools p;
  p.fieldSize = race_->FieldSize();
  p.placesPaid = race_->Starters() >= 8 ? 3 : 2;
  for (int t = 1; t <= 9; ++t) p.sold[static_cast<std::size_t>(t)] = IsSold(*race_, static_cast<BetType>(t));
  p.win = WinProbabilities(minute);
  Harville h(p.win, p.fieldSize);
  Shaker shake{key_, minute};
  FillOrderedPools(h, shake, p);
  FillUnorderedPools(h, shake, p);
  if (p.sold[static_cast<std::size_t>(BetType::Wakufuku)]) FillBracketPools(*race_, h, shake, p);
  ClearUnsold(p);
  return p;
}

std::int32_t SimMarket::OddsTenths(BetType type, double share) {
  if (!(share > 0)) return SimOdds::kNone;
  return Cut(type, (1.0 - Takeout(type)) / share);
}

std::int32_t SimMarket::PayoutTenths(BetType type, double share, std::vector<double> winners) {
  if (winners.size() <= 1) return OddsTenths(type, share);
  if (!(share > 0)) return SimOdds::kNone;
  // Summed in one order whatever the caller's, so that equal sets give equal payouts.
  std::sort(winners.begin(), winners.end());
  double stakes = std::accumulate(winners.begin(), winners.end(), 0.0);
  double profit = (1.0 - Takeout(type)) - stakes;
  return Cut(type, 1.0 + profit / (static_cast<double>(winners.size()) * share));
}

SimOdds SimMarket::OddsAt(DateTime now) const { return OddsFrom(PoolsAt(now), MinuteAt(now)); }

SimOdds SimMarket::OddsFrom(const SimPools& pools, DateTime at) const {
  SimOdds o;
  const int n = pools.fieldSize;
  o.fieldSize = n;
  o.at = at;
  o.final = at >= MinuteAt(race_->postTime);
  o.sold = pools.sold;
  auto out = [&](int h) { return race_->runners[Idx(h)].IsScratched(); };
  for (int i = 1; i <= n; ++i) {
    o.win[Idx(i)] = out(i) ? SimOdds::kOut : OddsTenths(BetType::Tan, pools.win[Idx(i)]);
    if (out(i)) o.place[Idx(i)] = {SimOdds::kOut, SimOdds::kOut};
    for (int j = 1; j <= n; ++j) {
      if (j == i) continue;
      std::size_t x = SimPools::Pair(i, j);
      bool gone = out(i) || out(j);
      o.umaren[Idx(i)][Idx(j)] = gone ? SimOdds::kOut : OddsTenths(BetType::Umaren, pools.umaren[x]);
      o.umatan[Idx(i)][Idx(j)] = gone ? SimOdds::kOut : OddsTenths(BetType::Umatan, pools.umatan[x]);
      if (gone) o.wideLower[Idx(i)][Idx(j)] = o.wideUpper[Idx(i)][Idx(j)] = SimOdds::kOut;
      for (int k = 1; k <= n; ++k) {
        if (k == i || k == j) continue;
        std::size_t y = SimOdds::Index3(i, j, k);
        bool none = gone || out(k);
        o.trio[y] = none ? SimOdds::kOut : OddsTenths(BetType::Sanrenpuku, pools.trio[y]);
        o.trifecta[y] = none ? SimOdds::kOut : OddsTenths(BetType::Sanrentan, pools.trifecta[y]);
      }
    }
  }
  FillPlaceRange(pools, o);
  FillWideRange(pools, o);
  FillBrackets(pools, o);
  return o;
}

void SimMarket::FillPlaceRange(const SimPools& pools, SimOdds& odds) const {
  if (!pools.sold[static_cast<std::size_t>(BetType::Fuku)]) return;
  const std::size_t others = static_cast<std::size_t>(pools.placesPaid - 1);
  for (const auto& h : race_->runners) {
    if (h.IsScratched()) continue;
    std::vector<double> rest;
    for (const auto& g : race_->runners) {
      if (!g.IsScratched() && g.number != h.number) rest.push_back(pools.place[Idx(g.number)]);
    }
    std::sort(rest.begin(), rest.end());
    double own = pools.place[Idx(h.number)];
    // The lowest payout comes with the most backed co-placers, the highest with the least.
    std::vector<double> low(rest.end() - static_cast<std::ptrdiff_t>(std::min(others, rest.size())), rest.end());
    std::vector<double> high(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(std::min(others, rest.size())));
    low.push_back(own);
    high.push_back(own);
    odds.place[Idx(h.number)] = {PayoutTenths(BetType::Fuku, own, low), PayoutTenths(BetType::Fuku, own, high)};
  }
}

void SimMarket::FillWideRange(const SimPools& pools, SimOdds& odds) const {
  const int n = pools.fieldSize;
  auto out = [&](int h) { return race_->runners[Idx(h)].IsScratched(); };
  for (int i = 1; i <= n; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      if (out(i) || out(j)) continue;
      double own = pools.wide[SimPools::Pair(i, j)];
      std::int32_t lo = SimOdds::kNone, hi = SimOdds::kNone;
      for (int k = 1; k <= n; ++k) {
        if (k == i || k == j || out(k)) continue;
        std::int32_t v =
            PayoutTenths(BetType::Wide, own, {own, pools.wide[SimPools::Pair(i, k)], pools.wide[SimPools::Pair(j, k)]});
        lo = lo < 0 ? v : std::min(lo, v);
        hi = std::max(hi, v);
      }
      odds.wideLower[Idx(i)][Idx(j)] = odds.wideLower[Idx(j)][Idx(i)] = lo;
      odds.wideUpper[Idx(i)][Idx(j)] = odds.wideUpper[Idx(j)][Idx(i)] = hi;
    }
  }
}

void SimMarket::FillBrackets(const SimPools& pools, SimOdds& odds) const {
  if (!pools.sold[static_cast<std::size_t>(BetType::Wakufuku)]) return;
  std::array<int, 9> listed{};
  for (const auto& h : race_->runners) ++listed[static_cast<std::size_t>(h.bracket)];
  for (int a = 1; a <= 8; ++a) {
    for (int b = 1; b <= 8; ++b) {
      bool exists = a == b ? listed[static_cast<std::size_t>(a)] >= 2
                           : listed[static_cast<std::size_t>(a)] >= 1 && listed[static_cast<std::size_t>(b)] >= 1;
      if (!exists) continue;
      std::size_t x = SimPools::Bracket(a, b);
      std::int32_t ren = OddsTenths(BetType::Wakufuku, pools.wakuren[x]);
      std::int32_t tan = OddsTenths(BetType::Wakutan, pools.wakutan[x]);
      odds.wakuren[Idx(a)][Idx(b)] = ren < 0 ? SimOdds::kOut : ren;
      odds.wakutan[Idx(a)][Idx(b)] = tan < 0 ? SimOdds::kOut : tan;
    }
  }
}

}  // namespace velmora::spat4sim
