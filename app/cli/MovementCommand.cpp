// velmora-cli movement: how a stored race's odds moved over the day's odds
// snapshots, and how the win, quinella and trifecta pools agree on each
// horse (docs/MOVEMENT.md). Read-only: no folder lock.
#include <sstream>

#include "app/cli/CliCommand.h"
#include "app/cli/CliDate.h"
#include "app/cli/CliSelection.h"
#include "app/cli/TextTable.h"
#include "core/AtomicFile.h"
#include "core/Text.h"
#include "core/VbNumber.h"
#include "core/clsHorseRace.h"
#include "export/CsvOddsText.h"
#include "export/clsCsvOdds.h"
#include "racefiles/RaceDataStore.h"
#include "windowlogic/movement/MovementChart.h"
#include "windowlogic/movement/MovementLoader.h"
#include "windowlogic/oddsbrowser/RaceLoader.h"

namespace velmora::cli {
namespace {

using windowlogic::Align;
using windowlogic::HorseMovement;
using windowlogic::RaceMovement;

// Odds are kept in tenths, so 35 prints as "3.5"; the kOddsOut marker prints as 取消, and zero or
// negative values print as "-".
std::string Odds(std::int32_t v) {
  if (v == kOddsOut) return "取消";
  if (v <= 0) return "-";
  return FormatFixed(v / 10.0, 1);
}

std::string Percent(const std::optional<double>& v) {
  if (!v) return "-";
  const std::string text = FormatFixed(*v, 1);
  return *v > 0 && text != "0.0" ? "+" + text : text;
}

// A pool share of zero or less prints as "-", so a horse with no share does not show as 0.0.
std::string Share(double v) { return v > 0 ? FormatFixed(v, 1) : "-"; }

// The place odds range comes from the horse's latest point, in tenths: 12 and 18 print as
// "1.2-1.8". Only PlaceLower decides whether the horse is out or has no odds.
std::string Place(const windowlogic::MovementPoint& p) {
  if (p.PlaceLower == kOddsOut) return "取消";
  if (p.PlaceLower <= 0) return "-";
  return FormatFixed(p.PlaceLower / 10.0, 1) + "-" + FormatFixed(p.PlaceUpper / 10.0, 1);
}

// The first and last win odds a horse has over the snapshots.
std::int32_t FirstWin(const HorseMovement& h) {
  // The first snapshot with positive odds is used, so early snapshots taken before the horse had
  // odds are skipped.
  for (const auto& p : h.Points)
    if (p.Win > 0) return p.Win;
  // If no snapshot has positive odds, the first point's value is returned as it stands (for
  // example kOddsOut). kNoOdds is returned only when there are no points at all.
  return h.Points.empty() ? kNoOdds : h.Points.front().Win;
}
// Points must hold at least one entry, because back() on an empty vector is undefined.
const windowlogic::MovementPoint& Last(const HorseMovement& h) { return h.Points.back(); }

void PrintMovement(std::ostream& out, const RaceMovement& m, const windowlogic::MovementOptions& o) {
  // The heading prints the thresholds from the options, so a reader can tell what the 急落 and 直近%
  // columns measure.
  out << "\nオッズの動き (急落: " << o.FallMinutes << "分以内に単勝が" << FormatFixed(o.FallPercent, 0)
      << "%以上下落, 直近: 最後の" << o.RecentMinutes << "分)\n";
  TextTable table({Align::Right, Align::Left, Align::Right, Align::Right, Align::Right, Align::Right, Align::Left,
                   Align::Right, Align::Right});
  table.Add({"馬番", "馬名", "最初", "最新", "変化%", "直近%", "急落", "複勝", "馬連換算"});
  for (const HorseMovement& h : m.Horses) {
    // A horse that is out shows 取消 in every odds column and leaves the change columns blank, so no
    // change is worked out from its points.
    if (h.Out) {
      table.Add({std::to_string(h.Horse), h.Name, "取消", "取消", "", "", "", "取消", "取消"});
      continue;
    }
    // 最初 is the first positive win odds and 最新 is the last snapshot's win odds. 馬連換算 is the latest
    // converted odds, printed with the same tenths format.
    table.Add({std::to_string(h.Horse), h.Name, Odds(FirstWin(h)), Odds(Last(h).Win), Percent(h.ChangeSinceFirst),
               Percent(h.ChangeRecent), h.SharpFall ? "急落" : "", Place(Last(h)), Odds(Last(h).Converted)});
  }
  table.Print(out);
}

void PrintPools(std::ostream& out, const RaceMovement& m, const windowlogic::MovementOptions& o) {
  // The heading shows the DisagreePoints threshold, and rows whose pools disagree by at least that
  // much get a "*".
  out << "\n票数から見た勝率 (%, 差が" << FormatFixed(o.DisagreePoints, 1) << "ポイント以上に *)\n";
  TextTable table({Align::Right, Align::Left, Align::Right, Align::Right, Align::Right, Align::Right, Align::Left});
  table.Add({"馬番", "馬名", "単勝", "馬連", "三連単", "差", ""});
  for (const HorseMovement& h : m.Horses) {
    if (h.Out) {
      table.Add({std::to_string(h.Horse), h.Name, "取消", "", "", "", ""});
      continue;
    }
    const windowlogic::PoolShares& p = h.Pools;
    // The spread is printed only when it is positive, so a horse with no comparison shows "-" and
    // not "0.0".
    table.Add({std::to_string(h.Horse), h.Name, Share(p.Win), Share(p.Quinella), Share(p.Trifecta),
               p.Spread > 0 ? FormatFixed(p.Spread, 1) : "-", p.Disagrees ? "*" : ""});
  }
  table.Print(out);
}

// A CSV cell: quoted when it holds a comma, a quote or a line break.
std::string Cell(const std::string& v) {
  // A value with no comma, quote, CR or LF is written unquoted. Otherwise inner quotes are doubled
  // and the whole value is quoted: a"b becomes "a""b".
  if (v.find_first_of(",\"\r\n") == std::string::npos) return v;
  return "\"" + text::ReplaceAll(v, "\"", "\"\"") + "\"";
}

// In the CSV, a missing value is an empty cell, where the screen shows "-".
std::string CsvPercent(const std::optional<double>& v) { return v ? FormatFixed(*v, 1) : ""; }
std::string CsvShare(double v) { return v > 0 ? FormatFixed(v, 1) : ""; }

// Two blocks, lines ended by CR LF: a row per horse with every figure, then
// the win odds of each snapshot (a row per snapshot, a column per horse).
std::string MovementCsv(const std::string& label, const RaceMovement& m) {
  // The first line is the race label, so the file starts with the text from clsCsvOdds::Label.
  std::string csv = label + "\r\n";
  csv +=
      "馬番,馬名,最初の単勝,最新の単勝,変化%,直近%,急落,複勝下限,複勝上限,馬連換算,単勝の勝率%,馬連の勝率%,"
      "三連単の勝率%,差,不一致\r\n";
  for (const HorseMovement& h : m.Horses) {
    const windowlogic::MovementPoint& last = Last(h);
    const windowlogic::PoolShares& p = h.Pools;
    // For a horse that is out, both win cells are forced to the kOddsOut text. The place cells
    // still come from the last point, and converted odds are written only when positive.
    csv += std::to_string(h.Horse) + "," + Cell(h.Name) + "," + CsvOddsText::OddsText(h.Out ? kOddsOut : FirstWin(h)) +
           "," + CsvOddsText::OddsText(h.Out ? kOddsOut : last.Win) + "," + CsvPercent(h.ChangeSinceFirst) + "," +
           CsvPercent(h.ChangeRecent) + "," + (h.SharpFall ? "1" : "") + "," + CsvOddsText::OddsText(last.PlaceLower) +
           "," + CsvOddsText::OddsText(last.PlaceUpper) + "," +
           (last.Converted > 0 ? CsvOddsText::OddsText(last.Converted) : "") + "," + CsvShare(p.Win) + "," +
           CsvShare(p.Quinella) + "," + CsvShare(p.Trifecta) + "," + (p.Spread > 0 ? FormatFixed(p.Spread, 1) : "") +
           "," + (p.Disagrees ? "1" : "") + "\r\n";
  }
  // An empty line separates the per-horse block from the snapshot series. The series heading has
  // one column per horse number.
  csv += "\r\n番号,時刻";
  for (const HorseMovement& h : m.Horses) csv += "," + std::to_string(h.Horse);
  csv += "\r\n";
  for (std::size_t k = 0; k < m.Snapshots.size(); ++k) {
    csv += std::to_string(m.Snapshots[k].Number) + "," + m.Snapshots[k].Time.Format("yyyy/mm/dd hh:nn");
    // Each horse's Points is indexed by snapshot position, so every horse must have as many points
    // as there are snapshots.
    for (const HorseMovement& h : m.Horses) csv += "," + CsvOddsText::OddsText(h.Points[k].Win);
    csv += "\r\n";
  }
  return csv;
}

}  // namespace

int RunMovement(CliContext& context, const std::vector<std::string>& args) {
  CommandArgs a;
  std::string error;
  // Only these four options are accepted. The empty set passed next means no option is a bare flag
  // here.
  if (!ParseCommandArgs(args, {"--date", "--meeting", "--race", "--csv"}, {}, a, error))
    return context.Usage(error);
  // With no --date, the day is "today" by the context's clock.
  const std::string dateText = a.Get("--date").value_or("today");
  auto date = ParseCliDate(dateText, context.env.clock);
  if (!date) return context.Usage(BadValueText("--date", dateText, kDateExpected));
  // --race is required, and this is checked before any program state is loaded.
  if (!a.Get("--race")) return context.Usage(MissingOptionText("--race"));
  mMain m(context.env, SwitchText(context.options));
  // Leftovers::Keep leaves files from earlier runs alone, because this command only reads.
  m.StartUp(mMain::Leftovers::Keep);  // reads only
  if (!LoadDay(m, *date, error)) return context.Fail(error);
  // The meeting defaults to "0". Exactly one meeting must be selected: no match reports the
  // selection error, and more than one reports OneMeetingText.
  std::vector<int> meetings = SelectMeetings(a.Get("--meeting").value_or("0"), m, error);
  if (meetings.size() != 1) return context.Usage(meetings.empty() ? error : OneMeetingText());
  KaisaiRecord meeting = m.Meetings()[meetings[0]];
  std::vector<int> races = SelectRaces(*a.Get("--race"), meeting, error);
  // The race must also resolve to exactly one race, for the same reason.
  if (races.size() != 1) return context.Usage(races.empty() ? error : OneRaceText());
  const int raceNo = races[0];

  const std::filesystem::path data = m.Env().programFolder.DataFolder(m.Settings);
  RaceDataStore store(context.env);
  windowlogic::RaceData latest;
  // This loads the latest race files. The report is kept to decide later whether the pool
  // comparison can be trusted.
  const windowlogic::RaceLoadReport report = windowlogic::LoadRace(store, data, meeting, raceNo, latest);
  const windowlogic::MovementOptions options;
  windowlogic::MovementLoader loader;
  // The movement is built from the day's odds snapshots with default options, and the same options
  // are passed to the printers so their headings match.
  const RaceMovement movement = loader.Load(data, meeting, raceNo, latest, options);
  // Unreadable snapshots are reported on the error stream but do not stop the command; the rest
  // are still used.
  for (const std::string& p : movement.Problems) context.err << "velmora-cli: " << p << "\n";
  // With no usable snapshot the command fails (exit 1). The message says that odds are recorded at
  // each download.
  if (movement.Empty())
    return context.Fail(std::string(windowlogic::kNoMovementText) +
                        "。オッズはダウンロードのたびに記録されます (download --kinds odds か時刻イベント)。");

  clsHorseRace codes;
  // Slot turns the race number into the index used for the meeting's per-race arrays (name and
  // start time).
  const int slot = KaisaiRecord::Slot(raceNo);
  std::ostream& out = context.out;
  out << meeting.Date.Format("yyyy年mm月dd日(aaa)") << " " << codes.GetCourse(meeting.Course) << " " << raceNo << "R "
      << meeting.Name[slot] << "  " << meeting.StartTime[slot].Format("hh:nn") << "発走  " << movement.Horses.size()
      << "頭\n";
  // The time span is taken from the first and last snapshots in the movement's order.
  out << "スナップショット " << movement.Snapshots.size() << "件 (" << movement.Snapshots.front().Time.Format("hh:nn")
      << "〜" << movement.Snapshots.back().Time.Format("hh:nn") << ")";
  if (!movement.Problems.empty()) out << ", 読めないもの " << movement.Problems.size() << "件";
  out << "\n";
  // When the latest odds file was not read, the tables still print, but a note and the load
  // problems come first.
  if (report.State(RaceFileKind::Odds) != windowlogic::RaceFileState::Read)
    out << "最新のオッズファイルを読めないため、票数の比較はありません\n" << report.ProblemText();
  PrintMovement(out, movement, options);
  PrintPools(out, movement, options);

  if (const std::optional<std::string> csv = a.Get("--csv")) {
    const std::filesystem::path file = PathFromUtf8(*csv);
    // The CSV is encoded as CP932 and written atomically. A write error fails the command after
    // the tables have already been printed.
    if (!WriteFileAtomic(file, text::EncodeCp932(MovementCsv(clsCsvOdds::Label(meeting, raceNo), movement)), &error))
      return context.Fail("CSVファイルを書き込めません: " + error);
    // The written path is echoed in UTF-8 so the user can find the file.
    out << "\n" << PathToUtf8(file) << "\n";
  }
  return kExitOk;
}

}  // namespace velmora::cli
