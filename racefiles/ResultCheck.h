#pragma once
// Whether a parsed results page hangs together before it becomes 成績.SEI.
// A page damaged on the way (a few bytes changed, rows lost) can still parse:
// it must not give a file with two runners of a twelve-horse field, a
// jockey "3/4" or a win payout on a horse that did not win.
//
// What is checked, from the page alone (and the field size when known):
// - the runners' rows name the horse numbers 1..N without a gap (the page
//   lists every horse of the field, scratched ones too), N at most the
//   field size;
// - the finishing positions run 1, 2, 3, ... with a dead heat sharing a
//   position and skipping the next (1, 1, 3);
// - every payout names runners that finished where its bet type pays:
//   単勝 the winner, 複勝 and ワイド and 三連複 the first three, 馬連 the
//   first two, 馬単 and 三連単 in their order; brackets 1..8;
// - a jockey's name holds no digit (a margin such as "3/4" is no name).

#include <cstdint>
#include <string>

#include "core/RaceResult.h"

namespace velmora {

// Why the result is not one race's consistent results ("単勝の払戻が1着でない
// 馬番です(5)"); empty when it is. fieldSize 0: not known.
std::string CheckRaceResult(const RaceResult& result, std::int32_t fieldSize);

}  // namespace velmora
