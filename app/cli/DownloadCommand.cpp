// velmora-cli download: one download pass over today's meetings, for the
// races and kinds asked for on the command line, with a progress line per
// page and a summary at the end. Ctrl-C stops the pass between pages; the
// files already there stay whole.
#include <csignal>
#include <optional>
#include <sstream>
#include <string>

#include "app/cli/CliCommand.h"
#include "app/cli/CliDate.h"
#include "app/cli/CliSelection.h"
#include "automation/clsVelmora.h"
#include "core/clsHorseRace.h"
#include "program/MeetingDownload.h"
#include "program/mMain.h"

namespace velmora::cli {
namespace {

constexpr int kAll = -1;

struct Selection {
  DateTime date;
  int meeting = kAll;  // index as `velmora-cli meetings` prints it
  int race = kAll;     // 1..12
  bool raceform = true;
  bool seiseki = true;
  bool odds = true;
  std::int32_t bets = 255;
};

// A whole number in [low, high], or "all" (kAll) when allowed.
std::optional<int> ParseNumber(std::string_view text, int low, int high, bool allowAll) {
  if (allowAll && text == "all") return kAll;
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  const int n = std::stoi(std::string(text));
  if (n < low || n > high) return std::nullopt;
  return n;
}

bool ParseKinds(std::string_view text, Selection& s) {
  s.raceform = s.seiseki = s.odds = false;
  std::stringstream in{std::string(text)};
  std::string kind;
  bool any = false;
  while (std::getline(in, kind, ',')) {
    if (kind == "odds") {
      s.odds = true;
    } else if (kind == "raceform") {
      s.raceform = true;
    } else if (kind == "results") {
      s.seiseki = true;
    } else {
      return false;
    }
    any = true;
  }
  return any;
}

// The arguments, or the exit status of a wrong command line.
std::optional<int> ParseArgs(CliContext& context, const std::vector<std::string>& args, Selection& s) {
  CommandArgs a;
  std::string error;
  if (!ParseCommandArgs(args, {"--date", "--meeting", "--race", "--kinds", "--bets"}, {}, a, error))
    return context.Usage(error);
  s.date = context.env.clock.Today();
  if (const auto value = a.Get("--date")) {
    auto date = ParseCliDate(*value, context.env.clock);
    if (!date) return context.Usage(BadValueText("--date", *value, kDateExpected));
    s.date = *date;
  }
  if (const auto value = a.Get("--meeting")) {
    auto n = ParseNumber(*value, 0, kMaxMeetings - 1, true);
    if (!n) return context.Usage(BadValueText("--meeting", *value, "meetings が表示する開催の番号 (0～2) か all"));
    s.meeting = *n;
  }
  if (const auto value = a.Get("--race")) {
    auto n = ParseNumber(*value, 1, kMaxRaces, true);
    if (!n) return context.Usage(BadValueText("--race", *value, "1～12 のレース番号か all"));
    s.race = *n;
  }
  if (const auto value = a.Get("--kinds"); value && !ParseKinds(*value, s))
    return context.Usage(BadValueText("--kinds", *value, "odds、raceform、results をコンマで区切った並び"));
  if (const auto value = a.Get("--bets")) {
    auto n = ParseNumber(*value, 0, 255, true);
    if (!n) return context.Usage(BadValueText("--bets", *value, "券種のビットマスク 0～255 か all"));
    s.bets = *n == kAll ? 255 : *n;
  }
  return std::nullopt;
}

// Today's meetings from KaisaiInfo.KAI, or from the site when the day has
// none yet. An empty text when the table holds today's meetings.
std::string LoadTodaysMeetings(CliContext& context, mMain& m) {
  m.LoadKaisaiTable(context.env.clock.Today());
  if (m.Meetings().Count() > 0 && m.Meetings()[0].Date == context.env.clock.Today()) return {};
  if (!m.MeetingFileError().empty()) {
    context.out << m.MeetingFileError() << "\n開催情報をサイトから取得し直します\n";
  } else {
    context.out << "本日の開催情報が保存されていないため、サイトから取得します\n";
  }
  clsSPAT4 session(context.env, context.site);
  const MeetingDownloadResult result = DownloadMeetingsOf(m, session);
  if (!result.Ok()) return MeetingFailureText(result) + AccountHint(result.failure);
  m.SaveSettings();
  if (m.Meetings()[0].Date != context.env.clock.Today()) return "サイトの開催情報に本日の開催がありません。";
  return {};
}

// Sets the request flags of the selection (and clears all others); the
// number of race downloads asked for, or an error text.
int Request(mMain& m, const Selection& s, std::string& error) {
  MeetingTable& table = m.Meetings();
  table.ClearRequests();
  if (s.meeting != kAll && s.meeting >= m.Meetings().Count()) {
    error = BadValueText("--meeting", std::to_string(s.meeting),
                         "本日の開催の番号 (0～" + std::to_string(m.Meetings().Count() - 1) + "、meetings で表示します)");
    return 0;
  }
  int requested = 0;
  for (int i = 0; i < m.Meetings().Count(); ++i) {
    if (s.meeting != kAll && s.meeting != i) continue;
    for (int race = 1; race <= std::min(table[i].RaceNo, kMaxRaces); ++race) {
      if (s.race != kAll && s.race != race) continue;
      table.Request(i, race, RaceFileKind::Raceform, s.raceform);
      table.Request(i, race, RaceFileKind::Seiseki, s.seiseki);
      table.Request(i, race, RaceFileKind::Odds, s.odds);
      requested += (s.raceform ? 1 : 0) + (s.seiseki ? 1 : 0) + (s.odds ? 1 : 0);
    }
  }
  if (requested == 0) error = BadValueText("--race", std::to_string(s.race), "本日あるレースの番号か all");
  return requested;
}

volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void StopOnSignal(int signal) {
  gStopSignal = signal;
  TerminalUserInterface::RequestCancel();
}

// SIGINT and SIGTERM stop the download (the page under way too) for as long
// as this lives; a second Ctrl-C ends the program at once. The terminal's cancel flag, once set, stays set: this
// runs once per process.
class StopSignals {
 public:
  StopSignals() {
    struct sigaction action {};
    action.sa_handler = StopOnSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, &oldTerm_);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(SIGINT, &action, &oldInt_);
  }
  ~StopSignals() {
    ::sigaction(SIGINT, &oldInt_, nullptr);
    ::sigaction(SIGTERM, &oldTerm_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};

void PrintSummary(std::ostream& out, const mMain& m, const DownloadSummary& s) {
  clsHorseRace codes;
  out << "取得したページ: " << s.pagesAnswered << " (要求 " << s.pagesRequested << ")\n"
      << "変換したダウンロード: " << s.converted << " (要求 " << s.requested << ")\n";
  if (s.cancelled) out << "中止しました: 残りは取得していません\n";
  if (s.failures.empty()) return;
  out << "失敗:\n";
  for (const DownloadFailure& f : s.failures) {
    const KaisaiRecord& r = m.Meetings()[f.meeting];
    out << "  [" << f.meeting << "] " << codes.GetCourse(r.Course) << " " << f.race << "R " << RaceFileKindName(f.kind)
        << ": " << DescribeFetch(f.result) << "\n";
  }
}

}  // namespace

int RunDownload(CliContext& context, const std::vector<std::string>& args) {
  Selection selection;
  if (auto status = ParseArgs(context, args, selection)) return *status;
  const DateTime today = context.env.clock.Today();
  if (selection.date != today) {
    return context.Usage("ダウンロードできるのは本日のレースだけです。サイトに " +
                         selection.date.Format("yyyy年mm月dd日") + " のページはありません (本日は " +
                         today.Format("yyyy年mm月dd日") + ")。");
  }
  mMain m(context.env, SwitchText(context.options));
  m.StartUp();
  if (m.Settings.ID == 0 || m.Settings.Birth.IsEmpty()) return context.Fail(NoAccountText());
  const StopSignals signals;  // from the first request to the site on
  auto stopped = [&context](std::string_view what) {
    return context.Fail(std::string(gStopSignal == SIGINT ? "SIGINT" : "SIGTERM") + "でダウンロードを中止しました: " +
                        std::string(what));
  };
  std::string meetingError = LoadTodaysMeetings(context, m);
  if (gStopSignal != 0) return stopped("開催情報は取得していません");
  if (!meetingError.empty()) return context.Fail(meetingError);
  std::string error;
  const int requested = Request(m, selection, error);
  if (requested == 0) return context.Usage(error);

  clsVelmora velmora(context.env, context.site, ProgramState{m.Settings, m.Meetings()});
  velmora.SetHideDownload(0);
  context.out << today.Format("yyyy年mm月dd日") << "のダウンロード " << requested << " 件を始めます (Ctrl-Cで中止)"
              << std::endl;
  const DownloadSummary summary = velmora.DownloadData(selection.bets);
  const bool ran = summary.Ran();
  if (gStopSignal != 0) {
    if (ran) PrintSummary(context.out, m, summary);
    return stopped("残りは取得していません");
  }
  if (!ran) {
    if (summary.refused) return context.Fail(summary.refusal);
    // The pass said why the login failed, as it says it to the windows,
    // on this terminal (the download is not hidden).
    return context.Fail("ダウンロードしませんでした。" + AccountHint(velmora.Session().LastLoginFailure()));
  }
  PrintSummary(context.out, m, summary);
  return summary.AllConverted() ? kExitOk : kExitFailed;
}

}  // namespace velmora::cli
