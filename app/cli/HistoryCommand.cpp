// velmora-cli history: the odds history database (history/).
//
//   history update [--from D] [--to D] [--db URL]   import the day folders
//   history query "SQL" [--db URL] [--csv FILE]     ask it, read-only
//
// --db names the database (a file, sqlite:FILE or postgresql://...); without
// it the settings' HistoryDb, else history.sqlite3 in the program folder.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>

#include "app/cli/CliCommand.h"
#include "app/cli/CliDate.h"
#include "app/cli/CliOptions.h"
#include "app/cli/CliSelection.h"
#include "core/AtomicFile.h"
#include "core/Text.h"
#include "history/HistoryImport.h"
#include "history/HistoryStore.h"
#include "program/HistoryUpdate.h"
#include "program/MeetingDays.h"
#include "program/mMain.h"
#include "windowlogic/pastraces/PastRaces.h"

namespace velmora::cli {

namespace {

std::atomic<bool> gHistoryStop{false};

extern "C" void StopHistoryOnSignal(int) { gHistoryStop.store(true); }

// Ctrl-C and SIGTERM stop the update between two races; the open day is
// rolled back. A second Ctrl-C ends the program at once.
class HistorySignals {
 public:
  HistorySignals() {
    gHistoryStop.store(false);
    struct sigaction action {};
    action.sa_handler = StopHistoryOnSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, &oldTerm_);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(SIGINT, &action, &oldInt_);
  }
  ~HistorySignals() {
    ::sigaction(SIGINT, &oldInt_, nullptr);
    ::sigaction(SIGTERM, &oldTerm_, nullptr);
  }
  HistorySignals(const HistorySignals&) = delete;
  HistorySignals& operator=(const HistorySignals&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};

// --db, else the settings' database (the one the unattended update writes).
std::string DatabaseUrl(const CommandArgs& a, const mMain& m) {
  if (auto db = a.Get("--db"); db && !db->empty()) return *db;
  return HistoryDatabase(m);
}

// The one word that is not an option or an option's value (the SQL, the
// horse's name) taken out of `args`; the rest left for ParseCommandArgs.
std::string TakePositional(const std::vector<std::string>& args, std::initializer_list<std::string_view> valued,
                           std::vector<std::string>& rest) {
  std::string word;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const bool takesValue = std::find(valued.begin(), valued.end(), args[i]) != valued.end();
    if (takesValue && i + 1 < args.size()) {
      rest.push_back(args[i]);
      rest.push_back(args[++i]);
    } else if (args[i].rfind("--", 0) == 0 || !word.empty()) {
      rest.push_back(args[i]);
    } else {
      word = args[i];
    }
  }
  return word;
}

std::string CsvField(const std::optional<std::string>& v) {
  if (!v) return {};
  if (v->find_first_of(",\"\r\n") == std::string::npos) return *v;
  std::string q = "\"";
  for (char c : *v) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

int RunUpdate(CliContext& context, const std::vector<std::string>& args) {
  CommandArgs a;
  std::string error;
  if (!ParseCommandArgs(args, {"--from", "--to", "--db"}, {}, a, error)) return context.Usage(error);
  DateTime from, to;
  for (auto [name, date] : {std::pair{"--from", &from}, std::pair{"--to", &to}}) {
    if (auto text = a.Get(name)) {
      auto d = ParseCliDate(*text, context.env.clock);
      if (!d) return context.Usage(BadValueText(name, *text, kDateExpected));
      *date = *d;
    }
  }
  mMain m(context.env, SwitchText(context.options));
  m.StartUp();
  auto opened = history::OpenHistory(DatabaseUrl(a, m), history::Access::ReadWrite);
  if (!opened) return context.Fail("オッズ履歴のデータベースを開けません: " + opened.status.message);
  const std::filesystem::path data = m.Env().programFolder.DataFolder(m.Settings);
  const Environment& env = context.env;
  history::HistoryImport import(*opened.store, data, [&env, data](DateTime day, std::string* damage) {
    return ReadMeetingDay(env, data, day, damage);
  });
  const bool terminal = &context.out == &std::cout && ::isatty(STDOUT_FILENO) == 1;
  HistorySignals signals;
  const auto summary = import.Update(
      from, to,
      [&](const history::DayReport& r, int done, int total) {
        if (r.outcome == history::DayOutcome::Failed)
          context.err << (terminal ? "\r\033[K" : "") << "velmora-cli: " << r.day.Format("yyyy-mm-dd") << ": "
                      << r.message << "\n";
        if (terminal)
          context.out << "\r履歴を更新しています " << r.day.Format("yyyy-mm-dd") << " (" << done << "/" << total << ")"
                      << std::flush;
      },
      &gHistoryStop);
  if (terminal) context.out << "\r\033[K";
  context.out << "取り込み " << summary.imported << "日, 変更なし " << summary.unchanged << "日, 失敗 " << summary.failed
              << "日\n";
  if (summary.cancelled) return context.Fail("履歴の更新を中断しました (取り込み中の日は元のままです)");
  return summary.failed > 0 ? kExitFailed : kExitOk;
}

int RunQuery(CliContext& context, const std::vector<std::string>& args) {
  std::vector<std::string> rest;
  const std::string sql = TakePositional(args, {"--db", "--csv"}, rest);
  CommandArgs a;
  std::string error;
  if (!ParseCommandArgs(rest, {"--db", "--csv"}, {}, a, error)) return context.Usage(error);
  if (sql.empty()) return context.Usage("問い合わせの SQL を指定してください");
  mMain m(context.env, SwitchText(context.options));
  m.StartUp();
  auto opened = history::OpenHistory(DatabaseUrl(a, m), history::Access::ReadOnly);
  if (!opened) return context.Fail("オッズ履歴のデータベースを開けません: " + opened.status.message);
  const history::QueryResult r = opened.store->Query(sql);
  if (!r.status) return context.Fail("問い合わせに失敗しました: " + r.status.message);
  auto line = [](const std::vector<std::optional<std::string>>& row, char sep, bool csv) {
    std::string s;
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i) s += sep;
      s += csv ? CsvField(row[i]) : row[i].value_or("");
    }
    return s;
  };
  std::vector<std::optional<std::string>> header(r.table.Header.begin(), r.table.Header.end());
  if (auto csv = a.Get("--csv")) {
    std::string text = line(header, ',', true) + "\r\n";
    for (const auto& row : r.table.Rows) text += line(row, ',', true) + "\r\n";
    if (!WriteFileAtomic(PathFromUtf8(*csv), text::EncodeCp932(text), &error))
      return context.Fail("CSVファイルを書き込めませんでした: " + error);
    return kExitOk;
  }
  context.out << line(header, '\t', false) << "\n";
  for (const auto& row : r.table.Rows) context.out << line(row, '\t', false) << "\n";
  return kExitOk;
}

