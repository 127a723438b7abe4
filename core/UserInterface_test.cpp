// The terminal's progress lines: the count before each page against the
// maximum as it stands, and the final count when the work ends.
#include "core/UserInterface.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velmora {
namespace {

TEST(TerminalProgress, CountsAgainstTheMaximumAsItChangesAndEndsWithTheLastCount) {
  std::ostringstream out;
  TerminalUserInterface ui(false, out);
  ui.BeginProgress(39);
  ui.SetProgressLabel("https://site/keiba/pc");
  ui.SetProgressLabel("大井05R出馬表.htm");
  ui.StepProgress();
  ui.SetProgressMaximum(3);  // the race card told the real size
  ui.SetProgressLabel("大井05R成績.htm");
  ui.StepProgress();
  ui.SetProgressLabel("大井05R単勝.htm");
  ui.StepProgress();
  ui.EndProgress();
  EXPECT_EQ(out.str(),
            "[0/39] https://site/keiba/pc\n[0/39] 大井05R出馬表.htm\n[1/3] 大井05R成績.htm\n[2/3] 大井05R単勝.htm\n"
            "[3/3] done\n");
}

TEST(TerminalProgress, NothingToEndWithoutAStepOrWhenQuiet) {
  std::ostringstream out;
  TerminalUserInterface ui(false, out);
  ui.BeginProgress(10);  // a login that failed: no page came
  ui.EndProgress();
  ui.SetQuiet(true);
  ui.BeginProgress(2);
  ui.SetProgressLabel("a");
  ui.StepProgress();
  ui.EndProgress();
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace velmora
