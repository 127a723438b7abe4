#include "app/cli/CliRun.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "app/cli/CliCommand.h"
#include "app/cli/CliFolderUse.h"
#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/CoreDumps.h"
#include "core/FolderLock.h"
#include "core/FolderSafety.h"
#include "core/UserInterface.h"
#include "program/SettingsFile.h"

namespace velmora::cli {
namespace {

constexpr std::string_view kSeeHelp = "(使い方は velmora-cli --help で表示します)";

void PrintHelp(std::ostream& out) {
  out << "使い方: velmora-cli [オプション] コマンド [引数]\n"
         "\n"
         "オプション:\n"
         "  --home DIR       プログラムフォルダ (設定、データ、ログ)\n"
         "  --site URL       SPAT4サイトのアドレス (httpsのみ)。Site.iniより優先します\n"
         "  --ca-file FILE   サイトの証明書を確かめるCAバンドル。Site.iniより優先します\n"
         "  --odds-time      /OddsTime で起動したときと同じ (データフォルダは設定のとおり)\n"
         "  --debug          /debug で起動したときと同じ\n"
         "  --help           この説明\n"
         "\n"
         "コマンド:\n";
  for (const CliCommand& c : Commands()) {
    std::string head = std::string(c.name) + (c.usage.empty() ? "" : " " + std::string(c.usage));
    out << "  " << head << "\n      " << c.summary << "\n";
  }
  out << "\n日付は YYYY-MM-DD か today で指定します。\n";
}

// Site.ini in the program folder, then the command-line overrides; the exit
// status of a value that is not acceptable, or kExitOk.
int LoadSite(const GlobalOptions& options, const ProgramFolder& folder, SiteConfig& site, std::string& error) {
  if (!site.Load(folder, error)) return kExitFailed;
  if (!options.site.empty() && !site.SetSiteUrl(options.site, error)) return kExitUsage;
  if (!options.caFile.empty() && !site.SetCaFile(options.caFile, error)) return kExitUsage;
  return kExitOk;
}

int RunCli(const Clock& clock, const Clock* logClock, int argc, const char* const* argv, std::ostream& out,
           std::ostream& err, std::istream& in) {
  // Before anything reads the login: no core file will ever hold it.
  std::string error;
  if (!DisableCoreDumps(&error)) err << "velmora-cli: コアダンプを止められません: " << error << "\n";
  GlobalOptions options;
  if (!ParseGlobalOptions(argc, argv, options, error)) {
    // An option given twice after a command is that command's mistake.
    if (const CliCommand* command = FindCommand(options.command)) return PrintUsageError(err, command, error);
    err << "velmora-cli: " << error << "\n" << kSeeHelp << "\n";
    return kExitUsage;
  }
  if (options.help) {
    PrintHelp(out);
    return kExitOk;
  }
  const CliCommand* command = FindCommand(options.command);
  if (!command) {
    err << "velmora-cli: "
        << (options.command.empty() ? std::string("コマンドを指定してください。")
                                    : options.command + " というコマンドはありません。")
        << "\n" << kSeeHelp << "\n";
    return kExitUsage;
  }
  TerminalUserInterface ui(false, out, err);  // progress lines beside the command's output
  Environment env{ResolveProgramFolder(options.home), clock, ui, logClock};
  // A program folder that other users can write could make the tool write
  // the login into their files: refused before anything is read or written.
  if (const std::string problem = ProgramFolderProblem(env.programFolder); !problem.empty()) {
    err << "velmora-cli: " << problem << "\n";
    return kExitFailed;
  }
  // The first run names the program folder the tool chose (out of sight in
  // ~/.local/share/velmora for an installed tool).
  if (std::error_code ec; options.home.empty() && !std::filesystem::exists(env.programFolder.SettingsFile(), ec))
    err << "velmora-cli: 初めての起動です。設定、データ、ログは " << PathToUtf8(env.programFolder.Root())
        << " に置きます\n";
  SiteConfig site;
  if (int status = LoadSite(options, env.programFolder, site, error); status != kExitOk) {
    err << "velmora-cli: " << error << "\n";
    return status;
  }
  // A settings file that cannot be read stops every command before start-up
  // could replace it with the first-run defaults.
  if (Settings unused; !ReadSettingsFile(env.programFolder, true, unused, error)) {
    err << "velmora-cli: " << error << "\n(ファイルはそのままです。直すか、別の場所に移してください)\n";
    return kExitFailed;
  }
  FolderLock lock;
  if (WritesProgramFolder(command->name, options.args) &&
      !lock.Acquire(env.programFolder, command->name, FolderLock::kDefaultWait, error)) {
    err << "velmora-cli: " << error << "\n";
    return kExitFailed;
  }
  CliContext context{options, env, site, out, err, in, command};
  return command->run(context, options.args);
}

}  // namespace

int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err, std::istream& in) {
  SystemClock clock;
  return RunCli(clock, nullptr, argc, argv, out, err, in);
}

int RunOnClock(const Clock& clock, int argc, const char* const* argv, std::ostream& out, std::ostream& err,
               std::istream& in) {
  SystemClock machine;
  return RunCli(clock, &machine, argc, argv, out, err, in);
}

}  // namespace velmora::cli
