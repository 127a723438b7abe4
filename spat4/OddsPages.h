#pragma once
// Which odds pages a race's download asks for: a page per bet type whose
// pool is selected in the odds mask (bit 1 単勝・複勝, 2 枠複, 3 馬連,
// 4 ワイド, 5 馬単, 6 三連複, 7 三連単) that the race's field can have, and
// for 三連複 and 三連単 a page per first horse (core/BetType.h's table).

#include <cstdint>

namespace velmora {

// The most first-horse pages of one bet type the downloader asks for.
inline constexpr int kMaxFirstHorsePages = 18;

// Whether bet type t's pages are fetched for a race of `tou` runners
// (t: 1 単勝, 3 枠複, 5 馬連, 6 馬単, 7 ワイド, 8 三連複, 9 三連単; the
// other types have no page of their own).
bool IsOddsPageWanted(int t, std::int32_t mask, int tou);

// The pages of a race's odds download once its field size is known: the
// single pages and the first-horse pages of 三連複 and 三連単.
int CountOddsPages(std::int32_t mask, int tou);

}  // namespace velmora
