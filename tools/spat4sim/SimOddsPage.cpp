/*
 * Builds the HTML of one odds page. Render takes the race and the odds valid at `now` from the
 * model, then adds the title bar and race heading. It then adds either a not-sold notice, or the
 * time stamp followed by the table for the kind. Kind 1 goes through Tansho and kind 3 through
 * Waku, which draws WakuTable twice; kinds 5 to 7 and 8 and up go to SimOddsMatrix, the latter
 * after FirstHorseForms. Odds arrive as integer tenths, and a negative value means there are no
 * odds to show.
 */
#include "tools/spat4sim/SimOddsPage.h"

#include "core/VbNumber.h"
#include "tools/spat4sim/SimHtml.h"
#include "tools/spat4sim/SimOddsMatrix.h"
#include "tools/spat4sim/SimOddsMenuPage.h"
#include "tools/spat4sim/SimRaceHtml.h"

namespace velmora::spat4sim {
namespace {

using L = SimHtml;

// Extra attributes are inserted just before the closing '>' of the opening tag, so they need a
// leading space.
std::string BracketCell(int bracket, const std::string& attributes = {}) {
  return "<td align=\"center\" bgcolor=\"" + std::string(SimRaceHtml::BracketColour(bracket)) + "\"" + attributes +
         ">" + SimRaceHtml::BracketLabel(bracket) + "</td>";
}

std::string StampLine(const SimOdds& odds) {
  // Once the odds are final no time is shown; otherwise the minute they stand for comes first, as
  // in "15:12現在のオッズ".
  std::string when = odds.final ? "最終オッズ" : FormatHm(odds.at) + "現在のオッズ";
  return L::Line("<p><font size=\"-1\">" + when + "です。締切前のオッズは変動します。</font></p>");
}

// Counts every listed runner per bracket: the same bracket twice needs two runners, two brackets
// need one each, so a bracket with a single runner fails for (a, a).
bool HasPair(const SimRace& race, int a, int b) {
  int inA = 0, inB = 0;
  for (const auto& h : race.runners) {
    inA += h.bracket == a ? 1 : 0;
    inB += h.bracket == b ? 1 : 0;
  }
  return a == b ? inA >= 2 : inA >= 1 && inB >= 1;
}

}  // namespace

std::string SimOddsPage::Render(const SimRaceModel& model, DateTime now, int kind, int firstHorse) {
  const SimRace& race = model.Race();
  SimOdds odds = model.OddsAt(now);
  const std::string name = SimOddsMenuPage::KindName(kind);
  std::string b = SimRaceHtml::TitleBar(name + "オッズ");
  b += SimRaceHtml::Heading(model.Meeting(), race);
  // An unsold kind gets only the notice, with neither stamp nor table.
  if (!SimOddsMenuPage::KindSold(model, kind)) {
    b += L::Line("<p><font color=\"#FF0000\">このレースの" + name + "は発売しておりません。</font></p>");
  } else {
    b += StampLine(odds);
    if (kind == 1) b += Tansho(race, odds);
    if (kind == 3) b += Waku(race, odds);
    if (kind >= 5 && kind <= 7) b += SimOddsMatrix::Pairs(kind, race, odds);
    if (kind >= 8) {
      // A first horse that is not in the race still has its number printed, with an empty name.
      const SimRunner* h = race.Runner(firstHorse);
      b += FirstHorseForms(model, kind, firstHorse);
      b += L::Line("<p>1頭目：" + std::to_string(firstHorse) + "番 " + (h ? L::Escape(h->name) : std::string()) +
                   "</p>");
      b += SimOddsMatrix::Triples(kind, race, odds, firstHorse);
    }
  }
  b += SimRaceHtml::Footer();
  return L::Document("SPAT4 インターネット投票 " + name + "オッズ", b);
}

std::string SimOddsPage::Tansho(const SimRace& race, const SimOdds& odds) {
  std::string b = L::Line("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">");
  b += L::Line("<tr bgcolor=\"#ccccff\"><th>枠</th><th>馬番</th><th>馬名</th><th>単勝</th><th>複勝</th></tr>");
  for (const auto& h : race.runners) {
    std::string win, place;
    if (h.IsScratched()) {
      win = place = h.scratch;
    } else {
      win = SimRaceHtml::Odds(odds.Win(h.number));
      // A negative lower bound leaves the place cell as &nbsp;, which readers take as no place
      // odds.
      place = odds.PlaceLower(h.number) >= 0
                  ? SimRaceHtml::Odds(odds.PlaceLower(h.number)) + "-" + SimRaceHtml::Odds(odds.PlaceUpper(h.number))
                  : std::string("&nbsp;");
    }
    b += L::Line("<tr align=\"right\">" + BracketCell(h.bracket) + "<td align=\"right\">" + std::to_string(h.number) +
                 "</td><th align=\"left\" nowrap>" + L::Escape(h.name) + "</th><td nowrap>" + win + "</td><td nowrap>" +
                 place + "</td></tr>");
  }
  b += L::Line("</table>");
  return b;
}

std::string SimOddsPage::Waku(const SimRace& race, const SimOdds& odds) {
  // The unordered table comes first; readers tell the two apart by the title text, not by order.
  return WakuTable(race, odds, false) + L::Line("<br>") + WakuTable(race, odds, true);
}

std::string SimOddsPage::WakuTable(const SimRace& race, const SimOdds& odds, bool ordered) {
  std::string b = L::Line("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">");
  b += L::Line("<tr><th nowrap bgcolor=\"#00a4ff\" colspan=\"16\"><font color=\"#FFFFFF\">" +
               std::string(ordered ? "枠番連勝単式オッズ" : "枠番連勝複式オッズ") + "</font></th></tr>");
  std::string head = "<tr><th width=\"40\">" + std::string(ordered ? "2着＼1着" : "&nbsp;") + "</th>";
  for (int c = 1; c <= 8; ++c) {
    head += "<th width=\"60\" bgcolor=\"" + std::string(SimRaceHtml::BracketColour(c)) + "\">" +
            SimRaceHtml::BracketLabel(c) + "</th>";
  }
  b += L::Line(head + "</tr>");
  for (int r = 1; r <= 8; ++r) {
    std::string row = "<tr align=\"right\"><th bgcolor=\"" + std::string(SimRaceHtml::BracketColour(r)) + "\">" +
                      SimRaceHtml::BracketLabel(r) + "</th>";
    for (int c = 1; c <= 8; ++c) {
      // Cells above the diagonal are plain grey <td>, not <td nowrap>, so a reader counting nowrap
      // cells sees only columns 1..r in row r.
      if (!ordered && c > r) {
        row += "<td bgcolor=\"#EEEEEE\">&nbsp;</td>";
        continue;
      }
      // In the ordered table column c is first and row r second, hence Wakutan(c, r); the
      // unordered table only reaches here with c <= r.
      std::int32_t v = ordered ? odds.Wakutan(c, r) : odds.Wakuren(c, r);
      // Missing odds read 取消 when the brackets could form the pair and stay blank otherwise: with
      // one runner in bracket 8, the 8-8 cell is blank.
      std::string text = v >= 0 ? SimRaceHtml::Odds(v) : (HasPair(race, c, r) ? "取消" : "&nbsp;");
      row += "<td nowrap>" + text + "</td>";
    }
    b += L::Line(row + "</tr>");
  }
  b += L::Line("</table>");
  return b;
}

std::string SimOddsPage::FirstHorseForms(const SimRaceModel& model, int kind, int current) {
  const SimRace& race = model.Race();
  // PLACEIDR is the meeting index plus one and RACER the race number padded to two digits, so race
  // 5 sends "05"; the URL goes through L::Escape as it sits inside an attribute.
  std::string action = L::Escape("/keiba/pc?HANDLERR=WP110S&PLACEIDR=" + std::to_string(model.MeetingIndex() + 1) +
                                 "&RACER=" + FormatZeroPad(race.number, 2) + "&KINDINFOR=" + std::to_string(kind));
  std::string b = L::Line("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">");
  std::string row = "<tr><td align=\"center\" bgcolor=\"#DDDDDD\">1頭目</td>";
  for (const auto& h : race.runners) {
    // Field names use the number minus one: horse 3 posts UMANUM=3, a submit sanrenLink2-1=3 and
    // an empty sanrenLink2-2.
    std::string n = std::to_string(h.number), link = "sanrenLink" + std::to_string(h.number - 1);
    // The current first horse gets a bold yellow cell and no form.
    if (h.number == current) {
      row += "<td align=\"center\" bgcolor=\"#FFFF99\"><b>" + n + "</b></td>";
      continue;
    }
    row += "<td align=\"center\"><form method=\"post\" action=\"" + action +
           "\"><input type=\"hidden\" name=\"UMANUM\" value=\"" + n + "\"><input type=\"submit\" name=\"" + link +
           "-1\" value=\"" + n + "\"><input type=\"hidden\" name=\"" + link + "-2\" value=\"\"></form></td>";
  }
  b += L::Line(row + "</tr>");
  b += L::Line("</table>");
  return b;
}

}  // namespace velmora::spat4sim
