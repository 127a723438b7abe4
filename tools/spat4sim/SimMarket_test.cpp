/*
 * Checks SimMarket through SimRaceModel on days generated from fixed seeds on one date. It covers
 * the bounds linking the odds of different bet types, whole-minute granularity and the freeze at
 * post time, the late filling of the pools and the settling of the odds, and the plunge and drift
 * horses as the movement view sees them. It also covers determinism under seed and clock, and the
 * variety of fields the days produce. Most tests sweep every race of several seeded days through
 * ForEachRace, so a failure's trace names the seed, meeting and race.
 */
#include "tools/spat4sim/SimMarket.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tools/spat4sim/SimRaceModel.h"
#include "windowlogic/movement/MovementFigures.h"

namespace velmora::spat4sim {
namespace {

// Every generated day uses this one date, so only the seed varies between days.
const DateTime kDate = DateTime::FromDate(2024, 5, 20);

// Every race of the first `seeds` days.
template <class Visit>
void ForEachRace(int seeds, Visit visit) {
  for (int seed = 1; seed <= seeds; ++seed) {
    SimDay day = SimDay::Generate(static_cast<std::uint64_t>(seed), kDate);
    for (int m = 0; m < static_cast<int>(day.Meetings().size()); ++m) {
      for (const auto& race : day.Meetings()[static_cast<std::size_t>(m)].races) {
        // Labels any failure inside visit with the race it came from, for this iteration only.
        SCOPED_TRACE("seed " + std::to_string(seed) + " meeting " + std::to_string(m) + " race " +
                     std::to_string(race.number));
        // At is dereferenced unchecked, so every race listed in a meeting must have a model.
        visit(*SimRaceModel::At(day, m, race.number));
      }
    }
  }
}

// Sums 1/odds over odds given in tenths: a value of 25 (2.5) adds 0.4. Non-positive values add
// nothing.
double InverseSum(const std::vector<std::int32_t>& tenths) {
  double sum = 0;
  for (auto v : tenths) sum += v > 0 ? 10.0 / v : 0;
  return sum;
}

TEST(SimMarket, OddsHoldTheTakeoutAndTheBoundsBetweenBetTypes) {
  ForEachRace(6, [](const SimRaceModel& model) {
    const SimRace& race = model.Race();
    const int n = race.FieldSize();
    // Seventeen minutes before post is one of the block edges, so this checks a market still
    // filling rather than the final one.
    SimOdds o = model.OddsAt(race.postTime.AddMinutes(-17));
    std::vector<std::int32_t> win, umaren, trifecta;
    for (int i = 1; i <= n; ++i) {
      const bool out = race.Runner(i)->IsScratched();
      // Exactly the scratched horses show kOut, and a running horse's win odds are at least 1.0,
      // i.e. 10 tenths.
      EXPECT_EQ(o.Win(i) == SimOdds::kOut, out);
      if (!out) {
        win.push_back(o.Win(i));
        EXPECT_GE(o.Win(i), 10);
        EXPECT_LE(o.PlaceLower(i), o.PlaceUpper(i));
        EXPECT_GE(o.PlaceLower(i), 10);
      }
      for (int j = 1; j <= n; ++j) {
        if (j == i) continue;
        const bool pairOut = out || race.Runner(j)->IsScratched();
        // Quinella odds are symmetric, and any pair with a scratched horse is out in every
        // two-horse pool.
        EXPECT_EQ(o.Umaren(i, j), o.Umaren(j, i));
        EXPECT_EQ(o.Umaren(i, j) == SimOdds::kOut, pairOut);
        EXPECT_EQ(o.Umatan(i, j) == SimOdds::kOut, pairOut);
        EXPECT_EQ(o.WideLower(i, j) == SimOdds::kOut, pairOut);
        if (pairOut) continue;
        if (i < j) umaren.push_back(o.Umaren(i, j));
        // A quinella is never likelier than either horse winning.
        double qi = 8.0 / o.Win(i), qj = 8.0 / o.Win(j);
        EXPECT_GE(o.Umaren(i, j), 0.85 * 7.75 / (qi + qj));
        // Ordered pools never pay less than their unordered ones, for pairs and likewise for
        // triples below.
        EXPECT_GE(o.Umatan(i, j), o.Umaren(i, j));
        EXPECT_LE(o.WideLower(i, j), o.WideUpper(i, j));
        for (int k = 1; k <= n; ++k) {
          if (k == i || k == j || race.Runner(k)->IsScratched()) continue;
          trifecta.push_back(o.Trifecta(i, j, k));
          EXPECT_GE(o.Trifecta(i, j, k), o.Trio(i, j, k));
          // Trio odds are the same in any order of the three horses; one rotation per triple
          // covers them all as i, j and k range.
          EXPECT_EQ(o.Trio(i, j, k), o.Trio(k, i, j));
        }
      }
    }
    // Cut-down odds give back a little more than the takeout keeps.
    EXPECT_GE(InverseSum(win), 1 / 0.8);
    EXPECT_LE(InverseSum(win), 1 / 0.8 + 0.05);
    EXPECT_GE(InverseSum(umaren), 1 / 0.775);
    EXPECT_LE(InverseSum(umaren), 1 / 0.775 + 0.1);
    EXPECT_NEAR(InverseSum(trifecta), 1 / 0.725, 0.15);
  });
}

TEST(SimMarket, OddsMoveMinuteByMinuteAndStopAtPostTime) {
  SimDay day = SimDay::Generate(3, kDate);
  auto model = *SimRaceModel::At(day, 0, 4);
  const DateTime post = model.Race().postTime;
  const DateTime t = post.AddMinutes(-30);
  // Shares hold for a whole minute: 40 seconds later the odds are identical, while the next
  // minute's differ.
  SimOdds a = model.OddsAt(t), sameMinute = model.OddsAt(t.AddSeconds(40)), later = model.OddsAt(t.AddMinutes(1));
  EXPECT_EQ(a.win, sameMinute.win);
  EXPECT_EQ(a.trifecta, sameMinute.trifecta);
  EXPECT_NE(a.win, later.win);
  EXPECT_NE(a.umaren, later.umaren);
  for (int h = 1; h <= model.Race().FieldSize(); ++h) {
    if (a.Win(h) > 0) {
      // Between neighbouring minutes half an hour out, win odds move by at most 15% plus one
      // tenth.
      EXPECT_NEAR(later.Win(h), a.Win(h), 0.15 * a.Win(h) + 1);
    }
  }
  EXPECT_FALSE(a.final);
  // From post time on, the odds are final and stamped with post time, and 25 minutes later they
  // are unchanged. Half a minute before post the money is not all in, so the odds still differ.
  SimOdds last = model.FinalOdds(), after = model.OddsAt(post.AddMinutes(25));
  EXPECT_TRUE(last.final);
  EXPECT_EQ(last.at, post);
  EXPECT_EQ(after.win, last.win);
  EXPECT_EQ(after.trio, last.trio);
  EXPECT_NE(model.OddsAt(post.AddSeconds(-30)).win, last.win);

  // The same seed gives the same market.
  SimDay again = SimDay::Generate(3, kDate);
  EXPECT_EQ(SimRaceModel::At(again, 0, 4)->OddsAt(t).trifecta, a.trifecta);
}

// Pools fill with the late surge of real ones (ten minutes before the close
// about a quarter of the win money and under half of the 馬連 and 三連単
// money is in), and the odds, computed from the money in so far, start
// noisy and settle on the final ones.
TEST(SimMarket, PoolsFillLateAndTheOddsSettleOnTheFinalOnes) {
  std::array<double, 5> strayed{};  // mean |log(odds / final odds)| at 60, 30, 10, 5 and 1 minutes
  int horses = 0;
  ForEachRace(3, [&](const SimRaceModel& model) {
    const SimRace& race = model.Race();
    const SimPools last = model.Market().PoolsAt(race.postTime);
    // The fraction of a pool's final money in at the time of p; the final pools are read at post
    // time, when all the money is in.
    const auto in = [&](const SimPools& p, BetType t) {
      return p.money[static_cast<std::size_t>(t)] / last.money[static_cast<std::size_t>(t)];
    };
    const SimPools ten = model.Market().PoolsAt(race.postTime.AddMinutes(-10));
    // With tau 10 minutes, F(10) = 1 / (1 + 10/10)^2 = 0.25; the other pools, with tau 20, give 1
    // / 1.5^2 ≈ 0.44, inside 0.3 to 0.5.
    EXPECT_NEAR(in(ten, BetType::Tan), 0.25, 0.02);
    EXPECT_NEAR(in(ten, BetType::Fuku), 0.25, 0.02);
    for (BetType t : {BetType::Umaren, BetType::Umatan, BetType::Wide, BetType::Sanrenpuku, BetType::Sanrentan}) {
      EXPECT_LT(in(ten, t), 0.5) << static_cast<int>(t);
      EXPECT_GT(in(ten, t), 0.3) << static_cast<int>(t);
    }
    // By the close 三連単 holds more money than 単勝.
    EXPECT_GT(last.money[static_cast<std::size_t>(BetType::Sanrentan)],
              last.money[static_cast<std::size_t>(BetType::Tan)]);
    // Money only comes in, and some is in hours before.
    double before = 0;
    // Each step must rise strictly, and even one minute out the pool stays below 1, because it
    // completes only at post time.
    for (int minutes : {300, 60, 20, 5, 1}) {
      const double now = in(model.Market().PoolsAt(race.postTime.AddMinutes(-minutes)), BetType::Sanrentan);
      EXPECT_GT(now, before) << minutes;
      EXPECT_LT(now, 1.0) << minutes;
      before = now;
    }

    const SimOdds final = model.FinalOdds();
    const std::array<int, 5> minutes{60, 30, 10, 5, 1};
    for (std::size_t i = 0; i < minutes.size(); ++i) {
      const SimOdds o = model.OddsAt(race.postTime.AddMinutes(-minutes[i]));
      for (int h = 1; h <= race.FieldSize(); ++h) {
        if (o.Win(h) <= 0) continue;
        strayed[i] += std::fabs(std::log(static_cast<double>(o.Win(h)) / final.Win(h)));
        // Each horse is counted only on the first pass, so horses is the number of priced runners
        // per time point.
        horses += i == 0 ? 1 : 0;
      }
    }
  });
  // Each entry summed over every horse of every race, so dividing by the count gives the mean.
  for (double& x : strayed) x /= horses;
  EXPECT_GT(strayed[0], 0.1) << "an hour before, the odds are still far from the final ones";
  EXPECT_GT(strayed[1], 0.08) << "half an hour before, they still move";
  // The mean stray must shrink at each step towards the close.
  for (std::size_t i = 1; i < strayed.size(); ++i) EXPECT_LT(strayed[i], strayed[i - 1]) << i;
  EXPECT_LT(strayed[4], 0.03);
}

// Win odds every two minutes from half an hour before the close, as a
// timeline of timed downloads would keep them, with the movement view's
// sharp-fall flag (急落) and change per horse.
struct HalfHour {
  std::vector<windowlogic::MovementSnapshot> snapshots;
  std::vector<SimOdds> odds;

