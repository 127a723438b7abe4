/*
 * Checks SimResultModel through SimRaceModel over every race of generated days. It checks that
 * payouts match the finish and the final odds, that dead heats, pull-ups, scratches and two-place
 * races turn up within 40 seeds, and that a seed reproduces its result. ForEachRace builds a day
 * per seed and hands each race's model and result to the check, tracing seed, meeting and race.
 */
#include "tools/spat4sim/SimResultModel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tools/spat4sim/SimRaceModel.h"

namespace velmora::spat4sim {
namespace {

const DateTime kDate = DateTime::FromDate(2024, 5, 20);

template <class Visit>
void ForEachRace(int seeds, Visit visit) {
  for (int seed = 1; seed <= seeds; ++seed) {
    SimDay day = SimDay::Generate(static_cast<std::uint64_t>(seed), kDate);
    for (int m = 0; m < static_cast<int>(day.Meetings().size()); ++m) {
      for (const auto& race : day.Meetings()[static_cast<std::size_t>(m)].races) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " meeting " + std::to_string(m) + " race " +
                     std::to_string(race.number));
        auto model = *SimRaceModel::At(day, m, race.number);
        visit(model, model.Result());
      }
    }
  }
}

// The horses of a payout; none for the bracket types.
std::vector<int> Horses(const SimPayout& p) {
  // Bracket payouts hold bracket numbers rather than horses, so they are left out of the
  // finished-horse check.
  if (p.type == BetType::Wakufuku || p.type == BetType::Wakutan) return {};
  std::vector<int> v{p.first};
  if (p.second > 0) v.push_back(p.second);
  if (p.third > 0) v.push_back(p.third);
  return v;
}

// What one payout of each type pays when it is the only winner of its pool.
std::int32_t SingleOdds(const SimOdds& o, const SimPayout& p) {
  // Fuku and Wide have ranges rather than one value, so they give kNone here and are checked
  // against their bounds below.
  switch (p.type) {
    case BetType::Tan:
      return o.Win(p.first);
    case BetType::Wakufuku:
      return o.Wakuren(p.first, p.second);
    case BetType::Wakutan:
      return o.Wakutan(p.first, p.second);
    case BetType::Umaren:
      return o.Umaren(p.first, p.second);
    case BetType::Umatan:
      return o.Umatan(p.first, p.second);
    case BetType::Sanrenpuku:
      return o.Trio(p.first, p.second, p.third);
    case BetType::Sanrentan:
      return o.Trifecta(p.first, p.second, p.third);
    default:
      return SimOdds::kNone;
  }
}

TEST(SimResultModel, PayoutsFollowTheFinishAndTheFinalOdds) {
  ForEachRace(25, [](const SimRaceModel& model, const SimResult& r) {
    const SimRace& race = model.Race();
    SimOdds o = model.FinalOdds();
    ASSERT_EQ(r.rows.size(), static_cast<std::size_t>(race.FieldSize()));
    std::vector<int> scratched, winners;
    for (const auto& h : race.runners) {
      if (h.IsScratched()) {
        scratched.push_back(h.number);
        EXPECT_EQ(r.Cyaku(h.number), h.scratch == "取消" ? -1 : -2);
      }
      if (r.Cyaku(h.number) == 1) winners.push_back(h.number);
    }
    EXPECT_EQ(r.refunded, scratched);
    for (int t = 1; t <= 9; ++t) {
      BetType type = static_cast<BetType>(t);
      auto paid = r.Of(type);
      // A type pays something exactly when it was sold.
      EXPECT_EQ(r.Sold(type), !paid.empty()) << t;
      for (const auto& p : paid) {
        EXPECT_GE(p.yen, 100);
        EXPECT_EQ(p.yen % 10, 0);
        for (int h : Horses(p)) EXPECT_GT(r.Cyaku(h), 0) << "paid on a horse that did not finish";
        // Only a lone winner must pay its final odds exactly; the odds value times 10 gives the
        // yen.
        if (paid.size() == 1) {
          EXPECT_EQ(p.yen, SingleOdds(o, p) * 10) << t;
        }
      }
    }
    std::vector<int> tan;
    for (const auto& p : r.Of(BetType::Tan)) tan.push_back(p.first);
    EXPECT_EQ(tan, winners);
    auto place = r.Of(BetType::Fuku);
    // Place bounds are checked only when the usual number of places was paid.
    if (static_cast<int>(place.size()) == r.placesPaid) {
      for (const auto& p : place) {
        EXPECT_GE(p.yen, o.PlaceLower(p.first) * 10);
        EXPECT_LE(p.yen, o.PlaceUpper(p.first) * 10);
      }
    }
    for (const auto& p : r.Of(BetType::Wide)) {
      EXPECT_GE(p.yen, o.WideLower(p.first, p.second) * 10);
      EXPECT_LE(p.yen, o.WideUpper(p.first, p.second) * 10);
    }
  });
}

