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
            "[3/3] 完了\n");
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

// Messages go to their own stream, named by their kind; a question takes
// its default answer.
TEST(TerminalMessages, GoToTheMessageStreamWithTheirKind) {
  std::ostringstream progress;
  std::ostringstream messages;
  TerminalUserInterface ui(false, progress, messages);
  EXPECT_EQ(ui.ShowMessage("開催情報を取得できませんでした。", "ベルモラSPAT4", MessageIcon::Warning, MessageButtons::Ok),
            MessageAnswer::Ok);
  EXPECT_EQ(ui.ShowMessage("取得しますか？", "", MessageIcon::Question, MessageButtons::YesNo), MessageAnswer::No);
  EXPECT_EQ(messages.str(), "警告: 開催情報を取得できませんでした。 [ベルモラSPAT4]\nお知らせ: 取得しますか？\n");
  EXPECT_EQ(progress.str(), "");
}

}  // namespace
}  // namespace velmora
