/*
 * Maps each bet type to its array of payout slots in PaymentSlots, which gives the slot count and
 * bounds-checked access to one slot.
 */
#include "core/RaceResult.h"

#include <span>

namespace velmora {
namespace {

// One template serves both Slot overloads: a const PaymentSlots yields a span of const Payment,
// and an unknown type yields an empty span.
template <typename Slots>
auto SlotsOf(Slots& p, BetType type) -> std::span<std::conditional_t<std::is_const_v<Slots>, const Payment, Payment>> {
  switch (type) {
    case BetType::Tan: return p.Tansho;
    case BetType::Fuku: return p.Fukusho;
    case BetType::Wakufuku: return p.Wakuren;
    case BetType::Wakutan: return p.Wakutan;
    case BetType::Umaren: return p.Umaren;
    case BetType::Wide: return p.Wide;
    case BetType::Umatan: return p.Umatan;
    case BetType::Sanrenpuku: return p.Sanrenpuku;
    case BetType::Sanrentan: return p.Sanrentan;
  }
  return {};
}

}  // namespace

int RaceResult::SlotCount(BetType type) {
  // A default PaymentSlots is made only to measure its arrays: Sanrentan gives 13.
  PaymentSlots p;
  return static_cast<int>(SlotsOf(p, type).size());
}

Payment* RaceResult::Slot(BetType type, int s) {
  auto slots = SlotsOf(Payments, type);
  // Fukusho has 5 slots, so s = 5 or s = -1 gives nullptr.
  return s >= 0 && static_cast<std::size_t>(s) < slots.size() ? &slots[static_cast<std::size_t>(s)] : nullptr;
}

const Payment* RaceResult::Slot(BetType type, int s) const {
  auto slots = SlotsOf(Payments, type);
  return s >= 0 && static_cast<std::size_t>(s) < slots.size() ? &slots[static_cast<std::size_t>(s)] : nullptr;
}

}  // namespace velmora
