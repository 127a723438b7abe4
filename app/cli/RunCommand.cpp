// velmora-cli run: the unattended "/OddsTime" mode without windows. Start-up
// as the program's, the time-event profile of the program folder, then a
// scheduler tick every 5 seconds until a time event ends the program, the
// --until time comes, or SIGINT / SIGTERM arrives. A signal only sets a
// flag: a page being fetched ends within a tenth of a second, a file being
// written is finished, nothing more is fetched, and the run stops before the
// next tick. Between ticks the
// process sleeps, and holds no lock: a tick with an event due takes the
// program folder's lock for its work; while another process keeps it, the
// events wait for the next tick (said once on the output).
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <string>

#include "app/cli/CliCommand.h"
#include "app/cli/CliSelection.h"
#include "automation/TimeEventScheduler.h"
#include "core/AtomicFile.h"
#include "core/FolderLock.h"
#include "core/VbNumber.h"
#include "core/clsHorseRace.h"
#include "program/VelmoraEventActions.h"
#include "program/mMain.h"

namespace velmora::cli {
namespace {

volatile std::sig_atomic_t gStopSignal = 0;
int gWakeFd = -1;

extern "C" void OnStopSignal(int signal) {
  gStopSignal = signal;
  TerminalUserInterface::RequestCancel();
  if (gWakeFd >= 0) {
    const char byte = 1;
    if (::write(gWakeFd, &byte, 1) < 0) {
      // The pipe is full: a wake-up is already waiting.
    }
  }
}

// SIGINT and SIGTERM set the stop flag and wake the sleeping loop (through
// a pipe, whichever thread the signal lands on) for as long as this lives.
class StopSignals {
 public:
  StopSignals() {
    gStopSignal = 0;
    if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) fds_[0] = fds_[1] = -1;
    gWakeFd = fds_[1];
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &oldInt_);
    ::sigaction(SIGTERM, &action, &oldTerm_);
  }
  ~StopSignals() {
    ::sigaction(SIGINT, &oldInt_, nullptr);
    ::sigaction(SIGTERM, &oldTerm_, nullptr);
    gWakeFd = -1;
    for (int fd : fds_) {
      if (fd >= 0) ::close(fd);
    }
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  bool Stopped() const { return gStopSignal != 0; }
  // Sleeps until the deadline or a stop signal.
  void SleepUntil(std::chrono::steady_clock::time_point deadline) const {
    using namespace std::chrono;
    while (!Stopped()) {
      const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
      if (left <= 0) return;
      pollfd p{fds_[0], POLLIN, 0};
      ::poll(&p, fds_[0] >= 0 ? 1 : 0, static_cast<int>(std::min<long long>(left, 60'000)));
    }
  }

 private:
  int fds_[2] = {-1, -1};
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};

struct RunOptions {
  double tickSeconds = 5.0;
  std::optional<DateTime> until;      // time of day
  std::optional<DateTime> startTime;  // time of day: a demonstration clock
  double speed = 1.0;
};

std::optional<double> PositiveNumber(const std::string& text, double max) {
  std::optional<double> v = ParseNumber(text);
  if (!v || !(*v > 0) || *v > max) return std::nullopt;
  return v;
}

std::optional<DateTime> TimeOfDay(const std::string& text) {
  std::optional<DateTime> t = DateTime::Parse(text);
  if (!t || t->Serial() >= 1.0) return std::nullopt;
  return t;
}

// The usage status with the message printed, or kExitOk.
int ParseRunOptions(CliContext& context, const std::vector<std::string>& args, RunOptions& o) {
  CommandArgs a;
  std::string error;
  if (!ParseCommandArgs(args, {"--tick-seconds", "--until", "--start-time", "--speed"}, {}, a, error))
    return context.Usage(error);
  if (const auto text = a.Get("--tick-seconds")) {
    const auto v = PositiveNumber(*text, 3600);
    if (!v) return context.Usage(BadValueText("--tick-seconds", *text, "0より大きく3600以下の秒数"));
    o.tickSeconds = *v;
  }
  for (const char* name : {"--until", "--start-time"}) {
    if (const auto text = a.Get(name)) {
      auto t = TimeOfDay(*text);
      if (!t) return context.Usage(BadValueText(name, *text, "時刻 HH:MM"));
      (std::string_view(name) == "--until" ? o.until : o.startTime) = t;
    }
  }
  if (const auto text = a.Get("--speed")) {
    const auto v = PositiveNumber(*text, 10000);
    if (!v) return context.Usage(BadValueText("--speed", *text, "0より大きく10000以下の倍率"));
    o.speed = *v;
  }
  return kExitOk;
}

// The first moment from `now` on whose time of day is `time`.
DateTime NextTimeOfDay(DateTime now, DateTime time) {
  DateTime at(now.DatePart().Serial() + time.Serial());
  return at <= now ? at.AddDays(1) : at;
}

std::string ReportLine(const TimeEventReport& r, const mMain& m, DateTime now) {
  std::string line = now.Format("yyyy/mm/dd hh:nn:ss") + (r.fixed ? " 固定イベント" : " 流動イベント") + " No." +
                     std::to_string(r.number) + " " + std::string(TimeEventActionName(r.action));
  if (!r.fixed) {
    const KaisaiRecord& k = m.Meetings()[r.meeting];
    line += " " + clsHorseRace().GetCourse(k.Course) + FormatZeroPad(r.race, 2) + "R";
  }
  const bool noResult =
      r.action == kActionClose || r.action == kActionArchive || TimeEventActionName(r.action) == "なし";
  return line + (noResult ? "" : r.result ? ": 成功" : ": 失敗");
}

int RunTicks(CliContext& context, const RunOptions& o, const Environment& env) {
  mMain m(env, "/OddsTime");
  m.StartUp();
  if (m.Settings.ID == 0 || m.Settings.Birth.IsEmpty())
    return context.Fail(NoAccountText());
  // A damaged meeting file is named; the scheduler then starts from the empty
  // table, as on a day with no meetings stored.
  if (!m.MeetingFileError().empty()) context.err << "velmora-cli: " << m.MeetingFileError() << "\n";
  VelmoraEventActions actions(m, context.site, "run");
  // A tick waits as a writing command does for another process to finish.
  actions.SetTickWait(FolderLock::kDefaultWait);
  TimeEventScheduler scheduler(env, actions, m.Meetings());
  const std::filesystem::path profile = env.programFolder.TimeEventProfile();
  if (!scheduler.LoadEventProfile(profile))
    return context.Fail("時刻イベントのファイル " + PathToUtf8(profile) +
                        " がありません (例: examples/VelmoraTimeEvent.txt)");
  scheduler.InitializeEventFlag();
  scheduler.SetListener(
      [&](const TimeEventReport& r) { context.out << ReportLine(r, m, env.clock.Now()) << std::endl; });

  const std::optional<DateTime> until =
      o.until ? std::optional(NextTimeOfDay(env.clock.Now(), *o.until)) : std::nullopt;
  context.out << "run: " << PathToUtf8(profile) << ", " << FormatFixed(o.tickSeconds, 2) << " 秒ごとに確認"
              << (until ? ", " + until->Format("yyyy/mm/dd hh:nn") + " まで" : std::string()) << std::endl;

  StopSignals signals;
  const auto interval =
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(o.tickSeconds));
  auto next = std::chrono::steady_clock::now() + interval;
  std::string reason;
  std::string refusal;  // why events due wait, said once
  while (reason.empty()) {
    signals.SleepUntil(next);
    if (signals.Stopped()) break;
    actions.SetHideDownload(1);
    scheduler.RunTimeEvents();
    if (actions.TickRefusal() != refusal) {
      refusal = actions.TickRefusal();
      if (!refusal.empty()) context.out << "run: " << kTickPostponedText << ": " << refusal << std::endl;
    }
    if (actions.CloseRequested())
      reason = "時刻イベントで終了しました";
    else if (until && env.clock.Now() >= *until)
      reason = "--until の時刻になりました";
    // A tick that ran long does not make up for the ticks it took.
    const auto now = std::chrono::steady_clock::now();
    while (next <= now) next += interval;
  }
  if (reason.empty()) reason = gStopSignal == SIGINT ? "SIGINTで中断しました" : "SIGTERMで終了しました";
  m.SaveSettings();
  context.out << "run: 停止: " << reason << std::endl;
  return kExitOk;
}

}  // namespace

int RunRun(CliContext& context, const std::vector<std::string>& args) {
  RunOptions o;
  if (int status = ParseRunOptions(context, args, o); status != kExitOk) return status;
  if (!o.startTime && o.speed == 1.0) return RunTicks(context, o, context.env);
  // A demonstration clock: today at --start-time (or now), --speed times as fast.
  const DateTime now = context.env.clock.Now();
  const DateTime start = o.startTime ? DateTime(now.DatePart().Serial() + o.startTime->Serial()) : now;
  ShiftedClock clock(start, o.speed);
  Environment env{context.env.programFolder, clock, context.env.ui, &context.env.LogClock()};
  return RunTicks(context, o, env);
}

}  // namespace velmora::cli
