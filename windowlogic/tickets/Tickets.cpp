/*
 * Turns a ticket request into the distinct tickets it names, prices each one from the race's odds
 * tables, and weighs it with Harville chances built from the win pool. It can then split a budget
 * into ¥100 stakes over those tickets. BuildTickets drives the path: it range-checks every number,
 * gets one candidate set per place from PlaceSets, removes scratched horses, then walks the sets
 * recursively to keep each ticket once and calls TicketOdds and TicketChance for each.
 * SpreadStakes works on a TicketSet that BuildTickets returned and clears any earlier stakes, so
 * it can be called again with another budget. Every function only reads the RaceData it is given.
 */
#include "windowlogic/tickets/Tickets.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <queue>

#include "core/RaceResult.h"
#include "core/clsHorseRace.h"

namespace velmora::windowlogic {
namespace {

// Numbers are 1-based horse or bracket numbers and the tables are 0-based, so horse 1 is index 0;
// no range check is made here.
std::size_t Ix(int number) { return static_cast<std::size_t>(number - 1); }

// Takes the set by value and returns it ascending with duplicates dropped, e.g. {5,3,1,3} gives
// {1,3,5}; PlaceSets compares the result's size with the raw set to detect repeated numbers.
std::vector<int> Sorted(std::vector<int> set) {
  std::sort(set.begin(), set.end());
  set.erase(std::unique(set.begin(), set.end()), set.end());
  return set;
}

// A horse counts as out when the card marks it scratched (1) or its win odds hold the kOddsOut
// marker; either alone is enough. Win takes the 0-based index, hence h - 1.
bool HorseOut(const RaceData& race, int h) {
  return race.Info.Horse.Scratch[Ix(h)] == 1 || race.Win(h - 1) == kOddsOut;
}

// A result of kCyakuJogai reads as 除外, and any other result value reads as 取消.
std::string OutWord(const RaceData& race, int h) { return race.Result.Cyaku[Ix(h)] == kCyakuJogai ? "除外" : "取消"; }

// The odds of a ticket as the race's tables hold them.
std::int32_t TicketOdds(const RaceOdds& o, BetType type, const std::array<int, 3>& t) {
  // t holds the ticket's numbers in ticket order, already ascending for the unordered types, so
  // 枠複, 馬複 and ワイド read their pair tables at [low][high].
  const std::size_t a = Ix(t[0]);
  const std::size_t b = Ix(t[1]);
  switch (type) {
    case BetType::Wakufuku:
      return o.TanFukuWaku.Wakuren[a][b];
    case BetType::Wakutan:
      return o.TanFukuWaku.Wakutan[a][b];
    case BetType::Umaren:
      return o.Umaren.Umaren[a][b];
    case BetType::Umatan:
      return o.Umatan.Umatan[a][b];
    case BetType::Wide:
      return o.Wide.Lower[a][b];
    case BetType::Sanrentan:
      return o.Sanrentan.Odds[a][b][Ix(t[2])];
    case BetType::Sanrenpuku: {
      // Each page holds the trios of its first horse: any of the three may carry the value.
      const std::size_t c = Ix(t[2]);
      // With a < b < c after sorting, the three cells are the trio as filed under a, under b and
      // under c. The first positive cell wins, then a kOddsOut marker so that a scratched trio
      // reports 取消. Otherwise the first cell's value is returned, and BuildTickets treats it as
      // not sold when it is not positive.
      const std::array<std::int32_t, 3> held{o.Sanrenpuku.Odds[a][b][c], o.Sanrenpuku.Odds[b][a][c],
                                             o.Sanrenpuku.Odds[c][a][b]};
      for (std::int32_t v : held)
        if (v > 0) return v;
      for (std::int32_t v : held)
        if (v == kOddsOut) return v;
      return held[0];
    }
    default:
      // Single-horse types never reach here from BuildTickets, which stops first on TicketSize 0.
      return kNoOdds;
  }
}

// The horses of each bracket, by the race card or the field size's rule.
std::array<std::vector<std::size_t>, 8> BracketHorses(const RaceData& race) {
  // Each entry lists the 0-based horse indices in that bracket; a bracket with no horse stays
  // empty.
  std::array<std::vector<std::size_t>, 8> out;
  const clsHorseRace codes;
  const int n = race.ShownHorses();
  for (int h = 1; h <= n; ++h) {
    // The card's bracket number is used when it is positive; otherwise clsHorseRace derives it
    // from the horse number and the field size. A value outside 1..8 puts the horse in no bracket,
    // which leaves it out of every bracket chance.
    const int w = race.Info.Horse.Waku[Ix(h)] > 0 ? race.Info.Horse.Waku[Ix(h)] : codes.GetWaku(h, n);
    if (w >= 1 && w <= 8) out[Ix(w)].push_back(Ix(h));
  }
  return out;
}

// Sums exacta chances over every horse of the first bracket finishing ahead of every horse of the
// second. For 枠複 of two different brackets the reverse order is added too; for a ゾロ目 the single
// pass already covers both orders of each pair of horses in the bracket.
double BracketChance(const WinChances& p, const std::array<std::vector<std::size_t>, 8>& brackets, BetType type,
                     int first, int second) {
  double sum = 0;
  for (std::size_t a : brackets[Ix(first)])
    for (std::size_t b : brackets[Ix(second)]) sum += ExactaChance(p, a, b);
  if (type == BetType::Wakufuku && first != second)
    for (std::size_t a : brackets[Ix(second)])
      for (std::size_t b : brackets[Ix(first)]) sum += ExactaChance(p, a, b);
  return sum;
}

// Converts the ticket's numbers to 0-based indices for the Harville function of the type, while
// the bracket types pass the bracket numbers themselves to BracketChance.
double TicketChance(const WinChances& p, const std::array<std::vector<std::size_t>, 8>& brackets, BetType type,
                    const std::array<int, 3>& t) {
  const std::size_t a = Ix(t[0]);
  const std::size_t b = Ix(t[1]);
  switch (type) {
    case BetType::Wakufuku:
    case BetType::Wakutan:
      return BracketChance(p, brackets, type, t[0], t[1]);
    case BetType::Umaren:
      return QuinellaChance(p, a, b);
    case BetType::Umatan:
      return ExactaChance(p, a, b);
    case BetType::Wide:
      return WideChance(p, a, b);
    case BetType::Sanrenpuku:
      return TrioChance(p, a, b, Ix(t[2]));
    case BetType::Sanrentan:
      return TrifectaChance(p, a, b, Ix(t[2]));
    default:
      return 0.0;
  }
}

// The sets of each place, or the reason the request makes none.
std::string PlaceSets(const TicketRequest& r, int size, std::vector<std::vector<int>>& places) {
  // Fills places with one set per finishing place and returns an empty string on success. A
  // non-empty return is the message BuildTickets stores in Error, and places may then be partly
  // filled.
  const bool ordered = IsOrdered(r.Type);
  switch (r.Kind) {
    case TicketKind::Box:
      if (r.Sets.size() != 1) return "ボックスは1組の番号です";
      // A box needs at least size distinct numbers: {1,2,2} for 3連単 sorts to {1,2} and fails.
      if (Sorted(r.Sets[0]).size() < static_cast<std::size_t>(size))
        return "ボックスには" + std::to_string(size) + "つ以上の番号が要ります";
      // Every place gets the same sorted set and the walk in BuildTickets skips repeats, so for 馬複
      // the box {1,2,3} becomes 1-2, 1-3 and 2-3 once the orders are merged.
      places.assign(static_cast<std::size_t>(size), Sorted(r.Sets[0]));
      return {};
    case TicketKind::Nagashi: {
      if (r.Sets.size() != 2) return "流しは軸と相手の2組です";
      // Axes keep their given order because AxisPlaces pairs with them position by position; only
      // the partners are sorted.
      const std::vector<int> axes = r.Sets[0];
      const std::vector<int> partners = Sorted(r.Sets[1]);
      // Axes must be non-empty, fewer than the ticket size and distinct, which means one axis for
      // pairs and one or two for trios.
      if (axes.empty() || axes.size() >= static_cast<std::size_t>(size) || Sorted(axes).size() != axes.size())
        return size == 2 ? "流しの軸は1つです" : "流しの軸は1つか2つです";
      if (partners.empty()) return "流しの相手がありません";
      std::vector<int> at = r.AxisPlaces;
      // Unordered types ignore AxisPlaces and put the axes at places 1, 2 and so on; sorting the
      // ticket later makes the slot irrelevant for them.
      if (!ordered || at.empty()) {
        at.resize(axes.size());
        std::iota(at.begin(), at.end(), 1);
      }
      // For example, 3連単 with axes {1,2} and places {2,2} fails on the repeat, and place 4 fails
      // the range.
      if (at.size() != axes.size() || Sorted(at).size() != at.size() ||
          std::any_of(at.begin(), at.end(), [&](int p) { return p < 1 || p > size; }))
        return "軸の着順は1～" + std::to_string(size) + "着から軸の数だけです";
      // Each place starts with all partners, then the axis places are narrowed to their single
      // axis. A partner equal to an axis is dropped later by the repeat check, except for bracket
      // types.
      places.assign(static_cast<std::size_t>(size), partners);
      for (std::size_t k = 0; k < axes.size(); ++k) places[Ix(at[k])] = {axes[k]};
      return {};
    }
    case TicketKind::Formation:
      if (r.Sets.size() != static_cast<std::size_t>(size))
        return "フォーメーションは" + std::to_string(size) + "組の番号です";
      // Each place's set is sorted and deduplicated; repeats across places are handled in the
      // walk.
      for (const auto& set : r.Sets) {
        if (set.empty()) return "フォーメーションの組に番号がありません";
        places.push_back(Sorted(set));
      }
      return {};
  }
  // Reached only with a Kind value outside the three enumerators.
  return "買い方がありません";
}

}  // namespace

std::string Ticket::Label() const {
  std::string s;
  // Joins only the first Size numbers, so a pair ticket never shows the unused third slot.
  for (int k = 0; k < Size; ++k) s += (k ? "-" : "") + std::to_string(Numbers[static_cast<std::size_t>(k)]);
  return s;
}

int TicketSize(BetType type) {
  switch (type) {
    case BetType::Wakufuku:
    case BetType::Wakutan:
    case BetType::Umaren:
    case BetType::Umatan:
    case BetType::Wide:
      return 2;
    case BetType::Sanrenpuku:
    case BetType::Sanrentan:
      return 3;
    default:
      return 0;
  }
}

bool IsOrdered(BetType type) {
  return type == BetType::Wakutan || type == BetType::Umatan || type == BetType::Sanrentan;
}

bool IsBracket(BetType type) { return type == BetType::Wakufuku || type == BetType::Wakutan; }

std::optional<BetType> TicketTypeFromName(std::string_view name) {
  struct Name {
    std::string_view text;
    BetType type;
  };
  // A linear scan on exact text. The half-width, full-width and kanji forms of a name map to one
  // type, and any other text, 単勝 included, gives nullopt.
  static constexpr std::array<Name, 14> kNames{{{"枠複", BetType::Wakufuku},
                                                {"枠連", BetType::Wakufuku},
                                                {"枠単", BetType::Wakutan},
                                                {"馬複", BetType::Umaren},
                                                {"馬連", BetType::Umaren},
                                                {"馬単", BetType::Umatan},
                                                {"ワイド", BetType::Wide},
                                                {"ﾜｲﾄﾞ", BetType::Wide},
                                                {"3連複", BetType::Sanrenpuku},
                                                {"３連複", BetType::Sanrenpuku},
                                                {"三連複", BetType::Sanrenpuku},
                                                {"3連単", BetType::Sanrentan},
                                                {"３連単", BetType::Sanrentan},
                                                {"三連単", BetType::Sanrentan}}};
  for (const Name& n : kNames)
    if (n.text == name) return n.type;
  return std::nullopt;
}

// Returns one name per type that TicketTypeFromName maps back; other types give an empty string.
std::string TicketTypeName(BetType type) {
  switch (type) {
    case BetType::Wakufuku:
      return "枠複";
    case BetType::Wakutan:
      return "枠単";
    case BetType::Umaren:
      return "馬複";
    case BetType::Umatan:
      return "馬単";
    case BetType::Wide:
      return "ワイド";
    case BetType::Sanrenpuku:
      return "3連複";
    case BetType::Sanrentan:
      return "3連単";
    default:
      return {};
  }
}

WinChances WinPoolChances(const RaceData& race) {
  const int n = race.ShownHorses();
  WinChances p(static_cast<std::size_t>(n), 0.0);
  double sum = 0;
  for (int h = 1; h <= n; ++h) {
    const std::int32_t w = race.Win(h - 1);
    // Horses without positive win odds, or out of the race, keep 0 and stay out of the sum.
    if (w <= 0 || HorseOut(race, h)) continue;
    // Odds are × 10, so 10.0 / w is 1 / odds: win odds 2.0 (20) give 0.5 before normalising.
    p[Ix(h)] = 10.0 / w;
    sum += p[Ix(h)];
  }
  // Normalising makes the chances add up to 1. When no horse has win odds every chance stays 0,
  // and so do all ticket chances and values.
  if (sum > 0)
    for (double& v : p) v /= sum;
  return p;
}

TicketSet BuildTickets(const RaceData& race, const TicketRequest& request) {
  TicketSet out;
  out.Type = request.Type;
  const int size = TicketSize(request.Type);
  // Single-horse types get the error and no tickets.
  if (size == 0) {
    out.Error = "この券種では買い目を作れません";
    return out;
  }
  const bool bracket = IsBracket(request.Type);
  // Bracket numbers run 1..8 whatever the field size; horse numbers run up to the horses shown.
  const int top = bracket ? 8 : race.ShownHorses();
  // Every number is checked before the request's shape, so {1,7} in a six-horse field reports 7
  // rather than any set-count problem.
  for (const auto& set : request.Sets)
    for (int v : set)
      if (v < 1 || v > top) {
        out.Error =
            std::string(bracket ? "枠番" : "馬番") + "は1～" + std::to_string(top) + "です: " + std::to_string(v);
        return out;
      }
  std::vector<std::vector<int>> places;
  out.Error = PlaceSets(request, size, places);
  if (!out.Error.empty()) return out;

  // Scratched horses leave the sets, and are said once each.
  if (!bracket) {
    std::vector<int> named;
    for (const auto& set : places) named.insert(named.end(), set.begin(), set.end());
    for (int h : Sorted(named))
      if (HorseOut(race, h)) out.LeftOut.push_back(std::to_string(h) + "番 " + OutWord(race, h));
    for (auto& set : places) std::erase_if(set, [&](int h) { return HorseOut(race, h); });
  }

  const bool ordered = IsOrdered(request.Type);
  // A box never repeats a number, while a bracket nagashi or formation may give 3-3.
  const bool sameAllowed = bracket && request.Kind != TicketKind::Box;  // ゾロ目 of a bracket nagashi or formation
  // Each ticket once: a box or formation of an unordered type meets the same
  // ticket in several orders. Numbers are below 19, so a ticket is one bit.
  std::vector<std::array<int, 3>> combos;
  std::vector<bool> seen(19 * 19 * 19, false);
  std::array<int, 3> t{};
  // Recursive walk: k is the place being filled and t[0..k) holds the numbers chosen so far. A
  // number already used earlier in t is skipped unless repeats are allowed.
  auto place = [&](auto&& self, std::size_t k) -> void {
    if (k == static_cast<std::size_t>(size)) {
      std::array<int, 3> c = t;
      // Unordered types key on the ascending ticket, so 1-2 and 2-1 of a 馬複 formation collapse to
      // one ticket; for pairs the unused t[2] stays 0 in the key.
      if (!ordered) std::sort(c.begin(), c.begin() + size);
      const auto key = static_cast<std::size_t>((c[0] * 19 + c[1]) * 19 + c[2]);
      if (seen[key]) return;
      seen[key] = true;
      combos.push_back(c);
      return;
    }
    for (int v : places[k]) {
      if (!sameAllowed && std::find(t.begin(), t.begin() + k, v) != t.begin() + k) continue;
      t[k] = v;
      self(self, k + 1);
    }
  };
  place(place, 0);
  // Lexicographic order gives the listing order, e.g. 1-3-2 before 1-3-5 for 3連単.
  std::sort(combos.begin(), combos.end());

  const WinChances p = WinPoolChances(race);
  const auto brackets = BracketHorses(race);
  double inverse = 0;
  out.Tickets.reserve(combos.size());
  for (const auto& c : combos) {
    Ticket ticket;
    ticket.Numbers = c;
    ticket.Size = size;
    ticket.Odds = TicketOdds(race.Odds, request.Type, c);
    // Tickets with odds not above 0 go to LeftOut after the scratched horses, marked 取消 for
    // kOddsOut and 発売なし otherwise, and they add nothing to the composite odds.
    if (ticket.Odds <= 0) {
      out.LeftOut.push_back(ticket.Label() + (ticket.Odds == kOddsOut ? " 取消" : " 発売なし"));
      continue;
    }
    ticket.Chance = TicketChance(p, brackets, request.Type, c);
    // Value is chance times decimal odds: a chance of 1/4 at odds 5.0 (50) gives 1.25, which is
    // above 1 when the ticket pays more than the win pool implies.
    ticket.Value = ticket.Chance * ticket.Odds / 10.0;
    inverse += 10.0 / ticket.Odds;
    out.Tickets.push_back(ticket);
  }
  // Odds 2.0, 3.0 and 6.0 give 1 / (0.5 + 0.333 + 0.167) = 1.0; with no priced ticket the result
  // is 0.
  out.CompositeOdds = inverse > 0 ? 1.0 / inverse : 0.0;
  return out;
}

void SpreadStakes(TicketSet& set, std::int64_t budget) {
  set.Budget = budget;
  // Totals, the problem text and every ticket's stake and payout are cleared first, so a second
  // call starts fresh and a failing budget leaves no old stakes behind.
  set.Spent = set.LowestPayout = set.HighestPayout = 0;
  set.StakeProblem.clear();
  for (Ticket& t : set.Tickets) {
    t.Stake = 0;
    t.Payout = 0;
  }
  const auto n = static_cast<std::int64_t>(set.Tickets.size());
  if (n == 0) return;
  // The budget is truncated to whole ¥100 units: 1099 gives 10 units, the same as 1000.
  const std::int64_t units = budget / 100;
  if (units < n) {
    set.StakeProblem =
        "予算が足りません: " + std::to_string(n) + "点には" + std::to_string(n * 100) + "円以上が要ります";
    return;
  }
  // A unit on ticket i pays odds_i (× 10 of ¥10). The highest level T that
  // every ticket can reach with the units: Σ max(1, ceil(T / odds_i)) <= units.
  auto need = [&](std::int64_t level, std::vector<std::int64_t>* stakes) {
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < set.Tickets.size(); ++i) {
      const std::int64_t o = set.Tickets[i].Odds;
      const std::int64_t s = std::max<std::int64_t>(1, (level + o - 1) / o);
      if (stakes) (*stakes)[i] = s;
      sum += s;
    }
    return sum;
  };
  std::int64_t maxOdds = 0;
  for (const Ticket& t : set.Tickets) maxOdds = std::max<std::int64_t>(maxOdds, t.Odds);
  // The binary search keeps need(low) <= units and need(high) > units. low = 0 holds because
  // need(0) = n <= units, and high holds because the highest-odds ticket alone needs units + 1
  // there. For odds 20, 30, 60 and 10 units: level 90 needs 5 + 3 + 2 = 10 and level 91 needs 5 +
  // 4 + 2 = 11, so low ends at 90, a ¥900 lowest payout.
  std::int64_t low = 0;
  std::int64_t high = units * maxOdds + 1;  // never reachable
  while (high - low > 1) {
    const std::int64_t mid = low + (high - low) / 2;
    (need(mid, nullptr) <= units ? low : high) = mid;
  }
  std::vector<std::int64_t> stakes(set.Tickets.size());
  std::int64_t left = units - need(low, &stakes);
  // The rest, a unit at a time, to the ticket that pays least (the first of equals).
  using Entry = std::pair<std::int64_t, std::size_t>;
  // A min-heap on (payout in odds units, index) gives the smallest payout first and, on equal
  // payouts, the lower index. With 20 units and odds 20, 30, 60 the search stops at 9, 6, 3 units
  // (all 180); the two spare units go to ticket 0 and then ticket 1, giving 10, 7, 3.
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> least;
  for (std::size_t i = 0; i < stakes.size(); ++i) least.emplace(stakes[i] * set.Tickets[i].Odds, i);
  for (; left > 0; --left) {
    const std::size_t i = least.top().second;
    least.pop();
    ++stakes[i];
    least.emplace(stakes[i] * set.Tickets[i].Odds, i);
  }
  // Stake is units × ¥100 and payout is units × odds × 10 yen, so 3 units at 3.0 (30) pay ¥900.
  // The lowest payout is seeded from the first ticket.
  for (std::size_t i = 0; i < stakes.size(); ++i) {
    Ticket& t = set.Tickets[i];
    t.Stake = static_cast<std::int32_t>(stakes[i] * 100);
    t.Payout = stakes[i] * t.Odds * 10;
    set.Spent += t.Stake;
    set.LowestPayout = i == 0 ? t.Payout : std::min(set.LowestPayout, t.Payout);
    set.HighestPayout = std::max(set.HighestPayout, t.Payout);
  }
}

}  // namespace velmora::windowlogic
