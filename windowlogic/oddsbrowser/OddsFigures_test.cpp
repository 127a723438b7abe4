/*
 * Tests the figure helpers of the odds browser against literal results. These are cell formatting
 * from odds in tenths or from a share, shares at a rate, converted odds summed from quinella
 * shares, popularity ranks, circled numbers, and the odds and bracket colours. Each case builds
 * its inputs in place. The tie case works out its expected order by running clsCommon::QuickSort
 * itself.
 */
#include "windowlogic/oddsbrowser/OddsFigures.h"

#include <gtest/gtest.h>

#include "core/clsCommon.h"
#include "windowlogic/oddsbrowser/OddsColors.h"

namespace velmora::windowlogic {
namespace {

// Odds are in tenths and right-aligned to the width, so 123 at width 5 gives " 12.3". A nonzero
// share replaces the value and width with a five-character percentage, so 0.2666667 gives "26.7%".
// A figure wider than the width is printed whole and never cut: 10000 at width 5 gives "1000.0".
TEST(FormatOddsCell, RightAlignsOddsOrShareAndNeverCutsDigits) {
  struct Case {
    std::int32_t v;
    int width;
    float share;
    const char* text;
  };
  const Case cases[] = {
      {123, 5, 0, " 12.3"},        {1234, 6, 0, " 123.4"}, {0, 6, 0, "   0.0"},
      {0, 6, 0.2666667F, "26.7%"}, {0, 6, 0.05F, " 5.0%"}, {999, 6, 0.2F, "20.0%"},  // width plays no part
      {-1, 5, 0, " -0.1"},         {-2, 6, 0, "  -0.2"},   {10000, 5, 0, "1000.0"},  // wider than 5: whole
      {123456, 6, 0, "12345.6"},   {15, 5, 0, "  1.5"},    {0, 5, 0.0005F, " 0.1%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatOddsCell(c.v, c.width, c.share), c.text) << c.v << " " << c.width << " " << c.share;
  }
}

// The cases fit share = rate / (odds / 10): 40 at the horse-grid rate gives 0.2 (a rate of 0.8),
// and 30 at the matrix rate gives 0.25 (a rate of 0.75). Zero odds give a zero share, so
// FormatOddsCell shows the odds text instead.
TEST(OddsShare, IsRateOverOddsAndFallsBackToTheOdds) {
  EXPECT_FLOAT_EQ(OddsShare(40, kHorseGridRate), 0.2F);
  EXPECT_EQ(FormatOddsCell(0, 6, OddsShare(40, kHorseGridRate)), "20.0%");
  EXPECT_FLOAT_EQ(OddsShare(30, kMatrixRate), 0.25F);
  EXPECT_EQ(OddsShare(0, kHorseGridRate), 0.0F);
  EXPECT_EQ(FormatOddsCell(0, 6, OddsShare(0, kHorseGridRate)), "   0.0");  // no share: the odds text
  EXPECT_FLOAT_EQ(OddsShare(-2, kMatrixRate), -0.2F);
}

// horse1Pairs fills row and column 0 of the Umaren table, so horse 1's partners start at horse 2.
struct ConvertedCase {
  const char* name;
  std::vector<std::int32_t> horse1Pairs;  // 馬連 of horse 1 with horses 2, 3, ...
  float share;
  std::int32_t odds;
};

TEST(ComputeConvertedOdds, SumsQuinellaSharesWithEvenRounding) {
  const ConvertedCase cases[] = {
      {"three partners", {50, 100, 200, -1}, 0.2625F, 38},
      {"rounded at every step", {73, 91}, 0.18516F, 54},
      {"an exact half goes to even", {96}, 0.07812F, 128},
      {"nothing positive", {-1, -2, 0}, 0.0F, 0},
  };
  for (const ConvertedCase& c : cases) {
    UmarenOdds u{};
    for (std::size_t j = 0; j < c.horse1Pairs.size(); ++j) {
      // The table is filled on both sides so that each lookup order finds the pair.
      u.Umaren[0][j + 1] = c.horse1Pairs[j];
      u.Umaren[j + 1][0] = c.horse1Pairs[j];
    }
    const ConvertedOdds out = ComputeConvertedOdds(u, 16);
    EXPECT_FLOAT_EQ(out.ConvShare[0], c.share) << c.name;
    EXPECT_EQ(out.ConvOdds[0], c.odds) << c.name;
  }
}

// A quinella of 5.0 gives 0.15 and 10 / 0.15 ≈ 66.7, so the expected odds are 67. A field of 5
// leaves index 5 out, and a field of 99 is held to the table's 16 horses.
TEST(ComputeConvertedOdds, OnlyTheFieldCountsAndAFreshRaceStartsAtZero) {
  UmarenOdds u{};
  u.Umaren[0][5] = u.Umaren[5][0] = 50;
  EXPECT_EQ(ComputeConvertedOdds(u, 5).ConvOdds[0], 0);  // horse 6 is outside a field of 5
  EXPECT_EQ(ComputeConvertedOdds(u, 6).ConvOdds[0], 67);
  EXPECT_EQ(ComputeConvertedOdds(u, 6).ConvOdds[5], 67);
  EXPECT_EQ(ComputeConvertedOdds(u, 99).ConvOdds[0], 67);  // clamped to 16, no overrun
  EXPECT_EQ(ComputeConvertedOdds(UmarenOdds{}, 6).ConvOdds[0], 0);
}

// Ranks are 0-based in ascending odds. A key of 0 or below counts as 99999, so horses 2 and 4 rank
// after every priced horse.
TEST(PopularityRanks, LowestOddsFirstAndNoValueLast) {
  PerBrowserHorse<std::int32_t> keys{};
  keys[0] = 50;
  keys[1] = 0;  // no odds: 99999
  keys[2] = 21;
  keys[3] = -2;
  keys[4] = 33;
  const auto rank = PopularityRanks(keys, 5);
  EXPECT_EQ(rank[2], 0);
  EXPECT_EQ(rank[4], 1);
  EXPECT_EQ(rank[0], 2);
  EXPECT_GE(rank[1], 3);
  EXPECT_GE(rank[3], 3);
}

// With all keys equal, the order is whatever the ranking sort leaves. The expected ranks come from
// running the same sort over the horse numbers.
TEST(PopularityRanks, TiesFollowTheRankingSort) {
  PerBrowserHorse<std::int32_t> keys{};  // no odds loaded: every key 99999
  const auto rank = PopularityRanks(keys, 16);
  PerBrowserHorse<std::int32_t> key{};
  PerBrowserHorse<std::int32_t> companion{};
  key.fill(99999);
  for (int h = 0; h < 16; ++h) companion[static_cast<std::size_t>(h)] = h;
  clsCommon::QuickSort(key, companion, 0, 15, 1);
  // The horse at sorted position k must have rank k.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(rank[static_cast<std::size_t>(companion[static_cast<std::size_t>(k)])], k);
}

// Only 1 to 18 have a circled sign; 0, 19 and negatives give an empty string.
TEST(GetCircledNumber, CoversZeroToEighteen) {
  EXPECT_EQ(GetCircledNumber(0), "");
  EXPECT_EQ(GetCircledNumber(1), "①");
  EXPECT_EQ(GetCircledNumber(6), "⑥");
  EXPECT_EQ(GetCircledNumber(16), "⑯");
  EXPECT_EQ(GetCircledNumber(18), "⑱");
  EXPECT_EQ(GetCircledNumber(19), "");
  EXPECT_EQ(GetCircledNumber(-1), "");
}

// In tenths, the bounds are 30.0 (red), 60.0 (magenta), 100.0 (blue) and 1000.0 (grey). Anything
// below 30.0, zero included, stays black.
TEST(GetOddsColor, ChangesAtEachBound) {
  const std::pair<std::int32_t, Rgb> cases[] = {
      {299, colors::kBlack},   {300, colors::kRed},     {599, colors::kRed},
      {600, colors::kMagenta}, {999, colors::kMagenta}, {1000, colors::kBlue},
      {9999, colors::kBlue},   {10000, colors::kGrey},  {0, colors::kBlack},
  };
  for (const auto& [v, colour] : cases) EXPECT_EQ(GetOddsColor(v), colour) << v;
}

// Brackets 1 to 8 have colours, and 0 and 9 give an empty optional. That is how callers such as
// OddsMatrix::HorseLabel know to leave a cell uncoloured.
TEST(GetBracketColors, EightBracketsAndNoneOutside) {
  EXPECT_EQ(GetBracketColors(1)->back, colors::kWhite);
  EXPECT_EQ(GetBracketColors(1)->fore, colors::kBlack);
  EXPECT_EQ(GetBracketColors(2)->back, (Rgb{2, 2, 2}));
  EXPECT_EQ(GetBracketColors(2)->fore, colors::kWhite);
  EXPECT_EQ(GetBracketColors(4)->fore, colors::kWhite);
  EXPECT_EQ(GetBracketColors(5)->fore, colors::kBlack);
  EXPECT_EQ(GetBracketColors(6)->back, (Rgb{0, 153, 0}));
  EXPECT_EQ(GetBracketColors(8)->back, (Rgb{255, 153, 204}));
  EXPECT_FALSE(GetBracketColors(0));
  EXPECT_FALSE(GetBracketColors(9));
}

}  // namespace
}  // namespace velmora::windowlogic
