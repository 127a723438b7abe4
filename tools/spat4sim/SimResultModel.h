#pragma once
// Decides the official result of a simulated race: the finishing order is
// drawn from the runners' strengths (a horse is picked for each place in
// turn with a chance in proportion to its strength), a few races (by seed)
// see a horse pulled up (中止) or a dead heat for first or second place, and
// the payouts follow from the market's final shares (SimMarket), so that a
// single winner pays exactly its final odds and 複勝 and ワイド pay within
// their final ranges. Scratched horses are refunded.

#include <cstdint>

#include "tools/spat4sim/SimMarket.h"
#include "tools/spat4sim/SimModel.h"
#include "tools/spat4sim/SimResult.h"

namespace velmora::spat4sim {

class SimResultModel {
 public:
  static SimResult Decide(const SimRace& race, std::uint64_t key, const SimPools& finalPools, int weather, int going);
};

}  // namespace velmora::spat4sim
