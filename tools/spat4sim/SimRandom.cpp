/*
 * A small seeded generator. Next advances a 64-bit state by a fixed odd step and scrambles the
 * result with shifts and multiplies. The helpers reduce that output to ranges, and Mix hashes two
 * values into a seed.
 */
#include "tools/spat4sim/SimRandom.h"

namespace velmora::spat4sim {

std::uint64_t SimRandom::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int SimRandom::Below(int n) {
  if (n <= 0) return 0;
  return static_cast<int>(Next() % static_cast<std::uint64_t>(n));
}

int SimRandom::Between(int lo, int hi) { return hi <= lo ? lo : lo + Below(hi - lo + 1); }

bool SimRandom::Chance(int percent) { return Below(100) < percent; }

// Keeps the top 53 bits and scales them by 2^-53, giving values in [0, 1).
double SimRandom::Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

std::uint64_t SimRandom::Mix(std::uint64_t a, std::uint64_t b) {
  SimRandom r(a ^ (b * 0xD6E8FEB86659FD93ull));
  r.Next();
  return r.Next();
}

}  // namespace velmora::spat4sim
