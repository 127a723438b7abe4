#pragma once
// The window program's command line:
//
//   velmora [--home DIR] [--site URL] [--ca-file FILE] [/debug] [/OddsTime]
//
// --home, --site and --ca-file are those of velmora-cli ("--opt VALUE" or
// "--opt=VALUE"). Every other word that does not start with "--" is a switch
// of the program ("/debug", "/OddsTime") and goes into the switch text that
// start-up reads. Hidden options for the screenshot script and the start-up
// measurement: --screenshot DIR, --quit-after MS, --report-startup,
// --unattended (message boxes answered without showing; --screenshot
// implies it) and --start-time HH:MM (the program's clock starts at that
// time of today and runs on, for demonstrations); --odds-browser opens the
// odds browser on the first meeting's next race (the demo).

#include <string>

namespace velmora {

struct GuiOptions {
  std::string home;
  std::string site;
  std::string caFile;
  std::string switches;        // "/debug /OddsTime"
  std::string screenshotDir;   // --screenshot: save the windows as PNG there and end
  int quitAfterMs = -1;        // --quit-after: end after this many milliseconds
  bool reportStartup = false;  // --report-startup: print when the window first shows
  bool unattended = false;     // --unattended: no modal box waits for an answer
  std::string startTime;       // --start-time: "HH:MM", the clock's start today
  bool oddsBrowser = false;    // --odds-browser: the odds browser opens on the next race
  bool help = false;
};

// False, with the reason in error, for an unknown option or one without its value.
bool ParseGuiOptions(int argc, const char* const* argv, GuiOptions& options, std::string& error);

// The usage text.
std::string GuiUsage();

}  // namespace velmora
