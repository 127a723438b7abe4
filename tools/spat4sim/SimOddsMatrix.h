#pragma once
// The pair and triple tables of the odds pages (馬連, 馬単, ワイド, and the
// 三連複 and 三連単 pages of one first horse), in blocks of eight columns.
//
// Every row of a block, its column headers included, opens with
// <tr align="right">. A column header is <th align="middle" bgcolor="#ccccff"
// colspan="2">x</th>; under it each row holds a pair of cells, the row
// header y and the odds of (x, y):
//   馬連, ワイド, 三連複   <th nowrap bgcolor="#ccccff">y</th><td nowrap>odds</td>,
//                          or <th colspan="2">&nbsp;</th> where the column has
//                          no more partners
//   馬単, 三連単           <th bgcolor="#ccccff">y</th><td nowrap>odds</td>,
//                          every column with the same number of rows
// Column x lists its partners y in ascending order: 馬連 and ワイド y > x;
// 馬単 every y ≠ x; 三連複 of first horse p y > x with x, y ≠ p; 三連単 of
// p every y ≠ p, x. Odds are "12.3", ワイド "2.3-4.5", and "取消" or "除外"
// where a horse of the combination is out.

#include <string>

#include "tools/spat4sim/SimModel.h"
#include "tools/spat4sim/SimOdds.h"

namespace velmora::spat4sim {

class SimOddsMatrix {
 public:
  // kind 5 馬連, 6 馬単, 7 ワイド.
  static std::string Pairs(int kind, const SimRace& race, const SimOdds& odds);
  // kind 8 三連複, 9 三連単, for first horse `first`.
  static std::string Triples(int kind, const SimRace& race, const SimOdds& odds, int first);

  // "取消" or "除外" of the first scratched horse among those given.
  static std::string OutText(const SimRace& race, std::initializer_list<int> horses);
};

}  // namespace velmora::spat4sim
