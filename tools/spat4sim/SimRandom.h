#pragma once
// The simulated site's random numbers. A seed must give the same day on every
// machine and with every standard library, which the standard distributions
// do not promise, so the generator (splitmix64) and the ranges are our own.

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::spat4sim {

class SimRandom {
 public:
  explicit SimRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next();
  // 0 .. n-1 (0 when n <= 0).
  int Below(int n);
  // lo .. hi, both included.
  int Between(int lo, int hi);
  // True with the given chance in percent.
  bool Chance(int percent);
  // [0, 1).
  double Unit();

  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
  }

  // A generator for a part of the day, independent of how many numbers
  // other parts drew: adding a field to one race leaves the others alone.
  static std::uint64_t Mix(std::uint64_t a, std::uint64_t b);

 private:
  std::uint64_t state_;
};

}  // namespace velmora::spat4sim
