#pragma once
// What every object of the core needs from its surroundings: the program
// folder, the clock and the way to the user. Passed in, never global.

#include <filesystem>

#include "core/Clock.h"
#include "core/ProgramFolder.h"
#include "core/UserInterface.h"

namespace velmora {

struct Environment {
  ProgramFolder programFolder;
  const Clock& clock;
  UserInterface& ui;
  // The clock of the log's stamps and file names when it is not `clock`:
  // a program whose clock is set to another time of day (a demonstration)
  // still logs the real time, so that its lines stay in order.
  const Clock* logClock = nullptr;

  const Clock& LogClock() const { return logClock ? *logClock : clock; }
};

// The program folder: the executable's folder when it is writable (a
// portable copy, the build tree), otherwise the per-user data folder
// ($XDG_DATA_HOME/velmora, or ~/.local/share/velmora). `home`, when not
// empty, wins (the --home option).
std::filesystem::path ResolveProgramFolder(const std::filesystem::path& home = {});

// The choice ResolveProgramFolder makes for an executable in `exeDir`. An
// installed program's folder (under /usr/, or any folder named bin, such as
// ~/.local/bin) holds programs, never their data, even where it is writable.
// `xdgDataHome` and `userHome` are the environment's values (null or empty
// when unset); the empty path when there is nowhere to go.
std::filesystem::path ChooseProgramFolder(const std::filesystem::path& exeDir, bool exeDirWritable,
                                          const char* xdgDataHome, const char* userHome);

}  // namespace velmora
