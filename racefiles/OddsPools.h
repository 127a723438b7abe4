#pragma once
// The odds pools of a race as a download fetches them: one pool per group of
// odds pages, in the order of the bet-type mask's bits (単複, 枠連/単, 馬連,
// ワイド, 馬単, ３連複, ３連単).
//
// A download limited to some bet types fetches only their pages. The odds
// converter carries the other pools over from the odds file it replaces,
// so a limited download never blanks odds the file held; and when it does,
// it keeps beside the odds file when each pool was last fetched (the pool
// file, course + race "00R" + "オッズ取得.INI"), so the odds browser can say
// which pools are older than the rest. An odds file whose pools were all
// fetched together has no pool file: they are as old as its Update stamp.
//
//   ;ベルモラ for SPAT4 オッズ取得時刻
//   [Pools]
//   Odds=<16 hex digits: a check of the odds file's text>
//   Tan=yyyy/mm/dd hh:nn:ss      (empty: the pool holds no odds)
//   Waku=...  Umaren=...  Wide=...  Umatan=...  Sanrenpuku=...  Sanrentan=...
//
// Code page 932, CR LF. The check ties the pool file to the odds file it was
// written with: a pool file beside another odds file (one copied in, or
// written by a program that keeps no pool file) is not believed.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/BetType.h"
#include "core/DateTime.h"
#include "core/OddsRecords.h"

namespace velmora {

// OddsPool, its table and PoolOfBetType (単勝 and 複勝 one pool, 枠複 and
// 枠単 another) are core's (core/BetType.h).

// "単複", "枠連/単", "馬連", "ワイド", "馬単", "３連複", "３連単": the names
// of the download selection window's bet-type boxes.
constexpr std::string_view PoolLabel(OddsPool pool) { return Traits(pool).label; }

// Whether the pool holds at least one real value (its present flags).
bool PoolHasOdds(const RaceOdds& odds, OddsPool pool);
// Copies one pool, values and flags, from `from` into `to`.
void CopyPool(const RaceOdds& from, RaceOdds& to, OddsPool pool);
// Marks every value of the pool that involves a horse `out` calls out
// (scratched since the pool was fetched) as out; values that are no value
// stay so.
template <typename IsOut>
void MarkHorsesOut(RaceOdds& odds, OddsPool pool, IsOut&& out);

// When each pool was fetched; the empty date for a pool without odds.
struct OddsPoolTimes {
  std::array<DateTime, kOddsPools> fetched{};
  DateTime& operator[](OddsPool p) { return fetched[static_cast<std::size_t>(p)]; }
  DateTime operator[](OddsPool p) const { return fetched[static_cast<std::size_t>(p)]; }
  bool operator==(const OddsPoolTimes&) const = default;
};

class OddsPoolFile {
 public:
  static constexpr std::string_view kSuffix = "オッズ取得.INI";

  // The file's text (UTF-8) for the odds file whose text (as read back,
  // UTF-8) is `oddsText`. Times are written to the second.
  static std::string Build(const OddsPoolTimes& times, std::string_view oddsText);
  // The times of a pool file's text, when it belongs to that odds text and
  // reads whole; nullopt otherwise.
  static std::optional<OddsPoolTimes> Read(std::string_view poolText, std::string_view oddsText);
  // The check written as Odds=.
  static std::string Check(std::string_view oddsText);
};

// --- Template -----------------------------------------------------------------------

template <typename IsOut>
void MarkHorsesOut(RaceOdds& odds, OddsPool pool, IsOut&& out) {
  auto mark = [](std::int32_t& v) {
    if (v != kNoOdds) v = kOddsOut;
  };
  auto pairs = [&](auto& table) {
    for (std::size_t a = 0; a < table.size(); ++a)
      for (std::size_t b = 0; b < table[a].size(); ++b)
        if (out(static_cast<int>(a) + 1) || out(static_cast<int>(b) + 1)) mark(table[a][b]);
  };
  auto triples = [&](auto& table) {
    for (std::size_t a = 0; a < table.size(); ++a)
      for (std::size_t b = 0; b < table[a].size(); ++b)
        for (std::size_t c = 0; c < table[a][b].size(); ++c)
          if (out(static_cast<int>(a) + 1) || out(static_cast<int>(b) + 1) || out(static_cast<int>(c) + 1))
            mark(table[a][b][c]);
  };
  switch (pool) {
    case OddsPool::Tan:
      for (std::size_t h = 0; h < odds.TanFukuWaku.Tansho.size(); ++h) {
        if (!out(static_cast<int>(h) + 1)) continue;
        mark(odds.TanFukuWaku.Tansho[h]);
        mark(odds.TanFukuWaku.Fukusho[h][0]);
        mark(odds.TanFukuWaku.Fukusho[h][1]);
      }
      break;
    case OddsPool::Waku:  // a bracket stays on sale while one of its horses runs
      break;
    case OddsPool::Umaren:
      pairs(odds.Umaren.Umaren);
      break;
    case OddsPool::Wide:
      pairs(odds.Wide.Lower);
      pairs(odds.Wide.Upper);
      break;
    case OddsPool::Umatan:
      pairs(odds.Umatan.Umatan);
      break;
    case OddsPool::Sanrenpuku:
      triples(odds.Sanrenpuku.Odds);
      break;
    case OddsPool::Sanrentan:
      triples(odds.Sanrentan.Odds);
      break;
  }
}

}  // namespace velmora
