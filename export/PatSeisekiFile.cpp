/*
 * Builds a race's PAT results file: a header with weather and going, and a body of finishing
 * slots, a sales code and payout tables. Body orders the horses with FinishingOrder, then writes
 * kFinishSlots 40-byte slots, blank past the order or for places beyond fifth, then the code and
 * payouts. V50 adds 馬単 and 三連複 tables; PAT98 pads with 17 spaces instead. All member builders
 * share notes_ for numbers too wide for their fields.
 */
#include "export/PatSeisekiFile.h"

#include <algorithm>
#include <array>
#include <span>

#include "core/Text.h"
#include "core/clsCommon.h"
#include "core/clsHorseRace.h"
#include "export/PatFieldBuilder.h"
#include "export/PatFormat.h"

namespace velmora {
namespace {

// Header fields.
constexpr int kWeatherWidth = 4;
constexpr int kGoingWidth = 4;
// Weather and going codes index these tables; a code outside them gives an empty name, which
// Header pads to four bytes.
constexpr std::array<std::string_view, 7> kWeatherNames{" ", "晴", "曇", "雨", "小雨", "雪", "小雪"};
constexpr std::array<std::string_view, 5> kGoingNames{" ", "良", "稍重", "重", "不良"};

// Finishing slots.
constexpr int kFinishSlotWidth = 40;
constexpr int kPlaceWidth = 2;
constexpr int kHorseNumberWidth = 2;
constexpr int kHorseNameWidth = 18;
constexpr int kTimeOrMarginWidth = 6;
constexpr int kSlotTailWidth = 12;
constexpr std::int32_t kLastShownPlace = 5;
constexpr std::int32_t kNoPlaceKey = 99;

// Payout slots.
constexpr int kMoneyWidth = 8;
constexpr int kBracketPairWidth = 4;
constexpr int kHorsePairWidth = 6;
constexpr int kHorseTripleWidth = 9;
constexpr int kPat98Filler = 17;
constexpr std::string_view kClosingFields = " 3388      3460   0";
constexpr std::string_view kEnd = "<";

struct SalesCodes {
  std::string_view pat98, v50;
};
// Negative counts and counts above 8 take the last pair. Example: 4 runners give "10100" for PAT98
// and "1010011" for V50.
SalesCodes SalesCodesFor(std::int32_t tou) {
  if (tou >= 0 && tou <= 2) return {"10000", "1000000"};
  if (tou == 3) return {"10100", "1010010"};
  if (tou == 4) return {"10100", "1010011"};
  if (tou >= 5 && tou <= 8) return {"11100", "1110011"};
  return {"11111", "1111111"};
}

template <std::size_t N>
std::string_view CodeName(const std::array<std::string_view, N>& names, std::int32_t code) {
  return code >= 0 && static_cast<std::size_t>(code) < N ? names[static_cast<std::size_t>(code)] : "";
}

std::string Horses(std::span<const std::int16_t> horses, std::string_view sep) {
  PatFieldBuilder b;
  for (std::size_t i = 0; i < horses.size(); ++i) {
    if (i > 0) b.Literal(sep);
    b.Number("horse", horses[i], kHorseNumberWidth);
  }
  return b.Take();
}

// How a payout slot names its winners.
enum class Combination { Horse, BracketPair, HorsePair, OrderedPair, HorseTriple };

// The label is chosen by kind, then right-aligned in its width before the 8-byte payout. A payout
// below 1 blanks the whole slot instead, keeping its size. Single horses and bracket pairs use
// plain digits; pairs and triples use two-byte horse fields.
void PayoutSlot(PatFieldBuilder& b, const Payment& p, Combination kind) {
  const std::array<std::int16_t, 3> uma{p.Uma1, p.Uma2, p.Uma3};
  int width = 0;
  std::string label;
  switch (kind) {
    case Combination::Horse:
      width = kHorseNumberWidth, label = std::to_string(p.Uma1);
      break;
    case Combination::BracketPair:
      width = kBracketPairWidth, label = std::to_string(p.Uma1) + "-" + std::to_string(p.Uma2);
      break;
    case Combination::HorsePair:
      // The span covers the first two horses of uma; only HorseTriple uses all three.
      width = kHorsePairWidth, label = Horses({uma.data(), 2}, "-");
      break;
    case Combination::OrderedPair:
      width = kHorsePairWidth, label = Horses({uma.data(), 2}, ">");
      break;
    case Combination::HorseTriple:
      width = kHorseTripleWidth, label = Horses(uma, "-");
      break;
  }
  if (p.Money < 1) {
    b.Spaces(width + kMoneyWidth);
    return;
  }
  b.RightNumber("payout combination", label, width).Number("payout", p.Money, kMoneyWidth);
}

void PayoutTable(PatFieldBuilder& b, const RaceResult& result, BetType type, Combination kind) {
  // Slot is dereferenced for every index below SlotCount(type), so it must yield a Payment for
  // each.
  for (int s = 0; s < RaceResult::SlotCount(type); ++s) PayoutSlot(b, *result.Slot(type, s), kind);
}

// 40 bytes: place (2, left), horse (2), narrowed name (18), then the time for the winner or the
// margin for the rest (6, right), and 12 spaces.
void FinishSlot(PatFieldBuilder& b, std::int32_t horse, bool first, const RaceResult& result) {
  const std::size_t e = static_cast<std::size_t>(horse - 1);
  const std::int32_t place = result.Cyaku[e];
  if (place < 1 || place > kLastShownPlace) {
    b.Spaces(kFinishSlotWidth);
    return;
  }
  b.LeftNumber("place", std::to_string(place), kPlaceWidth).Number("horse", horse, kHorseNumberWidth);
  b.Left(text::Narrow(result.HorseName[e]), kHorseNameWidth);
  b.Right(first ? result.Time[e] : PatSeisekiFile::Margin(result.Cyakusa[e]), kTimeOrMarginWidth);
  b.Spaces(kSlotTailWidth);
}

}  // namespace

bool PatSeisekiFile::IsV50() const { return format_ == kPatV50; }

std::string PatSeisekiFile::Header(const KaisaiRecord& meeting, std::int32_t race, const RaceResult& result,
                                   DateTime stamp, const PatRaceTitle& title) {
  const clsHorseRace hr;
  const std::int16_t kai = treatJraCode_ ? hr.ToJraKaisai(meeting.Kai) : meeting.Kai;
  PatFieldBuilder b(&notes_);
  // Course, date and day come from the result, the meeting number from meeting, converted as in
  // the other headers.
  b.RaceHead(stamp, result.Course, result.Date, kai, result.Nichi, race).Literal(" ");
  b.Left(CodeName(kWeatherNames, result.Weather), kWeatherWidth).Left(CodeName(kGoingNames, result.Baba), kGoingWidth);
  b.Spaces(3).Literal(title.Main()).Literal(title.Sub());
  return b.Take();
}

std::string PatSeisekiFile::Body(const KaisaiRecord& meeting, std::int32_t race, const RaceResult& result) {
  // The order may hold fewer horses than kFinishSlots, none for an invalid race; the remaining
  // slots are blank.
  const std::vector<std::int32_t> order = FinishingOrder(meeting, race, result);
  PatFieldBuilder b(&notes_);
  for (std::size_t s = 0; s < kFinishSlots; ++s) {
    if (s < order.size()) {
      FinishSlot(b, order[s], s == 0, result);
    } else {
      b.Spaces(kFinishSlotWidth);
    }
  }
  // The sales code is 5 bytes in PAT98 and 7 in V50.
  b.Literal(SalesCode(result.Tou)).Literal(Payouts(result));
  if (!IsV50()) b.Spaces(kPat98Filler);
  return b.Literal(" ").Literal(kClosingFields).Literal(kEnd).Take();
}

std::string PatSeisekiFile::Payouts(const RaceResult& result) {
  PatFieldBuilder b(&notes_);
  PayoutTable(b, result, BetType::Tan, Combination::Horse);
  PayoutTable(b, result, BetType::Fuku, Combination::Horse);
  PayoutTable(b, result, BetType::Wakufuku, Combination::BracketPair);
  PayoutTable(b, result, BetType::Umaren, Combination::HorsePair);
  PayoutTable(b, result, BetType::Wide, Combination::HorsePair);
  if (IsV50()) {
    PayoutTable(b, result, BetType::Umatan, Combination::OrderedPair);
    PayoutTable(b, result, BetType::Sanrenpuku, Combination::HorseTriple);
  }
  return b.Take();
}

std::string PatSeisekiFile::SalesCode(std::int32_t tou) const {
  const SalesCodes codes = SalesCodesFor(tou);
  return std::string(IsV50() ? codes.v50 : codes.pat98);
}

std::vector<std::int32_t> PatSeisekiFile::FinishingOrder(const KaisaiRecord& meeting, std::int32_t race,
                                                         const RaceResult& result) {
  if (!KaisaiRecord::IsRace(race)) return {};
  const clsHorseRace hr;
  const std::int32_t n = std::clamp<std::int32_t>(meeting.Tou[KaisaiRecord::Slot(race)], 0, kMaxHorses);
  const std::string& scratch = meeting.Scratch[KaisaiRecord::Slot(race)];
  std::vector<std::int32_t> keys(static_cast<std::size_t>(n)), horses(static_cast<std::size_t>(n));
  for (std::int32_t h = 1; h <= n; ++h) {
    const std::int32_t place = result.Cyaku[static_cast<std::size_t>(h - 1)];
    // Scratched horses and those without a place get key 99, above any real place.
    keys[static_cast<std::size_t>(h - 1)] = place < 1 || hr.IsScratch(scratch, h) ? kNoPlaceKey : place;
    horses[static_cast<std::size_t>(h - 1)] = h;
  }
  // keys and horses are sorted together, so horses[k] stays the horse of keys[k].
  clsCommon::QuickSort(keys, horses, 0, n - 1, 1);
  // The first run of equal places goes in horse-number order; the sort left
  // ties in no particular order.
  const std::size_t last = static_cast<std::size_t>(std::clamp(result.Tou, 0, n));
  for (std::size_t p = 1; p < last; ++p) {
    if (keys[p] != keys[p - 1]) continue;
    std::size_t end = p + 1;
    while (end < last && keys[end] == keys[p]) ++end;
    std::sort(horses.begin() + static_cast<std::ptrdiff_t>(p - 1), horses.begin() + static_cast<std::ptrdiff_t>(end));
    break;
  }
  return horses;
}

// For lengths, the text from 馬 on is dropped and the first space becomes '.', so "1 1/2馬身" gives
// "1.1/2". The other terms map to half-width katakana, and anything else is returned narrowed.
std::string PatSeisekiFile::Margin(std::string_view cyakusa) {
  std::string margin = text::Narrow(cyakusa);
  if (text::FindExact(margin, "馬身") > 0) {
    margin = margin.substr(0, margin.find("馬"));
    const std::size_t space = margin.find(' ');
    if (space != std::string::npos) margin[space] = '.';
    return margin;
  }
  if (text::FindExact(margin, "大差") > 0) return "ﾀｲｻ";
  if (text::FindExact(margin, "同着") > 0) return "ﾄﾞｳﾁｬｸ";
  if (text::FindExact(margin, "降着") > 0) return "ｺｳﾁｬｸ";
  return margin;
}

}  // namespace velmora
