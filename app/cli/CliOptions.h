#pragma once
// The command line of velmora-cli:
//
//   velmora-cli [GLOBAL OPTIONS] COMMAND [COMMAND ARGUMENTS]
//
// Global options may stand anywhere (also after the command); every other
// argument after the command belongs to it. "--opt VALUE" and "--opt=VALUE"
// are the same.

#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

struct GlobalOptions {
  std::string home;       // --home DIR: the program folder
  std::string site;       // --site URL: SPAT4 base address, over Site.ini
  std::string caFile;     // --ca-file FILE: CA bundle, over Site.ini
  bool debug = false;     // --debug: as the program's "/debug"
  bool oddsTime = false;  // --odds-time: as the program's "/OddsTime"
  bool help = false;      // --help, -h
  std::string command;
  std::vector<std::string> args;  // the command's own arguments
};

// The texts of a wrong command line, one for each kind of mistake; each
// names the option (never a value that is not an option's: a stray
// argument could be the login typed in the wrong place).
std::string UnknownOptionText(std::string_view argument);
std::string MissingValueText(std::string_view option);
std::string RepeatedOptionText(std::string_view option);
std::string FlagValueText(std::string_view option);
std::string MissingOptionText(std::string_view option);
// `expected` says what the option takes ("1～12 のレース番号か all").
std::string BadValueText(std::string_view option, std::string_view value, std::string_view expected);

// False, with the reason in error, for a global option without its value.
bool ParseGlobalOptions(int argc, const char* const* argv, GlobalOptions& options, std::string& error);

// The program's switch text for the start-up ("/debug /OddsTime").
std::string SwitchText(const GlobalOptions& options);

}  // namespace velmora::cli
