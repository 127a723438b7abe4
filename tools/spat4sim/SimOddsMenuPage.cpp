/*
 * Renders one race's odds menu: a title bar, the race heading and the current sale state, then a
 * one-row table with a cell for each kind in kKinds. A kind for which KindSold is false gets a
 * grey "発売なし" cell; any other kind gets a form whose hidden fields carry the same request that
 * RequestBody builds. Place is the meeting index from 1, and the race number is zero-padded to two
 * digits.
 */
#include "tools/spat4sim/SimOddsMenuPage.h"

#include "core/VbNumber.h"
#include "tools/spat4sim/SimHtml.h"
#include "tools/spat4sim/SimMeetingPage.h"
#include "tools/spat4sim/SimRaceHtml.h"

namespace velmora::spat4sim {
namespace {

using L = SimHtml;

std::string Hidden(const std::string& name, const std::string& value) {
  return "<input type=\"hidden\" name=\"" + name + "\" value=\"" + value + "\">";
}

}  // namespace

// Kinds 2 and 4 fall to the empty default; kKinds never holds them.
const char* SimOddsMenuPage::KindName(int kind) {
  switch (kind) {
    case 1:
      return "単勝・複勝";
    case 3:
      return "枠複・枠単";
    case 5:
      return "馬連";
    case 6:
      return "馬単";
    case 7:
      return "ワイド";
    case 8:
      return "三連複";
    case 9:
      return "三連単";
    default:
      return "";
  }
}

bool SimOddsMenuPage::KindSold(const SimRaceModel& model, int kind) {
  // The range check comes before the cast, so only BetType values 1 to 9 reach IsSold.
  if (kind < 1 || kind > 9) return false;
  return SimMarket::IsSold(model.Race(), static_cast<BetType>(kind));
}

std::string SimOddsMenuPage::RequestBody(int place, int race, int kind) {
  // Place 1, race 3 and kind 5 give
  // "HANDLERR=WP110S&PLACEIDR=1&RACER=03&KINDINFOR=5&PLACE=1&RACE=03&SHIKILINK=5".
  std::string r = FormatZeroPad(race, 2), p = std::to_string(place), k = std::to_string(kind);
  return "HANDLERR=WP110S&PLACEIDR=" + p + "&RACER=" + r + "&KINDINFOR=" + k + "&PLACE=" + p + "&RACE=" + r +
         "&SHIKILINK=" + k;
}

std::string SimOddsMenuPage::Render(const SimRaceModel& model, DateTime now) {
  const SimRace& race = model.Race();
  std::string b = SimRaceHtml::TitleBar("オッズ");
  b += SimRaceHtml::Heading(model.Meeting(), race);
  b += L::Line("<p>発売状況：" + std::string(SimMeetingPage::StateText(SimDay::StateOf(race, now))) +
               "　ご覧になる式別を選んでください。</p>");
  b += L::Line("<table border=\"1\" cellspacing=\"0\" cellpadding=\"6\">");
  b += L::Line("<tr>");
  // MeetingIndex counts from 0, and the + 1 makes place the same PLACEIDR number as the meeting
  // page gives that meeting.
  const std::string place = std::to_string(model.MeetingIndex() + 1), raceNo = FormatZeroPad(race.number, 2);
  for (int kind : kKinds) {
    if (!KindSold(model, kind)) {
      b += L::Line("<td align=\"center\" bgcolor=\"#DDDDDD\">" + std::string(KindName(kind)) + "<br>発売なし</td>");
      continue;
    }
    std::string k = std::to_string(kind);
    // The hidden fields follow RequestBody's names and order, so submitting a button posts the
    // same fields RequestBody names for that kind.
    b += L::Line("<td align=\"center\"><form method=\"post\" action=\"/keiba/pc\">" + Hidden("HANDLERR", "WP110S") +
                 Hidden("PLACEIDR", place) + Hidden("RACER", raceNo) + Hidden("KINDINFOR", k) + Hidden("PLACE", place) +
                 Hidden("RACE", raceNo) + Hidden("SHIKILINK", k) + "<input type=\"submit\" value=\"" + KindName(kind) +
                 "\"></form></td>");
  }
  b += L::Line("</tr>");
  b += L::Line("</table>");
  b += SimRaceHtml::Footer();
  return L::Document("SPAT4 インターネット投票 オッズ", b);
}

}  // namespace velmora::spat4sim
