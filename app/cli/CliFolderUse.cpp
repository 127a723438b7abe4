/*
 * Tells whether a command takes the program-folder lock: the listed readers never take it,
 * meetings takes it only with --download, and any other name does.
 */
#include "app/cli/CliFolderUse.h"

#include <algorithm>

namespace velmora::cli {

bool WritesProgramFolder(std::string_view command, const std::vector<std::string>& args) {
  if (command == "show" || command == "movement" || command == "tickets" || command == "calendar" || command == "settings" || command == "run")
    return false;
  if (command == "meetings") return std::find(args.begin(), args.end(), "--download") != args.end();
  return true;
}

}  // namespace velmora::cli
