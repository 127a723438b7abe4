// The odds-movement figures: changes, the sharp-fall flag at its bounds, the
// pool shares of a small race computed by hand, and the figures of a
// simulated day's timeline.
#include "windowlogic/movement/MovementFigures.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#include "program/testsupport/SimOddsDay.h"
#include "racefiles/RaceDataStore.h"
#include "tools/spat4sim/SimRaceModel.h"
#include "windowlogic/movement/MovementLoader.h"
#include "windowlogic/oddsbrowser/RaceLoader.h"
#include "windowlogic/tickets/Harville.h"

namespace velmora::windowlogic {
namespace {

const DateTime kStart = DateTime::FromCivil({2024, 5, 20, 10, 0, 0});

// Snapshots at the given minutes after 10:00 with horse 1's win odds.
struct Series {
  std::vector<MovementSnapshot> snapshots;
  std::vector<MovementPoint> points;
  Series(std::vector<double> minutes, std::vector<std::int32_t> wins) {
    for (std::size_t i = 0; i < minutes.size(); ++i) {
      snapshots.push_back({static_cast<std::int32_t>(i + 1), kStart.AddMinutes(minutes[i])});
      points.push_back({wins[i], 0, 0, 0});
    }
  }
};

bool Falls(const Series& s, double percent = 20, int minutes = 10) {
  MovementOptions o;
  o.FallPercent = percent;
  o.FallMinutes = minutes;
  return SharpFall(s.snapshots, s.points, o);
}

TEST(MovementFigures, TheSharpFallFlagAtItsBounds) {
  // 20% within 10 minutes: exactly at both bounds it is a sharp fall.
  EXPECT_TRUE(Falls(Series({0, 10}, {100, 80})));
  EXPECT_FALSE(Falls(Series({0, 10}, {100, 81})));   // 19% fall
  EXPECT_FALSE(Falls(Series({0, 11}, {100, 80})));   // 11 minutes
  EXPECT_TRUE(Falls(Series({0, 0}, {100, 80})));     // the same minute
  EXPECT_FALSE(Falls(Series({0, 10}, {100, 120})));  // a rise
  // Any earlier snapshot within the minutes counts, not only the one before.
  EXPECT_TRUE(Falls(Series({0, 4, 8}, {100, 90, 80})));
  EXPECT_FALSE(Falls(Series({0, 6, 12}, {100, 90, 80})));  // 100 -> 80 takes 12 minutes
  // A snapshot without win odds (none, out) takes no part.
  EXPECT_FALSE(Falls(Series({0, 5}, {kNoOdds, 10})));
  EXPECT_FALSE(Falls(Series({0, 5}, {100, kOddsOut})));
  EXPECT_TRUE(Falls(Series({0, 3, 6}, {100, kNoOdds, 80})));
  // Other bounds, from the options.
  EXPECT_TRUE(Falls(Series({0, 3}, {200, 100}), 50, 3));
  EXPECT_FALSE(Falls(Series({0, 3}, {200, 101}), 50, 3));
  EXPECT_FALSE(Falls(Series({0, 4}, {200, 100}), 50, 3));
  EXPECT_TRUE(Falls(Series({0, 4}, {150, 120}), 20, 4));
  // Tenths that a percentage does not divide: 33.3% of 3.0 is 2.001.
  EXPECT_FALSE(Falls(Series({0, 1}, {30, 20}), 100.0 / 3.0 + 0.01, 10));
  EXPECT_TRUE(Falls(Series({0, 1}, {30, 20}), 100.0 / 3.0, 10));
}

TEST(MovementFigures, ChangesSinceTheFirstAndOverTheLastMinutes) {
  EXPECT_DOUBLE_EQ(*WinChange(100, 80), -20.0);
  EXPECT_DOUBLE_EQ(*WinChange(40, 50), 25.0);
  EXPECT_FALSE(WinChange(0, 50));
  EXPECT_FALSE(WinChange(40, kOddsOut));

  const Series s({0, 5, 12, 16, 20}, {kNoOdds, 100, 90, 60, 75});
  EXPECT_DOUBLE_EQ(*ChangeSinceFirst(s.points), -25.0);  // 10.0 -> 7.5: the first with odds is 10.0
  // The last 10 minutes before 10:20: the snapshots of 10:12, 10:16 and 10:20.
  EXPECT_DOUBLE_EQ(*ChangeRecent(s.snapshots, s.points, 10), (75.0 - 90.0) / 90.0 * 100.0);
  EXPECT_DOUBLE_EQ(*ChangeRecent(s.snapshots, s.points, 8),
                   (75.0 - 90.0) / 90.0 * 100.0);  // 10:12 exactly at the bound
  EXPECT_DOUBLE_EQ(*ChangeRecent(s.snapshots, s.points, 7), (75.0 - 60.0) / 60.0 * 100.0);
  EXPECT_FALSE(ChangeRecent(s.snapshots, s.points, 3));  // the newest alone
  EXPECT_FALSE(ChangeSinceFirst(Series({0}, {100}).points));
  EXPECT_FALSE(ChangeSinceFirst(Series({0, 1}, {kOddsOut, 100}).points));
}

// Horses 1..3 run, horse 4 is scratched. By hand:
//   win       1/2.0, 1/4.0, 1/8.0 of 0.875       -> 57.14, 28.57, 14.29
//   quinella  the win chances whose Harville pair chances are the pool's
//             4/7, 2/7, 1/7 (1-2 5.0, 1-3 10.0, 2-3 20.0; 1-4 is left out)
//                                                -> 51.47, 31.53, 17.00
//   trifecta  0.75 × (1/10 + 1/20), 0.75/40, 0.75 × (1/80 + 1/80) of 0.15
//             (2-3-1 has no value; 1-2-4 is left out) -> 75, 12.5, 12.5
TEST(MovementFigures, PoolSharesOfASmallRace) {
  auto odds = std::make_unique<RaceOdds>();
  auto& t = odds->TanFukuWaku.Tansho;
  t.fill(kNoOdds);
  t[0] = 20;
  t[1] = 40;
  t[2] = 80;
  t[3] = kOddsOut;
  for (auto& row : odds->Umaren.Umaren) row.fill(kNoOdds);
  auto pair = [&](int a, int b, std::int32_t v) {
    odds->Umaren.Umaren[a - 1][b - 1] = odds->Umaren.Umaren[b - 1][a - 1] = v;
  };
  pair(1, 2, 50);
  pair(1, 3, 100);
  pair(2, 3, 200);
  pair(1, 4, 30);  // the site still shows a value for the scratched horse
  pair(2, 4, kOddsOut);
  for (auto& plane : odds->Sanrentan.Odds)
    for (auto& row : plane) row.fill(kNoOdds);
  auto tri = [&](int a, int b, int c, std::int32_t v) { odds->Sanrentan.Odds[a - 1][b - 1][c - 1] = v; };
  tri(1, 2, 3, 100);
  tri(1, 3, 2, 200);
  tri(2, 1, 3, 400);
  tri(3, 1, 2, 800);
  tri(3, 2, 1, 800);
  tri(1, 2, 4, 50);
  tri(4, 1, 2, 50);

  const std::vector<bool> out{false, false, false, true};
  const std::vector<PoolShares> s = ComputePoolShares(*odds, 4, out, 10.0);
  ASSERT_EQ(s.size(), 4U);
  const double win[] = {400.0 / 7, 200.0 / 7, 100.0 / 7};
  const double quinella[] = {51.4707, 31.5299, 16.9994};
  const double trifecta[] = {75, 12.5, 12.5};
  for (int h = 0; h < 3; ++h) {
    SCOPED_TRACE(h + 1);
    EXPECT_NEAR(s[h].Win, win[h], 1e-9);
    EXPECT_NEAR(s[h].Quinella, quinella[h], 1e-4);
    EXPECT_NEAR(s[h].Trifecta, trifecta[h], 1e-9);
    const double high = std::max({win[h], quinella[h], trifecta[h]});
    const double low = std::min({win[h], quinella[h], trifecta[h]});
    EXPECT_NEAR(s[h].Spread, high - low, 1e-4);
  }
  // The fitted chances give the pool's pair chances back.
  const WinChances fitted{s[0].Quinella / 100, s[1].Quinella / 100, s[2].Quinella / 100};
  EXPECT_NEAR(QuinellaChance(fitted, 0, 1), 4.0 / 7, 1e-9);
  EXPECT_NEAR(QuinellaChance(fitted, 0, 2), 2.0 / 7, 1e-9);
  EXPECT_NEAR(QuinellaChance(fitted, 1, 2), 1.0 / 7, 1e-9);
  EXPECT_TRUE(s[0].Disagrees);   // 23.5 points
  EXPECT_TRUE(s[1].Disagrees);   // 19.0 points
  EXPECT_FALSE(s[2].Disagrees);  // 4.5 points
  EXPECT_EQ(s[3].Win + s[3].Quinella + s[3].Trifecta + s[3].Spread, 0.0);
  EXPECT_FALSE(s[3].Disagrees);

  // Without a trifecta pool the spread is that of the other two.
  for (auto& plane : odds->Sanrentan.Odds)
    for (auto& row : plane) row.fill(kNoOdds);
  const std::vector<PoolShares> two = ComputePoolShares(*odds, 4, out, 10.0);
  EXPECT_EQ(two[0].Trifecta, 0.0);
  EXPECT_NEAR(two[0].Spread, win[0] - quinella[0], 1e-4);
  EXPECT_FALSE(two[2].Disagrees);
  // One pool alone has no spread.
  t.fill(kNoOdds);
  const std::vector<PoolShares> one = ComputePoolShares(*odds, 4, out, 0.0);
  EXPECT_EQ(one[0].Spread, 0.0);
  EXPECT_FALSE(one[0].Disagrees);
}

// The odds a market of one model would show for win chances p: each pool's
// Harville chances at its rate, cut down to 0.1 and at least 1.0.
std::unique_ptr<RaceOdds> ConsistentMarket(const WinChances& p) {
  auto odds = std::make_unique<RaceOdds>();
  auto value = [](double chance, double rate) {
    return chance > 0 ? std::max<std::int32_t>(10, static_cast<std::int32_t>(rate / chance * 10)) : kNoOdds;
  };
  const std::size_t n = p.size();
  odds->TanFukuWaku.Tansho.fill(kNoOdds);
  for (auto& row : odds->Umaren.Umaren) row.fill(kNoOdds);
  for (auto& plane : odds->Sanrentan.Odds)
    for (auto& row : plane) row.fill(kNoOdds);
  for (std::size_t a = 0; a < n; ++a) {
    odds->TanFukuWaku.Tansho[a] = value(p[a], 0.8);
    for (std::size_t b = 0; b < n; ++b) {
      if (b == a) continue;
      odds->Umaren.Umaren[a][b] = value(QuinellaChance(p, a, b), 0.75);
      for (std::size_t c = 0; c < n; ++c)
        if (c != a && c != b) odds->Sanrentan.Odds[a][b][c] = value(TrifectaChance(p, a, b, c), 0.75);
    }
  }
  return odds;
}

// On markets of one model the three views agree within rounding, strong
// favourites included; a horse over-bet in one pool alone stands out.
TEST(MovementFigures, PoolsOfOneModelAgreeAndAnOverBetStandsOut) {
  const std::vector<WinChances> fields{
      {0.45, 0.2, 0.1, 0.08, 0.06, 0.04, 0.03, 0.02, 0.01, 0.01},
      {0.7, 0.08, 0.06, 0.05, 0.04, 0.03, 0.02, 0.01, 0.005, 0.005},
      {0.25, 0.22, 0.15, 0.1, 0.08, 0.06, 0.04, 0.03, 0.025, 0.02, 0.01, 0.005, 0.005},
      {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1},
  };
  for (std::size_t f = 0; f < fields.size(); ++f) {
    SCOPED_TRACE(f);
    const int n = static_cast<int>(fields[f].size());
    const std::vector<bool> out(fields[f].size(), false);
    auto odds = ConsistentMarket(fields[f]);
    const std::vector<PoolShares> s = ComputePoolShares(*odds, n, out, 3.0);
    for (int h = 0; h < n; ++h) {
      EXPECT_LE(s[h].Spread, 1.5) << "horse " << h + 1;
      EXPECT_FALSE(s[h].Disagrees) << "horse " << h + 1;
    }
    // Horse 3 over-bet in the win pool alone: its win odds halved.
    odds->TanFukuWaku.Tansho[2] = odds->TanFukuWaku.Tansho[2] / 2;
    const std::vector<PoolShares> win = ComputePoolShares(*odds, n, out, 3.0);
    EXPECT_TRUE(win[2].Disagrees) << win[2].Spread;
    // ... or in the quinella pool alone: every pair of horse 3 halved.
    odds = ConsistentMarket(fields[f]);
    for (std::size_t b = 0; b < fields[f].size(); ++b)
      if (b != 2) odds->Umaren.Umaren[2][b] = odds->Umaren.Umaren[b][2] = odds->Umaren.Umaren[2][b] / 2;
    const std::vector<PoolShares> quinella = ComputePoolShares(*odds, n, out, 3.0);
    EXPECT_TRUE(quinella[2].Disagrees) << quinella[2].Spread;
    EXPECT_FALSE(quinella[n - 1].Disagrees) << quinella[n - 1].Spread;
  }
}

// Every race of a simulated day (one model, each pool shaken a little),
// downloaded five minutes before its own post time: no horse's pools part
// by more than the odds' rounding. (Hours before its post a race's pools
// are still thin and part further, as real ones do.)
TEST(MovementFigures, ThePoolsOfASimulatedDayAgree) {
  test::SimOddsDay day;
  test::SimOddsDayOptions o;
  o.meetings = {};
  o.snapshots = 1;
  o.eachRaceBeforeItsPost = true;
  ASSERT_TRUE(day.Make(o)) << day.Error();
  RaceDataStore store(day.Env());
  int horses = 0;
  double widest = 0;
  for (int i = 0; i < 3; ++i) {
    if (day.Meeting(i).Date.IsEmpty()) continue;
    for (int race : day.Races(i)) {
      KaisaiRecord meeting = day.Meeting(i);
      RaceData latest;
      LoadRace(store, day.DataFolder(), meeting, race, latest);
      std::vector<bool> out(static_cast<std::size_t>(latest.ShownHorses()), false);
      for (int h = 0; h < latest.ShownHorses(); ++h)
        out[static_cast<std::size_t>(h)] =
            latest.Info.Horse.Scratch[static_cast<std::size_t>(h)] == 1 || latest.Win(h) < 0;
      const std::vector<PoolShares> s = ComputePoolShares(latest.Odds, latest.ShownHorses(), out, 3.0);
      for (std::size_t h = 0; h < s.size(); ++h) {
        if (out[h]) continue;
        ++horses;
        widest = std::max(widest, s[h].Spread);
        EXPECT_FALSE(s[h].Disagrees) << "meeting " << i << " race " << race << " horse " << h + 1;
      }
    }
  }
  EXPECT_GT(horses, 100);
  EXPECT_LE(widest, 1.5);
}

// The whole computation on a timeline built in memory.
TEST(MovementFigures, PointsFollowTheSnapshotsAndTheRaceCard) {
  RaceTimeline timeline;
  for (int k = 1; k <= 3; ++k) {
    auto o = std::make_shared<SnapshotOdds>();
    o->Tou = 3;
    o->Win.fill(kNoOdds);
    for (auto& p : o->Place) p.fill(kNoOdds);
    for (auto& row : o->Quinella.Umaren) row.fill(kNoOdds);
    o->Win[0] = 50 - 10 * k;
    o->Win[1] = 30;
    o->Win[2] = k == 3 ? kOddsOut : 90;
    o->Place[0] = {11, 13};
    o->Quinella.Umaren[0][1] = o->Quinella.Umaren[1][0] = 40 + k;
    o->Quinella.Umaren[0][2] = o->Quinella.Umaren[2][0] = 100;
    timeline.Snapshots.push_back({k, {}, kStart.AddMinutes(3.0 * k), o});
  }
  timeline.Problems.push_back({"/day/大井05R04オッズ.ODD", "途中で切れています"});
  RaceData latest;
  latest.FieldSize = 3;
  latest.Info.Horse.Name[0] = "ウマイチ";
  latest.Info.Horse.Waku[0] = 1;
  latest.Odds.TanFukuWaku.Tansho = {20, 30, kOddsOut};

  const RaceMovement m = ComputeMovement(timeline, latest, MovementOptions{});
  ASSERT_EQ(m.Snapshots.size(), 3U);
  EXPECT_EQ(m.Snapshots[2].Number, 3);
  EXPECT_EQ(m.Problems, std::vector<std::string>{"大井05R04オッズ.ODD: 途中で切れています"});
  ASSERT_EQ(m.Horses.size(), 3U);
  const HorseMovement& h1 = m.Horses[0];
  EXPECT_EQ(h1.Horse, 1);
  EXPECT_EQ(h1.Name, "ウマイチ");
  EXPECT_EQ(h1.Bracket, 1);
  ASSERT_EQ(h1.Points.size(), 3U);
  EXPECT_EQ(h1.Points[0].Win, 40);
  EXPECT_EQ(h1.Points[2].Win, 20);
  EXPECT_EQ(h1.Points[1].PlaceLower, 11);
  EXPECT_EQ(h1.Points[1].PlaceUpper, 13);
  for (std::size_t k = 0; k < 3; ++k)
    EXPECT_EQ(h1.Points[k].Converted, ComputeConvertedOdds(timeline.Snapshots[k].Odds->Quinella, 3).ConvOdds[0]);
  EXPECT_DOUBLE_EQ(*h1.ChangeSinceFirst, -50.0);
  EXPECT_TRUE(h1.SharpFall);  // 4.0 -> 3.0 in 3 minutes
  EXPECT_FALSE(m.Horses[1].SharpFall);
  EXPECT_DOUBLE_EQ(*m.Horses[1].ChangeSinceFirst, 0.0);
  EXPECT_TRUE(m.Horses[2].Out);  // out in the latest odds
  EXPECT_FALSE(h1.Out);
  EXPECT_EQ(m.Horses[2].Pools.Win, 0.0);
  EXPECT_NEAR(h1.Pools.Win, 60.0, 1e-9);  // 1/2.0 against 1/3.0
}

// The figures of a simulated day: every race downloaded five times.
TEST(MovementFigures, ASimulatedDaysTimeline) {
  test::SimOddsDay day;
  test::SimOddsDayOptions o;
  o.races = {1, 2};
  o.mask = 5;  // win, place and 馬連 before the last pass, every bet type in it
  ASSERT_TRUE(day.Make(o)) << day.Error();
  RaceDataStore store(day.Env());
  MovementLoader loader;
  for (int race : day.Races(0)) {
    SCOPED_TRACE("race " + std::to_string(race));
    KaisaiRecord meeting = day.Meeting(0);
    RaceData latest;
    LoadRace(store, day.DataFolder(), meeting, race, latest);
    ASSERT_GT(latest.FieldSize, 0);
    const RaceMovement m = loader.Load(day.DataFolder(), meeting, race, latest, MovementOptions{});
    EXPECT_TRUE(m.Problems.empty());
    ASSERT_EQ(m.Snapshots.size(), 5U);
    for (std::size_t k = 0; k < 5; ++k) {
      EXPECT_EQ(m.Snapshots[k].Number, static_cast<std::int32_t>(k) + 1);
      EXPECT_EQ(m.Snapshots[k].Time.Format("hh:nn"), day.PassTimes()[k].Format("hh:nn"));
      if (k > 0) {
        EXPECT_GT(m.Snapshots[k].Time, m.Snapshots[k - 1].Time);
      }
    }
    auto model = spat4sim::SimRaceModel::At(day.Site().server->Day(), 0, race);
    ASSERT_TRUE(model);
    ASSERT_EQ(static_cast<int>(m.Horses.size()), std::min(latest.FieldSize, 16));
    double winTotal = 0;
    bool moved = false;
    for (const HorseMovement& h : m.Horses) {
      ASSERT_EQ(h.Points.size(), 5U);
      for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(h.Points[k].Win, model->OddsAt(day.PassTimes()[k]).Win(h.Horse));
      moved = moved || h.Points.front().Win != h.Points.back().Win;
      EXPECT_EQ(h.Name, latest.Info.Horse.Name[static_cast<std::size_t>(h.Horse - 1)]);
      if (!h.Out) {
        EXPECT_TRUE(h.ChangeSinceFirst);
        EXPECT_GT(h.Pools.Win, 0.0);
        EXPECT_GT(h.Pools.Trifecta, 0.0);
        // The simulated market is one model (Harville from the win chances, each pool shaken a little).
        EXPECT_LE(h.Pools.Spread, 1.5) << "horse " << h.Horse;
      }
      winTotal += h.Pools.Win;
    }
    EXPECT_TRUE(moved) << "the odds did not move";
    EXPECT_NEAR(winTotal, 100.0, 1e-9);
  }
  // Both races again: nothing is read again.
  const std::size_t read = loader.Reader().FilesRead();
  EXPECT_EQ(read, 10U);
  for (int race : day.Races(0)) {
    RaceData latest;
    KaisaiRecord meeting = day.Meeting(0);
    LoadRace(store, day.DataFolder(), meeting, race, latest);
    EXPECT_EQ(loader.Load(day.DataFolder(), meeting, race, latest).Snapshots.size(), 5U);
  }
  EXPECT_EQ(loader.Reader().FilesRead(), read);
}

// A race of the simulated site with money pouring late onto one horse and
// deserting another, downloaded every two minutes over its last half hour:
// read back from the files, the plunge carries the sharp-fall flag (急落)
// and the drift rises.
TEST(MovementFigures, ALatePlungeOnASimulatedDayIsFlagged) {
  test::SimOddsDayOptions o;
  o.seed = 53;  // race 1: a plunge and a drift
  o.races = {1};
  o.snapshots = 13;
  o.mask = o.lastMask = 5;
  o.eachRaceBeforeItsPost = true;
  const spat4sim::SimDay sim = spat4sim::SimDay::Generate(o.seed, o.date);
  const auto model = spat4sim::SimRaceModel::At(sim, 0, 1);
  ASSERT_TRUE(model);
  const spat4sim::SimMarket& market = model->Market();
  ASSERT_NE(market.PlungeHorse(), 0);
  ASSERT_NE(market.DriftHorse(), 0);
  test::SimOddsDay day;
  ASSERT_TRUE(day.Make(o)) << day.Error();
  RaceDataStore store(day.Env());
  KaisaiRecord meeting = day.Meeting(0);
  RaceData latest;
  LoadRace(store, day.DataFolder(), meeting, 1, latest);
  const RaceMovement m = MovementLoader().Load(day.DataFolder(), meeting, 1, latest, MovementOptions{});
  ASSERT_EQ(m.Snapshots.size(), 13U);
  for (const HorseMovement& h : m.Horses) {
    if (h.Horse == market.PlungeHorse()) {
      EXPECT_TRUE(h.SharpFall);
      EXPECT_LT(h.ChangeSinceFirst.value_or(0), -30.0);
    }
    if (h.Horse == market.DriftHorse()) {
      EXPECT_FALSE(h.SharpFall);
      EXPECT_GT(h.ChangeSinceFirst.value_or(0), 20.0);
    }
  }
}

}  // namespace
}  // namespace velmora::windowlogic
