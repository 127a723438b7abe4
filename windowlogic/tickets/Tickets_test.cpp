// Tickets from boxes, nagashi and formations: the tickets and points of each
// kind for each bet type on a small race with a scratched horse and unsold
// cells, the composite odds, stakes for a budget and the values.
#include "windowlogic/tickets/Tickets.h"

#include <gtest/gtest.h>

#include "core/RaceResult.h"
#include "windowlogic/oddsbrowser/testsupport/TestRace.h"

namespace velmora::windowlogic {
namespace {

using Sets = std::vector<std::vector<int>>;

// Collects each ticket's Label in set order, so a case can compare the whole listing at once.
std::vector<std::string> Labels(const TicketSet& set) {
  std::vector<std::string> out;
  for (const Ticket& t : set.Tickets) out.push_back(t.Label());
  return out;
}

// Six runners (brackets 1..6, one horse each), horse 4 scratched, and in
// each table one cell not sold.
RaceData SmallRace() {
  // The cells below are indexed 0-based, so [0][1] is horses or brackets 1 and 2.
  RaceData race = test::MakeRace(6);
  // Horse 4 is both scratched and given kOddsOut win odds; either alone makes it out.
  race.Info.Horse.Scratch[3] = 1;
  race.Odds.TanFukuWaku.Tansho[3] = kOddsOut;
  // Bracket pair 1-2 is unsold in both cells, so the 枠複 box of 1, 2, 3 lists 1-2 as 発売なし.
  race.Odds.TanFukuWaku.Wakuren[0][1] = race.Odds.TanFukuWaku.Wakuren[1][0] = kNoOdds;
  race.Odds.TanFukuWaku.Wakutan[1][0] = kNoOdds;
  race.Odds.TanFukuWaku.Wakutan[0][0] = kNoOdds;  // 1-1: bracket 1 holds one horse
  race.Odds.Umaren.Umaren[0][1] = race.Odds.Umaren.Umaren[1][0] = kNoOdds;
  race.Odds.Umatan.Umatan[0][1] = kNoOdds;
  // ワイド 2-3 is unsold, so the nagashi from 2 to 3 and 6 keeps only 2-6.
  race.Odds.Wide.Lower[1][2] = race.Odds.Wide.Lower[2][1] = kNoOdds;
  // All six orders of trio 1-2-3 are cleared, because TicketOdds looks under each of the trio's
  // three horses before calling it unsold.
  for (auto [a, b, c] : {std::array<int, 3>{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}})
    race.Odds.Sanrenpuku.Odds[a][b][c] = kNoOdds;
  // Only 3連単 1-2-3 is unsold and 1-3-2 and the rest still sell, so the box of four loses one
  // ticket of 24.
  race.Odds.Sanrentan.Odds[0][1][2] = kNoOdds;
  return race;
}

// One row per request: places feeds AxisPlaces, points is checked on every case, and tickets only
// when it is non-empty.
struct PointsCase {
  const char* name;
  BetType type;
  TicketKind kind;
  Sets sets;
  std::vector<int> places;
  std::vector<std::string> tickets;  // the tickets, or empty with `points` for a long list
  int points;
  std::vector<std::string> leftOut;
};

TEST(Tickets, TicketsAndPointsOfEachKindForEachType) {
  const RaceData race = SmallRace();
  const std::string out4 = "4番 取消";
  // 馬単 box {5,3,1,2,4,3}: dedup gives 1..5 and horse 4 leaves, so the 12 ordered pairs of 1, 2, 3,
  // 5 minus unsold 1-2 make 11. 3連単 box {1,2,3,5}: 4 × 3 × 2 = 24 minus 1-2-3 gives 23.
  const std::vector<PointsCase> cases{
      {"馬複 box",
       BetType::Umaren,
       TicketKind::Box,
       {{1, 2, 3, 4, 5}},
       {},
       {"1-3", "1-5", "2-3", "2-5", "3-5"},
       5,
       {out4, "1-2 発売なし"}},
      {"馬単 box", BetType::Umatan, TicketKind::Box, {{5, 3, 1, 2, 4, 3}}, {}, {}, 11, {out4, "1-2 発売なし"}},
      {"ワイド box", BetType::Wide, TicketKind::Box, {{1, 2, 3}}, {}, {"1-2", "1-3"}, 2, {"2-3 発売なし"}},
      {"3連複 box",
       BetType::Sanrenpuku,
       TicketKind::Box,
       {{1, 2, 3, 4, 5}},
       {},
       {"1-2-5", "1-3-5", "2-3-5"},
       3,
       {out4, "1-2-3 発売なし"}},
      {"3連単 box", BetType::Sanrentan, TicketKind::Box, {{1, 2, 3, 5}}, {}, {}, 23, {"1-2-3 発売なし"}},
      {"枠複 box: no ゾロ目", BetType::Wakufuku, TicketKind::Box, {{1, 2, 3}}, {}, {"1-3", "2-3"}, 2, {"1-2 発売なし"}},
      {"枠単 box", BetType::Wakutan, TicketKind::Box, {{1, 2}}, {}, {"1-2"}, 1, {"2-1 発売なし"}},
      {"馬複 nagashi",
       BetType::Umaren,
       TicketKind::Nagashi,
       {{1}, {2, 3, 4, 5, 1}},
       {},
       {"1-3", "1-5"},
       2,
       {out4, "1-2 発売なし"}},
      {"馬単 nagashi, axis first",
       BetType::Umatan,
       TicketKind::Nagashi,
       {{3}, {1, 2, 5}},
       {},
       {"3-1", "3-2", "3-5"},
       3,
       {}},
      {"馬単 nagashi, axis second",
       BetType::Umatan,
       TicketKind::Nagashi,
       {{3}, {1, 2, 5}},
       {2},
       {"1-3", "2-3", "5-3"},
       3,
       {}},
      {"ワイド nagashi", BetType::Wide, TicketKind::Nagashi, {{2}, {3, 6}}, {}, {"2-6"}, 1, {"2-3 発売なし"}},
      {"3連複 nagashi, one axis",
       BetType::Sanrenpuku,
       TicketKind::Nagashi,
       {{1}, {2, 3, 5, 6}},
       {},
       {"1-2-5", "1-2-6", "1-3-5", "1-3-6", "1-5-6"},
       5,
       {"1-2-3 発売なし"}},
      {"3連複 nagashi, two axes",
       BetType::Sanrenpuku,
       TicketKind::Nagashi,
       {{2, 1}, {3, 4, 5, 6}},
       {},
       {"1-2-5", "1-2-6"},
       2,
       {out4, "1-2-3 発売なし"}},
      {"3連単 nagashi, axis first",
       BetType::Sanrentan,
       TicketKind::Nagashi,
       {{1}, {2, 3, 5}},
       {},
       {"1-2-5", "1-3-2", "1-3-5", "1-5-2", "1-5-3"},
       5,
       {"1-2-3 発売なし"}},
      {"3連単 nagashi, axis second",
       BetType::Sanrentan,
       TicketKind::Nagashi,
       {{1}, {2, 3}},
       {2},
       {"2-1-3", "3-1-2"},
       2,
       {}},
      {"3連単 nagashi, axes first and third",
       BetType::Sanrentan,
       TicketKind::Nagashi,
       {{1, 2}, {3, 5, 6}},
       {1, 3},
       {"1-3-2", "1-5-2", "1-6-2"},
       3,
       {}},
      {"3連単 formation",
       BetType::Sanrentan,
       TicketKind::Formation,
       {{1, 2}, {1, 2, 3}, {2, 3, 5}},
       {},
       {"1-2-5", "1-3-2", "1-3-5", "2-1-3", "2-1-5", "2-3-5"},
       6,
       {"1-2-3 発売なし"}},
      {"3連複 formation: no ticket twice",
       BetType::Sanrenpuku,
       TicketKind::Formation,
       {{1, 2}, {1, 2, 3}, {2, 3, 5}},
       {},
       {"1-2-5", "1-3-5", "2-3-5"},
       3,
       {"1-2-3 発売なし"}},
      {"馬複 formation",
       BetType::Umaren,
       TicketKind::Formation,
       {{1, 2, 4}, {1, 2, 3}},
       {},
       {"1-3", "2-3"},
       2,
       {out4, "1-2 発売なし"}},
      {"枠複 formation: ゾロ目", BetType::Wakufuku, TicketKind::Formation, {{3}, {3, 5}}, {}, {"3-3", "3-5"}, 2, {}},
      {"枠単 formation",
       BetType::Wakutan,
       TicketKind::Formation,
       {{1, 2}, {1, 2}},
       {},
       {"1-2", "2-2"},
       2,
       {"1-1 発売なし", "2-1 発売なし"}},
  };
  // In the 馬複 nagashi with axis 1 among its partners, 1-1 is skipped as a repeat, 1-2 is unsold
  // and 4 is scratched, leaving 1-3 and 1-5. The 枠単 formation {1,2},{1,2} allows ゾロ目, so 1-1, 1-2,
  // 2-1 and 2-2 are formed and the two unsold ones go to LeftOut.
  for (const PointsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The aggregate fills Type, Kind, Sets and AxisPlaces in that order.
    const TicketSet set = BuildTickets(race, TicketRequest{c.type, c.kind, c.sets, c.places});
    EXPECT_EQ(set.Error, "");
    EXPECT_EQ(set.Points(), c.points);
    if (!c.tickets.empty()) {
      EXPECT_EQ(Labels(set), c.tickets);
    }
    // LeftOut is compared in full and in order: scratched horses first, then unsold tickets in
    // ticket order.
    EXPECT_EQ(set.LeftOut, c.leftOut);
  }
}

TEST(Tickets, RequestsThatMakeNoTickets) {
  RaceData race = SmallRace();
  // Horse 5 gets an exclusion result and the scratch flag, so it is out and reported as 除外.
  race.Result.Cyaku[4] = kCyakuJogai;
  race.Info.Horse.Scratch[4] = 1;
  // Each case fails one check. 7 and 9 lie past the field and the 8 brackets. {1,2,2} boxes only
  // two distinct horses for a trio. Two axes are too many for a pair and three too many for a
  // trio. Place 4 lies beyond 3連単, and places {2,2} repeat. Three sets do not fit a pair
  // formation, and 単勝 has ticket size 0.
  const struct {
    TicketRequest request;
    std::string error;
  } cases[] = {
      {{BetType::Umaren, TicketKind::Box, {{1, 7}}, {}}, "馬番は1～6です: 7"},
      {{BetType::Wakufuku, TicketKind::Box, {{1, 9}}, {}}, "枠番は1～8です: 9"},
      {{BetType::Sanrentan, TicketKind::Box, {{1, 2, 2}}, {}}, "ボックスには3つ以上の番号が要ります"},
      {{BetType::Umaren, TicketKind::Nagashi, {{1, 2}, {3}}, {}}, "流しの軸は1つです"},
      {{BetType::Sanrentan, TicketKind::Nagashi, {{1, 2, 3}, {5}}, {}}, "流しの軸は1つか2つです"},
      {{BetType::Sanrentan, TicketKind::Nagashi, {{1}, {2, 3}}, {4}}, "軸の着順は1～3着から軸の数だけです"},
      {{BetType::Sanrentan, TicketKind::Nagashi, {{1, 2}, {3}}, {2, 2}}, "軸の着順は1～3着から軸の数だけです"},
      {{BetType::Umatan, TicketKind::Formation, {{1}, {2}, {3}}, {}}, "フォーメーションは2組の番号です"},
      {{BetType::Tan, TicketKind::Box, {{1, 2}}, {}}, "この券種では買い目を作れません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const TicketSet set = BuildTickets(race, c.request);
    EXPECT_EQ(set.Error, c.error);
    // Every error comes with zero points.
    EXPECT_EQ(set.Points(), 0);
  }
  // A horse excluded (除外) is said so; with it gone nothing may be left.
  const TicketSet gone = BuildTickets(race, {BetType::Umaren, TicketKind::Nagashi, {{5}, {1, 4}}, {}});
  EXPECT_EQ(gone.Error, "");
  EXPECT_EQ(gone.Points(), 0);
  EXPECT_EQ(gone.LeftOut, (std::vector<std::string>{"4番 取消", "5番 除外"}));
  EXPECT_EQ(gone.CompositeOdds, 0.0);
}

// Horses 1..3 with 馬複 1-2 2.0, 1-3 3.0, 2-3 6.0: the composite odds of the
// box is 1 / (1/2 + 1/3 + 1/6) = 1.0.
RaceData ThreeHorses() {
  RaceData race = test::MakeRace(3);
  auto pair = [&](int a, int b, std::int32_t v) {
    // Both cells are set, while BuildTickets sorts the pair and reads [low][high].
    race.Odds.Umaren.Umaren[a - 1][b - 1] = race.Odds.Umaren.Umaren[b - 1][a - 1] = v;
  };
  pair(1, 2, 20);
  pair(1, 3, 30);
  pair(2, 3, 60);
  return race;
}

TEST(Tickets, CompositeOdds) {
  const RaceData race = ThreeHorses();
  // The full box prices 1-2, 1-3 and 2-3; the box {1,2} is a single ticket, so its composite odds
  // are its own 2.0.
  EXPECT_NEAR(BuildTickets(race, {BetType::Umaren, TicketKind::Box, {{1, 2, 3}}, {}}).CompositeOdds, 1.0, 1e-12);
  EXPECT_NEAR(BuildTickets(race, {BetType::Umaren, TicketKind::Box, {{1, 2}}, {}}).CompositeOdds, 2.0, 1e-12);
  // 2.0 and 3.0: 1 / (5/6) = 1.2
  EXPECT_NEAR(BuildTickets(race, {BetType::Umaren, TicketKind::Nagashi, {{1}, {2, 3}}, {}}).CompositeOdds, 1.2, 1e-12);
  // ワイド takes its lower odds: MakeRace's lower value of a-b is 0.8 + (a + b) / 10.
  EXPECT_NEAR(BuildTickets(race, {BetType::Wide, TicketKind::Box, {{1, 2}}, {}}).CompositeOdds, 1.1, 1e-12);
}

TEST(Tickets, StakesForABudget) {
  const RaceData race = ThreeHorses();
  // 1099 truncates to 10 units like 1000. 1100 gives 11 units, which lifts the lowest level to 100
  // with 5, 4, 2 units. 300 gives one unit each, paying 200, 300 and 600.
  const struct {
    std::int64_t budget;
    std::vector<std::int32_t> stakes;
    std::int64_t spent, lowest, highest;
  } cases[] = {
      // 10 units: 5, 3, 2 pay 1000, 900, 1200; no split pays more than 900 on every ticket.
      {1000, {500, 300, 200}, 1000, 900, 1200},
      {1099, {500, 300, 200}, 1000, 900, 1200},
      {1100, {500, 400, 200}, 1100, 1000, 1200},
      {300, {100, 100, 100}, 300, 200, 600},
      // 20 units: 10, 7, 3 pay 2000, 2100, 1800 (10, 6, 4 would pay 1800 too; the rest goes to the least)
      {2000, {1000, 700, 300}, 2000, 1800, 2100},
  };
  // Each case builds the box afresh as 1-2, 1-3, 2-3 at 2.0, 3.0 and 6.0, then checks every stake,
  // the payout formula, the spent total and both payout bounds.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.budget);
    TicketSet set = BuildTickets(race, {BetType::Umaren, TicketKind::Box, {{1, 2, 3}}, {}});
    SpreadStakes(set, c.budget);
    EXPECT_EQ(set.StakeProblem, "");
    std::vector<std::int32_t> stakes;
    for (const Ticket& t : set.Tickets) {
      stakes.push_back(t.Stake);
      EXPECT_EQ(t.Payout, std::int64_t{t.Stake} * t.Odds / 10);
    }
    EXPECT_EQ(stakes, c.stakes);
    EXPECT_EQ(set.Spent, c.spent);
    EXPECT_EQ(set.LowestPayout, c.lowest);
    EXPECT_EQ(set.HighestPayout, c.highest);
  }
  // Equal odds: the unit left over goes to the first of the tickets that pay least.
  RaceData even = ThreeHorses();
  // With 1-3 also at 2.0, three units reach level 20 with one unit each, and the spare unit goes
  // to the lower index, ticket 1-2.
  even.Odds.Umaren.Umaren[0][2] = even.Odds.Umaren.Umaren[2][0] = 20;
  TicketSet two = BuildTickets(even, {BetType::Umaren, TicketKind::Nagashi, {{1}, {2, 3}}, {}});
  SpreadStakes(two, 300);
  EXPECT_EQ(two.Tickets[0].Stake, 200);
  EXPECT_EQ(two.Tickets[1].Stake, 100);
  EXPECT_EQ(two.Spent, 300);
  // Below ¥100 a ticket: no stakes, and why.
  TicketSet poor = BuildTickets(race, {BetType::Umaren, TicketKind::Box, {{1, 2, 3}}, {}});
  // 299 truncates to 2 units, fewer than the 3 tickets, so the stakes stay 0 and the message asks
  // for 3 × 100.
  SpreadStakes(poor, 299);
  EXPECT_EQ(poor.StakeProblem, "予算が足りません: 3点には300円以上が要ります");
  EXPECT_EQ(poor.Spent, 0);
  EXPECT_EQ(poor.Tickets[0].Stake, 0);
}

// Win odds 2.0, 4.0, 8.0, 8.0 and a scratched horse 5: the win pool's
// chances are 1/2, 1/4, 1/8, 1/8. By hand (Harville):
//   馬単 1-2   1/2 × (1/4) / (1/2)                        = 1/4
//   馬単 2-1   1/4 × (1/2) / (3/4)                        = 1/6
//   馬複 1-2   1/4 + 1/6                                  = 5/12
//   3連単 1-2-3 1/4 × (1/8) / (1/4)                       = 1/8
//   3連複 1-2-3 1/8 + 1/12 + 1/12 + 1/30 + 1/21 + 1/35    = 337/840
//   ワイド 1-2  3連複 1-2-3 + 1-2-4 (the same by symmetry) = 674/840
TEST(Tickets, ValuesFromTheWinPool) {
  RaceData race = test::MakeRace(5);
  // Horse 5's win odds hold kOddsOut and it is scratched, so it stays at 0. The others sum to 1/2
  // + 1/4 + 1/8 + 1/8 = 1, and normalising leaves them unchanged.
  race.Odds.TanFukuWaku.Tansho = {20, 40, 80, 80, kOddsOut};
  race.Info.Horse.Scratch[4] = 1;
  const WinChances p = WinPoolChances(race);
  ASSERT_EQ(p.size(), 5U);
  EXPECT_EQ(p, (WinChances{0.5, 0.25, 0.125, 0.125, 0.0}));
  // 馬単 1-2 and 2-1 are both priced at 5.0, so the box below can compare their values.
  race.Odds.Umatan.Umatan[0][1] = 50;
  race.Odds.Umatan.Umatan[1][0] = 50;
  const struct {
    BetType type;
    std::vector<int> horses;
    double chance;
  } cases[] = {
      {BetType::Umatan, {1, 2}, 1.0 / 4},
      {BetType::Umatan, {2, 1}, 1.0 / 6},
      {BetType::Umaren, {1, 2}, 5.0 / 12},
      {BetType::Sanrentan, {1, 2, 3}, 1.0 / 8},
      {BetType::Sanrenpuku, {1, 2, 3}, 337.0 / 840},
      {BetType::Wide, {1, 2}, 674.0 / 840},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(TicketTypeName(c.type));
    std::vector<std::vector<int>> sets;
    // A formation of one-number sets makes exactly one ticket, in the given order.
    for (int h : c.horses) sets.push_back({h});
    const TicketSet set = BuildTickets(race, {c.type, TicketKind::Formation, sets, {}});
    ASSERT_EQ(set.Points(), 1);
    const Ticket& t = set.Tickets[0];
    EXPECT_NEAR(t.Chance, c.chance, 1e-12);
    // The value is checked against chance × odds / 10 using whatever odds the cell holds.
    EXPECT_NEAR(t.Value, c.chance * t.Odds / 10.0, 1e-12);
  }
  // 馬単 1-2 at 5.0 pays 1.25 times what the win pool implies; 2-1 at 5.0 only 0.83.
  const TicketSet both = BuildTickets(race, {BetType::Umatan, TicketKind::Box, {{1, 2}}, {}});
  // 1/4 × 5.0 = 1.25 and 1/6 × 5.0 = 5/6, listed as 1-2 then 2-1.
  EXPECT_NEAR(both.Tickets[0].Value, 1.25, 1e-12);
  EXPECT_NEAR(both.Tickets[1].Value, 5.0 / 6, 1e-12);
  // Without win odds there is no chance to weigh.
  race.Odds.TanFukuWaku.Tansho.fill(kNoOdds);
  EXPECT_EQ(BuildTickets(race, {BetType::Umatan, TicketKind::Box, {{1, 2}}, {}}).Tickets[0].Value, 0.0);
}

// A bracket ticket's chance is the sum of its horses' pair chances; in a
// field of 10 brackets 7 and 8 hold two horses each.
TEST(Tickets, BracketChancesSumTheirHorses) {
  // Indices passed to the Harville functions are 0-based, so horses 9 and 10 are 8 and 9.
  RaceData race = test::MakeRace(10);
  const WinChances p = WinPoolChances(race);
  // A 枠複 formation allows ゾロ目, and bracket 8's single pass over both orders of its two horses
  // equals their quinella chance.
  const TicketSet same = BuildTickets(race, {BetType::Wakufuku, TicketKind::Formation, {{8}, {8}}, {}});
  ASSERT_EQ(same.Points(), 1);
  EXPECT_NEAR(same.Tickets[0].Chance, QuinellaChance(p, 8, 9), 1e-12);
  const TicketSet pair = BuildTickets(race, {BetType::Wakufuku, TicketKind::Formation, {{1}, {7}}, {}});
  // Bracket 1 holds horse 1 and bracket 7 holds horses 7 and 8, so the 枠複 chance adds two
  // quinellas.
  EXPECT_NEAR(pair.Tickets[0].Chance, QuinellaChance(p, 0, 6) + QuinellaChance(p, 0, 7), 1e-12);
  const TicketSet ordered = BuildTickets(race, {BetType::Wakutan, TicketKind::Formation, {{7}, {1}}, {}});
  // 枠単 7-1 keeps one order only: a horse of bracket 7 first and horse 1 second.
  EXPECT_NEAR(ordered.Tickets[0].Chance, ExactaChance(p, 6, 0) + ExactaChance(p, 7, 0), 1e-12);
}

TEST(Tickets, TypeNames) {
  for (BetType t : {BetType::Wakufuku, BetType::Wakutan, BetType::Umaren, BetType::Umatan, BetType::Wide,
                    BetType::Sanrenpuku, BetType::Sanrentan})
    EXPECT_EQ(TicketTypeFromName(TicketTypeName(t)), t);
  EXPECT_EQ(TicketTypeFromName("馬連"), BetType::Umaren);
  EXPECT_EQ(TicketTypeFromName("三連単"), BetType::Sanrentan);
  // A single-horse name is not in the table.
  EXPECT_EQ(TicketTypeFromName("単勝"), std::nullopt);
}

}  // namespace
}  // namespace velmora::windowlogic
