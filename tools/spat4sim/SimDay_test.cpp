/*
 * Checks SimDay generation. The same seed and date must give the same day, whatever the time of
 * day. Sixty seeds must keep the limits the pages rely on while showing enough variety. Sale
 * states and brackets must switch at exact boundaries. The long-shot race must replace only race 1
 * of the first meeting and still hold its extremes. Describe flattens a day into one string, so
 * whole days can be compared with a single equality.
 */
#include "tools/spat4sim/SimDay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/Text.h"
#include "tools/spat4sim/SimRaceModel.h"
#include "tools/spat4sim/SimResult.h"

namespace velmora::spat4sim {
namespace {

const DateTime kDate = DateTime::FromDate(2024, 5, 20);

std::string Describe(const SimDay& day) {
  std::string s;
  for (const auto& m : day.Meetings()) {
    s += m.courseName + std::to_string(m.kai) + "/" + std::to_string(m.nichi) + ";";
    for (const auto& r : m.races) {
      s += FormatHm(r.postTime) + r.name + std::to_string(r.distance) + ":";
      for (const auto& h : r.runners) {
        s += std::to_string(h.bracket) + h.name + h.sexAge + h.jockey + std::to_string(h.carriedTenths) +
             std::to_string(h.bodyWeight) + std::to_string(h.weightChange) + h.scratch + ",";
      }
    }
  }
  return s;
}

TEST(SimDay, SeedAndDateDecideTheWholeDay) {
  // Ten hours later on the same date still gives the same day, because generation ignores the time
  // of day.
  EXPECT_EQ(Describe(SimDay::Generate(7, kDate)), Describe(SimDay::Generate(7, kDate.AddMinutes(600))));
  EXPECT_NE(Describe(SimDay::Generate(7, kDate)), Describe(SimDay::Generate(8, kDate)));
  EXPECT_NE(Describe(SimDay::Generate(7, kDate)), Describe(SimDay::Generate(7, kDate.AddDays(1))));
}

// Over many days: every day keeps the shape the pages and the program rely
// on, and the variety tests need (9-runner fields, scratches, 﨑 and 髙,
// several meetings) turns up.
TEST(SimDay, DaysKeepTheirShapeAndShowTheVarietyTestsNeed) {
  // Counters over all 60 days. Each must be nonzero at the end, showing that the variety turns up
  // at least once.
  std::set<int> meetingCounts;
  int nineRunnerRaces = 0, scratched = 0, specialCharacters = 0, nightMeetings = 0;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    SimDay day = SimDay::Generate(seed, kDate);
    ASSERT_GE(day.Meetings().size(), 1u);
    ASSERT_LE(day.Meetings().size(), 3u);
    meetingCounts.insert(static_cast<int>(day.Meetings().size()));
    std::set<int> courses;
    for (const auto& m : day.Meetings()) {
      // insert returns false for a course seen before, which would mean two meetings at one course
      // on the same day.
      EXPECT_TRUE(courses.insert(m.courseCode).second) << "one meeting per course";
      EXPECT_TRUE(m.courseCode == 56 || m.courseCode == 57 || m.courseCode == 61 || m.courseCode == 62);
      EXPECT_GE(m.races.size(), 10u);
      EXPECT_LE(m.races.size(), 12u);
      nightMeetings += m.night ? 1 : 0;
      for (std::size_t i = 0; i < m.races.size(); ++i) {
        const SimRace& r = m.races[i];
        EXPECT_EQ(r.number, static_cast<int>(i) + 1);
        EXPECT_EQ(r.postTime.DatePart(), kDate);
        if (i > 0) {
          // Serial counts days, so multiplying the difference by 1440 gives minutes; rounding
          // absorbs floating error.
          int gap = static_cast<int>(std::lround((r.postTime.Serial() - m.races[i - 1].postTime.Serial()) * 1440));
          EXPECT_TRUE(gap >= 25 && gap <= 35) << gap;
        }
        EXPECT_EQ(text::ToUpper(r.name), r.name);
        EXPECT_EQ(r.name.find_first_of(",;\"<>&"), std::string::npos) << r.name;
        ASSERT_GE(r.FieldSize(), 8);
        ASSERT_LE(r.FieldSize(), 16);
        nineRunnerRaces += r.FieldSize() == 9 ? 1 : 0;
        std::set<std::string> names, jockeys;
        for (const auto& h : r.runners) {
          EXPECT_EQ(h.bracket, BracketOf(h.number, r.FieldSize()));
          EXPECT_TRUE(names.insert(h.name).second) << h.name;
          EXPECT_TRUE(jockeys.insert(h.jockey).second) << h.jockey;
          EXPECT_LE(text::CodePointCount(h.name), 9u) << h.name;
          // Names and jockeys must survive a round trip through CP932, so any character the
          // encoding lacks would fail here.
          EXPECT_EQ(text::DecodeCp932(text::EncodeCp932(h.name + h.jockey)), h.name + h.jockey);
          scratched += h.IsScratched() ? 1 : 0;
          // 﨑 and 髙 are counted so that at least one day shows these characters in a name or
          // jockey.
          bool special = (h.name + h.jockey).find("﨑") != std::string::npos ||
                         (h.name + h.jockey).find("髙") != std::string::npos;
          specialCharacters += special ? 1 : 0;
        }
      }
    }
  }
  EXPECT_EQ(meetingCounts, (std::set<int>{1, 2, 3}));
  EXPECT_GT(nineRunnerRaces, 0);
  EXPECT_GT(scratched, 0);
  EXPECT_GT(specialCharacters, 0);
  EXPECT_GT(nightMeetings, 0);
}

TEST(SimDay, SaleStateFollowsTheClock) {
  SimRace race;
  race.postTime = kDate.AddMinutes(15 * 60);
  EXPECT_EQ(SimDay::StateOf(race, race.postTime.AddSeconds(-1)), SaleState::OnSale);
  EXPECT_EQ(SimDay::StateOf(race, race.postTime), SaleState::Closed);
  // Six seconds before the final mark the race is still Closed.
  EXPECT_EQ(SimDay::StateOf(race, race.postTime.AddMinutes(SimDay::kMinutesToFinal - 0.1)), SaleState::Closed);
  EXPECT_EQ(SimDay::StateOf(race, race.postTime.AddMinutes(SimDay::kMinutesToFinal)), SaleState::Final);
}

TEST(SimDay, BracketsFollowTheFieldSize) {
  EXPECT_EQ(BracketOf(8, 8), 8);
  // Nine runners put the last two horses in bracket 8, while a 16-runner field pairs horses 1 and
  // 2 in bracket 1.
  EXPECT_EQ(BracketOf(9, 9), 8);
  EXPECT_EQ(BracketOf(8, 9), 8);
  EXPECT_EQ(BracketOf(7, 9), 7);
  EXPECT_EQ(BracketOf(1, 16), 1);
  EXPECT_EQ(BracketOf(2, 16), 1);
  EXPECT_EQ(BracketOf(12, 12), 8);
  // A horse number beyond the field, or a field above 18, gives 0.
  EXPECT_EQ(BracketOf(5, 4), 0);
  EXPECT_EQ(BracketOf(1, 19), 0);
}

}  // namespace
}  // namespace velmora::spat4sim

