#include "ui/progress/frmProgress.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "ui/QtUserInterface.h"
#include "ui/progress/LoginProgressView.h"
#include "ui/progress/ProgressStrip.h"
#include "ui/testsupport/QtTestApp.h"

namespace velmora {
namespace {

struct ProgressTest : ::testing::Test {
  ProgressTest() { test::QtApp(); }
  QtUserInterface ui;
};

TEST_F(ProgressTest, ShowsItsTextsAndTheFileBeingFetched) {
  ui.BeginProgress(4);
  frmProgress* p = ui.ProgressWindow();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->isVisible());
  EXPECT_EQ(p->windowTitle().toStdString(), "ダウンロード");
  EXPECT_EQ(p->FileLabel()->text().toStdString(), "受信待機中・・・");
  EXPECT_EQ(p->SizeLabel()->text().toStdString(), "受信：0.0KB");
  EXPECT_EQ(p->CancelButton()->text().toStdString(), "キャンセル");
  ui.SetProgressLabel("大井05R単勝.htm");
  ui.SetProgressLabel("");  // an empty name leaves the label
  EXPECT_EQ(p->FileLabel()->text().toStdString(), "大井05R単勝.htm");
  // A long path keeps both ends in view.
  const std::string path = "/home/user/velmora/data/2010/03月13日/" + std::string(40, 'x') + "/大井05R三連単07.htm";
  ui.SetProgressLabel(path);
  EXPECT_EQ(p->FileName().toStdString(), path);
  const QString shown = p->FileLabel()->text();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("/home/")) && shown.endsWith(QStringLiteral("三連単07.htm")) &&
              shown.contains(QChar(0x2026)))
      << shown.toStdString();
  ui.EndProgress();
  EXPECT_FALSE(p->isVisible());
}

TEST_F(ProgressTest, SizeLineCountsTheBytesOfTheRun) {
  ui.AddReceivedBytes(4096);  // no run: nowhere to count
  ui.BeginProgress(4);
  frmProgress* p = ui.ProgressWindow();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->SizeLabel()->text().toStdString(), "受信：0.0KB");
  ui.AddReceivedBytes(1024);
  ui.AddReceivedBytes(52 * 1024 + 700 - 1024);
  EXPECT_EQ(p->SizeLabel()->text().toStdString(), "受信：52.6KB");
  ui.EndProgress();
  ui.BeginProgress(4);  // a new run counts from nothing
  EXPECT_EQ(ui.ProgressWindow()->SizeLabel()->text().toStdString(), "受信：0.0KB");
  ui.EndProgress();
}

// Over the small main window at the screen's top-left corner the window
// would stand partly off the screen if merely centred on it.
TEST_F(ProgressTest, OpensWhollyOnTheScreenOverItsOwner) {
  QWidget owner;
  const QRect screen = owner.screen()->availableGeometry();
  owner.setGeometry(screen.left() + 2, screen.top() + 2, 200, 80);
  owner.show();
  ui.SetOwner(&owner);
  ui.BeginProgress(4);
  frmProgress* p = ui.ProgressWindow();
  ASSERT_NE(p, nullptr);
  test::Settle();
  EXPECT_GE(p->frameGeometry().left(), screen.left());
  EXPECT_GE(p->frameGeometry().top(), screen.top());
  EXPECT_TRUE(screen.contains(p->frameGeometry())) << p->frameGeometry().x() << "," << p->frameGeometry().y();
  // In the open, it stands centred on its owner.
  ui.EndProgress();
  owner.move(screen.center() - QPoint(100, 40));
  ui.BeginProgress(4);
  p = ui.ProgressWindow();
  test::Settle();
  EXPECT_LE(std::abs(p->frameGeometry().center().x() - owner.frameGeometry().center().x()), 1);
  ui.EndProgress();
  ui.SetOwner(nullptr);
}

TEST_F(ProgressTest, BarFillsInRedAndStartsOverAtTheMaximum) {
  frmProgress p;
  p.SetRestartPauseMs(60000);
  p.resize(p.size());
  ProgressStrip* bar = p.Bar();
  p.SetProgress(0);
  EXPECT_EQ(p.Maximum(), 10);  // nothing sensible given: 10
  p.SetProgress(4);
  for (int i = 0; i < 3; ++i) p.CountProgress();
  EXPECT_EQ(p.Count(), 3);
  EXPECT_DOUBLE_EQ(bar->Fraction(), 0.75);
  p.CountProgress();
  // The full bar stays a moment, then the bar starts over on the tool-tip colour.
  EXPECT_EQ(p.Count(), 0);
  EXPECT_TRUE(bar->Holding());
  EXPECT_EQ(bar->FilledWidth(), bar->width());
  EXPECT_DOUBLE_EQ(bar->Fraction(), 0.0);
  EXPECT_EQ(bar->Background(), QToolTip::palette().color(QPalette::ToolTipBase));
  p.CountProgress();
  EXPECT_EQ(p.Count(), 1);
  EXPECT_FALSE(p.Cancel());
}