TEST(SimResultModel, DeadHeatsPullUpsAndScratchesTurnUp) {
  int firstPlaceHeats = 0, secondPlaceHeats = 0, pulledUp = 0, refunds = 0, twoPlaces = 0;
  ForEachRace(40, [&](const SimRaceModel&, const SimResult& r) {
    std::size_t tan = r.Of(BetType::Tan).size(), umaren = r.Of(BetType::Umaren).size();
    // Two 単勝 winners mean a first-place dead heat: both orders pay for the ordered types but only
    // one 馬連, and both horses share a time.
    if (tan == 2) {
      ++firstPlaceHeats;
      EXPECT_EQ(r.Of(BetType::Umatan).size(), 2u);  // both orders
      EXPECT_EQ(r.Of(BetType::Sanrentan).size(), 2u);
      EXPECT_EQ(umaren, 1u);
      EXPECT_EQ(r.rows[0].time, r.rows[1].time);
    }
    // One winner but two 馬連 pairs means a dead heat for second; the tied horse is third in rows
    // and shows 同着.
    if (tan == 1 && umaren == 2) {
      ++secondPlaceHeats;
      EXPECT_EQ(r.Of(BetType::Sanrentan).size(), 2u);
      EXPECT_EQ(r.Of(BetType::Sanrenpuku).size(), 1u);
      EXPECT_EQ(r.rows[2].margin, "同着");
    }
    // Dead heats reorder the top three without adding horses, so ワイド always pays three pairs.
    EXPECT_EQ(r.Of(BetType::Wide).size(), 3u);
    for (const auto& row : r.rows) pulledUp += row.status == "中止" ? 1 : 0;
    refunds += r.refunded.empty() ? 0 : 1;
    twoPlaces += r.placesPaid == 2 ? 1 : 0;
    // With two places paid and no tie in the first two places, Fuku pays exactly two.
    if (r.placesPaid == 2 && tan == 1 && umaren == 1) {
      EXPECT_EQ(r.Of(BetType::Fuku).size(), 2u);
    }
  });
  EXPECT_GT(firstPlaceHeats, 0);
  EXPECT_GT(secondPlaceHeats, 0);
  EXPECT_GT(pulledUp, 0);
  EXPECT_GT(refunds, 0);
  EXPECT_GT(twoPlaces, 0) << "a field of eight with a scratch pays two places";
}

TEST(SimResultModel, TheSameSeedGivesTheSameResult) {
  auto describe = [](const SimResult& r) {
    std::string s;
    for (const auto& row : r.rows) s += std::to_string(row.number) + row.status + row.time + row.margin + ",";
    for (const auto& p : r.payouts) s += std::to_string(p.first) + std::to_string(p.yen) + ",";
    return s;
  };
  // Seed 9 twice must give the same text; seed 10 must differ for race 6 of the first meeting.
  SimDay a = SimDay::Generate(9, kDate), b = SimDay::Generate(9, kDate), c = SimDay::Generate(10, kDate);
  EXPECT_EQ(describe(SimRaceModel::At(a, 0, 6)->Result()), describe(SimRaceModel::At(b, 0, 6)->Result()));
  EXPECT_NE(describe(SimRaceModel::At(a, 0, 6)->Result()), describe(SimRaceModel::At(c, 0, 6)->Result()));
}

}  // namespace
}  // namespace velmora::spat4sim
