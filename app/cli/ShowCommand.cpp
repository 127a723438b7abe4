// velmora-cli show: one stored race as text tables, read through the store.
#include <algorithm>
#include <sstream>

#include "app/cli/CliCommand.h"
#include "app/cli/CliDate.h"
#include "app/cli/CliSelection.h"
#include "app/cli/TextTable.h"
#include "core/AtomicFile.h"
#include "core/Text.h"
#include "core/VbNumber.h"
#include "core/clsHorseRace.h"
#include "racefiles/RaceDataStore.h"
#include "windowlogic/oddsbrowser/HorseGrid.h"
#include "windowlogic/oddsbrowser/PaymentsGrid.h"
#include "windowlogic/oddsbrowser/RaceLoader.h"
#include "windowlogic/oddsbrowser/StatusTexts.h"

namespace velmora::cli {
namespace {

using windowlogic::Align;

// Odds are stored in tenths, so 123 prints as "12.3". kOddsOut is tested before the general
// negative case, and any other negative value prints as "-".
std::string OddsText(std::int32_t v) {
  if (v == kOddsOut) return "取消";
  if (v < 0) return "-";
  return FormatFixed(v / 10.0, 1);
}

// The horse grid's columns from 枠 to the odds, with the shares beside the
// odds; `converted` shows the 馬連換算 win odds as the window's odds mode does.
void PrintRunners(std::ostream& out, const windowlogic::RaceData& race, bool converted) {
  using namespace windowlogic;
  OddsBrowserState state;
  state.OddsMode = converted ? 1 : 0;
  // A copy of the same state with ShareOn, so the second grid gives the shares for the same rows
  // and columns.
  OddsBrowserState shareState = state;
  shareState.ShareOn = true;
  const HorseGrid grid(state, race);  // the grids read their state when asked for a cell
  const HorseGrid shares(shareState, race);
  // Nine grid columns, while the table has eleven alignments because a share column follows both
  // the win and the place column.
  static constexpr int kColumns[] = {kColBracket, kColNumber, kColFinish, kColName, kColSexAge,
                                     kColJockey,  kColWeight, kColWin,    kColPlace};
  TextTable table({Align::Right, Align::Right, Align::Right, Align::Left, Align::Left, Align::Left, Align::Right,
                   Align::Left, Align::Right, Align::Left, Align::Right});
  for (int row = 0; row < grid.RowCount(); ++row) {
    std::vector<std::string> cells;
    for (int c : kColumns) {
      cells.push_back(grid.At(row, c).text);
      if (c == kColWin || c == kColPlace)
        cells.push_back(row == 0 ? "シェア" : std::string(text::Trim(shares.At(row, c).text)));
    }
    table.Add(std::move(cells));
  }
  table.Print(out);
}

// Prints an n by n matrix labelled from 1, reading cell t[a-1][b-1]. The diagonal is always blank;
// with upperOnly the cells below it are blank too, so for n = 3 row 2 shows only column 3 and row
// 3 shows nothing.
template <typename Table>
void PrintMatrix(std::ostream& out, const char* title, const Table& t, int n, bool upperOnly) {
  out << "\n" << title << "\n";
  // One column more than n for the row labels.
  TextTable table(std::vector<Align>(static_cast<std::size_t>(n) + 1, Align::Right));
  std::vector<std::string> header{""};
  for (int b = 1; b <= n; ++b) header.push_back(std::to_string(b));
  table.Add(std::move(header));
  for (int a = 1; a <= n; ++a) {
    std::vector<std::string> row{std::to_string(a)};
    for (int b = 1; b <= n; ++b) {
      const bool blank = a == b || (upperOnly && b < a);
      row.push_back(blank ? "" : OddsText(t[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b - 1)]));
    }
    table.Add(std::move(row));
  }
  table.Print(out);
}

void PrintPayouts(std::ostream& out, const RaceResult& result) {
  out << "\n払戻金\n";
  TextTable table({Align::Left, Align::Left, Align::Right});
  // The payment rows come from the same grid logic the odds browser uses; each row fills kind,
  // combination and amount.
  const windowlogic::PaymentsGrid payments(result);
  for (const windowlogic::PaymentRow& p : payments.Rows()) table.Add({p.kind, p.combination, p.money});
  table.Print(out);
}

// Missing and any value outside the listed cases both fall through to "なし".
const char* StateText(windowlogic::RaceFileState s) {
  switch (s) {
    case windowlogic::RaceFileState::Read:
      return "読込済";
    case windowlogic::RaceFileState::CutShort:
      return "途中まで";
    case windowlogic::RaceFileState::Empty:
      return "読めません";
    case windowlogic::RaceFileState::Damaged:
      return "壊れています";
    case windowlogic::RaceFileState::Missing:
      break;
  }
  return "なし";
}

}  // namespace

