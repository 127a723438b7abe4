/*
 * Supplies the page parts shared by the simulator's pages: the title bar with its logout form, the
 * race heading, the footer, bracket colours and labels, and number and date formats. All the
 * bracket helpers read one colour table through Of, so a bracket outside 1..8 gets the same
 * fallback colours everywhere.
 */
#include "tools/spat4sim/SimRaceHtml.h"

#include "core/VbNumber.h"
#include "tools/spat4sim/SimHtml.h"

namespace velmora::spat4sim {
namespace {

using L = SimHtml;

struct Colours {
  const char* background;
  const char* text;
};

// Entry 0 is the fallback Of uses for brackets outside 1..8; entries 1..8 hold background and text
// colour per bracket.
constexpr Colours kBrackets[] = {{"#FFFFFF", "#000000"}, {"#FFFFFF", "#000000"}, {"#000000", "#FFFFFF"},
                                 {"#FF0000", "#FFFFFF"}, {"#0000FF", "#FFFFFF"}, {"#FFFF00", "#000000"},
                                 {"#00AA00", "#FFFFFF"}, {"#FF8000", "#000000"}, {"#FF99CC", "#000000"}};

// Bracket 0, 9 or a negative number all map to entry 0.
const Colours& Of(int bracket) { return kBrackets[bracket >= 1 && bracket <= 8 ? bracket : 0]; }

}  // namespace

std::string SimRaceHtml::TitleBar(std::string_view title) {
  std::string b = L::Line("<table width=\"700\" border=\"0\" cellspacing=\"0\" cellpadding=\"4\">");
  b += L::Line("<tr><td align=\"left\" bgcolor=\"#003399\"><font color=\"#FFFFFF\"><b>SPAT4 インターネット投票 " +
               L::Escape(title) + "</b></font></td>");
  b += L::Line(
      "<td align=\"center\" bgcolor=\"#003399\" width=\"100\"><form method=\"post\" action=\"/keiba/pc\" "
      "name=\"LOGOUT\"><input type=\"hidden\" name=\"HANDLERR\" value=\"WP002S\">"
      "<input type=\"submit\" value=\"ログアウト\"></form></td></tr>");
  b += L::Line("</table>");
  return b;
}

std::string SimRaceHtml::Heading(const SimMeeting& meeting, const SimRace& race) {
  std::string b = L::Line("<table width=\"700\" border=\"0\" cellspacing=\"0\" cellpadding=\"2\">");
  b += L::Line("<tr><td align=\"left\"><font size=\"4\" color=\"#003399\"><b>" + meeting.courseName + " " +
               std::to_string(race.number) + "R</b></font>　" + L::Escape(race.name) + "</td></tr>");
  b += L::Line("<tr><td align=\"left\"><font size=\"-1\">" + DateText(race.postTime) + "　第" +
               std::to_string(meeting.kai) + "回 第" + std::to_string(meeting.nichi) + "日　" + race.conditions +
               "　ダート" + std::to_string(race.distance) + "m　" + FormatHm(race.postTime) + "発走</font></td></tr>");
  b += L::Line("</table>");
  return b;
}

std::string SimRaceHtml::Footer() {
  return L::Line("<hr size=\"1\" width=\"700\">") +
         L::Line("<p><font size=\"-1\">※オッズ、払戻金等は主催者発表のものと照合してください。</font></p>");
}

const char* SimRaceHtml::BracketColour(int bracket) { return Of(bracket).background; }

const char* SimRaceHtml::BracketText(int bracket) { return Of(bracket).text; }

// The number takes the bracket's text colour, so label and background come from the same table
// entry.
std::string SimRaceHtml::BracketLabel(int bracket) {
  return "<font color=\"" + std::string(BracketText(bracket)) + "\">" + std::to_string(bracket) + "</font>";
}

// Tenths print with one decimal: 123 gives "12.3" and 5 gives "0.5".
std::string SimRaceHtml::Odds(std::int32_t tenths) {
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// FormatGrouped supplies the digit grouping before 円 is appended.
std::string SimRaceHtml::Yen(std::int32_t yen) { return FormatGrouped(yen) + "円"; }

std::string SimRaceHtml::DateText(DateTime date) {
  // Year, month and day are printed without zero padding.
  return std::to_string(date.Year()) + "年" + std::to_string(date.Month()) + "月" + std::to_string(date.Day()) + "日(" +
         date.Format("aaa") + ")";
}

}  // namespace velmora::spat4sim
