#pragma once
// The program's own numbering of the bet types, and beside it every other
// numbering a bet type has: its key in the odds file (ワイド before 馬単
// there, so a BetType is never the number of an odds-file key), the odds
// pool whose pages hold it (the bit of the odds download mask), whether and
// where the odds browser's matrix shows it. Payout records, the results
// file's payout tables, the exporters, the downloader and the windows all
// read these tables; adding a bet type or a matrix column is one entry in
// kBetTypes (and the pool's entry when it brings pages of its own).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

enum class BetType : std::int32_t {
  Tan = 1,         // 単勝
  Fuku = 2,        // 複勝
  Wakufuku = 3,    // 枠複 (枠連)
  Wakutan = 4,     // 枠単
  Umaren = 5,      // 馬連 (馬複)
  Umatan = 6,      // 馬単
  Wide = 7,        // ワイド
  Sanrenpuku = 8,  // 三連複
  Sanrentan = 9,   // 三連単
};

inline constexpr std::int32_t kBetTypeCount = 9;

constexpr bool IsValidBetType(BetType b) {
  return static_cast<std::int32_t>(b) >= 1 && static_cast<std::int32_t>(b) <= kBetTypeCount;
}

// The odds pools: the groups of odds pages a download fetches together, in
// the order of the odds download mask's bits (bit 1 単複 .. bit 7 ３連単).
enum class OddsPool { Tan, Waku, Umaren, Wide, Umatan, Sanrenpuku, Sanrentan };
inline constexpr std::size_t kOddsPools = 7;

struct OddsPoolTraits {
  OddsPool pool;
  std::string_view key;    // its key in the pool file (racefiles/OddsPools.h)
  std::string_view label;  // its box in the download selection window
  bool inLimitedDownload;  // ticked when the selection window opens
};

inline constexpr std::array<OddsPoolTraits, kOddsPools> kOddsPoolTable{{
    {OddsPool::Tan, "Tan", "単複", true},
    {OddsPool::Waku, "Waku", "枠連/単", true},
    {OddsPool::Umaren, "Umaren", "馬連", true},
    {OddsPool::Wide, "Wide", "ワイド", true},
    {OddsPool::Umatan, "Umatan", "馬単", true},
    {OddsPool::Sanrenpuku, "Sanrenpuku", "３連複", false},
    {OddsPool::Sanrentan, "Sanrentan", "３連単", false},
}};

constexpr std::size_t PoolIndex(OddsPool p) { return static_cast<std::size_t>(p); }
constexpr const OddsPoolTraits& Traits(OddsPool p) { return kOddsPoolTable[PoolIndex(p)]; }
// The pool's bit in the odds download mask.
constexpr std::int32_t MaskBit(OddsPool p) { return std::int32_t{1} << PoolIndex(p); }

struct BetTypeTraits {
  BetType type;
  std::string_view name;  // "単勝" ..: saved pages ("馬連.htm"), messages
  int oddsFileKey;        // #ODDSnn of the odds file
  OddsPool pool;          // the pool whose pages hold its odds
  bool ownPages;          // it has pages of its own (複勝 is on the 単勝 page, 枠単 on the 枠複 page)
  int minField;           // fewest runners its pages are fetched for
  bool perFirstHorse;     // a page per first horse (the 3連 types)
  bool brackets;          // numbered by brackets: shown for fields of nine or more
  // The odds browser's matrix: column (button) position, -1 when not shown;
  // the button's and the column header's captions and the column's width.
  int matrixColumn;
  std::string_view button;
  std::string_view header;
  int columnWidth;
};

inline constexpr std::array<BetTypeTraits, kBetTypeCount> kBetTypes{{
    {BetType::Tan, "単勝", 1, OddsPool::Tan, true, 0, false, false, -1, "", "", 0},
    {BetType::Fuku, "複勝", 2, OddsPool::Tan, false, 0, false, false, -1, "", "", 0},
    {BetType::Wakufuku, "枠複", 3, OddsPool::Waku, true, 9, false, true, 0, "枠複", "枠複", 70},
    {BetType::Wakutan, "枠単", 4, OddsPool::Waku, false, 9, false, true, 1, "枠単", "枠単", 70},
    {BetType::Umaren, "馬連", 5, OddsPool::Umaren, true, 3, false, false, 2, "馬複", "馬複", 50},
    {BetType::Umatan, "馬単", 7, OddsPool::Umatan, true, 0, false, false, 3, "馬単", "馬単", 50},
    {BetType::Wide, "ワイド", 6, OddsPool::Wide, true, 4, false, false, 4, "ﾜｲﾄﾞ", "ﾜｲﾄﾞ", 80},
    {BetType::Sanrenpuku, "三連複", 8, OddsPool::Sanrenpuku, true, 4, true, false, 5, "3連複", "３連複", 70},
    {BetType::Sanrentan, "三連単", 9, OddsPool::Sanrentan, true, 0, true, false, 6, "3連単", "３連単", 70},
}};

// The entry of a valid bet type.
constexpr const BetTypeTraits& Traits(BetType b) { return kBetTypes[static_cast<std::size_t>(b) - 1]; }

// The pool a bet type's own pages fill; nullopt for a type whose odds come
// from another type's page.
constexpr std::optional<OddsPool> PoolOfBetType(BetType b) {
  if (!IsValidBetType(b) || !Traits(b).ownPages) return std::nullopt;
  return Traits(b).pool;
}

// The matrix columns, in button order.
inline constexpr int kMatrixBetTypes = [] {
  int n = 0;
  for (const BetTypeTraits& t : kBetTypes) n += t.matrixColumn >= 0 ? 1 : 0;
  return n;
}();

inline constexpr std::array<BetType, kMatrixBetTypes> kMatrixColumns = [] {
  std::array<BetType, kMatrixBetTypes> columns{};
  for (const BetTypeTraits& t : kBetTypes)
    if (t.matrixColumn >= 0) columns[static_cast<std::size_t>(t.matrixColumn)] = t.type;
  return columns;
}();

static_assert([] {
  std::array<bool, kMatrixBetTypes> seen{};
  for (const BetTypeTraits& t : kBetTypes) {
    if (t.matrixColumn < 0) continue;
    if (t.matrixColumn >= kMatrixBetTypes || seen[static_cast<std::size_t>(t.matrixColumn)]) return false;
    seen[static_cast<std::size_t>(t.matrixColumn)] = true;
  }
  return true;
}(), "every matrix column is one bet type's");

// The bet type of matrix column (button) `column`, 0..kMatrixBetTypes - 1.
constexpr BetType BetTypeOfMatrixColumn(int column) { return kMatrixColumns[static_cast<std::size_t>(column)]; }
// The matrix column of a bet type; -1 when the matrix does not show it.
constexpr int MatrixColumnOf(BetType b) { return IsValidBetType(b) ? Traits(b).matrixColumn : -1; }
constexpr const BetTypeTraits& MatrixColumnTraits(int column) { return Traits(BetTypeOfMatrixColumn(column)); }

}  // namespace velmora
