#include "tools/spat4sim/SimMarket.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <mutex>
#include <numeric>

#include "tools/spat4sim/SimRandom.h"

namespace velmora::spat4sim {
namespace {

constexpr int N = SimPools::N;
constexpr double kViewShake = 0.5;       // per horse and block, on the log of its backing (uniform ±), at most
constexpr double kViewNoise = 0.06;      // ... and kViewNoise / sqrt(block's part of the win money): big blocks agree
constexpr double kLongShotViewShake = 0.05;  // the same in the long-shot race
constexpr double kOutsiderShake = 0.05;  // per block, on the log of the outsider's share (uniform ±)
constexpr double kCellNoise = 0.035;     // per combination at the close, standard deviation on the log of a share
constexpr double kNoiseFloor = 0.02;     // cell noise stops growing below this fraction of a pool's money
constexpr double kOwnNoise = 0.6;        // 馬単, 三連単, 枠単: own part of the noise (the rest shared)
constexpr std::size_t kBlocks = SimMarket::kBlockEdges.size() + 1;
constexpr double kEarlyTau = 10;  // minutes: 単勝 and 複勝 money, F(10) = 1/4
constexpr double kLateTau = 20;   // minutes: the other pools, F(10) = 4/9
constexpr int kPlungePercent = 30;  // races with a horse backed heavily late
constexpr int kDriftPercent = 30;   // races with a horse deserted late
// Each pool's part of a race's money, per BetType 1..9.
constexpr std::array<double, 10> kPoolPart{0, 0.07, 0.06, 0.01, 0.015, 0.08, 0.10, 0.06, 0.12, 0.485};

// Salts that keep the random numbers of the pools apart.
enum class Pool : std::uint64_t {
  Win = 1,
  Place,
  Wakuren,
  Wakutan,
  Umaren,
  Umatan,
  Wide,
  Trio,
  Trifecta,
  Outsider,
  View,
  Late,
  Money,
  Block
};

// Lower and upper edge of block b in minutes before the close (the first
// block has no upper edge: -1).
int BlockLower(std::size_t b) { return b < SimMarket::kBlockEdges.size() ? SimMarket::kBlockEdges[b] : 0; }
int BlockUpper(std::size_t b) { return b == 0 ? -1 : SimMarket::kBlockEdges[b - 1]; }

// Uniform in [-1, 1).
double Centred(std::uint64_t bits) {
  return 2.0 * (static_cast<double>(bits >> 11) * (1.0 / 9007199254740992.0)) - 1.0;
}

// Unit variance, mean 0.
double Noise(std::uint64_t blockKey, Pool pool, std::size_t index) {
  return 1.7320508075688772 * Centred(SimRandom::Mix(blockKey, static_cast<std::uint64_t>(pool) * 100003u + index));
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

// The noise of the combinations of the pools at one minute: each block in
// so far adds its own draw, weighted by the money it brought, so the noise
// of a combination persists from minute to minute and shrinks as 1 /
// sqrt(F) while the pool fills.
struct CellNoise {
  std::array<std::uint64_t, kBlocks> keys{};
  std::array<double, kBlocks> early{};  // 単勝 and 複勝 curve: weight of each block's draw
  std::array<double, kBlocks> late{};   // the other pools' curve

  CellNoise(std::uint64_t key, int minutesToClose) {
    for (std::size_t b = 0; b < kBlocks; ++b)
      keys[b] = SimRandom::Mix(key, static_cast<std::uint64_t>(Pool::Block) * 1000u + b);
    Weigh(BetType::Tan, minutesToClose, early);
    Weigh(BetType::Umaren, minutesToClose, late);
  }
  // A block's draw counts by the money it brought (in) over the square root
  // of its whole money (full): its bettors' noise. The sum is scaled to
  // kCellNoise / sqrt(F), at most kCellNoise / sqrt(kNoiseFloor).
  static void Weigh(BetType type, int minutesToClose, std::array<double, kBlocks>& w) {
    const double now = SimMarket::ArrivedFraction(type, minutesToClose);
    double sumSquares = 0;
    for (std::size_t b = 0; b < kBlocks; ++b) {
      if (BlockUpper(b) >= 0 && minutesToClose >= BlockUpper(b)) continue;
      const double upper = BlockUpper(b) < 0 ? 0.0 : SimMarket::ArrivedFraction(type, BlockUpper(b));
      const double full = SimMarket::ArrivedFraction(type, BlockLower(b)) - upper;
      const double in = SimMarket::ArrivedFraction(type, std::max(minutesToClose, BlockLower(b))) - upper;
      if (!(in > 0) || !(full > 0)) continue;
      w[b] = in / std::sqrt(full);
      sumSquares += in * in / full;
    }
    if (!(sumSquares > 0)) return;
    const double spread = std::sqrt(sumSquares) / now;  // about 1 / sqrt(now)
    const double scale = kCellNoise / now * std::min(1.0, 1.0 / std::sqrt(kNoiseFloor) / spread);
    for (double& x : w) x *= scale;
  }
  // The factor on the share of combination `index` of `pool`.
  double operator()(Pool pool, std::size_t index) const { return std::exp(Sum(pool, index)); }
  // The same for an ordered combination that shares most of the noise of
  // its unordered one.
  double Ordered(Pool pool, std::size_t index, Pool shared, std::size_t sharedIndex) const {
    return std::exp(0.8 * Sum(shared, sharedIndex) + kOwnNoise * Sum(pool, index));
  }
  double Sum(Pool pool, std::size_t index) const {
    const auto& w = pool == Pool::Place ? early : late;
    double z = 0;
    for (std::size_t b = 0; b < kBlocks; ++b) {
      if (w[b] != 0) z += w[b] * Noise(keys[b], pool, index);
    }
    return z;
  }
};

// 馬単, 三連単 and 複勝: one share per combination as it is.
void FillOrderedPools(const Harville& h, const CellNoise& shake, SimPools& p) {
  const int n = p.fieldSize;
  for (int i = 1; i <= n; ++i) {
    double inPlace = 0;
    for (int j = 1; j <= n; ++j) {
      if (j == i) continue;
      std::size_t x = SimPools::Pair(i, j);
      p.umatan[x] = h.ex[x] * shake.Ordered(Pool::Umatan, x, Pool::Umaren, SimPools::Pair(std::min(i, j), std::max(i, j)));
      if (p.placesPaid == 2) inPlace += h.ex[x] + h.ex[SimPools::Pair(j, i)];
      for (int k = 1; k <= n; ++k) {
        if (k == i || k == j) continue;
        std::size_t y = SimOdds::Index3(i, j, k);
        int sorted[3] = {i, j, k};
        std::sort(sorted, sorted + 3);
        p.trifecta[y] = h.tri[y] * shake.Ordered(Pool::Trifecta, y, Pool::Trio,
                                                 SimOdds::Index3(sorted[0], sorted[1], sorted[2]));
        if (p.placesPaid == 3 && j < k) inPlace += h.Trio(i, j, k);
      }
    }
    p.place[Idx(i)] = inPlace * shake(Pool::Place, Idx(i));
  }
  for (auto* v : {&p.umatan, &p.trifecta, &p.place}) Normalise(*v);
}

// 馬連, ワイド and 三連複: shaken and normalised once per set of horses,
// then written in every order.
void FillUnorderedPools(const Harville& h, const CellNoise& shake, SimPools& p) {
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
void FillBracketPools(const SimRace& race, const Harville& h, const CellNoise& shake, SimPools& p) {
  for (int i = 1; i <= p.fieldSize; ++i) {
    for (int j = 1; j <= p.fieldSize; ++j) {
      if (i == j) continue;
      int a = race.runners[Idx(i)].bracket, b = race.runners[Idx(j)].bracket;
      p.wakutan[SimPools::Bracket(a, b)] += h.ex[SimPools::Pair(i, j)];
      p.wakuren[SimPools::Bracket(std::min(a, b), std::max(a, b))] += h.ex[SimPools::Pair(i, j)];
    }
  }
  for (std::size_t x = 0; x < 64; ++x) {
    const std::size_t a = x / 8, b = x % 8;
    p.wakutan[x] *= shake.Ordered(Pool::Wakutan, x, Pool::Wakuren, std::min(a, b) * 8 + std::max(a, b));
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

SimMarket::SimMarket(const SimRace& race, std::uint64_t key) : race_(&race), key_(key), viewShake_(kViewShake) {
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
  SimRandom money(SimRandom::Mix(key, static_cast<std::uint64_t>(Pool::Money)));
  totalMoney_ = 1e6 * (30 + money.Below(91));
  // The long-shot race keeps its extremes: its views barely shaken, no late
  // money there.
  if (byRace) {
    viewShake_ = kLongShotViewShake;
    return;
  }
  std::vector<const SimRunner*> ranked;
  for (const auto& h : race.runners) {
    if (!h.IsScratched() && h.number != outsider_) ranked.push_back(&h);
  }
  if (ranked.size() < 6) return;
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const SimRunner* a, const SimRunner* b) { return a->strength > b->strength; });
  SimRandom late(SimRandom::Mix(key, static_cast<std::uint64_t>(Pool::Late)));
  if (late.Chance(kPlungePercent)) {
    // A horse of the middle of the market, from the third to the eighth.
    const int last = std::min<int>(7, static_cast<int>(ranked.size()) - 1);
    plunge_.horse = ranked[static_cast<std::size_t>(late.Between(2, last))]->number;
    plunge_.from = std::array{17, 13, 10}[static_cast<std::size_t>(late.Below(3))];
    plunge_.factor = 2.5 + 1.5 * late.Unit();
  }
  if (late.Chance(kDriftPercent)) {
    // One of the first three in the market, not the plunge horse.
    int pick = late.Below(3);
    if (ranked[static_cast<std::size_t>(pick)]->number == plunge_.horse) pick = (pick + 1) % 3;
    drift_.horse = ranked[static_cast<std::size_t>(pick)]->number;
    drift_.from = std::array{22, 17, 13}[static_cast<std::size_t>(late.Below(3))];
    drift_.factor = 0.5 + 0.2 * late.Unit();
  }
}

double SimMarket::ArrivedFraction(BetType type, double minutesToClose) {
  if (!(minutesToClose > 0)) return 1.0;
  const double tau = type == BetType::Tan || type == BetType::Fuku ? kEarlyTau : kLateTau;
  const double x = 1.0 + minutesToClose / tau;
  return 1.0 / (x * x);
}

double SimMarket::FinalMoney(BetType type) const {
  return IsSold(*race_, type) ? totalMoney_ * kPoolPart[static_cast<std::size_t>(type)] : 0.0;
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

std::vector<double> SimMarket::BlockView(std::size_t block) const {
  const std::uint64_t k = SimRandom::Mix(key_, static_cast<std::uint64_t>(Pool::View) * 1000u + block);
  const int upper = BlockUpper(block);
  const double part = ArrivedFraction(BetType::Tan, BlockLower(block)) -
                      (upper < 0 ? 0.0 : ArrivedFraction(BetType::Tan, upper));
  const double shake = std::min(viewShake_, kViewNoise / std::sqrt(part));
  const auto lateFactor = [&](const LateMoney& m, int horse) {
    return m.horse == horse && upper >= 0 && upper <= m.from ? m.factor : 1.0;
  };
  std::vector<double> q(N, 0.0);
  for (const auto& h : race_->runners) {
    if (h.IsScratched() || h.number == outsider_) continue;
    q[Idx(h.number)] = h.strength * std::exp(shake * Centred(SimRandom::Mix(k, Idx(h.number)))) *
                       lateFactor(plunge_, h.number) * lateFactor(drift_, h.number);
  }
  Normalise(q);
  if (outsider_ > 0) {
    double share = 0.8 / outsiderOdds_ * std::exp(kOutsiderShake * Centred(SimRandom::Mix(k, Idx(outsider_))));
    for (double& x : q) x *= 1.0 - share;
    q[Idx(outsider_)] = share;
  }
  return q;
}

std::vector<double> SimMarket::WinProbabilities(int minutesToClose) const {
  std::vector<double> q(N, 0.0);
  for (std::size_t b = 0; b < kBlocks; ++b) {
    if (BlockUpper(b) >= 0 && minutesToClose >= BlockUpper(b)) continue;
    const double upper = BlockUpper(b) < 0 ? 0.0 : ArrivedFraction(BetType::Tan, BlockUpper(b));
    const double in = ArrivedFraction(BetType::Tan, std::max(minutesToClose, BlockLower(b))) - upper;
    const std::vector<double> view = BlockView(b);
    for (std::size_t h = 0; h < q.size(); ++h) q[h] += in * view[h];
  }
  Normalise(q);
  return q;
}

int SimMarket::MinutesToClose(DateTime now) const {
  return static_cast<int>(std::llround((MinuteAt(race_->postTime).Serial() - MinuteAt(now).Serial()) * 1440.0));
}

SimPools SimMarket::PoolsAt(DateTime now) const {
  const int toClose = MinutesToClose(now);
  SimPools p;
  p.fieldSize = race_->FieldSize();
  p.placesPaid = race_->Starters() >= 8 ? 3 : 2;
  for (int t = 1; t <= 9; ++t) {
    const auto type = static_cast<BetType>(t);
    p.sold[static_cast<std::size_t>(t)] = IsSold(*race_, type);
    p.money[static_cast<std::size_t>(t)] = FinalMoney(type) * ArrivedFraction(type, toClose);
  }
  p.win = WinProbabilities(toClose);
  Harville h(p.win, p.fieldSize);
  CellNoise shake(key_, toClose);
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

SimOdds SimMarket::OddsAt(DateTime now) const {
  // The pages of one download (up to 37 for a race) ask for the same minute:
  // the last odds made are kept, by race key, long-shot odds and minute.
  struct Made {
    std::uint64_t key;
    double outsiderOdds;
    std::int64_t minute;
    std::shared_ptr<const SimOdds> odds;
  };
  static std::mutex mutex;
  static std::deque<Made> made;
  constexpr std::size_t kKept = 16;
  const DateTime at = MinuteAt(now);
  const std::int64_t minute = std::llround(at.Serial() * 1440.0);
  {
    const std::lock_guard<std::mutex> lock(mutex);
    for (const Made& m : made) {
      if (m.key == key_ && m.outsiderOdds == race_->outsiderOdds && m.minute == minute) return *m.odds;
    }
  }
  auto odds = std::make_shared<const SimOdds>(OddsFrom(PoolsAt(now), at));
  const std::lock_guard<std::mutex> lock(mutex);
  made.push_front({key_, race_->outsiderOdds, minute, odds});
  if (made.size() > kKept) made.pop_back();
  return *odds;
}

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
