/*
 * Parses the window program's command line into GuiOptions and supplies its usage text.
 * ParseGuiOptions walks argv once from index 1: plain flags first, then the value options through
 * TakeValue, and any other word not starting with "--" is appended to the switch text. TakeValue
 * reads both "--name VALUE" and "--name=VALUE", moving the shared index past a separate value
 * word. After any value option is taken, the derived rules run: a screenshot folder turns on
 * unattended mode, the start time must parse, and the quit-after text must be a whole non-negative
 * number.
 */
#include "app/gui/GuiCommandLine.h"

#include <charconv>
#include <string_view>

#include "core/DateTime.h"

namespace velmora {
namespace {

// "--name VALUE" or "--name=VALUE" at argv[i]; advances i past the value.
// An empty value, or the option a second time, is an error: "--site """
// must not quietly leave the built-in address in force.
bool TakeValue(std::string_view name, int argc, const char* const* argv, int& i, std::string& value, bool& matched,
               std::string& error) {
  std::string_view arg = argv[i];
  // The character after the name must be '=', so "--homes" does not match "--home" and "--site-x"
  // does not match "--site".
  matched = arg == name || (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=');
  if (!matched) return true;
  // Empty values are refused below, so a target that is already non-empty means this option was
  // taken earlier in the same command line.
  if (!value.empty()) {
    error = std::string(name) + " is given twice";
    return false;
  }
  // In the two-word form the next argv element is the value whatever it looks like, so "--home
  // /tmp/debug" gives a folder rather than the /debug switch; i moves past it so the caller's loop
  // skips it.
  if (arg == name) {
    if (i + 1 >= argc) {
      error = std::string(name) + " needs a value";
      return false;
    }
    value = argv[++i];
  } else {
    value = std::string(arg.substr(name.size() + 1));
  }
  // Catches "--site=" and "--site """, which would otherwise leave the option unset without any
  // error.
  if (value.empty()) error = std::string(name) + " needs a value";
  return !value.empty();
}

}  // namespace

bool ParseGuiOptions(int argc, const char* const* argv, GuiOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (arg == "--odds-browser") {
      options.oddsBrowser = true;
      continue;
    }
    if (arg == "--report-startup" || arg == "--unattended") {
      (arg == "--unattended" ? options.unattended : options.reportStartup) = true;
      continue;
    }
    bool matched = false;
    // quitAfter is fresh for every argument, so it is non-empty only in the pass that has just
    // taken --quit-after, and it is converted right away.
    std::string quitAfter;
    for (auto [name, target] : {std::pair<std::string_view, std::string*>{"--home", &options.home},
                                {"--site", &options.site},
                                {"--ca-file", &options.caFile},
                                {"--screenshot", &options.screenshotDir},
                                {"--start-time", &options.startTime},
                                {"--quit-after", &quitAfter}}) {
      // TakeValue returns true when the name does not match, so each name is tried in turn; false
      // means a real error, and its message is already in error.
      if (!TakeValue(name, argc, argv, i, *target, matched, error)) return false;
      if (matched) break;
    }
    if (matched) {
      // These checks run after every matched option, so a screenshot folder given anywhere forces
      // unattended mode.
      if (!options.screenshotDir.empty()) options.unattended = true;
      // A value DateTime::Parse rejects, such as "noon", is refused here.
      if (!options.startTime.empty() && !DateTime::Parse(options.startTime)) {
        error = "--start-time needs a time of day (HH:MM)";
        return false;
      }
      if (!quitAfter.empty()) {
        auto [end, ec] = std::from_chars(quitAfter.data(), quitAfter.data() + quitAfter.size(), options.quitAfterMs);
        // The whole text must be consumed: "250" gives 250, while "soon" fails to parse and "25ms"
        // leaves end short of the text; "-5" parses as an int and is caught by the sign check.
        if (ec != std::errc() || end != quitAfter.data() + quitAfter.size() || options.quitAfterMs < 0) {
          error = "--quit-after needs a number of milliseconds";
          return false;
        }
      }
      continue;
    }
    // Only double-dash words are refused as unknown; a word such as "-x" falls through and becomes
    // a switch.
    if (arg.substr(0, 2) == "--") {
      error = "unknown option " + std::string(arg);
      return false;
    }
    // Switches are joined with single spaces, so "/debug" then "/OddsTime" gives "/debug
    // /OddsTime".
    if (!options.switches.empty()) options.switches += ' ';
    options.switches += arg;
  }
  return true;
}

std::string GuiUsage() {
  return "usage: velmora [options] [/debug] [/OddsTime]\n"
         "\n"
         "  --home DIR       program folder (settings, data, log)\n"
         "  --site URL       SPAT4 base address (https only), over Site.ini\n"
         "  --ca-file FILE   CA bundle for the site's certificate, over Site.ini\n"
         "  /OddsTime        unattended timed downloads (data folder from the settings)\n"
         "  /debug           keep the download buttons on other days\n"
         "  --start-time HH:MM  the program's clock starts at this time of today and runs on\n"
         "                   (demonstrations; the log keeps the real time)\n"
         "  --screenshot DIR save every window as PNG in DIR, also at the 11pt font setting, and end\n"
         "                   (answers no box; the download window during a download of the shown\n"
         "                   race, from a site on this machine only: the demo's simulated site)\n"
         "  --odds-browser   open the odds browser on the first meeting's next race\n"
         "  --help           this text\n";
}

}  // namespace velmora