namespace velmora::spat4sim {
namespace {

// The long-shot race replaces race 1 of the first meeting and nothing else;
// every day has it with its extremes: 16 runners with a 取消 and a 除外, the
// longest names, win odds above 1000 all day, pairs at the pools' cap,
// ワイド ranges above 1000, and its long shots first home.
TEST(SimDay, TheLongShotRaceHoldsTheExtremes) {
  // Three seeds each build the day with and without the long-shot race, so the swap is checked
  // against differing plain days.
  for (std::uint64_t seed : {1u, 7u, 9u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const SimDay plain = SimDay::Generate(seed, kDate);
    const SimDay day = SimDay::Generate(seed, kDate, true);
    ASSERT_EQ(day.Meetings()[0].races.size(), plain.Meetings()[0].races.size());
    // The replacement keeps the plain race's post time and the meeting's race count.
    EXPECT_EQ(day.Meetings()[0].races[0].postTime, plain.Meetings()[0].races[0].postTime);
    // Everything after race 1 of the first meeting is the plain day's.
    const auto afterFirstRace = [](const SimDay& d) {
      std::string s;
      // Starts at race index 1 in meeting 0 and at index 0 in the others, so only the replaced
      // race is left out.
      for (std::size_t m = 0; m < d.Meetings().size(); ++m)
        for (std::size_t r = m == 0 ? 1 : 0; r < d.Meetings()[m].races.size(); ++r)
          for (const auto& h : d.Meetings()[m].races[r].runners) s += h.name + h.jockey + h.scratch + ",";
      return s;
    };
    EXPECT_EQ(afterFirstRace(day), afterFirstRace(plain));

    const SimRace& race = day.Meetings()[0].races[0];
    ASSERT_EQ(race.FieldSize(), 16);
    // Sixteen listed runners minus the two scratches leaves 14 starters.
    EXPECT_EQ(race.Starters(), 14);
    EXPECT_EQ(race.Runner(SimDay::kLongShotScratches[0])->scratch, "取消");
    EXPECT_EQ(race.Runner(SimDay::kLongShotScratches[1])->scratch, "除外");
    std::size_t longestName = 0;
    for (const auto& h : race.runners) longestName = std::max(longestName, text::CodePointCount(h.name));
    EXPECT_GE(longestName, 10u) << "a name the program narrows";

    const auto model = SimRaceModel::At(day, 0, 1);
    ASSERT_TRUE(model);
    const int outsider = SimDay::kLongShots[0];
    const int second = SimDay::kLongShots[1];
    // Odds are read at four hours before post, half an hour before, and at post time, so the
    // extremes hold over the whole sale. Values are compared at ten times the odds, so 10000 means
    // 1000.0, matching the thresholds in the comment above.
    for (int minutes : {-240, -30, 0}) {
      const SimOdds odds = model->OddsAt(race.postTime.AddMinutes(minutes));
      for (int h : SimDay::kLongShots) EXPECT_GE(odds.Win(h), 10000) << "horse " << h << " at " << minutes;
      EXPECT_GE(odds.Umaren(outsider, second), 100000);
      EXPECT_GE(odds.WideLower(outsider, second), 10000);
      EXPECT_GE(odds.WideUpper(outsider, SimDay::kLongShots[2]), 10000);
    }
    const SimResult result = model->Result();
    ASSERT_GE(result.rows.size(), 3u);
    // The first row of the result must be the outsider, matching the race's fixed first-home
    // order.
    EXPECT_EQ(result.rows[0].number, outsider);
  }
}

}  // namespace
}  // namespace velmora::spat4sim
