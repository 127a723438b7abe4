/*
 * Derives finishing-order chances from per-horse win chances. Each later place takes the horse's
 * chance over what the unplaced horses leave. Exacta and Trifecta form the ordered products, and
 * Quinella, Trio and Wide sum them over orders. FitWinChancesToPairs works the other way: it
 * scales win chances until the quinella chances they imply give each horse the same share as a
 * pair table.
 */
#include "windowlogic/tickets/Harville.h"

#include <algorithm>
#include <numeric>

namespace velmora::windowlogic {
namespace {

// p / rest, 0 when nothing is left to share.
double Next(double p, double rest) { return rest > 1e-12 ? p / rest : 0.0; }

}  // namespace

double ExactaChance(const WinChances& p, std::size_t a, std::size_t b) {
  // With p = {0.5, 0.3, 0.2}, a = 0 and b = 1 give 0.5 × 0.3 / 0.5 = 0.3.
  if (a == b || a >= p.size() || b >= p.size()) return 0.0;
  return p[a] * Next(p[b], 1.0 - p[a]);
}

double TrifectaChance(const WinChances& p, std::size_t a, std::size_t b, std::size_t c) {
  // ExactaChance checks a ≠ b and the range of a and b. Continuing the example, c = 2 gives 0.3 ×
  // 0.2 / 0.2 = 0.3.
  if (a == c || b == c || c >= p.size()) return 0.0;
  return ExactaChance(p, a, b) * Next(p[c], 1.0 - p[a] - p[b]);
}

double QuinellaChance(const WinChances& p, std::size_t a, std::size_t b) {
  return ExactaChance(p, a, b) + ExactaChance(p, b, a);
}

double TrioChance(const WinChances& p, std::size_t a, std::size_t b, std::size_t c) {
  return TrifectaChance(p, a, b, c) + TrifectaChance(p, a, c, b) + TrifectaChance(p, b, a, c) +
         TrifectaChance(p, b, c, a) + TrifectaChance(p, c, a, b) + TrifectaChance(p, c, b, a);
}

double WideChance(const WinChances& p, std::size_t a, std::size_t b) {
  if (a == b) return 0.0;
  double sum = 0;
  for (std::size_t c = 0; c < p.size(); ++c)
    if (c != a && c != b && p[c] > 0) sum += TrioChance(p, a, b, c);
  return sum;
}

WinChances FitWinChancesToPairs(const std::vector<std::vector<double>>& pairs, int steps) {
  const std::size_t n = pairs.size();
  auto priced = [&](std::size_t a, std::size_t b) { return a != b && b < pairs[a].size() && pairs[a][b] > 0; };
  // The pool's share of each horse in the priced pairs (each pair counted for both horses).
  std::vector<double> target(n, 0.0);
  for (std::size_t a = 0; a < n; ++a)
    for (std::size_t b = 0; b < n; ++b)
      if (priced(a, b)) target[a] += pairs[a][b];
  const double total = std::accumulate(target.begin(), target.end(), 0.0);
  WinChances p(n, 0.0);
  // With no priced pair, every chance stays 0.
  if (total <= 0) return p;
  for (std::size_t a = 0; a < n; ++a) p[a] = target[a] / total;  // the start: the pair share itself

  std::vector<double> model(n);
  for (int step = 0; step < steps; ++step) {
    std::fill(model.begin(), model.end(), 0.0);
    double modelTotal = 0;
    // Each unordered pair is visited once and credits both horses, matching how target counts
    // pairs.
    for (std::size_t a = 0; a < n; ++a)
      for (std::size_t b = a + 1; b < n; ++b)
        if (priced(a, b)) {
          const double q = QuinellaChance(p, a, b);
          model[a] += q;
          model[b] += q;
          modelTotal += 2 * q;
        }
    if (modelTotal <= 0) break;
    double sum = 0;
    for (std::size_t a = 0; a < n; ++a) {
      // A horse whose target share is 0.3 against a model share of 0.2 is scaled ×1.5. A horse
      // with a model share of 0 keeps its chance.
      if (model[a] > 0) p[a] *= (target[a] / total) / (model[a] / modelTotal);
      sum += p[a];
    }
    if (sum <= 0) break;
    // Renormalises so the chances sum to 1 before the next round.
    for (double& v : p) v /= sum;
  }
  return p;
}

}  // namespace velmora::windowlogic
