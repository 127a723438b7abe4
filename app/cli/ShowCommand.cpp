// velmora-cli show: one stored race as text tables, read through the store.
#include <algorithm>
#include <iomanip>
#include <sstream>

#include "app/cli/CliCommand.h"
#include "app/cli/CliDate.h"
#include "app/cli/CliSelection.h"
#include "core/AtomicFile.h"
#include "core/Text.h"
#include "core/VbNumber.h"
#include "core/clsHorseRace.h"
#include "racefiles/RaceDataStore.h"

namespace velmora::cli {
namespace {

std::string OddsText(std::int32_t v) {
  if (v == kOddsOut) return "取消";
  if (v < 0) return "-";
  return FormatFixed(v / 10.0, 1);
}

// Pads to a width counted in terminal columns (two for a wide character).
std::string Cell(const std::string& s, std::size_t width) {
  std::size_t w = text::Cp932Width(s);
  return w >= width ? s : std::string(width - w, ' ') + s;
}

void PrintRunners(std::ostream& out, const RaceInfo& card, const RaceOdds& odds, const RaceResult& result, int n) {
  out << "  馬番 枠 馬名                 騎手          単勝   複勝           着順\n";
  for (int h = 1; h <= n; ++h) {
    const auto i = static_cast<std::size_t>(h - 1);
    std::string name = card.Horse.Name[i].empty() ? result.HorseName[i] : card.Horse.Name[i];
    std::string jockey = card.Horse.Jockey[i].empty() ? result.Jocky[i] : card.Horse.Jockey[i];
    std::string place = odds.TanFukuWaku.Fukusho[i][0] < 0
                            ? OddsText(odds.TanFukuWaku.Fukusho[i][0])
                            : OddsText(odds.TanFukuWaku.Fukusho[i][0]) + "-" + OddsText(odds.TanFukuWaku.Fukusho[i][1]);
    std::string finish = result.Cyaku[i] > 0                  ? std::to_string(result.Cyaku[i])
                         : result.Cyaku[i] == kCyakuTorikeshi ? "取消"
                         : result.Cyaku[i] == kCyakuJogai     ? "除外"
                         : result.Cyaku[i] == kCyakuChushi    ? "中止"
                         : result.Cyaku[i] == kCyakuShikkaku  ? "失格"
                                                              : "";
    std::string nameCol = name + std::string(20 > text::Cp932Width(name) ? 20 - text::Cp932Width(name) : 1, ' ');
    std::string jockeyCol =
        jockey + std::string(12 > text::Cp932Width(jockey) ? 12 - text::Cp932Width(jockey) : 1, ' ');
    out << Cell(std::to_string(h), 6) << Cell(std::to_string(card.Horse.Waku[i]), 3) << " " << nameCol << " "
        << jockeyCol << Cell(OddsText(odds.TanFukuWaku.Tansho[i]), 7) << "   " << std::left << std::setw(13) << place
        << std::right << Cell(finish, 5) << "\n";
  }
}

template <typename Table>
void PrintMatrix(std::ostream& out, const char* title, const Table& t, int n, bool upperOnly) {
  out << "\n" << title << "\n     ";
  for (int b = 1; b <= n; ++b) out << Cell(std::to_string(b), 7);
  out << "\n";
  for (int a = 1; a <= n; ++a) {
    out << Cell(std::to_string(a), 4) << " ";
    for (int b = 1; b <= n; ++b) {
      const bool blank = a == b || (upperOnly && b < a);
      out << Cell(blank ? "" : OddsText(t[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b - 1)]), 7);
    }
    out << "\n";
  }
}

void PrintPayouts(std::ostream& out, const RaceResult& result) {
  clsHorseRace codes;
  out << "\n払戻金\n";
  for (int t = 1; t <= 9; ++t) {
    const auto type = static_cast<BetType>(t);
    const int count = result.PayCount[static_cast<std::size_t>(t - 1)];
    if (count == 0) continue;
    for (int s = 0; s < count; ++s) {
      const Payment* p = result.Slot(type, s);
      if (!p) break;
      std::string combo = std::to_string(p->Uma1);
      if (p->Uma2) combo += "-" + std::to_string(p->Uma2);
      if (p->Uma3) combo += "-" + std::to_string(p->Uma3);
      out << "  " << std::left << std::setw(10) << codes.GetBetTypeName(type) << std::setw(10) << combo << std::right
          << codes.money(p->Money) << "\n";
    }
  }
}

}  // namespace

int RunShow(CliContext& context, const std::vector<std::string>& args) {
  CommandArgs a;
  std::string error;
  if (!ParseCommandArgs(args, {"--date", "--meeting", "--race"}, {}, a, error))
    return context.Fail("show: " + error, kExitUsage);
  auto date = ParseCliDate(a.Get("--date").value_or("today"), context.env.clock);
  if (!date) return context.Fail("show: --date takes YYYY-MM-DD or today", kExitUsage);
  if (!a.Get("--race")) return context.Fail("show: --race R is needed", kExitUsage);
  mMain m(context.env, SwitchText(context.options));
  m.StartUp();
  if (!LoadDay(m, *date, error)) return context.Fail(error);
  std::vector<int> meetings = SelectMeetings(a.Get("--meeting").value_or("0"), m, error);
  if (meetings.size() != 1) return context.Fail(meetings.empty() ? error : "show: name one meeting", kExitUsage);
  const KaisaiRecord& meeting = m.Meetings()[meetings[0]];
  std::vector<int> races = SelectRaces(*a.Get("--race"), meeting, error);
  if (races.size() != 1) return context.Fail(races.empty() ? error : "show: name one race", kExitUsage);
  const int race = races[0];

  RaceDataStore store(context.env);
  store.SetFolder(m.Env().programFolder.DataFolder(m.Settings));
  const bool hasOdds = store.LoadOdds(meeting, race, 0);
  const bool hasCard = store.LoadRaceform(meeting, race);
  const bool hasResult = store.LoadSeiseki(meeting, race);
  if (!hasOdds && !hasCard && !hasResult)
    return context.Fail("no race files for that race (download or convert first)");
  if (!hasOdds) store.ClearOdds();

  clsHorseRace codes;
  const int slot = KaisaiRecord::Slot(race);
  const RaceInfo& card = store.RaceCard();
  const int n = std::clamp<int>(std::max<int>(card.Tou, meeting.Tou[slot]), 0, 16);
  std::ostream& out = context.out;
  out << meeting.Date.Format("yyyy年mm月dd日(aaa)") << " " << codes.GetCourse(meeting.Course) << " " << race << "R "
      << meeting.Name[slot] << "  " << meeting.StartTime[slot].Format("hh:nn") << "発走  " << meeting.Distance[slot]
      << "m  " << n << "頭\n";
  out << "race card " << (hasCard ? "read" : "missing") << ", odds " << (hasOdds ? "read" : "missing") << ", results "
      << (hasResult ? "read" : "missing") << "\n\n";
  PrintRunners(out, card, store.Odds(), store.Results(), n);
  if (hasOdds) {
    const RaceOdds& o = store.Odds();
    if (o.Umaren.OK) PrintMatrix(out, "馬連", o.Umaren.Umaren, n, true);
    if (o.Wide.OK) PrintMatrix(out, "ワイド(下限)", o.Wide.Lower, n, true);
    if (o.Umatan.OK) PrintMatrix(out, "馬単 (行=1着, 列=2着)", o.Umatan.Umatan, n, false);
  }
  if (hasResult) PrintPayouts(out, store.Results());
  return kExitOk;
}

}  // namespace velmora::cli
