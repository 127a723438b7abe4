/*
 * Checks a parsed race result against itself before it is written out. CheckRaceResult runs three
 * checks in turn: the runner rows and jockey names, the run of finishing positions, and every
 * stored payout against where its horses finished. It returns the first reason in Japanese, or an
 * empty string when everything holds.
 */
#include "racefiles/ResultCheck.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "core/clsHorseRace.h"

namespace velmora {
namespace {

constexpr std::int32_t kBrackets = 8;

// A horse number has a row when it has a finish code or a name, so a scratched horse with a name
// still counts as listed.
bool IsRunner(const RaceResult& r, std::size_t e) { return r.Cyaku[e] != 0 || !r.HorseName[e].empty(); }

// A name has no digit, neither ASCII nor full width (０..９ are EF BC 90..99).
bool IsName(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c >= '0' && c <= '9') return false;
    if (c == 0xEF && i + 2 < name.size() && static_cast<unsigned char>(name[i + 1]) == 0xBC) {
      const auto d = static_cast<unsigned char>(name[i + 2]);
      if (d >= 0x90 && d <= 0x99) return false;
    }
  }
  return true;
}

// Flags gaps by comparing the count of rows with the highest horse number. For rows 1, 2 and 4,
// the count is 3 and the last number is 4, so a gap is reported. The first jockey name with a
// digit stops the scan.
std::string Runners(const RaceResult& r, std::int32_t fieldSize) {
  std::int32_t last = 0;
  std::int32_t count = 0;
  for (std::size_t e = 0; e < r.Cyaku.size(); ++e) {
    if (!IsRunner(r, e)) continue;
    last = static_cast<std::int32_t>(e) + 1;
    ++count;
    if (!IsName(r.Jocky[e])) return "騎手名が不正です(" + std::to_string(last) + "番 " + r.Jocky[e] + ")";
  }
  if (count == 0) return "出走馬がありません";
  if (count != last) return "着順の表に抜けている馬番があります(" + std::to_string(count) + "頭、最大馬番" +
                            std::to_string(last) + ")";
  // fieldSize 0 skips this bound.
  if (fieldSize > 0 && last > fieldSize)
    return "出走頭数より多くの馬が載っています(" + std::to_string(last) + "頭、出走頭数" + std::to_string(fieldSize) + ")";
  return {};
}

// 1, 2, 3, ...; a dead heat shares a position and the next ones skip it.
std::string Positions(const RaceResult& r) {
  // Only positive finish codes take part, so horses that did not finish neither fill nor break the
  // run.
  std::vector<std::int32_t> positions;
  for (std::size_t e = 0; e < r.Cyaku.size(); ++e) {
    if (r.Cyaku[e] > 0) positions.push_back(r.Cyaku[e]);
  }
  std::sort(positions.begin(), positions.end());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const std::int32_t want = static_cast<std::int32_t>(i) + 1;
    // Positions 1, 1, 3 pass because the second 1 repeats its predecessor. Positions 1, 1, 2 fail
    // at the 2: it should be 3, and it repeats nothing.
    if (positions[i] != want && (i == 0 || positions[i] != positions[i - 1]))
      return "着順が続いていません(" + std::to_string(positions[i]) + "着)";
  }
  return {};
}

// The finishing position of horse n; 0 for a number that is no runner's.
std::int32_t PositionOf(const RaceResult& r, std::int32_t n) {
  if (n < 1 || n > kMaxHorses) return 0;
  const auto e = static_cast<std::size_t>(n - 1);
  return IsRunner(r, e) ? r.Cyaku[e] : 0;
}

bool Within(std::int32_t position, std::int32_t last) { return position >= 1 && position <= last; }

// Whether the horses of a payout finished where its type pays.
bool PaysOn(BetType type, const RaceResult& r, const Payment& p) {
  // A number with no row gets position 0, and Within(0, …) is false, so such a payout never
  // passes.
  const std::int32_t a = PositionOf(r, p.Uma1), b = PositionOf(r, p.Uma2), c = PositionOf(r, p.Uma3);
  switch (type) {
    case BetType::Tan:
      return a == 1;
    case BetType::Fuku:
      return Within(a, 3);
    case BetType::Umaren:
      return p.Uma1 != p.Uma2 && Within(a, 2) && Within(b, 2);
    case BetType::Umatan:
      // Within(b, 2) rather than b == 2 lets a dead heat for first pay a 馬単 on both winners.
      return p.Uma1 != p.Uma2 && a == 1 && Within(b, 2);
    case BetType::Wide:
      return p.Uma1 != p.Uma2 && Within(a, 3) && Within(b, 3);
    case BetType::Sanrenpuku:
      return p.Uma1 != p.Uma2 && p.Uma1 != p.Uma3 && p.Uma2 != p.Uma3 && Within(a, 3) && Within(b, 3) &&
             Within(c, 3);
    case BetType::Sanrentan:
      return p.Uma1 != p.Uma2 && p.Uma1 != p.Uma3 && p.Uma2 != p.Uma3 && a == 1 && Within(b, 2) && Within(c, 3) &&
             a <= b && b <= c;
    case BetType::Wakufuku:
    case BetType::Wakutan:
      // Bracket payouts are only range-checked; they are not compared with finishing positions.
      return p.Uma1 >= 1 && p.Uma1 <= kBrackets && p.Uma2 >= 1 && p.Uma2 <= kBrackets;
  }
  return false;
}

std::string Payouts(const RaceResult& r) {
  const clsHorseRace codes;
  for (int t = 1; t <= kBetTypeCount; ++t) {
    const auto type = static_cast<BetType>(t);
    // PayCount is clamped to the type's slot capacity, so a corrupt count cannot walk past the
    // slots.
    const std::int32_t count = std::clamp(r.PayCount[static_cast<std::size_t>(t - 1)], 0, RaceResult::SlotCount(type));
    for (std::int32_t s = 0; s < count; ++s) {
      const Payment* p = r.Slot(type, s);
      if (p == nullptr || PaysOn(type, r, *p)) continue;
      std::string combination = std::to_string(p->Uma1);
      if (p->Uma2 != 0) combination += "-" + std::to_string(p->Uma2);
      if (p->Uma3 != 0) combination += "-" + std::to_string(p->Uma3);
      // The first payout that fails is reported with its combination, for example "3-3".
      return codes.GetBetTypeName(type) + "の払戻が着順と合いません(" + combination + ")";
    }
  }
  return {};
}

}  // namespace

std::string CheckRaceResult(const RaceResult& result, std::int32_t fieldSize) {
  // Both strings are built before the loop runs, then reported in order. Payouts runs only when
  // neither Runners nor Positions found a fault.
  for (const std::string& why : {Runners(result, fieldSize), Positions(result)}) {
    if (!why.empty()) return why;
  }
  return Payouts(result);
}

}  // namespace velmora