// A pass that learns its real size on the way: the bar shows the same
// count against the new maximum and is full at the last page.
TEST_F(ProgressTest, AMaximumChangedMidPassKeepsTheCount) {
  ui.BeginProgress(39);
  frmProgress* p = ui.ProgressWindow();
  p->SetRestartPauseMs(60000);
  ui.StepProgress();
  ui.StepProgress();
  ui.SetProgressMaximum(4);
  EXPECT_EQ(p->Maximum(), 4);
  EXPECT_EQ(p->Count(), 2);
  EXPECT_DOUBLE_EQ(p->Bar()->Fraction(), 0.5);
  ui.SetProgressMaximum(0);  // nothing sensible: kept
  EXPECT_EQ(p->Maximum(), 4);
  ui.StepProgress();
  ui.StepProgress();
  EXPECT_TRUE(p->Bar()->Holding());
  EXPECT_EQ(p->Bar()->FilledWidth(), p->Bar()->width());
  ui.EndProgress();
}

TEST_F(ProgressTest, CancelStopsAPassBetweenPages) {
  // A pass on this thread: one page a step, the cancel flag read between pages.
  ui.BeginProgress(20);
  frmProgress* p = ui.ProgressWindow();
  p->SetRestartPauseMs(0);
  QTimer::singleShot(0, p, [p] { QTest::mouseClick(p->CancelButton(), Qt::LeftButton); });
  int pages = 0;
  for (; pages < 20 && !ui.IsCancelled(); ++pages) ui.StepProgress();
  EXPECT_TRUE(ui.IsCancelled());
  EXPECT_LT(pages, 20);
  EXPECT_EQ(p->Count(), 0);  // the bar was cleared
  ui.EndProgress();
  EXPECT_TRUE(ui.IsCancelled());  // until the window is made again
  ui.BeginProgress(20);
  EXPECT_FALSE(ui.IsCancelled());
  ui.EndProgress();
}

TEST_F(ProgressTest, EscapeDoesNotCloseTheWindow) {
  ui.BeginProgress(3);
  frmProgress* p = ui.ProgressWindow();
  QTest::keyClick(p, Qt::Key_Escape);
  EXPECT_TRUE(p->isVisible());
  EXPECT_FALSE(p->Cancel());
  ui.EndProgress();
}

TEST_F(ProgressTest, AnswersQueuedForTestsAreGivenWithoutABox) {
  ui.SetNextAnswer(MessageAnswer::Yes);
  ui.SetNextAnswer(MessageAnswer::Cancel);
  EXPECT_EQ(ui.ShowMessage("一つ目", "", MessageIcon::Question, MessageButtons::YesNo), MessageAnswer::Yes);
  EXPECT_EQ(ui.ShowMessage("二つ目", "", MessageIcon::Warning, MessageButtons::OkCancel), MessageAnswer::Cancel);
  EXPECT_EQ(ui.AnsweredMessages(), (std::vector<std::string>{"一つ目", "二つ目"}));
  ui.SetUnattended(true);
  EXPECT_EQ(ui.ShowMessage("三つ目", "", MessageIcon::Question, MessageButtons::YesNo), MessageAnswer::No);
  EXPECT_EQ(ui.ShowMessage("四つ目", "", MessageIcon::Warning, MessageButtons::OkCancel), MessageAnswer::Ok);
}

TEST_F(ProgressTest, LoginStepsGoToTheMainWindowBar) {
  struct Bar : LoginProgressView {
    int max = -1;
    int steps = 0;
    void ProgressMax(int m) override { max = m; }
    void Progress() override { ++steps; }
  } bar;
  ui.SetLoginProgressMax(3);  // nowhere to go yet: ignored
  ui.SetLoginProgressView(&bar);
  ui.SetLoginProgressMax(3);
  ui.StepLoginProgress();
  EXPECT_EQ(bar.max, 3);
  EXPECT_EQ(bar.steps, 1);
}

}  // namespace
}  // namespace velmora
