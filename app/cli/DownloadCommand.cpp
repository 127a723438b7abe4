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

// "--name VALUE" or "--name=VALUE" at args[i]; advances i past the value.
// 1 taken, 0 another argument, -1 the value is missing.
int TakeValue(std::string_view name, const std::vector<std::string>& args, std::size_t& i, std::string& value) {
  const std::string& a = args[i];
  if (a == name) {
    if (i + 1 >= args.size()) return -1;
    value = args[++i];
    return 1;
  }
  if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=') {
    value = a.substr(name.size() + 1);
    return 1;
  }
  return 0;
}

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
  s.date = context.env.clock.Today();
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string value;
    int r = 0;
    if ((r = TakeValue("--date", args, i, value)) > 0) {
      auto date = ParseCliDate(value, context.env.clock);
      if (!date) return context.Fail("not a date: " + value + " (YYYY-MM-DD or today)", kExitUsage);
      s.date = *date;
    } else if (r == 0 && (r = TakeValue("--meeting", args, i, value)) > 0) {
      auto n = ParseNumber(value, 0, kMaxMeetings - 1, true);
      if (!n) return context.Fail("--meeting takes a meeting index as `meetings` shows it (0-2) or all", kExitUsage);
      s.meeting = *n;
    } else if (r == 0 && (r = TakeValue("--race", args, i, value)) > 0) {
      auto n = ParseNumber(value, 1, kMaxRaces, true);
      if (!n) return context.Fail("--race takes a race number 1-12 or all", kExitUsage);
      s.race = *n;
    } else if (r == 0 && (r = TakeValue("--kinds", args, i, value)) > 0) {
      if (!ParseKinds(value, s)) return context.Fail("--kinds takes a list of odds,raceform,results", kExitUsage);
    } else if (r == 0 && (r = TakeValue("--bets", args, i, value)) > 0) {
      auto n = ParseNumber(value, 0, 255, true);
      if (!n) return context.Fail("--bets takes a bet-type mask 0-255 or all", kExitUsage);
      s.bets = *n == kAll ? 255 : *n;
    } else if (r < 0) {
      return context.Fail("download: " + args[i] + " needs a value", kExitUsage);
    } else {
      return context.Fail("download: unknown argument " + args[i], kExitUsage);
    }
  }
  return std::nullopt;
}

// Today's meetings from KaisaiInfo.KAI, or from the site when the day has
// none yet. An empty text when the table holds today's meetings.
std::string LoadTodaysMeetings(CliContext& context, mMain& m) {
  m.LoadKaisaiTable(context.env.clock.Today());
  if (m.Meetings().Count() > 0 && m.Meetings()[0].Date == context.env.clock.Today()) return {};
  if (!m.MeetingFileError().empty()) {
    context.out << m.MeetingFileError() << ": fetching the meetings from the site again\n";
  } else {
    context.out << "no meetings of today stored: fetching them from the site\n";
  }
  clsSPAT4 session(context.env, context.site);
  if (!DownloadMeetings(m, session)) return LoginFailureText(session);
  m.SaveSettings();
  if (m.Meetings()[0].Date != context.env.clock.Today()) return "the site names no meeting of today";
  return {};
}

// Sets the request flags of the selection (and clears all others); the
// number of race downloads asked for, or an error text.
int Request(mMain& m, const Selection& s, std::string& error) {
  MeetingTable& table = m.Meetings();
  table.ClearRequests();
  if (s.meeting != kAll && s.meeting >= m.Meetings().Count()) {
    error = "there is no meeting " + std::to_string(s.meeting) + " today (" + std::to_string(m.Meetings().Count()) +
            " meeting(s): see velmora-cli meetings)";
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
  if (requested == 0) error = "no such race today: race " + std::to_string(s.race);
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
  out << "pages: " << s.pagesAnswered << " fetched of " << s.pagesRequested << " asked for\n"
      << "converted: " << s.converted << " of " << s.requested << " race downloads\n";
  if (s.cancelled) out << "cancelled: the rest of the pass was not fetched\n";
  if (s.failures.empty()) return;
  out << "failed:\n";
  for (const DownloadFailure& f : s.failures) {
    const KaisaiRecord& r = m.Meetings()[f.meeting];
    out << "  [" << f.meeting << "] " << codes.GetCourse(r.Course) << " " << f.race << "R " << DownloadKindName(f.kind)
        << ": " << DescribeFetch(f.result) << "\n";
  }
}

}  // namespace

int RunDownload(CliContext& context, const std::vector<std::string>& args) {
  Selection selection;
  if (auto status = ParseArgs(context, args, selection)) return *status;
  const DateTime today = context.env.clock.Today();
  if (selection.date != today) {
    return context.Fail("only today's races can be downloaded: the site has no pages of " +
                            selection.date.Format("yyyy-mm-dd") + " (today is " + today.Format("yyyy-mm-dd") + ")",
                        kExitUsage);
  }
  mMain m(context.env, SwitchText(context.options));
  m.StartUp();
  if (m.Settings.ID == 0 || m.Settings.Birth.IsEmpty())
    return context.Fail("no subscriber number or birth date set (velmora-cli settings --login)");
  const StopSignals signals;  // from the first request to the site on
  auto stopped = [&context](std::string_view what) {
    return context.Fail(std::string("download stopped by ") + (gStopSignal == SIGINT ? "SIGINT" : "SIGTERM") + ": " +
                        std::string(what));
  };
  std::string meetingError = LoadTodaysMeetings(context, m);
  if (gStopSignal != 0) return stopped("the day's meetings were not fetched");
  if (!meetingError.empty()) return context.Fail(meetingError);
  std::string error;
  const int requested = Request(m, selection, error);
  if (requested == 0) return context.Fail(error, kExitUsage);

  clsVelmora velmora(context.env, context.site, ProgramState{m.Settings, m.Meetings()});
  velmora.SetHideDownload(0);
  context.out << "downloading " << requested << " race download(s) of " << today.Format("yyyy-mm-dd")
              << " (Ctrl-C stops it)" << std::endl;
  const DownloadSummary summary = velmora.DownloadData(selection.bets);
  const bool ran = summary.Ran();
  if (gStopSignal != 0) {
    if (ran) PrintSummary(context.out, m, summary);
    return stopped("the rest was not fetched");
  }
  if (!ran) {
    return context.Fail(summary.refused ? summary.refusal : summary.loginFailure);
  }
  PrintSummary(context.out, m, summary);
  return summary.AllConverted() ? kExitOk : kExitFailed;
}

}  // namespace velmora::cli
