#pragma once
// How the pair and triple pools of a snapshot are kept: one cell string
// ("pack") per pool per snapshot, holding the change of every cell against
// the race's previous snapshot. A cell's value is the sum of its changes
// over the race's snapshots up to the one asked for, so reading one cell
// reads the race's packs of that pool (odds_cell in SQL does it).
//
// Cells: a fixed 18-horse grid per pool, cell (a, b) at (a - 1) × 18 + b - 1
// for the pairs (brackets too), ((a - 1) × 18 + b - 1) × 18 + c - 1 for
// the triples, entries as the odds file holds them (三連複 [a][b][c] with a
// the first horse of its block).
// Values: 0 no value (or no cell), 1 out (取消, "-" cell), odds × 10 + 2.
// Pools: the program's bet-type numbers 3..9, ワイド's lower odds under 7
// and its upper odds under 10.
// Coding: a row of varint tokens (7 bits a byte, low first). A token t with
// its low bit clear is one cell's change, zigzag-coded in t >> 1 (0, -1, 1,
// -2 ... as 0, 1, 2, 3 ...); with the low bit set it stands for (t >> 1) + 1
// cells that did not change. Cells after the last token did not change; a
// snapshot whose pool did not change has no pack at all.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/OddsRecords.h"

namespace velmora::history::pack {

inline constexpr int kGrid = 18;
inline constexpr int kWideUpper = 10;
// The packed pools in the order they are written.
inline constexpr int kPools[] = {3, 4, 5, 6, 7, 8, 9, kWideUpper};

constexpr bool IsTriple(int pool) { return pool == 8 || pool == 9; }
constexpr int CellCount(int pool) { return IsTriple(pool) ? kGrid * kGrid * kGrid : kGrid * kGrid; }
constexpr int CellIndex(int pool, int a, int b, int c) {
  return IsTriple(pool) ? ((a - 1) * kGrid + (b - 1)) * kGrid + (c - 1) : (a - 1) * kGrid + (b - 1);
}

constexpr std::int64_t Encode(std::int32_t odds) { return odds == kOddsOut ? 1 : odds < 0 ? 0 : odds + 2; }
// Back to the odds records' value (kNoOdds, kOddsOut, odds × 10).
constexpr std::int32_t Decode(std::int64_t cell) {
  return cell == 1 ? kOddsOut : cell <= 0 ? kNoOdds : static_cast<std::int32_t>(cell - 2);
}

// The pool's cells of a race's odds, coded as above.
void Grid(const RaceOdds& odds, int pool, std::vector<std::int64_t>& out);

// The change from `previous` to `current` (equal sizes); empty when none.
std::string PackDelta(const std::vector<std::int64_t>& current, const std::vector<std::int64_t>& previous);
// The change a pack holds for one cell.
std::int64_t CellDelta(std::string_view pack, int index);
// Adds a pack's changes to a grid; false when the pack is not well formed
// (a token cut short or cells beyond the grid).
bool ApplyDelta(std::string_view pack, std::vector<std::int64_t>& grid);

}  // namespace velmora::history::pack
