#pragma once
// The race card page (出馬表, handler WP103S): a header line with course,
// race, distance and post time, the race name, and the horse table, one row
// per listed horse with bracket (a cell spanning the bracket's rows), horse
// number, name, sex and age, weight carried, jockey, body weight, change and
// 変更内容 (取消 or 除外 for a scratched horse).
//
// What readers rely on, after upper-casing the page:
//   header     <FONT SIZE="+1"><B> up to <BR>: "大井 第5競走 1400Ｍ 15:30 発走",
//              words split at single spaces, the course first
//   race name  <FONT SIZE="+1" COLOR="#009933"> up to </FONT>
//   table      after <TH COLSPAN="9" BGCOLOR="#80FFFF" ALIGN="CENTER">, the
//              first bare <TR> row holds "変更内容"; then one bare <TR> row
//              per horse: <TH BGCOLOR=...> bracket (first row of a bracket
//              only), <TD ALIGN=...> number, <TH ...> name, then six
//              <TD ALIGN=...> cells: sex/age, weight carried ("54.0"),
//              jockey, body weight, change ("+4", "-2", "±0", "初") and
//              変更内容. A scratched horse shows no body weight.
// Nothing after the table opens a bare <TR>.

#include <string>

#include "tools/spat4sim/SimRaceModel.h"

namespace velmora::spat4sim {

class SimRaceCardPage {
 public:
  static std::string Render(const SimRaceModel& model);
  // "+4", "-2", "±0" or "初".
  static std::string WeightChangeText(const SimRunner& runner);

 private:
  static std::string HorseRow(const SimRace& race, const SimRunner& runner);
};

}  // namespace velmora::spat4sim
