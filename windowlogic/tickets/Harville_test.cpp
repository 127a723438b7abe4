// Harville's finishing-order chances and the fit of win chances to a
// quinella pool.
#include "windowlogic/tickets/Harville.h"

#include <gtest/gtest.h>

#include <numeric>

namespace velmora::windowlogic {
namespace {

TEST(Harville, OrderChancesOfAFieldSumToOne) {
  const WinChances p{0.4, 0.3, 0.15, 0.1, 0.05, 0.0};  // the last does not run
  double exacta = 0, quinella = 0, trifecta = 0, trio = 0, wide = 0;
  for (std::size_t a = 0; a < p.size(); ++a)
    for (std::size_t b = 0; b < p.size(); ++b) {
      exacta += ExactaChance(p, a, b);
      if (a < b) quinella += QuinellaChance(p, a, b), wide += WideChance(p, a, b);
      for (std::size_t c = 0; c < p.size(); ++c) {
        trifecta += TrifectaChance(p, a, b, c);
        if (a < b && b < c) trio += TrioChance(p, a, b, c);
      }
    }
  EXPECT_NEAR(exacta, 1.0, 1e-12);
  EXPECT_NEAR(quinella, 1.0, 1e-12);
  EXPECT_NEAR(trifecta, 1.0, 1e-12);
  EXPECT_NEAR(trio, 1.0, 1e-12);
  EXPECT_NEAR(wide, 3.0, 1e-12);  // three pairs of every trio pay
  EXPECT_EQ(ExactaChance(p, 1, 1), 0.0);
  EXPECT_EQ(TrifectaChance(p, 0, 1, 0), 0.0);
  EXPECT_EQ(ExactaChance(p, 0, 5), 0.0);
}

// The pair chances of known win chances, with and without a pair that has
// no value, give those win chances back.
TEST(Harville, TheFitFindsTheWinChancesBehindAQuinellaPool) {
  const std::vector<WinChances> fields{
      {0.5, 0.2, 0.1, 0.1, 0.05, 0.05},
      {0.62, 0.1, 0.08, 0.06, 0.05, 0.04, 0.03, 0.02},
      {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1},
      {0.32, 0.25, 0.12, 0.08, 0.06, 0.05, 0.04, 0.03, 0.02, 0.015, 0.01, 0.005, 0.0, 0.0},
  };
  for (std::size_t f = 0; f < fields.size(); ++f) {
    SCOPED_TRACE(f);
    const WinChances& p = fields[f];
    const std::size_t n = p.size();
    std::vector<std::vector<double>> pairs(n, std::vector<double>(n, 0.0));
    for (std::size_t a = 0; a < n; ++a)
      for (std::size_t b = 0; b < n; ++b)
        if (a != b) pairs[a][b] = QuinellaChance(p, a, b) * 0.75;  // any rate: only the proportions count
    for (bool gap : {false, true}) {
      if (gap) pairs[0][2] = pairs[2][0] = 0;  // 1-3 not sold
      const WinChances fit = FitWinChancesToPairs(pairs);
      ASSERT_EQ(fit.size(), n);
      EXPECT_NEAR(std::accumulate(fit.begin(), fit.end(), 0.0), 1.0, 1e-12);
      for (std::size_t h = 0; h < n; ++h) EXPECT_NEAR(fit[h], p[h], 1e-6) << "horse " << h + 1 << " gap " << gap;
    }
  }
  EXPECT_EQ(FitWinChancesToPairs({{0, 0}, {0, 0}}), (WinChances{0, 0}));
}

}  // namespace
}  // namespace velmora::windowlogic
