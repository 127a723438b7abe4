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

struct CliContext {
  const GlobalOptions& options;
  const Environment& env;
  const SiteConfig& site;
  std::ostream& out;
  std::ostream& err;
  std::istream& in;  // the login and the PIN of `settings`

  // "velmora-cli: <message>" on the error stream; returns the status.
  int Fail(std::string_view message, int status = kExitFailed) const;
};

struct CliCommand {
  std::string_view name;
  std::string_view usage;    // arguments after the name
  std::string_view summary;  // one line for --help
  int (*run)(CliContext& context, const std::vector<std::string>& args);
};

const std::vector<CliCommand>& Commands();
const CliCommand* FindCommand(std::string_view name);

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
