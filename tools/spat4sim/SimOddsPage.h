#pragma once
// The odds pages of a race (handler WP110S), one per KINDINFOR: 1 単勝・複勝,
// 3 枠複・枠単, 5 馬連, 6 馬単, 7 ワイド, and 8 三連複 and 9 三連単 per first
// horse. Each shows the race, the minute the odds stand for ("15:12現在",
// or 最終オッズ once sales have closed) and the table; a kind that is not
// sold shows "発売しておりません" and no table.
//
// What readers rely on, after upper-casing the page:
//   単勝・複勝  one <TR ALIGN="RIGHT"> row per listed horse: the bracket in a
//              <TD ALIGN="CENTER" ...> cell, the number in <TD ALIGN="RIGHT">,
//              the name in a <TH ...> cell, then two <TD NOWRAP> cells: 単勝
//              "12.3" and 複勝 "1.2-1.5", both "取消"/"除外" for a scratched
//              horse. No other <TD NOWRAP or <TD ALIGN="RIGHT"> on the page.
//   枠複・枠単  two tables, each under a title <TH NOWRAP BGCOLOR="#00A4FF"
//              COLSPAN="16"> ("枠番連勝複式オッズ", then "枠番連勝単式オッズ").
//              Rows <TR ALIGN="RIGHT"> with the row bracket r in <TH BGCOLOR=..>
//              and <TD NOWRAP> cells for column brackets c = 1, 2, ...: 枠複
//              holds c = 1..r (the pair c-r), 枠単 c = 1..8 (first c, second r).
//              An empty cell: no such combination; "取消": out.
//   馬連 ... 三連単  see SimOddsMatrix.
// 三連複 and 三連単 pages also carry the first-horse forms that request the
// following pages (UMANUM=h&sanrenLink(h−1)-1=h&sanrenLink(h−1)-2=).

#include <string>

#include "core/DateTime.h"
#include "tools/spat4sim/SimRaceModel.h"

namespace velmora::spat4sim {

class SimOddsPage {
 public:
  // `firstHorse` only for kinds 8 and 9.
  static std::string Render(const SimRaceModel& model, DateTime now, int kind, int firstHorse);

 private:
  static std::string Tansho(const SimRace& race, const SimOdds& odds);
  static std::string Waku(const SimRace& race, const SimOdds& odds);
  static std::string WakuTable(const SimRace& race, const SimOdds& odds, bool ordered);
  static std::string FirstHorseForms(const SimRaceModel& model, int kind, int current);
};

}  // namespace velmora::spat4sim