  explicit HalfHour(const SimRaceModel& model) {
    // Minutes 30, 28, …, 2 give fifteen snapshots, numbered from 1, each stamped at its download
    // time.
    for (int minutes = 30; minutes >= 1; minutes -= 2) {
      const DateTime t = model.Race().postTime.AddMinutes(-minutes);
      snapshots.push_back({static_cast<std::int32_t>(snapshots.size() + 1), t});
      odds.push_back(model.OddsAt(t));
    }
  }
  std::vector<windowlogic::MovementPoint> Points(int horse) const {
    std::vector<windowlogic::MovementPoint> points;
    // Only the win odds feed the movement view; the other point fields are zero.
    for (const SimOdds& o : odds) points.push_back({o.Win(horse), 0, 0, 0});
    return points;
  }
  bool SharpFall(int horse) const { return windowlogic::SharpFall(snapshots, Points(horse), {}); }
  // A change that cannot be computed counts as 0.
  double Change(int horse) const { return windowlogic::ChangeSinceFirst(Points(horse)).value_or(0); }
};

// Now and then a horse is backed heavily late, and the movement view's 急落
// flag catches it; another is deserted and drifts. Ordinary horses seldom
// fall that sharply.
TEST(SimMarket, ALatePlungeRaisesTheSharpFallFlagAndADriftRises) {
  int plunges = 0, drifts = 0, others = 0, othersFlagged = 0, races = 0;
  ForEachRace(6, [&](const SimRaceModel& model) {
    ++races;
    const SimMarket& market = model.Market();
    const HalfHour timeline(model);
    for (const SimRunner& h : model.Race().runners) {
      if (h.IsScratched()) continue;
      // Only the plunge horse is left out of the ordinary count; a drift horse is also counted as
      // ordinary.
      if (h.number == market.PlungeHorse()) {
        ++plunges;
        EXPECT_TRUE(timeline.SharpFall(h.number)) << "plunge of horse " << h.number;
        EXPECT_LT(timeline.Change(h.number), -30.0) << "plunge of horse " << h.number;
        EXPECT_GT(market.PlungeFactor(), 1.0);
      } else {
        ++others;
        othersFlagged += timeline.SharpFall(h.number) ? 1 : 0;
      }
      if (h.number == market.DriftHorse()) {
        ++drifts;
        EXPECT_FALSE(timeline.SharpFall(h.number)) << "drift of horse " << h.number;
        EXPECT_GT(timeline.Change(h.number), 20.0) << "drift of horse " << h.number;
        EXPECT_LT(market.DriftFactor(), 1.0);
      }
    }
    // A race never plunges and drifts the same horse; with no plunge, both may be 0.
    EXPECT_TRUE(market.PlungeHorse() == 0 || market.PlungeHorse() != market.DriftHorse());
  });
  // About three races in ten have each.
  EXPECT_GT(plunges, races / 6);
  EXPECT_LT(plunges, races / 2);
  EXPECT_GT(drifts, races / 6);
  EXPECT_LT(drifts, races / 2);
  // Fewer than one ordinary horse in twenty may raise the flag.
  EXPECT_LT(othersFlagged * 20, others) << othersFlagged << " of " << others << " ordinary horses flagged";
}

// A seed and a clock decide the whole market: the money, every pool, the
// late horses; another seed gives another market.
TEST(SimMarket, TheSeedAndTheClockDecideTheMarket) {
  // Builds a fresh day on each call, so equal results show that the market depends only on seed,
  // race and minute, not on an earlier model.
  const auto poolsOf = [](std::uint64_t seed, int race, int minutes) {
    const SimDay day = SimDay::Generate(seed, kDate);
    const auto model = *SimRaceModel::At(day, 0, race);
    const SimPools p = model.Market().PoolsAt(model.Race().postTime.AddMinutes(-minutes));
    return std::tuple{p.money, p.win, p.place, p.umaren, p.umatan, p.wide, p.trio, p.trifecta, p.wakuren,
                      p.wakutan, model.Market().PlungeHorse(), model.Market().DriftHorse()};
  };
  // Minute 0 is post time, where the final pools stand.
  for (int minutes : {0, 7, 45}) {
    SCOPED_TRACE(minutes);
    EXPECT_EQ(poolsOf(11, 3, minutes), poolsOf(11, 3, minutes));
    EXPECT_NE(std::get<1>(poolsOf(11, 3, minutes)), std::get<1>(poolsOf(12, 3, minutes)));
  }
  // Shares differ even between the neighbouring minutes 7 and 8.
  EXPECT_NE(std::get<1>(poolsOf(11, 3, 7)), std::get<1>(poolsOf(11, 3, 8)));
}

TEST(SimMarket, DaysShowTheFieldsAndOddsTestsNeed) {
  std::set<int> fields;
  int outsiders = 0, bracketRaces = 0;
  ForEachRace(40, [&](const SimRaceModel& model) {
    const SimRace& race = model.Race();
    fields.insert(race.FieldSize());
    SimOdds o = model.FinalOdds();
    // Win tenths above 10000 are odds above 1000.0.
    for (int h = 1; h <= race.FieldSize(); ++h) outsiders += o.Win(h) > 10000 ? 1 : 0;
    const bool brackets = race.FieldSize() >= 9;
    EXPECT_EQ(o.Sold(BetType::Wakufuku), brackets);
    EXPECT_EQ(o.Sold(BetType::Wakutan), brackets);
    bool anyBracketOdds = false;
    // A bracket cell counts as priced when it is not negative, so the markers for combinations
    // that cannot be bought must be negative.
    for (const auto& row : o.wakuren) {
      for (auto v : row) anyBracketOdds = anyBracketOdds || v >= 0;
    }
    EXPECT_EQ(anyBracketOdds, brackets);
    bracketRaces += anyBracketOdds ? 1 : 0;
  });
  // Each of these field sizes must occur at least once over the forty days.
  for (int size : {8, 9, 12, 16}) EXPECT_TRUE(fields.count(size)) << size;
  EXPECT_GT(outsiders, 0) << "some race has win odds above 1000.0";
  EXPECT_GT(bracketRaces, 0);
}

TEST(SimMarket, BracketOddsCoverTheirHorses) {
  SimDay day = SimDay::Generate(2, kDate);
  for (const auto& race : day.Meetings()[0].races) {
    // Checks only the first race of meeting 0 with nine or more runners, then returns.
    if (race.FieldSize() < 9) continue;
    SimOdds o = SimRaceModel::At(day, 0, race.number)->FinalOdds();
    for (int a = 1; a <= 8; ++a) {
      for (int b = 1; b <= 8; ++b) {
        int inA = 0, inB = 0;
        // The comma operator counts both brackets in one pass.
        for (const auto& h : race.runners) inA += h.bracket == a, inB += h.bracket == b;
        // A same-bracket combination exists only when the bracket holds two horses; every pair of
        // distinct brackets is expected to exist.
        bool exists = a == b ? inA >= 2 : true;
        EXPECT_EQ(o.Wakuren(a, b) != SimOdds::kNone, exists) << a << "-" << b;
        EXPECT_EQ(o.Wakuren(a, b), o.Wakuren(b, a));
        EXPECT_EQ(o.Wakutan(a, b) != SimOdds::kNone, exists);
      }
    }
    return;
  }
  // Reached only when the day's first meeting has no field of nine or more.
  FAIL() << "no field of nine or more";
}

}  // namespace
}  // namespace velmora::spat4sim
