/*
 * Codes a race's pair and triple pools as flat grids of cell values, and the change between two
 * grids as varint tokens. Grid fills a grid, PackDelta writes current minus previous, and
 * ApplyDelta or CellDelta read the tokens back. Adding a race's packs in order to a zero grid
 * therefore rebuilds its latest grid.
 */
#include "history/OddsPack.h"

namespace velmora::history::pack {

namespace {

// 300 goes out as 0xAC 0x02: the high bit of a byte marks that another byte follows.
void PutVarint(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>(static_cast<std::uint8_t>(v) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

// False when the token is cut short.
bool GetVarint(std::string_view in, std::size_t& pos, std::uint64_t& v) {
  v = 0;
  for (int shift = 0; pos < in.size() && shift < 64; shift += 7) {
    const auto b = static_cast<std::uint8_t>(in[pos++]);
    v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    if (b < 0x80) return true;
  }
  return false;
}

// Small changes stay short whatever their sign; UnZigZag(1) = 0 ^ -1 = -1 turns one back.
std::uint64_t ZigZag(std::int64_t d) { return (static_cast<std::uint64_t>(d) << 1) ^ static_cast<std::uint64_t>(d >> 63); }
std::int64_t UnZigZag(std::uint64_t z) { return static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1); }

// Pools with only 8 brackets fill the grid's top-left corner, and the cells of horses 9 to 18 stay
// 0.
template <typename Table>
void PutPairs(const Table& table, int size, std::vector<std::int64_t>& out) {
  for (int a = 1; a <= size; ++a)
    for (int b = 1; b <= size; ++b) out[CellIndex(5, a, b, 0)] = Encode(table[a - 1][b - 1]);
}

}  // namespace

void Grid(const RaceOdds& odds, int pool, std::vector<std::int64_t>& out) {
  out.assign(CellCount(pool), 0);
  switch (pool) {
    case 3: PutPairs(odds.TanFukuWaku.Wakuren, 8, out); break;
    case 4: PutPairs(odds.TanFukuWaku.Wakutan, 8, out); break;
    case 5: PutPairs(odds.Umaren.Umaren, kGrid, out); break;
    case 6: PutPairs(odds.Umatan.Umatan, kGrid, out); break;
    case 7: PutPairs(odds.Wide.Lower, kGrid, out); break;
    case kWideUpper: PutPairs(odds.Wide.Upper, kGrid, out); break;
    case 8:
    case 9: {
      const auto& t = pool == 8 ? odds.Sanrenpuku.Odds : odds.Sanrentan.Odds;
      std::size_t i = 0;
      for (int a = 0; a < kGrid; ++a)
        for (int b = 0; b < kGrid; ++b)
          for (int c = 0; c < kGrid; ++c) out[i++] = Encode(t[a][b][c]);
      break;
    }
    default: break;
  }
}

std::string PackDelta(const std::vector<std::int64_t>& current, const std::vector<std::int64_t>& previous) {
  std::string out;
  std::uint64_t run = 0;
  const std::size_t n = current.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A shorter previous grid, such as the empty one before a race's first snapshot, counts as
    // zeros. Example: going from zeros to a grid whose cell 3 is 1 gives the run token ((3 - 1) <<
    // 1) | 1 = 5, then the change token ZigZag(1) << 1 = 4.
    const std::int64_t d = current[i] - (i < previous.size() ? previous[i] : 0);
    if (d == 0) {
      ++run;
      continue;
    }
    if (run > 0) PutVarint(out, ((run - 1) << 1) | 1);
    run = 0;
    PutVarint(out, ZigZag(d) << 1);
  }
  return out;  // trailing unchanged cells are left out
}

std::int64_t CellDelta(std::string_view pack, int index) {
  std::size_t pos = 0;
  std::int64_t cell = 0;
  std::uint64_t t = 0;
  // An index inside a run, past the last token, or after a token cut short reads 0.
  while (cell <= index && GetVarint(pack, pos, t)) {
    if (t & 1) {
      cell += static_cast<std::int64_t>(t >> 1) + 1;
    } else {
      if (cell == index) return UnZigZag(t >> 1);
      ++cell;
    }
  }
  return 0;
}

bool ApplyDelta(std::string_view pack, std::vector<std::int64_t>& grid) {
  std::size_t pos = 0;
  std::size_t cell = 0;
  std::uint64_t t = 0;
  while (pos < pack.size()) {
    if (!GetVarint(pack, pos, t)) return false;
    if (t & 1) {
      // A run may end exactly at the grid's end, but a change must land inside the grid. On false,
      // the changes before the bad token have already been added.
      cell += (t >> 1) + 1;
      if (cell > grid.size()) return false;
    } else {
      if (cell >= grid.size()) return false;
      grid[cell++] += UnZigZag(t >> 1);
    }
  }
  return true;
}

}  // namespace velmora::history::pack
