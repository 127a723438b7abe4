// velmora-cli export: PAT98 / PAT V50 files or CSV from the stored race files.
#include "app/cli/CliCommand.h"
#include "app/cli/CliDate.h"
#include "app/cli/CliSelection.h"
#include "core/AtomicFile.h"
#include "core/VbNumber.h"
#include "core/clsHorseRace.h"
#include "export/PatFolders.h"
#include "export/clsCsvOdds.h"
#include "export/clsPAT.h"
#include "racefiles/RaceDataStore.h"

namespace velmora::cli {
namespace {

struct ExportTarget {
  int patFormat = 0;  // 1 PAT98, 2 PAT V50, 0 CSV
  std::filesystem::path out;
};

// Creates the folder and its parents. On failure it fills error with a message naming the folder
// and returns false; the std::error_code detail is not passed on.
bool MakeFolder(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  if (!CreateFolders(folder, ec)) {
    error = "出力フォルダ " + PathToUtf8(folder) + " を作成できません。";
    return false;
  }
  return true;
}

// PAT files of the chosen races; the number of races with a file written.
int ExportPat(CliContext& context, const mMain& m, const ExportTarget& target, const std::vector<int>& meetings,
              const std::string& raceArg, bool& failed, std::string& error) {
  // Builds one PAT writer for the whole run, with error dialogs off, the data folder and the
  // layout. The JRA-code option comes from the settings.
  RaceDataStore store(context.env);
  clsPAT pat(context.env, store);
  pat.SetShowErrors(false);
  pat.SetDataFolder(m.Env().programFolder.DataFolder(m.Settings));
  pat.SetPatFormat(target.patFormat);
  pat.SetTreatJraCode(m.Settings.Option1);
  // If the writer refuses the folder, nothing is written: failed is set and the count is 0.
  if (!pat.SetOutputFolder(target.out)) {
    error = "出力フォルダ " + PathToUtf8(target.out) + " を使えません。";
    failed = true;
    return 0;
  }
  // Used only to turn the meeting's course code into its name for the listing line.
  clsHorseRace codes;
  int written = 0;
  for (int i : meetings) {
    const KaisaiRecord& meeting = m.Meetings()[i];
    for (int race : SelectRaces(raceArg, meeting, error)) {
      // Each write starts a run of its own: its error is taken before the next.
      auto checked = [&](const ExportResult& run) {
        if (run.Failed()) {
          context.err << "velmora-cli: " << ExportFailureText(run) << "\n";
          failed = true;
        }
        return run.written;
      };
      // All three writes run for every race, whatever the earlier ones did. For example, a race
      // with a card but no result yet still counts, and its line reads "出馬表" only.
      const bool card = checked(pat.WritePatRaceform(meeting, race));
      const bool odds = checked(pat.WritePatOdds(meeting, race, 0));
      const bool result = checked(pat.WritePatSeiseki(meeting, race));
      // Only races with at least one file written are counted and listed.
      if (!card && !odds && !result) continue;
      ++written;
      context.out << codes.GetCourse(meeting.Course) << " " << FormatZeroPad(race, 2) << "R:" << (card ? " 出馬表" : "")
                  << (odds ? " オッズ" : "") << (result ? " 成績" : "") << "\n";
    }
  }
  return written;
}

// Writes one CSV odds file per selected race of each selected meeting and returns the number
// written. failed and error tell RunExport why it stopped.
int ExportCsv(CliContext& context, const mMain& m, const ExportTarget& target, const std::vector<int>& meetings,
              const std::string& raceArg, bool& failed, std::string& error) {
  RaceDataStore store(context.env);
  clsCsvOdds csv(context.env, store);
  csv.SetDataFolder(m.Env().programFolder.DataFolder(m.Settings));
  std::error_code ec;
  // out counts as a folder when it exists as a directory or does not end in ".csv". For example,
  // "odds" is a folder and "day.csv" is one file. The error_code keeps a missing path from
  // throwing; it then simply counts as not a directory.
  const bool intoFolder = std::filesystem::is_directory(target.out, ec) || target.out.extension() != ".csv";
  int written = 0;
  for (int i : meetings) {
    const KaisaiRecord& meeting = m.Meetings()[i];
    std::vector<int> races = SelectRaces(raceArg, meeting, error);
    // A single output file allows exactly one meeting and one race. Any other selection stops on
    // the first meeting, before any file is written.
    if (!intoFolder && (races.size() != 1 || meetings.size() != 1)) {
      error = "--out にファイルを指定したときは、開催とレースを1つずつ選んでください (いくつも書き出すときは "
              "--out にフォルダを指定します)。";
      failed = true;
      return written;
    }
    for (int race : races) {
      // In folder mode, each race gets the default file name inside out. In file mode, every write
      // goes to out itself.
      const std::filesystem::path file =
          intoFolder ? target.out / PathFromUtf8(clsCsvOdds::DefaultFileName(meeting, race)) : target.out;
      // A bare file name has an empty parent path, so "." is created in its place.
      if (!MakeFolder(file.parent_path().empty() ? "." : file.parent_path(), error)) {
        failed = true;
        return written;
      }
      // Folder and file name are set again before each race, because the file changes from race to
      // race in folder mode.
      csv.SetFolder(file.parent_path());
      csv.SetFileName(file);
      // A run that wrote nothing and did not fail, such as a race without odds, is skipped
      // silently.
      if (const ExportResult run = csv.WriteCsvOdds(meeting, race); run.written) {
        ++written;
        context.out << PathToUtf8(file) << "\n";
      } else if (run.Failed()) {
        context.err << "velmora-cli: " << ExportFailureText(run) << "\n";
        failed = true;
      }
    }
  }
  return written;
}

}  // namespace

// Checks every option first and returns a usage error before loading anything. It then loads the
// day, resolves and checks the output folder, runs the PAT or CSV export, and optionally writes
// the meeting info. Last, it prints the summary and chooses the exit code.
int RunExport(CliContext& context, const std::vector<std::string>& args) {
  CommandArgs a;
  std::string error;
  if (!ParseCommandArgs(args, {"--format", "--date", "--meeting", "--race", "--out"}, {"--kaisai-info"}, a, error))
    return context.Usage(error);
  if (!a.Get("--format")) return context.Usage(MissingOptionText("--format"));
  const std::string format = *a.Get("--format");
  ExportTarget target;
  if (format == "pat98") {
    target.patFormat = 1;
  } else if (format == "patv50") {
    target.patFormat = 2;
  } else if (format != "csv") {
    return context.Usage(BadValueText("--format", format, "pat98、patv50 か csv"));
  }
  // Without --date, today is exported.
  const std::string dateText = a.Get("--date").value_or("today");
  auto date = ParseCliDate(dateText, context.env.clock);
  if (!date) return context.Usage(BadValueText("--date", dateText, kDateExpected));
  // --kaisai-info is refused for CSV before the program starts up.
  if (target.patFormat == 0 && a.Has("--kaisai-info"))
    return context.Usage("--kaisai-info はPATファイルを書き出すときだけ使えます。");

  mMain m(context.env, SwitchText(context.options));
  m.StartUp();
  // A day that cannot be loaded is a failure, not a usage error.
  if (!LoadDay(m, *date, error)) return context.Fail(error);
  std::vector<int> meetings = SelectMeetings(a.Get("--meeting").value_or("all"), m, error);
  if (meetings.empty()) return context.Usage(error);
  const std::string raceArg = a.Get("--race").value_or("all");
  // A bad --race is checked once against the first meeting, so it is reported as usage before any
  // file is written.
  if (raceArg != "all" && SelectRaces(raceArg, m.Meetings()[0], error).empty()) return context.Usage(error);

  // The default folder is Output1 for PAT98, Output2 for PAT V50, and the current folder for CSV.
  const std::string defaultOut = target.patFormat == 1   ? m.Settings.Output1
                                 : target.patFormat == 2 ? m.Settings.Output2
                                                         : ".";
  target.out = PathFromUtf8(a.Get("--out").value_or(defaultOut));
  // Never into the folder of the other layout while it is switched on: the
  // files of the same names would overwrite each other.
  // Nor into a folder that holds the other layout's files, whatever the
  // switches say.
  if (target.patFormat != 0) {
    // The second check runs only when the first found no clash. Either message ends the run with
    // the hint about where folders are set.
    std::string clash = PatFolderClash(m.Settings, target.patFormat, target.out);
    if (clash.empty()) clash = PatFolderHoldsOtherLayout(target.patFormat, target.out);
    if (!clash.empty()) return context.Fail(clash + "\n(設定ファイルの [Pat] Output1 / Output2 か、--out DIR で指定します)");
  }
  // The PAT folder is created up front; CSV folders are created file by file inside ExportCsv.
  if (target.patFormat != 0 && !MakeFolder(target.out, error)) return context.Fail(error);

  bool failed = false;
  int written = target.patFormat != 0 ? ExportPat(context, m, target, meetings, raceArg, failed, error)
                                      : ExportCsv(context, m, target, meetings, raceArg, failed, error);
  // Written once, after the race files and even when they failed. It uses its own writer over
  // every loaded meeting, not just the selected ones.
  if (target.patFormat != 0 && a.Has("--kaisai-info")) {
    RaceDataStore store(context.env);
    clsPAT pat(context.env, store);
    pat.SetShowErrors(false);
    pat.SetPatFormat(target.patFormat);
    pat.SetTreatJraCode(m.Settings.Option1);
    // A refused folder becomes a Failure result, so the same error line below reports it.
    const ExportResult run = pat.SetOutputFolder(target.out)
                                 ? pat.WritePatKaisaiInfo(m.Meetings().Entries())
                                 : ExportResult::Failure(ExportOutcome::FolderRefused,
                                                         "出力フォルダがありません: " + PathToUtf8(target.out));
    if (run.written) {
      context.out << "PAT投票要項を書き込みました\n";
    } else {
      context.err << "velmora-cli: PAT投票要項を書き込めませんでした: " << ExportFailureText(run) << "\n";
      failed = true;
    }
  }
  // error is printed only when something failed.
  if (failed && !error.empty()) context.err << "velmora-cli: " << error << "\n";
  // The summary line is printed even on failure and gives the number of races written.
  context.out << written << "レース分のファイルを" << PathToUtf8(target.out) << "に出力しました\n";
  // A failure wins over the nothing-written check below.
  if (failed) return kExitFailed;
  // Writing no race file still succeeds when --kaisai-info was asked for and written.
  if (written == 0 && !a.Has("--kaisai-info"))
    return context.Fail("出力したファイルはありません。指定したレースに出力できるレースファイルがありません。");
  return kExitOk;
}

}  // namespace velmora::cli
