/*
 * Turns a race, a seed key and the final pools into a SimResult. Decide draws the finishing order
 * and may pull up one horse or mark one dead heat. It then builds times from a drawn winning time
 * plus accumulated margins, appends pulled-up and scratched rows, and passes the finishers to
 * AddPayouts. AddPayouts expands dead heats into every possible top three, collects each sold
 * type's winning combinations and prices them from their pool shares through SimMarket. All draws
 * come from one SimRandom seeded with the key in a fixed order, so one key always gives one
 * result.
 */
#include "tools/spat4sim/SimResultModel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/spat4sim/SimRandom.h"

namespace velmora::spat4sim {
namespace {

using Combo = std::array<int, 3>;

struct Margin {
  const char* text;
  double lengths;
  int weight;
};

// The weights sum to 101, so for example クビ is drawn with chance 10/101.
constexpr Margin kMargins[] = {
    {"ハナ", 0.05, 4}, {"アタマ", 0.1, 5}, {"クビ", 0.25, 10}, {"1/2", 0.5, 14},   {"3/4", 0.75, 10},
    {"1", 1, 10},      {"1.1/4", 1.25, 5}, {"1.1/2", 1.5, 8},  {"1.3/4", 1.75, 4}, {"2", 2, 7},
    {"2.1/2", 2.5, 5}, {"3", 3, 5},        {"4", 4, 4},        {"5", 5, 3},        {"6", 6, 2},
    {"7", 7, 1},       {"8", 8, 1},        {"9", 9, 1},        {"10", 10, 1},      {"大差", 15, 1},
};

// Weighted draw: a roll in 0..total-1 is reduced by each weight until it goes negative. For
// example, roll 8 passes ハナ (8-4=4) and stops at アタマ (4-5<0).
const Margin& DrawMargin(SimRandom& rng) {
  int total = 0;
  for (const auto& m : kMargins) total += m.weight;
  int roll = rng.Below(total);
  for (const auto& m : kMargins) {
    if ((roll -= m.weight) < 0) return m;
  }
  return kMargins[0];
}

// Formats tenths of a second: 598 gives "59.8", 853 gives "1:25.3", and 605 pads the seconds to
// "1:00.5".
std::string TimeText(int tenths) {
  std::string seconds = std::to_string(tenths / 10 % 60) + "." + std::to_string(tenths % 10);
  if (tenths < 600) return seconds;
  return std::to_string(tenths / 600) + ":" + (seconds.size() < 4 ? "0" : "") + seconds;
}

// Running horses in the order they pass the post, drawn in proportion to
// strength after the race's fixed first ones.
std::vector<int> DrawOrder(const SimRace& race, SimRandom& rng) {
  std::vector<const SimRunner*> left;
  for (const auto& h : race.runners) {
    if (!h.IsScratched()) left.push_back(&h);
  }
  std::vector<int> order;
  // firstHome horses take the leading places in their listed order; scratched or absent ones are
  // skipped.
  for (int first : race.firstHome) {
    const auto at = std::find_if(left.begin(), left.end(), [first](const SimRunner* h) { return h->number == first; });
    if (at == left.end()) continue;
    order.push_back(first);
    left.erase(at);
  }
  while (!left.empty()) {
    double total = 0;
    for (const auto* h : left) total += h->strength;
    // Roulette pick by strength: the roll in [0, total) is reduced by each strength until it goes
    // negative. pick starts at the last horse, so rounding that keeps the roll non-negative still
    // picks someone.
    double roll = rng.Unit() * total;
    std::size_t pick = left.size() - 1;
    for (std::size_t i = 0; i < left.size(); ++i) {
      if ((roll -= left[i]->strength) < 0) {
        pick = i;
        break;
      }
    }
    order.push_back(left[pick]->number);
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  return order;
}

// 74.0 s plus 0.0665 per metre beyond 1200, a going term and a spread of -1 to +2. For example,
// 1600 m on code 1 gives 74.0 + 26.6 + 0.5, i.e. 100.1 to 103.1. Codes outside 1..4 use code 1's
// term.
double WinnerSeconds(int distance, int going, SimRandom& rng) {
  static const double kGoing[] = {0, 0.5, 0.0, -0.3, -0.6};  // wet dirt runs faster
  return 74.0 + (distance - 1200) * 0.0665 + kGoing[going >= 1 && going <= 4 ? going : 1] + 3.0 * rng.Unit() - 1.0;
}

// The first three of every finishing order the positions allow (a dead
// heat allows both orders of its horses).
std::vector<std::vector<int>> Orderings(const std::vector<SimFinish>& finishers) {
  // Finishers must be in position order: those sharing a position form a group, and each group's
  // permutations extend every prefix until prefixes reach three. Horses 5,2,7 at positions 1,1,3
  // give 2-5-7 and 5-2-7.
  std::vector<std::vector<int>> groups;
  for (std::size_t i = 0; i < finishers.size(); ++i) {
    if (i == 0 || finishers[i].position != finishers[i - 1].position) groups.emplace_back();
    groups.back().push_back(finishers[i].number);
  }
  std::vector<std::vector<int>> out{{}};
  for (auto& group : groups) {
    if (out.front().size() >= 3) break;
    std::vector<std::vector<int>> next;
    std::sort(group.begin(), group.end());
    for (const auto& head : out) {
      std::vector<int> g = group;
      do {
        std::vector<int> seq = head;
        seq.insert(seq.end(), g.begin(), g.end());
        next.push_back(seq);
      } while (std::next_permutation(g.begin(), g.end()));
    }
    out = std::move(next);
  }
  // A large group can push prefixes past three horses, so each is cut to three.
  for (auto& seq : out) seq.resize(std::min<std::size_t>(seq.size(), 3));
  return out;
}

// Only the first `used` entries are sorted, so unused slots stay 0.
Combo Sorted(Combo c, int used) {
  std::sort(c.begin(), c.begin() + used);
  return c;
}

// The winning combinations of one bet type, in page order, without repeats.
std::vector<Combo> Winners(BetType type, const std::vector<std::vector<int>>& orders, const SimRace& race,
                           int placesPaid) {
  // Runner numbers are taken as 1-based indexes into race.runners.
  auto br = [&](int h) { return race.runners[static_cast<std::size_t>(h - 1)].bracket; };
  std::vector<Combo> out;
  // Different dead-heat orderings can give the same combination, such as one 馬連 pair from both
  // orders; add keeps the first.
  auto add = [&](Combo c) {
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  };
  for (const auto& o : orders) {
    // Orderings of fewer than three horses add nothing.
    if (o.size() < 3) continue;
    switch (type) {
      case BetType::Tan:
        add({o[0], 0, 0});
        break;
      case BetType::Fuku:
        for (int k = 0; k < placesPaid; ++k) add({o[static_cast<std::size_t>(k)], 0, 0});
        break;
      case BetType::Wakufuku:
        add(Sorted({br(o[0]), br(o[1]), 0}, 2));
        break;
      case BetType::Wakutan:
        add({br(o[0]), br(o[1]), 0});
        break;
      case BetType::Umaren:
        add(Sorted({o[0], o[1], 0}, 2));
        break;
      case BetType::Umatan:
        add({o[0], o[1], 0});
        break;
      case BetType::Wide:
        add(Sorted({o[0], o[1], 0}, 2));
        add(Sorted({o[0], o[2], 0}, 2));
        add(Sorted({o[1], o[2], 0}, 2));
        break;
      case BetType::Sanrenpuku:
        add(Sorted({o[0], o[1], o[2]}, 3));
        break;
      case BetType::Sanrentan:
        add({o[0], o[1], o[2]});
        break;
    }
  }
  return out;
}

// Horse numbers index the per-horse arrays from 1; pair, bracket and triple indexes come from
// SimPools and SimOdds.
double ShareOf(BetType type, const Combo& c, const SimPools& p) {
  switch (type) {
    case BetType::Tan:
      return p.win[static_cast<std::size_t>(c[0] - 1)];
    case BetType::Fuku:
      return p.place[static_cast<std::size_t>(c[0] - 1)];
    case BetType::Wakufuku:
      return p.wakuren[SimPools::Bracket(c[0], c[1])];
    case BetType::Wakutan:
      return p.wakutan[SimPools::Bracket(c[0], c[1])];
    case BetType::Umaren:
      return p.umaren[SimPools::Pair(c[0], c[1])];
    case BetType::Umatan:
      return p.umatan[SimPools::Pair(c[0], c[1])];
    case BetType::Wide:
      return p.wide[SimPools::Pair(c[0], c[1])];
    case BetType::Sanrenpuku:
      return p.trio[SimOdds::Index3(c[0], c[1], c[2])];
    case BetType::Sanrentan:
      return p.trifecta[SimOdds::Index3(c[0], c[1], c[2])];
  }
  return 0;
}

void AddPayouts(const SimRace& race, const SimPools& pools, const std::vector<SimFinish>& finishers, SimResult& r) {
  auto orders = Orderings(finishers);
  for (int t = 1; t <= 9; ++t) {
    BetType type = static_cast<BetType>(t);
    if (!r.Sold(type)) continue;
    std::vector<Combo> combos = Winners(type, orders, race, r.placesPaid);
    std::vector<double> shares;
    for (const auto& c : combos) shares.push_back(ShareOf(type, c, pools));
    for (std::size_t i = 0; i < combos.size(); ++i) {
      // Each winner is priced from its own share together with all winning shares of the type, so
      // a dead heat divides the pool. The tenths value times 10 is yen per 100, e.g. 25 becomes
      // 250.
      std::int32_t tenths = SimMarket::PayoutTenths(type, shares[i], shares);
      r.payouts.push_back({type, combos[i][0], combos[i][1], combos[i][2], tenths * 10});
    }
  }
}

}  // namespace

SimResult SimResultModel::Decide(const SimRace& race, std::uint64_t key, const SimPools& finalPools, int weather,
                                 int going) {
  SimRandom rng(key);
  SimResult r;
  r.weather = weather;
  r.going = going;
  r.placesPaid = finalPools.placesPaid;
  r.sold = finalPools.sold;

  std::vector<int> order = DrawOrder(race, rng);
  std::vector<int> pulledUp;
  const std::size_t fixed = race.firstHome.size();  // never pulled up
  // A pull-up happens with chance 4%, and only when more than four horses run beyond the fixed
  // leaders. It removes one horse placed after those leaders.
  if (rng.Chance(4) && order.size() > 4 + fixed) {
    auto at = order.begin() + static_cast<std::ptrdiff_t>(fixed) + rng.Below(static_cast<int>(order.size() - fixed));
    pulledUp.push_back(*at);
    order.erase(at);
  }
  // A roll of 0..3 ties second with first, 4..7 ties third with second, and anything else means no
  // tie.
  int roll = rng.Below(100);
  std::size_t tie = roll < 4 ? 1 : (roll < 8 ? 2 : 0);  // the place that shares the position before it

  int tenths = static_cast<int>(std::lround(WinnerSeconds(race.distance, going, rng) * 10.0));
  double lengths = 0;
  std::vector<SimFinish> finishers;
  for (std::size_t i = 0; i < order.size(); ++i) {
    SimFinish f;
    f.number = order[i];
    f.position = static_cast<int>(i) + 1;
    if (i > 0) {
      // The tied horse copies the previous position and adds no lengths, so it shares the time and
      // positions skip, e.g. 1,1,3.
      if (i == tie) {
        f.position = finishers.back().position;
        f.margin = f.position == 1 ? "" : "同着";
      } else {
        const Margin& m = DrawMargin(rng);
        f.margin = m.text;
        lengths += m.lengths;
      }
    }
    // Each length adds 1.8 tenths, rounded: 3 lengths behind an 853 winner gives 853 + 5 = 858,
    // "1:25.8".
    f.time = TimeText(tenths + static_cast<int>(std::lround(lengths * 1.8)));
    finishers.push_back(f);
  }
  r.rows = finishers;
  // Pulled-up and scratched horses follow the finishers with position 0 and no time; scratched
  // ones keep their own status text.
  for (int h : pulledUp) r.rows.push_back({h, 0, "中止", "", ""});
  for (const auto& h : race.runners) {
    if (!h.IsScratched()) continue;
    r.rows.push_back({h.number, 0, h.scratch, "", ""});
    r.refunded.push_back(h.number);
  }
  // Only finishers feed the payouts, so no bet pays on a pulled-up or scratched horse.
  AddPayouts(race, finalPools, finishers, r);
  return r;
}

}  // namespace velmora::spat4sim
