/*
 * Unit tests for clsHorseRace, run against one shared const instance because every method is const
 * and keeps no state. They pin the table contents (course names and codes, weather, going and
 * bet-type names) and the fallbacks for codes outside the tables. They also check the bracket
 * layout for every field from 9 to 18 runners, the yen format at the int32 extremes, scratch
 * lookup by character position, and the combination counts including the clamp.
 */
#include "core/clsHorseRace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// One instance serves every test; its methods read only constant tables.
const clsHorseRace hr;

TEST(CourseTest, NamesAndCodes) {
  // Covers both ends of the JRA range (1 and 10), one code between them, and every local course.
  const std::vector<std::pair<std::int32_t, std::string>> courses{
      {1, "札幌"},  {5, "東京"},  {10, "小倉"}, {50, "水沢"}, {51, "上山"},
      {55, "高崎"}, {56, "浦和"}, {57, "船橋"}, {61, "大井"}, {62, "川崎"}};
  for (const auto& [code, name] : courses) {
    EXPECT_EQ(hr.GetCourse(code), name);
    // GetCourseCode searches only local names, so only they get the round trip through a
    // surrounding text.
    if (code >= 50) {
      EXPECT_EQ(hr.GetCourseCode("第5回" + name + "競馬"), code) << name;
    }
  }
  // Codes beside or between table entries, plus 0 and -1, fall back to an empty name.
  for (std::int32_t code : {0, 11, 49, 52, 58, 63, -1}) EXPECT_EQ(hr.GetCourse(code), "") << code;
  EXPECT_EQ(hr.GetCourseCode("東京"), 0);  // JRA names are not recognised
  EXPECT_EQ(hr.GetCourseCode(""), 0);
  EXPECT_EQ(hr.GetCourseCode("大井・浦和"), 56);  // the first in the table's order, not in the text
}

TEST(CourseTest, JraStyleNumbers) {
  // The last three pairs check that a JRA code, 0 and an unlisted local code all map to 0.
  const std::vector<std::pair<std::int32_t, std::int32_t>> map{{50, 1}, {51, 2}, {55, 3}, {56, 4}, {61, 5},
                                                               {57, 6}, {62, 7}, {1, 0},  {0, 0},  {60, 0}};
  for (const auto& [course, jra] : map) EXPECT_EQ(hr.ToJraCourse(course), jra) << course;
  // Each pair traces one step of the fold: 6, 11, 16 and 31 give 1, and the top of each band (10,
  // 15, 30, 35) gives 5.
  const std::vector<std::pair<std::int16_t, std::int16_t>> kai{{1, 1},  {5, 5},  {6, 1},  {7, 2},  {10, 5}, {11, 1},
                                                               {15, 5}, {16, 1}, {30, 5}, {31, 1}, {35, 5}};
  for (const auto& [k, folded] : kai) EXPECT_EQ(hr.ToJraKaisai(k), folded) << k;
  // Every meeting number from 1 to 35 must land in 1..5.
  for (std::int16_t k = 1; k <= 35; ++k) {
    EXPECT_GE(hr.ToJraKaisai(k), 1) << k;
    EXPECT_LE(hr.ToJraKaisai(k), 5) << k;
  }
}

TEST(CodeNameTest, WeatherGoingAndBetTypes) {
  // Indexes 0 and 7 lie outside 1..6 and expect "不明".
  const std::vector<std::string> weather{"不明", "晴れ", "曇り", "雨", "小雨", "雪", "小雪", "不明"};
  for (std::int16_t w = 0; w <= 7; ++w) EXPECT_EQ(hr.GetWeather(w), weather[static_cast<std::size_t>(w)]);
  EXPECT_EQ(hr.GetWeather(-1), "不明");
  const std::vector<std::string> baba{"不明", "良", "稍重", "重", "不良", "不明"};
  for (std::int16_t b = 0; b <= 5; ++b) EXPECT_EQ(hr.GetBaba(b), baba[static_cast<std::size_t>(b)]);
  // Entries 0 and 10 lie outside the enum and expect an empty name.
  const std::vector<std::string> bet{"",     "単勝",   "複勝",   "枠複",   "枠単", "馬連",
                                     "馬単", "ワイド", "三連複", "三連単", ""};
  for (std::int32_t b = 0; b <= 10; ++b)
    EXPECT_EQ(hr.GetBetTypeName(static_cast<BetType>(b)), bet[static_cast<std::size_t>(b)]);
  // Pins the enum numbering that the name list above is indexed by, with 馬単 at 6 and ワイド at 7.
  EXPECT_EQ(static_cast<int>(BetType::Umatan), 6);
  EXPECT_EQ(static_cast<int>(BetType::Wide), 7);
}