// Options are checked before start-up, which keeps leftover files and only reads; the day, one
// meeting and one race are then chosen, the race files loaded, and the display refused when no
// file is there or any is damaged.
int RunShow(CliContext& context, const std::vector<std::string>& args) {
  CommandArgs a;
  std::string error;
  if (!ParseCommandArgs(args, {"--date", "--meeting", "--race"}, {"--converted"}, a, error))
    return context.Usage(error);
  // Without --date, "today" is handed to ParseCliDate like any given date.
  const std::string dateText = a.Get("--date").value_or("today");
  auto date = ParseCliDate(dateText, context.env.clock);
  if (!date) return context.Usage(BadValueText("--date", dateText, kDateExpected));
  if (!a.Get("--race")) return context.Usage(MissingOptionText("--race"));
  mMain m(context.env, SwitchText(context.options));
  m.StartUp(mMain::Leftovers::Keep);  // reads only
  if (!LoadDay(m, *date, error)) return context.Fail(error);
  // Without --meeting, "0" is handed to SelectMeetings as though it were given; an empty result
  // carries the selector's error, and more than one match gets its own message.
  std::vector<int> meetings = SelectMeetings(a.Get("--meeting").value_or("0"), m, error);
  if (meetings.size() != 1) return context.Usage(meetings.empty() ? error : OneMeetingText());
  const KaisaiRecord& meeting = m.Meetings()[meetings[0]];
  std::vector<int> races = SelectRaces(*a.Get("--race"), meeting, error);
  if (races.size() != 1) return context.Usage(races.empty() ? error : OneRaceText());
  const int raceNo = races[0];

  RaceDataStore store(context.env);
  windowlogic::RaceData race;
  // A copy, so the loader's writes never reach the meeting table held by m.
  KaisaiRecord shown = meeting;  // the loader writes the field size into its meeting
  const windowlogic::RaceLoadReport report =
      windowlogic::LoadRace(store, m.Env().programFolder.DataFolder(m.Settings), shown, raceNo, race);
  // A CutShort file counts as there but not read: it passes the checks below yet keeps its tables
  // from being printed.
  const auto read = [&](RaceFileKind k) { return report.State(k) == windowlogic::RaceFileState::Read; };
  const auto there = [&](RaceFileKind k) { return report.State(k) != windowlogic::RaceFileState::Missing; };
  // The display is refused only when all three kinds of file are missing.
  if (!there(RaceFileKind::Odds) && !there(RaceFileKind::Raceform) && !there(RaceFileKind::Seiseki))
    return context.Fail("このレースのレースファイルがありません。先にダウンロードするか、convert で変換してください。");
  if (report.AnyDamaged()) return context.Fail("壊れたレースファイルがあるため、表示しません:\n" + report.ProblemText());

  clsHorseRace codes;
  // Turns the race number into the index of the per-race arrays Name, StartTime and Distance.
  const int slot = KaisaiRecord::Slot(raceNo);
  std::ostream& out = context.out;
  out << shown.Date.Format("yyyy年mm月dd日(aaa)") << " " << codes.GetCourse(shown.Course) << " " << raceNo << "R "
      << shown.Name[slot] << "  " << shown.StartTime[slot].Format("hh:nn") << "発走  " << shown.Distance[slot] << "m  "
      << race.FieldSize << "頭\n";
  out << "出馬表 " << StateText(report.State(RaceFileKind::Raceform)) << ", オッズ "
      << StateText(report.State(RaceFileKind::Odds)) << ", 成績 " << StateText(report.State(RaceFileKind::Seiseki))
      << "\n";
  // Pools kept from an earlier download than the rest, as the odds browser says it.
  if (const windowlogic::StatusText age = windowlogic::PoolAgeStatus(race.PoolTimes); !age.text.empty())
    out << age.text << "\n";
  out << "\n";
  PrintRunners(out, race, a.Has("--converted"));
  // The matrices take their size from the horses shown, not from the meeting record.
  const int n = race.ShownHorses();
  // Odds that were cut short still show in the runners' table, but no matrix is printed from them.
  if (read(RaceFileKind::Odds)) {
    const RaceOdds& o = race.Odds;
    if (o.Umaren.OK) PrintMatrix(out, "馬連", o.Umaren.Umaren, n, true);
    if (o.Wide.OK) PrintMatrix(out, "ワイド(下限)", o.Wide.Lower, n, true);
    if (o.Umatan.OK) PrintMatrix(out, "馬単 (行=1着, 列=2着)", o.Umatan.Umatan, n, false);
  }
  if (read(RaceFileKind::Seiseki)) PrintPayouts(out, race.Result);
  return kExitOk;
}

}  // namespace velmora::cli
