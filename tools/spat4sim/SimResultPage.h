#pragma once
// The results page (成績, handler WP105S). Until the race is final it says
// only "指定されたレースは、成績が確定していません。".
//
// What readers rely on, after upper-casing the page:
//   header   <TH ALIGN="LEFT"> up to </TH>: words split at single spaces,
//            "2024年5月20日(月) 大井 第5競走 1400Ｍ 天候：晴 馬場：良"
//   results  one <TR ALIGN="RIGHT"> row per listed horse holding five
//            <TH NOWRAP ...> cells: finish ("1", "中止", "取消", "除外"),
//            horse number, name, jockey, and the winner's time ("1:25.3",
//            for every horse placed 1st) or the margin to the horse before
//            ("クビ", "1/2", "同着"); the other columns are <TD> cells.
//   payouts  a title row <TR BGCOLOR="#0080FF"> holding "払　戻　金", then
//            header rows <TR BGCOLOR="#0080FF"> naming up to six bet types in
//            <FONT COLOR="WHITE"> cells (単勝 複勝 枠複 枠単 馬複 馬単, then
//            ワイド 三連複 三連単), each followed by a row with one
//            <TABLE CLASS="TABLE01"> per type in the same order, whose rows
//            pair <TD NOWRAP ALIGN="LEFT"> combination ("5", "3-11",
//            "3→11→12", or "発売なし") and <TD NOWRAP ALIGN="RIGHT"> amount
//            ("12,340円"; empty when not sold); last, the refund cell
//            <TH COLSPAN="6" NOWRAP>: "返還なし" or "返還馬番：3、7".

#include <string>

#include "core/DateTime.h"
#include "tools/spat4sim/SimRaceModel.h"

namespace velmora::spat4sim {

class SimResultPage {
 public:
  static constexpr const char* kNotFinal = "指定されたレースは、成績が確定していません。";

  static std::string Render(const SimRaceModel& model, DateTime now);
  // The combination as the page writes it: "5", "3-5", "3→5", "3-11-12".
  static std::string CombinationText(const SimPayout& payout);

 private:
  static std::string Header(const SimRaceModel& model, const SimResult& result);
  static std::string Rows(const SimRaceModel& model, const SimResult& result);
  static std::string Payouts(const SimResult& result);
};

}  // namespace velmora::spat4sim