TEST(WakuTest, KnownBrackets) {
  struct Case {
    std::int32_t horse, runners, waku;
  };
  // The cases reach every branch: fields up to 8 (the horse number is the bracket), fields of 9 to
  // 18 (pattern lookup), horse numbers above the field, zero or negative horses, and fields of 19
  // or 0. For example, horse 6 of 13 reads "1234455667788"[5] = '5'.
  const std::vector<Case> cases{{9, 9, 8},   {16, 16, 8}, {1, 18, 1},  {12, 12, 8}, {5, 4, 0},  {1, 19, 0},
                                {3, 3, 3},   {8, 8, 8},   {8, 9, 8},   {7, 10, 7},  {8, 10, 7}, {6, 13, 5},
                                {18, 18, 8}, {15, 18, 7}, {16, 18, 8}, {0, 9, 0},   {-1, 9, 0}, {1, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(hr.GetWaku(c.horse, c.runners), c.waku) << c.horse << " of " << c.runners;
}

// Whatever the field size, brackets run 1..8 without gaps, never go down,
// and extra horses go to the outside brackets.
TEST(WakuTest, EveryFieldFillsTheBracketsInOrder) {
  // Walks every horse of every field size that has a pattern.
  for (std::int32_t t = 9; t <= 18; ++t) {
    std::vector<int> perWaku(9, 0);
    std::int32_t previous = 1;
    for (std::int32_t n = 1; n <= t; ++n) {
      std::int32_t w = hr.GetWaku(n, t);
      // Each horse's bracket equals the previous one or is one higher, so no bracket is skipped or
      // visited twice.
      ASSERT_GE(w, previous) << n << " of " << t;
      ASSERT_LE(w, previous + 1) << n << " of " << t;
      ++perWaku[static_cast<std::size_t>(w)];
      previous = w;
    }
    // The last horse must be in bracket 8, so all eight brackets are used.
    EXPECT_EQ(previous, 8) << t;
    // Outer brackets hold at least as many horses as inner ones.
    for (std::size_t w = 2; w <= 8; ++w) EXPECT_GE(perWaku[w], perWaku[w - 1]) << "field " << t << " waku " << w;
    // The fullest and emptiest brackets differ by at most one; for 18 runners brackets 1 to 6 hold
    // two horses each and 7 and 8 hold three.
    EXPECT_LE(perWaku[8] - perWaku[1], 1) << t;
  }
}

TEST(MoneyTest, BackslashAndGroupedDigits) {
  // INT32_MIN is written as -2147483647 - 1 because 2147483648 does not fit an int literal; this
  // case checks the widening in money.
  const std::vector<std::pair<std::int32_t, std::string>> cases{
      {0, "\\0"},          {999, "\\999"},
      {1000, "\\1,000"},   {1234567, "\\1,234,567"},
      {-1500, "-\\1,500"}, {-2147483647 - 1, "-\\2,147,483,648"}};
  for (const auto& [amount, text] : cases) EXPECT_EQ(hr.money(amount), text) << amount;
}

TEST(ScratchTest, CharacterOfTheHorseNumber) {
  // Positions are 1-based: horse 3 of "0010" is the '1'.
  EXPECT_TRUE(hr.IsScratch("0010", 3));
  EXPECT_FALSE(hr.IsScratch("0010", 4));
  EXPECT_FALSE(hr.IsScratch("0010", 5));  // too short
  EXPECT_FALSE(hr.IsScratch("1", 0));
  EXPECT_FALSE(hr.IsScratch("", 1));
  EXPECT_TRUE(hr.IsScratch("0000000000000001", 16));
}

TEST(CombinationTest, CountsByBetType) {
  struct Case {
    BetType type;
    std::int32_t runners, count;
  };
  // Also covers Wakufuku below 8 runners (5 gives 10), fields under 2, an out-of-range type, and
  // 2,000,000 runners, whose Sanrentan count is clamped to INT32_MAX.
  const std::vector<Case> cases{
      {BetType::Umaren, 12, 66},
      {BetType::Umatan, 12, 132},
      {BetType::Sanrenpuku, 12, 220},
      {BetType::Sanrentan, 12, 1320},
      {BetType::Wide, 16, 120},
      {BetType::Tan, 9, 9},
      {BetType::Fuku, 9, 9},
      {BetType::Wakufuku, 8, 36},
      {BetType::Wakufuku, 16, 36},
      {BetType::Wakufuku, 5, 10},
      {BetType::Wakutan, 12, 56},
      {BetType::Umaren, 1, 0},
      {BetType::Sanrentan, 1, 0},
      {BetType::Tan, 0, 0},
      {static_cast<BetType>(10), 12, 0},
      {BetType::Sanrentan, 2000000, 2147483647},
  };
  for (const Case& c : cases) {
    // Preset to -7 so that a case expecting 0 shows the out-parameter was overwritten.
    std::int32_t count = -7;
    hr.GetCombinationCount(c.type, c.runners, count);
    EXPECT_EQ(count, c.count) << static_cast<int>(c.type) << " with " << c.runners;
  }
}

}  // namespace
}  // namespace velmora
