#include "spat4/OddsPages.h"

#include <algorithm>

#include "core/clsCommon.h"

namespace velmora {

bool IsOddsPageWanted(int t, std::int32_t mask, int tou) {
  auto bit = [mask](int b) { return clsCommon::GetBit(mask, b); };
  switch (t) {
    case 1:
      return bit(1);
    case 3:
      return bit(2) && tou >= 9;
    case 5:
      return bit(3) && tou >= 3;
    case 6:
      return bit(5);
    case 7:
      return bit(4) && tou >= 4;
    case 8:
      return bit(6) && tou >= 4;
    case 9:
      return bit(7);
    default:
      return false;
  }
}

int CountOddsPages(std::int32_t mask, int tou) {
  int pages = 0;
  for (int t = 1; t <= 7; ++t) pages += IsOddsPageWanted(t, mask, tou) ? 1 : 0;
  const int horses = std::clamp(tou, 0, kMaxFirstHorsePages);
  for (int t = 8; t <= 9; ++t) pages += IsOddsPageWanted(t, mask, tou) ? horses : 0;
  return pages;
}

}  // namespace velmora
