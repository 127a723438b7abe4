/*
 * Renders the race card. Render writes the title bar and a header table with course, race number,
 * distance and post time, then the race name. It follows with one HorseRow per runner in race
 * order and the footer. HorseRow takes the bracket cell's rowspan from BracketSize and fills the
 * weight columns through CarriedText and WeightChangeText.
 */
#include "tools/spat4sim/SimRaceCardPage.h"

#include "tools/spat4sim/SimHtml.h"
#include "tools/spat4sim/SimRaceHtml.h"

namespace velmora::spat4sim {
namespace {

using L = SimHtml;

// Counts every listed runner of the bracket, scratched ones included, since each has a row.
int BracketSize(const SimRace& race, int bracket) {
  int n = 0;
  for (const auto& h : race.runners) n += h.bracket == bracket ? 1 : 0;
  return n;
}

// 540 tenths print as "54.0" and 545 as "54.5".
std::string CarriedText(int tenths) { return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10); }

}  // namespace

std::string SimRaceCardPage::WeightChangeText(const SimRunner& runner) {
  // A first weighing shows 初 whatever weightChange holds; negative changes already carry their
  // minus sign.
  if (runner.firstWeighing) return "初";
  if (runner.weightChange == 0) return "±0";
  return (runner.weightChange > 0 ? "+" : "") + std::to_string(runner.weightChange);
}

std::string SimRaceCardPage::Render(const SimRaceModel& model) {
  const SimMeeting& m = model.Meeting();
  const SimRace& race = model.Race();
  std::string b = SimRaceHtml::TitleBar("出馬表");
  b += L::Line("<table width=\"700\" border=\"0\" cellspacing=\"0\" cellpadding=\"2\">");
  // The header words are separated by single spaces, course first, matching the readers' split at
  // single spaces.
  b += L::Line("<tr><td align=\"left\"><font size=\"+1\"><b>" + m.courseName + " 第" + std::to_string(race.number) +
               "競走 " + std::to_string(race.distance) + "Ｍ " + FormatHm(race.postTime) + " 発走</b></font><br>");
  b += L::Line("<font size=\"-1\">" + SimRaceHtml::DateText(race.postTime) + "　第" + std::to_string(m.kai) + "回 第" +
               std::to_string(m.nichi) + "日　" + race.conditions + "　ダート</font></td></tr>");
  b += L::Line("<tr><td align=\"left\"><font size=\"+1\" color=\"#009933\"><b>" + L::Escape(race.name) +
               "</b></font></td></tr>");
  b += L::Line("</table>");
  b += L::Line("<table width=\"700\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">");
  b += L::Line("<tr><th colspan=\"9\" bgcolor=\"#80ffff\" align=\"center\">出　馬　表</th></tr>");
  b += L::Line(
      "<tr><th nowrap>枠</th><th nowrap>馬番</th><th>馬名</th><th nowrap>性齢</th><th nowrap>負担重量</th>"
      "<th>騎手</th><th nowrap>馬体重</th><th nowrap>増減</th><th nowrap>変更内容</th></tr>");
  for (const auto& runner : race.runners) b += HorseRow(race, runner);
  b += L::Line("</table>");
  b += L::Line("<p><font size=\"-1\">※馬体重の「初」は前走の体重がないことを表します。</font></p>");
  b += SimRaceHtml::Footer();
  return L::Document("SPAT4 インターネット投票 出馬表", b);
}

std::string SimRaceCardPage::HorseRow(const SimRace& race, const SimRunner& h) {
  std::string b = "<tr>";
  const SimRunner* before = race.Runner(h.number - 1);
  // A runner opens the bracket cell when the previous number is absent or in another bracket; the
  // rowspan then covers the bracket's rows only if its runners have consecutive numbers.
  if (before == nullptr || before->bracket != h.bracket) {
    b += "<th bgcolor=\"" + std::string(SimRaceHtml::BracketColour(h.bracket)) + "\" rowspan=\"" +
         std::to_string(BracketSize(race, h.bracket)) + "\">" + SimRaceHtml::BracketLabel(h.bracket) + "</th>";
  }
  b += "<td align=\"center\">" + std::to_string(h.number) + "</td>";
  b += "<th align=\"left\" nowrap>" + L::Escape(h.name) + "</th>";
  b += "<td align=\"center\">" + h.sexAge + "</td>";
  b += "<td align=\"right\">" + CarriedText(h.carriedTenths) + "</td>";
  b += "<td align=\"left\" nowrap>" + L::Escape(h.jockey) + "</td>";
  // A scratched runner shows &nbsp; for body weight and change, and its scratch text in red in the
  // last cell.
  bool weighed = !h.IsScratched();
  b += "<td align=\"right\">" + (weighed ? std::to_string(h.bodyWeight) : std::string("&nbsp;")) + "</td>";
  b += "<td align=\"right\">" + (weighed ? WeightChangeText(h) : std::string("&nbsp;")) + "</td>";
  b += "<td align=\"center\">" +
       (h.IsScratched() ? "<font color=\"#FF0000\">" + h.scratch + "</font>" : std::string("&nbsp;")) + "</td>";
  return L::Line(b + "</tr>");
}

}  // namespace velmora::spat4sim
