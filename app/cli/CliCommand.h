#pragma once
// The commands of velmora-cli. A command is a row of the table in
// CliCommand.cpp: its name, a line for the help, and the function that runs
// it with the program's surroundings. Exit status: 0 done, 1 failed, 2 the
// command line was wrong.

#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/CliOptions.h"
#include "core/Environment.h"
#include "core/SiteConfig.h"

namespace velmora::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

struct CliCommand;

// What the terminal user does where a window would send them to the
// settings dialog: the sentence after a text that names the login.
inline constexpr std::string_view kLoginHint = "(velmora-cli settings --login で入力できます)";

struct CliContext {
  const GlobalOptions& options;
  const Environment& env;
  const SiteConfig& site;
  std::ostream& out;
  std::ostream& err;
  std::istream& in;                      // the login and the PIN of `settings`
  const CliCommand* command = nullptr;  // the command run (its usage for a wrong command line)

  // "velmora-cli: <message>" on the error stream; returns the status.
  int Fail(std::string_view message, int status = kExitFailed) const;
  // A wrong command line: "velmora-cli: <command>: <message>", then the
  // command's usage line; returns kExitUsage.
  int Usage(std::string_view message) const;
};

struct CliCommand {
  std::string_view name;
  std::string_view usage;    // arguments after the name
  std::string_view summary;  // one line for --help
  int (*run)(CliContext& context, const std::vector<std::string>& args);
};

const std::vector<CliCommand>& Commands();
const CliCommand* FindCommand(std::string_view name);

// A wrong command line of `command`: "velmora-cli: <name>: <message>" and
// its usage line ("velmora-cli: <message>" alone without a command).
int PrintUsageError(std::ostream& err, const CliCommand* command, std::string_view message);

// The commands.
int RunSettings(CliContext& context, const std::vector<std::string>& args);
int RunMeetings(CliContext& context, const std::vector<std::string>& args);
int RunDownload(CliContext& context, const std::vector<std::string>& args);
int RunConvert(CliContext& context, const std::vector<std::string>& args);
int RunShow(CliContext& context, const std::vector<std::string>& args);
int RunMovement(CliContext& context, const std::vector<std::string>& args);
int RunTickets(CliContext& context, const std::vector<std::string>& args);
int RunExport(CliContext& context, const std::vector<std::string>& args);
int RunRun(CliContext& context, const std::vector<std::string>& args);
int RunArchive(CliContext& context, const std::vector<std::string>& args);
int RunCalendar(CliContext& context, const std::vector<std::string>& args);
int RunHistory(CliContext& context, const std::vector<std::string>& args);

}  // namespace velmora::cli
