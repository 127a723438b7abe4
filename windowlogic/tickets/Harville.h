#pragma once
// Finishing-order chances from win chances by Harville's rule: a horse's
// chance to finish next is its win chance over the chances of the horses
// not yet placed. Win chances are per horse index (number - 1); a horse
// with chance 0 does not run.

#include <cstddef>
#include <vector>

namespace velmora::windowlogic {

using WinChances = std::vector<double>;

// a first, b second.
double ExactaChance(const WinChances& p, std::size_t a, std::size_t b);
// a first, b second, c third.
double TrifectaChance(const WinChances& p, std::size_t a, std::size_t b, std::size_t c);
// a and b the first two, in either order.
double QuinellaChance(const WinChances& p, std::size_t a, std::size_t b);
// a, b and c the first three, in any order.
double TrioChance(const WinChances& p, std::size_t a, std::size_t b, std::size_t c);
// a and b both among the first three.
double WideChance(const WinChances& p, std::size_t a, std::size_t b);

// Win chances whose quinella chances match `pairs` (symmetric, pairs[a][b]
// the pool's chance of a and b finishing first and second; 0 or below for a
// pair without a value, which takes no part). Iterative scaling: each
// horse's chance is scaled by how its share of the priced pairs compares
// with the share the chances give it, then all are normalised to 1. Horses
// without a priced pair get 0. `steps` rounds; they converge in a few dozen.
WinChances FitWinChancesToPairs(const std::vector<std::vector<double>>& pairs, int steps = 60);

}  // namespace velmora::windowlogic
