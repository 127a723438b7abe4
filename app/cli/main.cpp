// velmora-cli: the program's headless tool.
#include <cstring>
#include <iostream>
#include <string>

#include "core/Environment.h"

namespace {
const char* kHelp =
    "usage: velmora-cli [--home DIR] COMMAND\n"
    "\n"
    "commands:\n"
    "  settings    start up without windows and print the effective settings\n";
}

int main(int argc, char** argv) {
  std::string home;
  std::string command;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kHelp;
      return 0;
    }
    if (a == "--home" && i + 1 < argc) {
      home = argv[++i];
    } else if (command.empty() && a.rfind("-", 0) != 0) {
      command = a;
    } else {
      std::cerr << "velmora-cli: unknown option " << a << "\n" << kHelp;
      return 2;
    }
  }
  if (command == "settings") {
    std::cout << "program folder: " << velmora::ResolveProgramFolder(home).string() << "\n";
    return 0;
  }
  std::cerr << "velmora-cli: " << (command.empty() ? "no command" : "unknown command " + command) << "\n" << kHelp;
  return 2;
}
