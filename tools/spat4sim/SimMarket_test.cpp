#include "tools/spat4sim/SimMarket.h"

#include <gtest/gtest.h>

#include <set>

#include "tools/spat4sim/SimRaceModel.h"

namespace velmora::spat4sim {
namespace {

const DateTime kDate = DateTime::FromDate(2024, 5, 20);

// Every race of the first `seeds` days.
template <class Visit>
void ForEachRace(int seeds, Visit visit) {
  for (int seed = 1; seed <= seeds; ++seed) {
    SimDay day = SimDay::Generate(static_cast<std::uint64_t>(seed), kDate);
    for (int m = 0; m < static_cast<int>(day.Meetings().size()); ++m) {
      for (const auto& race : day.Meetings()[static_cast<std::size_t>(m)].races) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " meeting " + std::to_string(m) + " race " +
                     std::to_string(race.number));
        visit(*SimRaceModel::At(day, m, race.number));
      }
    }
  }
}

double InverseSum(const std::vector<std::int32_t>& tenths) {
  double sum = 0;
  for (auto v : tenths) sum += v > 0 ? 10.0 / v : 0;
  return sum;
}

TEST(SimMarket, OddsHoldTheTakeoutAndTheBoundsBetweenBetTypes) {
  ForEachRace(6, [](const SimRaceModel& model) {
    const SimRace& race = model.Race();
    const int n = race.FieldSize();
    SimOdds o = model.OddsAt(race.postTime.AddMinutes(-17));
    std::vector<std::int32_t> win, umaren, trifecta;
    for (int i = 1; i <= n; ++i) {
      const bool out = race.Runner(i)->IsScratched();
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
        EXPECT_EQ(o.Umaren(i, j), o.Umaren(j, i));
        EXPECT_EQ(o.Umaren(i, j) == SimOdds::kOut, pairOut);
        EXPECT_EQ(o.Umatan(i, j) == SimOdds::kOut, pairOut);
        EXPECT_EQ(o.WideLower(i, j) == SimOdds::kOut, pairOut);
        if (pairOut) continue;
        if (i < j) umaren.push_back(o.Umaren(i, j));
        // A quinella is never likelier than either horse winning.
        double qi = 8.0 / o.Win(i), qj = 8.0 / o.Win(j);
        EXPECT_GE(o.Umaren(i, j), 0.85 * 7.75 / (qi + qj));
        EXPECT_GE(o.Umatan(i, j), o.Umaren(i, j));
        EXPECT_LE(o.WideLower(i, j), o.WideUpper(i, j));
        for (int k = 1; k <= n; ++k) {
          if (k == i || k == j || race.Runner(k)->IsScratched()) continue;
          trifecta.push_back(o.Trifecta(i, j, k));
          EXPECT_GE(o.Trifecta(i, j, k), o.Trio(i, j, k));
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
  SimOdds a = model.OddsAt(t), sameMinute = model.OddsAt(t.AddSeconds(40)), later = model.OddsAt(t.AddMinutes(1));
  EXPECT_EQ(a.win, sameMinute.win);
  EXPECT_EQ(a.trifecta, sameMinute.trifecta);
  EXPECT_NE(a.win, later.win);
  EXPECT_NE(a.umaren, later.umaren);
  for (int h = 1; h <= model.Race().FieldSize(); ++h) {
    if (a.Win(h) > 0) {
      EXPECT_NEAR(later.Win(h), a.Win(h), 0.15 * a.Win(h) + 1);
    }
  }
  EXPECT_FALSE(a.final);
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

TEST(SimMarket, DaysShowTheFieldsAndOddsTestsNeed) {
  std::set<int> fields;
  int outsiders = 0, bracketRaces = 0;
  ForEachRace(40, [&](const SimRaceModel& model) {
    const SimRace& race = model.Race();
    fields.insert(race.FieldSize());
    SimOdds o = model.FinalOdds();
    for (int h = 1; h <= race.FieldSize(); ++h) outsiders += o.Win(h) > 10000 ? 1 : 0;
    const bool brackets = race.FieldSize() >= 9;
    EXPECT_EQ(o.Sold(BetType::Wakufuku), brackets);
    EXPECT_EQ(o.Sold(BetType::Wakutan), brackets);
    bool anyBracketOdds = false;
    for (const auto& row : o.wakuren) {
      for (auto v : row) anyBracketOdds = anyBracketOdds || v >= 0;
    }
    EXPECT_EQ(anyBracketOdds, brackets);
    bracketRaces += anyBracketOdds ? 1 : 0;
  });
  for (int size : {8, 9, 12, 16}) EXPECT_TRUE(fields.count(size)) << size;
  EXPECT_GT(outsiders, 0) << "some race has win odds above 1000.0";
  EXPECT_GT(bracketRaces, 0);
}

TEST(SimMarket, BracketOddsCoverTheirHorses) {
  SimDay day = SimDay::Generate(2, kDate);
  for (const auto& race : day.Meetings()[0].races) {
    if (race.FieldSize() < 9) continue;
    SimOdds o = SimRaceModel::At(day, 0, race.number)->FinalOdds();
    for (int a = 1; a <= 8; ++a) {
      for (int b = 1; b <= 8; ++b) {
        int inA = 0, inB = 0;
        for (const auto& h : race.runners) inA += h.bracket == a, inB += h.bracket == b;
        bool exists = a == b ? inA >= 2 : true;
        EXPECT_EQ(o.Wakuren(a, b) != SimOdds::kNone, exists) << a << "-" << b;
        EXPECT_EQ(o.Wakuren(a, b), o.Wakuren(b, a));
        EXPECT_EQ(o.Wakutan(a, b) != SimOdds::kNone, exists);
      }
    }
    return;
  }
  FAIL() << "no field of nine or more";
}

}  // namespace
}  // namespace velmora::spat4sim
