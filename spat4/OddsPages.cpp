/*
 * Filters the bet-type table by each type's pool bit in the mask and by field size, and counts the
 * pages a race's odds download asks for.
 */
#include "spat4/OddsPages.h"

#include <algorithm>

#include "core/BetType.h"

namespace velmora {

bool IsOddsPageWanted(int t, std::int32_t mask, int tou) {
  const auto type = static_cast<BetType>(t);
  if (!IsValidBetType(type)) return false;
  const BetTypeTraits& b = Traits(type);
  return b.ownPages && (mask & MaskBit(b.pool)) != 0 && (b.minField == 0 || tou >= b.minField);
}

int CountOddsPages(std::int32_t mask, int tou) {
  int pages = 0;
  // Example: a tou of 20 gives 18 pages for each first-horse type.
  const int horses = std::clamp(tou, 0, kMaxFirstHorsePages);
  for (const BetTypeTraits& b : kBetTypes) {
    const int t = static_cast<int>(b.type);
    if (IsOddsPageWanted(t, mask, tou)) pages += b.perFirstHorse ? horses : 1;
  }
  return pages;
}

}  // namespace velmora
