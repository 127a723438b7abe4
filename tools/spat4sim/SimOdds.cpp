/*
 * Implements SimOdds: the constructor marks every fixed table cell kNone, and the getters turn
 * 1-based horse or bracket numbers into indices, giving kNone for any number outside 1 to the
 * table size. trio and trifecta already start as kNone through their member initializers.
 */
#include "tools/spat4sim/SimOdds.h"

namespace velmora::spat4sim {
namespace {

// v is cast to size_t only after v >= 1 holds, so a negative number cannot wrap into range.
bool In(int v, std::size_t hi) { return v >= 1 && static_cast<std::size_t>(v) <= hi; }

template <std::size_t N>
void Fill(SimOdds::Square<N>& t) {
  for (auto& row : t) row.fill(SimOdds::kNone);
}

template <std::size_t N>
std::int32_t Cell(const SimOdds::Square<N>& t, int a, int b) {
  // N bounds both numbers, 8 for bracket tables and 18 for horse tables, so Wakuren(9, 1) gives
  // kNone.
  return In(a, N) && In(b, N) ? t[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b - 1)] : SimOdds::kNone;
}

}  // namespace

SimOdds::SimOdds() {
  // The zeros from value-initialisation are replaced because zero is not negative and would read
  // as odds.
  win.fill(kNone);
  for (auto& p : place) p.fill(kNone);
  Fill(wakuren);
  Fill(wakutan);
  Fill(umaren);
  Fill(umatan);
  Fill(wideLower);
  Fill(wideUpper);
}

std::int32_t SimOdds::Win(int h) const { return In(h, kMaxHorses) ? win[static_cast<std::size_t>(h - 1)] : kNone; }

std::int32_t SimOdds::PlaceLower(int h) const {
  return In(h, kMaxHorses) ? place[static_cast<std::size_t>(h - 1)][0] : kNone;
}

std::int32_t SimOdds::PlaceUpper(int h) const {
  return In(h, kMaxHorses) ? place[static_cast<std::size_t>(h - 1)][1] : kNone;
}

std::int32_t SimOdds::Wakuren(int a, int b) const { return Cell(wakuren, a, b); }
std::int32_t SimOdds::Wakutan(int a, int b) const { return Cell(wakutan, a, b); }
std::int32_t SimOdds::Umaren(int a, int b) const { return Cell(umaren, a, b); }
std::int32_t SimOdds::Umatan(int a, int b) const { return Cell(umatan, a, b); }
std::int32_t SimOdds::WideLower(int a, int b) const { return Cell(wideLower, a, b); }
std::int32_t SimOdds::WideUpper(int a, int b) const { return Cell(wideUpper, a, b); }

std::int32_t SimOdds::Trio(int a, int b, int c) const {
  // Index3 maps (1, 2, 3) to (0 × 18 + 1) × 18 + 2 = 20.
  return In(a, kMaxHorses) && In(b, kMaxHorses) && In(c, kMaxHorses) ? trio[Index3(a, b, c)] : kNone;
}

std::int32_t SimOdds::Trifecta(int a, int b, int c) const {
  return In(a, kMaxHorses) && In(b, kMaxHorses) && In(c, kMaxHorses) ? trifecta[Index3(a, b, c)] : kNone;
}

}  // namespace velmora::spat4sim
