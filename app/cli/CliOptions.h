#pragma once
// The command line of velmora-cli:
//
//   velmora-cli [GLOBAL OPTIONS] COMMAND [COMMAND ARGUMENTS]
//
// Global options may stand anywhere (also after the command); every other
// argument after the command belongs to it. "--opt VALUE" and "--opt=VALUE"
// are the same.

#include <string>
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

// False, with the reason in error, for a global option without its value.
bool ParseGlobalOptions(int argc, const char* const* argv, GlobalOptions& options, std::string& error);

// The program's switch text for the start-up ("/debug /OddsTime").
std::string SwitchText(const GlobalOptions& options);

}  // namespace velmora::cli