// A horse's earlier races, as the odds browser's 過去の成績 window shows them.
int RunHorse(CliContext& context, const std::vector<std::string>& args) {
  std::vector<std::string> rest;
  const std::string name = TakePositional(args, {"--db", "--before"}, rest);
  CommandArgs a;
  std::string error;
  if (!ParseCommandArgs(rest, {"--db", "--before"}, {}, a, error)) return context.Usage(error);
  if (name.empty()) return context.Usage("馬名を指定してください");
  DateTime before;
  if (auto text = a.Get("--before")) {
    auto d = ParseCliDate(*text, context.env.clock);
    if (!d) return context.Usage(BadValueText("--before", *text, kDateExpected));
    before = *d;
  }
  mMain m(context.env, SwitchText(context.options));
  m.StartUp();
  const std::string url = DatabaseUrl(a, m);
  history::HorseHistoryResult past;
  if (!history::IsMissingSqliteFile(url)) {
    auto opened = history::OpenHistory(url, history::Access::ReadOnly);
    if (!opened) return context.Fail("オッズ履歴のデータベースを開けません: " + opened.status.message);
    past = opened.store->HorseHistory(name, before);
  }
  context.out << windowlogic::PastRacesText(0, name, past);
  return past.status ? kExitOk : kExitFailed;
}

}  // namespace

int RunHistory(CliContext& context, const std::vector<std::string>& args) {
  if (args.empty()) return context.Usage("update, query か horse を指定してください");
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "update") return RunUpdate(context, rest);
  if (args[0] == "query") return RunQuery(context, rest);
  if (args[0] == "horse") return RunHorse(context, rest);
  // An option where the verb belongs is named as any unknown option; any
  // other word is not repeated back (it could be a secret typed amiss).
  if (args[0].rfind("--", 0) == 0) return context.Usage(UnknownOptionText(args[0]));
  return context.Usage("update, query か horse を指定してください");
}

}  // namespace velmora::cli
