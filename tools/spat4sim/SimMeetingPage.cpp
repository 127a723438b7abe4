/*
 * Renders the simulated SPAT4 meeting list as one HTML document. It starts with a title bar whose
 * logout form posts handler WP002S. Then, for every meeting of the day, it adds a date line, a
 * header naming course, kai and nichi, and a form posting handler WP103S with the meeting's
 * PLACEIDR. Inside that form each race gets a row with its post time, name, distance, sale state,
 * field size and a submit button named for the race, and blank rows pad each table to
 * kRowsPerTable. The sale state comes from SimDay::StateOf at `now`, so the page changes as each
 * race closes.
 */
#include "tools/spat4sim/SimMeetingPage.h"

#include "core/Text.h"
#include "tools/spat4sim/SimHtml.h"

namespace velmora::spat4sim {
namespace {

using L = SimHtml;

// Year, month and day are not zero-padded; the weekday comes from DateTime's "aaa" format.
std::string DateCellText(DateTime date) {
  return std::to_string(date.Year()) + "年" + std::to_string(date.Month()) + "月" + std::to_string(date.Day()) +
         "日 (" + date.Format("aaa") + ") 現在の開催要領";
}

std::string HeaderCellText(const SimMeeting& m) {
  return m.courseName + "競馬 第" + std::to_string(m.kai) + "回 第" + std::to_string(m.nichi) + "日";
}

// The meeting's PLACEIDR: its place in the page, from 1.
int PlaceOf(const SimDay& day, const SimMeeting& meeting) {
  // Pointer arithmetic: meeting must be a reference into day.Meetings() itself, not a copy; the
  // third meeting gives 3.
  return static_cast<int>(&meeting - day.Meetings().data()) + 1;
}

// Pads single-digit numbers to two digits: race 5 gives RACER05, race 12 gives RACER12.
std::string RaceButtonName(int raceNo) { return (raceNo < 10 ? "RACER0" : "RACER") + std::to_string(raceNo); }

}  // namespace

const char* SimMeetingPage::StateText(SaleState state) {
  switch (state) {
    case SaleState::OnSale:
      return "発売中";
    case SaleState::Closed:
      return "締切";
    case SaleState::Final:
      return "確 定";
  }
  // Reached only for a value outside the three states, which leaves the cell empty.
  return "";
}

std::string SimMeetingPage::Render(const SimDay& day, DateTime now) {
  std::string b = L::Line("<center>");
  b += L::Line("<table width=\"600\" border=\"0\" cellspacing=\"0\" cellpadding=\"4\">");
  b += L::Line(
      "<tr><td align=\"left\" bgcolor=\"#003399\"><font color=\"#FFFFFF\"><b>SPAT4 インターネット投票"
      "</b></font></td>");
  b += L::Line(
      "<td align=\"right\" bgcolor=\"#003399\"><form method=\"post\" action=\"/keiba/pc\" name=\"LOGOUT\">"
      "<input type=\"hidden\" name=\"HANDLERR\" value=\"WP002S\">"
      "<input type=\"submit\" value=\"ログアウト\"></form></td></tr>");
  b += L::Line("</table>");
  // Meetings appear in the order of day.Meetings(), matching the PLACEIDR each block posts.
  for (const auto& meeting : day.Meetings()) b += MeetingBlock(day, meeting, now);
  b += L::Line("<p><font size=\"-1\">※発走時刻は変更になる場合があります。</font></p>");
  b += L::Line("</center>");
  return L::Document("SPAT4 インターネット投票 開催要領", b);
}

std::string SimMeetingPage::MeetingBlock(const SimDay& day, const SimMeeting& meeting, DateTime now) {
  std::string b = L::Line("<br>");
  b += L::Line("<table width=\"600\" border=\"0\" cellspacing=\"1\" cellpadding=\"2\">");
  // Every meeting block repeats the day's date line.
  b += L::Line("<tr><th height=\"25\"><font color=\"#003399\">" + DateCellText(day.Date()) + "</font></th></tr>");
  b += L::Line("</table>");
  b += L::Line("<table width=\"600\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">");
  b += L::Line("<tr><th colspan=\"7\" bgcolor=\"#90e5ff\">" + L::Escape(HeaderCellText(meeting)) + "</th></tr>");
  b += L::Line("</table>");
  b += L::Line("<form method=\"POST\" name=\"ACTION\" action=\"/keiba/pc\">");
  b += L::Line("<input type=\"hidden\" name=\"HANDLERR\" value=\"WP103S\">");
  b += L::Line("<input type=\"hidden\" name=\"PLACEIDR\" value=\"" + std::to_string(PlaceOf(day, meeting)) + "\">");
  b += L::Line("<table width=\"600\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">");
  b += L::Line(
      "<tr bgcolor=\"#dddddd\"><th nowrap>レース</th><th nowrap>発走時刻</th><th>レース名</th>"
      "<th nowrap>距離</th><th nowrap>発売状況</th><th nowrap>頭数</th><th nowrap>出馬表</th></tr>");
  for (const auto& race : meeting.races) b += RaceRow(race, now);
  // Blank rows keep every table the same height; a meeting with kRowsPerTable races or more gets
  // none.
  for (int pad = static_cast<int>(meeting.races.size()); pad < kRowsPerTable; ++pad) {
    b += L::Line("<tr><td colspan=\"7\">&nbsp;</td></tr>");
  }
  b += L::Line("</table>");
  b += L::Line("</form>");
  return b;
}

std::string SimMeetingPage::RaceRow(const SimRace& race, DateTime now) {
  SaleState state = SimDay::StateOf(race, now);
  // Only races on sale show in black; closed and final ones are greyed.
  const char* color = state == SaleState::OnSale ? "#000000" : "#999999";
  std::string b = L::Line("<tr>");
  b += L::Line("<td align=\"center\" nowrap>" + std::to_string(race.number) + "R</td>");
  b += L::Line("<td align=\"center\" nowrap>" + FormatHm(race.postTime) + "</td>");
  b += L::Line("<td align=\"left\">" + L::Escape(race.name) + "</td>");
  b += L::Line("<td align=\"right\" nowrap>ダ" + std::to_string(race.distance) + "m</td>");
  b += L::Line("<td align=\"center\" nowrap><font color=\"" + std::string(color) + "\">" + StateText(state) +
               "</font></td>");
  b += L::Line("<td align=\"right\" nowrap>" + std::to_string(race.FieldSize()) + "頭</td>");
  // All buttons share the meeting's ACTION form, so the name of the pressed button is what
  // identifies the race.
  b += L::Line("<td align=\"center\"><input type=\"submit\" name=\"" + RaceButtonName(race.number) +
               "\" value=\"出馬表\"></td>");
  b += L::Line("</tr>");
  return b;
}

}  // namespace velmora::spat4sim
