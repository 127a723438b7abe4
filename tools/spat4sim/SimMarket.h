#pragma once
// The betting market of one simulated race: the money in every pool, minute
// by minute, and the odds and payouts that follow from it.
//
// Money arrives through the day with the late surge real pools show: by m
// minutes before the close a pool holds the fraction
//   F(m) = 1 / (1 + m / tau)^2            (ArrivedFraction)
// of its final money, tau 10 minutes for 単勝 and 複勝 (a quarter of the
// money in ten minutes before the close) and 20 minutes for the other pools
// (44% in). The day's money is cut into blocks at fixed minutes before the
// close (kBlockEdges: ..., 13, 10, 8, 6, 4, 3, 2, 1); each block's money
// backs the horses by that block's view: the runners' strengths, shaken
// per horse and block (kViewShake), and in some races (by seed) one horse
// backed heavily from a late block on (a plunge, PlungeHorse) and one
// deserted (a drift, DriftHorse). The crowd's view at a moment is the
// money-weighted mean of the views of the blocks in so far, so early odds
// are noisy and settle on the final ones as money comes in. Some races (by
// seed) carry a rank outsider whose win odds exceed 1000.
//
// Every pool follows that one view: win shares are the view itself; place,
// pair and triple shares follow from it by Harville's formula,
// P(i then j) = p_i p_j / (1 − p_i) and so on, brackets summing their
// horses. Each combination of those pools carries its own noise, a sum over
// the blocks in so far that shrinks as 1 / sqrt(F) while money comes in
// (kCellNoise at the close); 馬単 and 三連単 share most of it with the 馬連
// and 三連複 combination of the same horses. Each pool's shares are
// normalised to 1.
//
// Odds are (1 − takeout) / share, cut down to 0.1 and at least 1.0. A pool
// that pays several combinations (複勝, ワイド, dead heats) first returns
// the stakes of all winning combinations and splits the rest equally among
// them; 複勝 and ワイド odds show the range over the possible co-winners.
// From post time on the money is all in: the final odds, on which the
// payouts are computed. Everything follows from the race's key and the
// minute: the same seed, date and clock always give the same market.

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
  // Yen in each pool so far, per BetType 1..9 (0 where not sold); a
  // combination holds its share of it.
  std::array<double, 10> money{};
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

  // Minutes before the close at which the day's money is cut into blocks;
  // the first block holds all money before the first edge.
  static constexpr std::array<int, 17> kBlockEdges{240, 120, 90, 60, 45, 35, 28, 22, 17, 13, 10, 8, 6, 4, 3, 2, 1};

  static double Takeout(BetType type);
  // The fraction of a pool's final money in at `minutesToClose` before the
  // close (1 from the close on).
  static double ArrivedFraction(BetType type, double minutesToClose);
  // The yen a pool holds at the close (0 when not sold).
  double FinalMoney(BetType type) const;
  // The horse backed heavily late, the minutes before the close from which
  // it is, and the factor on its backing from then on; 0 for none.
  int PlungeHorse() const { return plunge_.horse; }
  int PlungeFrom() const { return plunge_.from; }
  double PlungeFactor() const { return plunge_.factor; }
  // The horse deserted late, likewise (a factor below 1).
  int DriftHorse() const { return drift_.horse; }
  int DriftFrom() const { return drift_.from; }
  double DriftFactor() const { return drift_.factor; }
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

  // The minute whose shares stand at `now`, and the whole minutes from it
  // to the close (0 from post time on).
  DateTime MinuteAt(DateTime now) const;
  int MinutesToClose(DateTime now) const;

 private:
  // The backing of one late horse: from `from` minutes before the close its
  // block views weigh it `factor` times.
  struct LateMoney {
    int horse = 0;
    int from = 0;
    double factor = 1.0;
  };

  std::vector<double> BlockView(std::size_t block) const;
  std::vector<double> WinProbabilities(int minutesToClose) const;
  void FillPlaceRange(const SimPools& pools, SimOdds& odds) const;
  void FillWideRange(const SimPools& pools, SimOdds& odds) const;
  void FillBrackets(const SimPools& pools, SimOdds& odds) const;

  const SimRace* race_;
  std::uint64_t key_;
  int outsider_ = 0;         // horse number, 0 for none
  double outsiderOdds_ = 0;  // its intended win odds
  double totalMoney_ = 0;    // yen over all pools at the close
  double viewShake_;         // how far a block's view of a horse strays from its strength
  LateMoney plunge_;
  LateMoney drift_;
};

}  // namespace velmora::spat4sim
