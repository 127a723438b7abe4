#pragma once
// Pieces the race pages share: the site's title bar, the heading that names
// the race, bracket colours and the way odds and money are written.
//
// The pages are read by searching them, upper-cased, for exact markers, so
// these pieces use none of the race pages' markers: no <td nowrap>, no
// <th nowrap>, no <th bgcolor=...>, no <tr align="right">, no <td
// align="right">, no <th align="left">, no <font size="+1"><b>.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "tools/spat4sim/SimModel.h"

namespace velmora::spat4sim {

class SimRaceHtml {
 public:
  // The bar at the top with the page's title and the logout button.
  static std::string TitleBar(std::string_view title);
  // Course, race number, name, date, 回/日, distance and post time.
  static std::string Heading(const SimMeeting& meeting, const SimRace& race);
  // A link back to the meeting page.
  static std::string Footer();

  // Background and text colour of a bracket's cells ("#FF0000", "#FFFFFF").
  static const char* BracketColour(int bracket);
  static const char* BracketText(int bracket);
  // A bracket number in its colours, as the content of a cell.
  static std::string BracketLabel(int bracket);

  // 123 -> "12.3".
  static std::string Odds(std::int32_t tenths);
  // 12340 -> "12,340円".
  static std::string Yen(std::int32_t yen);
  // "2024年5月20日(月)".
  static std::string DateText(DateTime date);
};

}  // namespace velmora::spat4sim
