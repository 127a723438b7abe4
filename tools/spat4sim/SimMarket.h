#pragma once
// The betting market of one simulated race: the stake shares of every pool,
// minute by minute, and the odds and payouts that follow from them.
//
// The market's win probabilities follow the runners' strengths, shaken a
// little every minute (seeded by the race and the minute), so that a
// timeline of downloads moves while the favourites stay favourites. Some
// races (by seed) carry a rank outsider whose win odds exceed 1000. Pair and
// triple probabilities follow from the win probabilities by Harville's
// formula, P(i then j) = p_i p_j / (1 − p_i) and so on, each pool's shares
// shaken a little more and normalised to 1. Brackets sum their horses.
//
// Odds are (1 − takeout) / share, cut down to 0.1 and at least 1.0. A pool
// that pays several combinations (複勝, ワイド, dead heats) first returns
// the stakes of all winning combinations and splits the rest equally among
// them; 複勝 and ワイド odds show the range over the possible co-winners.
// From post time on the shares stay those of the post-time minute: the
// final odds, on which the payouts are computed.

#include <array>
#include <cstdint>
#include <vector>

#include "core/BetType.h"
#include "core/DateTime.h"
#include "tools/spat4sim/SimModel.h"
#include "tools/spat4sim/SimOdds.h"

namespace velmora::spat4sim {

// Stake shares of each pool at one minute; a pool's shares sum to 1, a
// combination that cannot be bought has share 0. Indexes are those of
// SimOdds (number − 1, stride kMaxHorses); symmetric pools are filled in
// every order.
struct SimPools {
  static constexpr int N = static_cast<int>(SimOdds::kMaxHorses);

  int fieldSize = 0;
  int placesPaid = 3;  // 2 with fewer than eight starters
  std::array<bool, 10> sold{};
  std::vector<double> win = std::vector<double>(N, 0.0);
  std::vector<double> place = std::vector<double>(N, 0.0);
  std::vector<double> wakuren = std::vector<double>(64, 0.0);  // [(a − 1) * 8 + b − 1]
  std::vector<double> wakutan = std::vector<double>(64, 0.0);
  std::vector<double> umaren = std::vector<double>(N * N, 0.0);  // [(a − 1) * N + b − 1]
  std::vector<double> umatan = std::vector<double>(N * N, 0.0);
  std::vector<double> wide = std::vector<double>(N * N, 0.0);
  std::vector<double> trio = std::vector<double>(N * N * N, 0.0);  // SimOdds::Index3
  std::vector<double> trifecta = std::vector<double>(N * N * N, 0.0);

  static std::size_t Pair(int a, int b) { return static_cast<std::size_t>((a - 1) * N + b - 1); }
  static std::size_t Bracket(int a, int b) { return static_cast<std::size_t>((a - 1) * 8 + b - 1); }
};

class SimMarket {
 public:
  SimMarket(const SimRace& race, std::uint64_t key);

  static double Takeout(BetType type);
  // Whether a type is sold for this field: 枠複 and 枠単 from nine runners
  // listed, 複勝 from five starters.
  static bool IsSold(const SimRace& race, BetType type);

  // Shares and odds at `now`; from post time on, the final ones.
  SimPools PoolsAt(DateTime now) const;
  SimOdds OddsAt(DateTime now) const;
  SimOdds OddsFrom(const SimPools& pools, DateTime at) const;

  // Odds × 10 of a combination holding `share` of its pool.
  static std::int32_t OddsTenths(BetType type, double share);
  // Payout × 10 per unit of a winning combination holding `share`, when
  // the combinations holding `winners` (itself included) all won.
  static std::int32_t PayoutTenths(BetType type, double share, std::vector<double> winners);

  // The minute whose shares stand at `now`.
  DateTime MinuteAt(DateTime now) const;

 private:
  std::vector<double> WinProbabilities(std::int64_t minute) const;
  void FillPlaceRange(const SimPools& pools, SimOdds& odds) const;
  void FillWideRange(const SimPools& pools, SimOdds& odds) const;
  void FillBrackets(const SimPools& pools, SimOdds& odds) const;

  const SimRace* race_;
  std::uint64_t key_;
  int outsider_ = 0;         // horse number, 0 for none
  double outsiderOdds_ = 0;  // its intended win odds
};

}  // namespace velmora::spat4sim
