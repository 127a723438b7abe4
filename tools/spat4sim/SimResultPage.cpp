/*
 * Builds the results page HTML for one race from a SimRaceModel. Render writes only a not-final
 * notice until the model says the race is final; after that it joins Header, Rows and Payouts
 * between the shared title bar and footer. Rows takes each result row's runner from the race card
 * and ranks it by final win odds. Payouts lays the bet types out in two blocks of six columns,
 * each column a nested table of combinations and yen amounts. Every method is static and only
 * appends to a string, so calls share no state.
 */
#include "tools/spat4sim/SimResultPage.h"

#include <algorithm>

#include "tools/spat4sim/SimHtml.h"
#include "tools/spat4sim/SimRaceCardPage.h"
#include "tools/spat4sim/SimRaceHtml.h"

namespace velmora::spat4sim {
namespace {

using L = SimHtml;

// The two payout blocks of the page, in column order. Block pads the second block, which has three
// types, to six columns.
constexpr BetType kFirstBlock[] = {BetType::Tan,     BetType::Fuku,   BetType::Wakufuku,
                                   BetType::Wakutan, BetType::Umaren, BetType::Umatan};
constexpr BetType kSecondBlock[] = {BetType::Wide, BetType::Sanrenpuku, BetType::Sanrentan};

// Looks up the label by the enum's integer value, so this table's order must follow BetType's
// values and a value must stay within its ten entries.
const char* PayoutName(BetType t) {
  static const char* const kNames[] = {"",     "単勝", "複勝",   "枠複",   "枠単",
                                       "馬複", "馬単", "ワイド", "三連複", "三連単"};
  return kNames[static_cast<int>(t)];
}

// The rank of a horse's final win odds (1 = favourite); 0 for a horse out.
int Popularity(const SimOdds& odds, int horse) {
  // A negative win price marks a horse that is out, and such a horse gets no rank.
  std::int32_t own = odds.Win(horse);
  if (own < 0) return 0;
  int rank = 1;
  // The rank is one plus the number of running horses with strictly lower odds, so equal odds
  // share a rank: own 25 against 18, 25 and 40 gives 1 + 1 = 2 for both 25s.
  for (int h = 1; h <= odds.fieldSize; ++h) rank += odds.Win(h) >= 0 && odds.Win(h) < own ? 1 : 0;
  return rank;
}

// One column of a block: a nested table whose rows pair each combination with its yen amount.
std::string TypeTable(const SimResult& r, BetType type) {
  std::string b = "<td valign=\"top\"><table class=\"table01\">";
  // An unsold type gets a single 発売なし row with a blank amount cell; any entries Of(type) returns
  // are still listed after it.
  if (!r.Sold(type)) {
    b += "<tr><td nowrap align=\"left\">発売なし</td><td nowrap align=\"right\">&nbsp;</td></tr>";
  }
  for (const auto& p : r.Of(type)) {
    b += "<tr><td nowrap align=\"left\">" + SimResultPage::CombinationText(p) + "</td><td nowrap align=\"right\">" +
         SimRaceHtml::Yen(p.yen) + "</td></tr>";
  }
  return b + "</table></td>";
}

// Title cells and table cells are built side by side, so each type's title sits over its own
// table.
template <std::size_t N>
std::string Block(const SimResult& r, const BetType (&types)[N]) {
  std::string head = "<tr bgcolor=\"#0080ff\">", body = "<tr>";
  for (BetType t : types) {
    head += "<th width=\"116\"><font color=\"white\">" + std::string(PayoutName(t)) + "</font></th>";
    body += TypeTable(r, t);
  }
  // Blank columns fill the block up to six so that it lines up under the colspan 6 title row;
  // kSecondBlock gets three.
  for (std::size_t k = N; k < 6; ++k) {
    head += "<th width=\"116\">&nbsp;</th>";
    body += "<td>&nbsp;</td>";
  }
  return L::Line(head + "</tr>") + L::Line(body + "</tr>");
}

}  // namespace

std::string SimResultPage::CombinationText(const SimPayout& p) {
  // Ordered types join with an arrow and the others with a hyphen. A second or third number of
  // zero means that leg is absent, so a 単勝 on 5 prints "5" and a 馬単 of 3 and 11 prints "3→11".
  bool ordered = p.type == BetType::Wakutan || p.type == BetType::Umatan || p.type == BetType::Sanrentan;
  std::string sep = ordered ? "→" : "-";
  std::string s = std::to_string(p.first);
  if (p.second > 0) s += sep + std::to_string(p.second);
  if (p.third > 0) s += sep + std::to_string(p.third);
  return s;
}

std::string SimResultPage::Render(const SimRaceModel& model, DateTime now) {
  std::string b = SimRaceHtml::TitleBar("成績");
  // Before the result is final, no result is read; only the heading, the red notice and the footer
  // are shown.
  if (!model.IsFinal(now)) {
    b += SimRaceHtml::Heading(model.Meeting(), model.Race());
    b += L::Line("<p><font color=\"#FF0000\">" + std::string(kNotFinal) + "</font></p>");
    b += SimRaceHtml::Footer();
    return L::Document("SPAT4 インターネット投票 成績", b);
  }
  // The result is read once and handed to every part, so the header and both tables describe the
  // same result.
  SimResult result = model.Result();
  b += Header(model, result);
  b += Rows(model, result);
  b += Payouts(result);
  b += SimRaceHtml::Footer();
  return L::Document("SPAT4 インターネット投票 成績", b);
}

std::string SimResultPage::Header(const SimRaceModel& model, const SimResult& result) {
  const SimRace& race = model.Race();
  std::string b = L::Line("<table width=\"700\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">");
  // Single spaces separate date, course, race number, distance, weather and going, because readers
  // split this cell at single spaces.
  b += L::Line("<tr><th align=\"left\">" + SimRaceHtml::DateText(race.postTime) + " " + model.Meeting().courseName +
               " 第" + std::to_string(race.number) + "競走 " + std::to_string(race.distance) + "Ｍ 天候：" +
               SimResult::WeatherText(result.weather) + " 馬場：" + SimResult::GoingText(result.going) + "</th></tr>");
  b += L::Line("<tr><td align=\"left\"><font size=\"+1\" color=\"#009933\"><b>" + L::Escape(race.name) +
               "</b></font>　" + race.conditions + "　ダート　" + FormatHm(race.postTime) + "発走</td></tr>");
  b += L::Line("</table>");
  return b;
}

std::string SimResultPage::Rows(const SimRaceModel& model, const SimResult& result) {
  const SimRace& race = model.Race();
  // The final odds are read once and feed the popularity column of every row.
  SimOdds odds = model.FinalOdds();
  std::string b = L::Line("<table width=\"700\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">");
  b += L::Line(
      "<tr bgcolor=\"#ccccff\"><th>着順</th><th>枠</th><th>馬番</th><th>馬名</th><th>性齢</th><th>負担重量</th>"
      "<th>騎手</th><th>タイム<br>着差</th><th>馬体重</th><th>人気</th></tr>");
  for (const auto& f : result.rows) {
    // Every result row's number must exist on the race card, because the runner is dereferenced
    // without a check.
    const SimRunner& h = *race.Runner(f.number);
    // A non-empty status such as 中止 or 取消 replaces the position number.
    std::string finish = f.status.empty() ? std::to_string(f.position) : f.status;
    // Each horse placed first shows the time, so dead-heat winners all show it. The others show
    // their margin, and an empty value becomes a blank cell.
    std::string last = f.position == 1 ? f.time : f.margin;
    int popularity = Popularity(odds, f.number);
    // The carried weight is held in tenths: 545 prints "54.5". A scratched horse gets no body
    // weight, and a rank of 0 leaves the popularity cell blank.
    b += L::Line("<tr align=\"right\"><th nowrap>" + finish + "</th><td align=\"center\" bgcolor=\"" +
                 SimRaceHtml::BracketColour(h.bracket) + "\">" + SimRaceHtml::BracketLabel(h.bracket) +
                 "</td><th nowrap>" + std::to_string(h.number) + "</th><th nowrap align=\"left\">" + L::Escape(h.name) +
                 "</th><td>" + h.sexAge + "</td><td>" + std::to_string(h.carriedTenths / 10) + "." +
                 std::to_string(h.carriedTenths % 10) + "</td><th nowrap align=\"left\">" + L::Escape(h.jockey) +
                 "</th><th nowrap>" + (last.empty() ? std::string("&nbsp;") : last) + "</th><td>" +
                 (h.IsScratched() ? std::string("&nbsp;")
                                  : std::to_string(h.bodyWeight) + "(" + SimRaceCardPage::WeightChangeText(h) + ")") +
                 "</td><td>" + (popularity > 0 ? std::to_string(popularity) : std::string("&nbsp;")) + "</td></tr>");
  }
  b += L::Line("</table>");
  return b;
}

std::string SimResultPage::Payouts(const SimResult& result) {
  std::string b = L::Line("<br>");
  b += L::Line("<table width=\"700\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">");
  b += L::Line("<tr bgcolor=\"#0080ff\"><th colspan=\"6\"><font color=\"white\">払　戻　金</font></th></tr>");
  b += Block(result, kFirstBlock);
  b += Block(result, kSecondBlock);
  std::string refund = "返還なし";
  // The refunded horse numbers are joined with 、, so {3, 7} prints "返還馬番：3、7".
  if (!result.refunded.empty()) {
    refund = "返還馬番：";
    for (std::size_t i = 0; i < result.refunded.size(); ++i) {
      refund += (i > 0 ? "、" : "") + std::to_string(result.refunded[i]);
    }
  }
  b += L::Line("<tr><th colspan=\"6\" nowrap>" + refund + "</th></tr>");
  b += L::Line("</table>");
  return b;
}

}  // namespace velmora::spat4sim
