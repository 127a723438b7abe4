/*
 * Table-driven checks of ParseGuiOptions and GuiUsage. Each case gets "velmora" prepended as
 * argv[0] and is parsed into fresh options. A case that should fail only needs a non-empty error,
 * and one that should pass has its home, site, switches, screenshot folder, quit-after and
 * unattended fields compared.
 */
#include "app/gui/GuiCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(GuiCommandLine, OptionsAndSwitches) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
    std::string home, site, switches, screenshot;
    int quitAfter;
    // Defaults to false; the screenshot case expects true because --screenshot implies unattended
    // mode.
    bool unattended = false;
  };
  // The failing rows cover a missing value, empty values in both forms, an option given twice in
  // either form, a non-numeric quit-after, an unparsable start time and an unknown option.
  const std::vector<Case> cases = {
      {{"--home", "/h", "/OddsTime"}, true, "/h", "", "/OddsTime", "", -1},
      {{"/debug", "--site=https://s.test/keiba/pc", "/OddsTime"},
       true,
       "",
       "https://s.test/keiba/pc",
       "/debug /OddsTime",
       "",
       -1},
      // A folder named like a switch is a value, not a switch.
      {{"--home", "/tmp/debug"}, true, "/tmp/debug", "", "", "", -1},
      {{"--screenshot", "shots", "--quit-after", "250"}, true, "", "", "", "shots", 250, true},
      {{"--unattended", "/debug"}, true, "", "", "/debug", "", -1, true},
      {{"--home"}, false, "", "", "", "", -1},
      {{"--site", ""}, false, "", "", "", "", -1},
      {{"--site="}, false, "", "", "", "", -1},
      {{"--site=https://a.test/", "--site=https://b.test/"}, false, "", "", "", "", -1},
      {{"--home", "/h", "--home=/g"}, false, "", "", "", "", -1},
      {{"--quit-after", "soon"}, false, "", "", "", "", -1},
      {{"--start-time", "noon"}, false, "", "", "", "", -1},
      {{"--unknown"}, false, "", "", "", "", -1},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"velmora"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    GuiOptions o;
    std::string error;
    // The first argument names the case when the result is wrong.
    ASSERT_EQ(ParseGuiOptions(static_cast<int>(argv.size()), argv.data(), o, error), c.ok) << c.args.front();
    if (!c.ok) {
      // The parser always fills error when it refuses.
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(o.home, c.home);
    EXPECT_EQ(o.site, c.site);
    EXPECT_EQ(o.switches, c.switches);
    EXPECT_EQ(o.screenshotDir, c.screenshot);
    EXPECT_EQ(o.quitAfterMs, c.quitAfter);
    EXPECT_EQ(o.unattended, c.unattended);
  }
}

// The demonstration options the demo script uses are in the help text.
TEST(GuiCommandLine, UsageListsEveryOptionTheDemoUses) {
  const std::string usage = GuiUsage();
  // Each option must appear with its placeholder, so a renamed placeholder also fails the test.
  for (const char* option :
       {"--home DIR", "--site URL", "--ca-file FILE", "--start-time HH:MM", "--screenshot DIR", "--odds-browser"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace velmora
