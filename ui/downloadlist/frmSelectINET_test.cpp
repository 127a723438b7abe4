// The download selection window over a meeting table: rows of
// 10- and 12-race meetings, the shortcuts, the masks, the day check, the
// ticks stored on every change, 表示, and a download from the window
// against the simulated site that updates its rows.
#include "ui/downloadlist/frmSelectINET.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/RacePaths.h"
#include "core/testsupport/TempDir.h"
#include "program/testsupport/SimOddsDay.h"
#include "tools/spat4sim/SimTestSite.h"
#include "ui/QtUserInterface.h"
#include "ui/UiStyle.h"
#include "ui/main/AppActions.h"
#include "ui/progress/frmProgress.h"
#include "ui/testsupport/QtTestApp.h"

namespace velmora {
namespace {

using windowlogic::Tick;

// The fixture clock starts on this day at 10:00, so the opening finds the shown meeting on the
// current day and shows no off-day message.
const DateTime kDay = DateTime::FromDate(2007, 3, 13);

// Builds a meeting of `races` races whose post times run every 30 minutes, starting at 14:30. Kai
// and Nichi make up the list text checked in the opening test.
KaisaiRecord Meeting(int races, std::int32_t course, DateTime date = kDay) {
  KaisaiRecord k;
  k.Date = date;
  k.Course = course;
  k.Kai = 12;
  k.Nichi = 3;
  k.RaceNo = races;
  // Race r goes in slot r-1 at 14*60+30*r minutes after midnight. For example, r=3 gives 930
  // minutes, which is 15:30; r=12 gives 20:00.
  for (int r = 1; r <= races; ++r) k.StartTime[static_cast<std::size_t>(r - 1)] = date.AddMinutes(14 * 60 + 30 * r);
  return k;
}

class DownloadListTest : public ::testing::Test {
 protected:
  // The Qt application must exist before any widget is built. Unattended mode keeps message boxes
  // from waiting; tests that check the answers switch it off and queue one answer per expected
  // message.
  DownloadListTest() {
    test::QtApp();
    ui.SetUnattended(true);
  }

  // The hooks record calls instead of downloading. The download hook copies meeting 0's odds flags
  // at call time, so a test can tell whether the ticks were stored before the pass. It returns
  // true as if the pass ran. Load is called before the window is ever shown.
  std::unique_ptr<frmSelectINET> Open() {
    DownloadListHooks hooks;
    hooks.download = [this](std::int32_t mask) {
      masks.push_back(mask);
      flagsAtDownload = main.Meetings()[0].DownloadOdds;
      return true;
    };
    hooks.showRace = [this](int meeting, int race) { shown.emplace_back(meeting, race); };
    auto w = std::make_unique<frmSelectINET>(main, std::move(hooks));
    w->Load();
    return w;
  }

  test::TempDir home;
  ManualClock clock{DateTime::FromCivil({2007, 3, 13, 10, 0, 0})};
  QtUserInterface ui;
  // Members initialise in declaration order, so home, clock and ui must precede env, and env must
  // precede main, which holds references into them.
  Environment env{home.path(), clock, ui};
  mMain main{env, ""};
  std::vector<std::int32_t> masks;
  std::vector<std::pair<int, int>> shown;
  // Starts zeroed, so a pass that never ran reads as no tick.
  KaisaiRecord::PerRace<std::int16_t> flagsAtDownload{};
};

TEST_F(DownloadListTest, OpensCentredWithTheMeetingListAndTheSidePanelClosed) {
  main.Meetings().Replace({Meeting(12, 61), Meeting(10, 57)});
  auto w = Open();
  EXPECT_EQ(w->windowTitle().toStdString(), "取得する情報を選択してください");
  // The width with the side panel closed; opening the panel widens it to 7635 twips.
  EXPECT_EQ(w->width(), ui::Twips(6240));
  ASSERT_EQ(w->MeetingList()->count(), 2);
  EXPECT_EQ(w->MeetingList()->itemText(0).toStdString(), "2007年03月13日(火)  第12回大井3日目");
  EXPECT_EQ(w->MeetingList()->currentIndex(), 0);
  EXPECT_FALSE(w->DesignatedList()->isEnabled());
  EXPECT_FALSE(w->DirectionList()->isEnabled());
  EXPECT_FALSE(w->CheckButton(0)->isEnabled());
  EXPECT_EQ(w->DirectionList()->currentText().toStdString(), "以後全部");
  // The meeting's date matches the clock's date, so there is no message and the download buttons
  // stay enabled.
  EXPECT_TRUE(ui.AnsweredMessages().empty());  // the meeting's own day: no message
  EXPECT_TRUE(w->DownloadButton(0)->isEnabled());
  EXPECT_EQ(w->DownloadButton(1)->toolTip().toStdString(),
            "チェックの入ったレースで、3連複以外のオッズをダウンロードします");
  // At the start, boxes 0 to 4 of the seven bet boxes are ticked.
  for (int c = 0; c < 7; ++c) EXPECT_EQ(w->BetBox(c)->isChecked(), c < 5) << c;
  EXPECT_EQ(w->TimeLabel(0)->text().toStdString(), "14:30");
}

// The 10-race meeting is shown first, so rows 10 and 11 start out hidden.
TEST_F(DownloadListTest, TenRaceMeetingHidesRowsElevenAndTwelveUntilATwelveRaceMeetingIsShown) {
  main.Meetings().Replace({Meeting(10, 57), Meeting(12, 61)});
  auto w = Open();
  EXPECT_EQ(w->RaceNoLabel(9)->text().toStdString(), "10R");
  for (int row : {10, 11}) {
    EXPECT_EQ(w->RaceNoLabel(row)->text().toStdString(), "");
    EXPECT_TRUE(w->TimeLabel(row)->isHidden());
    EXPECT_FALSE(w->ViewButton(row)->isEnabled());
    for (int k = 0; k < 3; ++k) {
      EXPECT_TRUE(w->Box(row, k)->isHidden());
      EXPECT_FALSE(w->Box(row, k)->isEnabled());
      // Hidden rows keep the "---" caption rather than a file time.
      EXPECT_EQ(w->Box(row, k)->text().toStdString(), "---");
    }
  }
  w->SelectMeeting(1);
  EXPECT_EQ(w->ShownMeeting(), 1);
  for (int row : {10, 11}) {
    EXPECT_EQ(w->RaceNoLabel(row)->text().toStdString(), std::to_string(row + 1) + "R");
    EXPECT_FALSE(w->TimeLabel(row)->isHidden());
    EXPECT_TRUE(w->ViewButton(row)->isEnabled());
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(w->Box(row, k)->isHidden());
    EXPECT_EQ(w->Box(row, 0)->text().toStdString(), "未取得");
  }
  // Going back to the 10-race meeting hides the extra rows again.
  w->SelectMeeting(0);
  EXPECT_TRUE(w->Box(11, 0)->isHidden());
}

TEST_F(DownloadListTest, SidePanelTicksFiveRBeforeAndAfter) {
  main.Meetings().Replace({Meeting(12, 61)});
  auto w = Open();
  w->OpenButton()->click();
  EXPECT_TRUE(w->SidePanelOpen());
  EXPECT_EQ(w->width(), ui::Twips(7635));
  EXPECT_TRUE(w->CheckButton(0)->isEnabled());
  // The designated list index is the race number minus 1, so index 4 is 5R.
  w->DesignatedList()->setCurrentIndex(4);  // 5R
  w->DirectionList()->setCurrentIndex(0);   // 以前全部
  w->CheckButton(0)->click();
  // 以前全部 at 5R ticks rows 0 to 4. The next step shows it never unticks the rows after it.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(w->Box(i, 0)->isChecked(), i <= 4) << i;
  w->DirectionList()->setCurrentIndex(1);  // 以後全部: every race ticked now, none unticked
  w->CheckButton(0)->click();
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(w->Box(i, 0)->isChecked()) << i;
  // 以後全部 alone, on the results column.
  w->CheckButton(2)->click();
  // The results column was empty, so 以後全部 from 5R ticks only rows 4 to 11.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(w->Box(i, 2)->isChecked(), i >= 4) << i;
  w->OpenButton()->click();
  EXPECT_EQ(w->width(), ui::Twips(6240));
  EXPECT_FALSE(w->CheckButton(0)->isEnabled());
}

TEST_F(DownloadListTest, SelectAllOnATickedColumnUnticksItAndPostTimeTicksOddsAndCard) {
  main.Meetings().Replace({Meeting(10, 57)});
  auto w = Open();
  w->AllButton(1)->click();
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(w->Box(i, 1)->isChecked()) << i;
  // Select-all ticks only races that exist; the 10-race meeting has no row 10.
  EXPECT_FALSE(w->Box(10, 1)->isChecked());  // no race 11
  w->Box(5, 1)->setChecked(false);
  // Only the first box decides: it is ticked, so the whole column is cleared, even though row 5
  // was off.
  w->AllButton(1)->click();  // first box ticked: the column is cleared
  for (int i = 0; i < 12; ++i) EXPECT_FALSE(w->Box(i, 1)->isChecked()) << i;
  // A post-time click toggles that row's odds and race card together and leaves the results
  // untouched.
  QTest::mouseClick(w->TimeLabel(3), Qt::LeftButton);
  EXPECT_TRUE(w->Box(3, 0)->isChecked());
  EXPECT_TRUE(w->Box(3, 1)->isChecked());
  EXPECT_FALSE(w->Box(3, 2)->isChecked());
  QTest::mouseClick(w->TimeLabel(3), Qt::LeftButton);
  EXPECT_FALSE(w->Box(3, 0)->isChecked());
  EXPECT_FALSE(w->Box(3, 1)->isChecked());
}

TEST_F(DownloadListTest, DownloadsStoreTheTicksFirstAndUseTheirMasks) {
  main.Meetings().Replace({Meeting(12, 61)});
  auto w = Open();
  w->Box(2, 0)->setChecked(true);
  w->DownloadButton(0)->click();
  for (int c = 0; c < 7; ++c) w->BetBox(c)->setChecked(c == 0 || c == 2 || c == 6);
  w->DownloadButton(1)->click();
  ASSERT_EQ(masks.size(), 2u);
  // The full download passes 255. The limited one with boxes 0, 2 and 6 ticked passes 69 = 1+4+64,
  // one bit per ticked box.
  EXPECT_EQ(masks[0], 255);
  EXPECT_EQ(masks[1], 69);
  // The hook saw the flag, so the ticks were stored before the pass ran.
  EXPECT_EQ(flagsAtDownload[2], 1);  // the pass saw the tick
  // No file came: the tick stays for the next pass, the controls are back.
  EXPECT_TRUE(w->Box(2, 0)->isChecked());
  EXPECT_TRUE(w->MeetingList()->isEnabled());
  EXPECT_TRUE(w->Box(2, 0)->isEnabled());
  EXPECT_TRUE(w->DownloadButton(1)->isEnabled());
}

// With nothing ticked the buttons say so and run no pass (no login).
TEST_F(DownloadListTest, NothingTickedSaysSoInsteadOfDownloading) {
  main.Meetings().Replace({Meeting(12, 61)});
  auto w = Open();
  // Attended from here on, so each nothing-ticked message is recorded with its queued Ok.
  ui.SetUnattended(false);
  for (int button : {0, 1}) {
    ui.SetNextAnswer(MessageAnswer::Ok);
    w->DownloadButton(button)->click();
  }
  EXPECT_TRUE(masks.empty());
  ASSERT_EQ(ui.AnsweredMessages().size(), 2u);
  EXPECT_EQ(ui.AnsweredMessages()[0], windowlogic::NothingTickedText());
  EXPECT_TRUE(w->DownloadButton(0)->isEnabled());
  w->Box(5, 2)->setChecked(true);
  // One tick in any column is enough for a pass to run.
  w->DownloadButton(0)->click();
  EXPECT_EQ(masks.size(), 1u);
}

TEST_F(DownloadListTest, AnotherDayShowsTheMessageAndDisablesDownloadsUnlessDebug) {
  main.Meetings().Replace({Meeting(12, 61)});
  // The next day at 10:00 is not meeting 0's day, so the opening shows the off-day message.
  clock.Set(DateTime::FromCivil({2007, 3, 14, 10, 0, 0}));
  ui.SetUnattended(false);
  ui.SetNextAnswer(MessageAnswer::Ok);
  // Two answers are queued, one for each opening below.
  ui.SetNextAnswer(MessageAnswer::Ok);
  {
    auto w = Open();
    ASSERT_EQ(ui.AnsweredMessages().size(), 1u);
    EXPECT_EQ(ui.AnsweredMessages()[0], windowlogic::kOffDayMessage);
    EXPECT_FALSE(w->DownloadButton(0)->isEnabled());
    EXPECT_FALSE(w->DownloadButton(1)->isEnabled());
    // A pass elsewhere ends: the buttons stay off.
    main.Meetings().RefreshFileTimes([](const KaisaiRecord& k) { return RaceFileTimes(k); });
    EXPECT_FALSE(w->DownloadButton(0)->isEnabled());
  }
  // With the debug switch on, the message still shows (two answers in total), but the buttons stay
  // enabled.
  main.DebugSwitch = true;
  auto w = Open();
  ASSERT_EQ(ui.AnsweredMessages().size(), 2u);
  EXPECT_TRUE(w->DownloadButton(0)->isEnabled());
  EXPECT_TRUE(w->DownloadButton(1)->isEnabled());
}

TEST_F(DownloadListTest, DesignatedLastRaceBecomesARaceThatExistsAfterASwitch) {
  main.Meetings().Replace({Meeting(12, 61), Meeting(10, 57)});
  auto w = Open();
  // The designated race starts at index 1.
  EXPECT_EQ(w->DesignatedList()->currentIndex(), 1);  // starts at 2R
  w->OpenButton()->click();
  // The activation signal is what makes the window remember 12R; setting the index only mirrors
  // what the user would see.
  emit w->DesignatedList()->activated(11);  // 12R chosen
  w->DesignatedList()->setCurrentIndex(11);
  w->SelectMeeting(1);
  // The 10-race meeting's list holds 10 entries, so the remembered 12R falls back to its last
  // race, 10R.
  EXPECT_EQ(w->DesignatedList()->count(), 10);
  EXPECT_EQ(w->DesignatedList()->currentText().toStdString(), "10R");
  // One meeting of a later day than the second entry: the first race.
  main.Meetings().Replace({Meeting(12, 61)});
  EXPECT_EQ(w->DesignatedList()->currentIndex(), 0);
}

TEST_F(DownloadListTest, TicksAreStoredOnSwitchAndOnClose) {
  main.Meetings().Replace({Meeting(12, 61), Meeting(10, 57)});
  auto w = Open();
  w->Box(2, 0)->setChecked(true);
  w->SelectMeeting(1);
  // Switching meetings stores meeting 0's ticks before meeting 1 is drawn from its own flags.
  EXPECT_EQ(main.Meetings()[0].DownloadOdds[2], 1);
  EXPECT_EQ(main.Meetings()[1].DownloadOdds[2], 0);  // not carried over
  EXPECT_FALSE(w->Box(2, 0)->isChecked());
  w->Box(7, 2)->setChecked(true);
  w->SelectMeeting(0);
  EXPECT_TRUE(w->Box(2, 0)->isChecked());  // meeting 0's own ticks again
  // Switching back stores meeting 1's results tick in the same way.
  EXPECT_EQ(main.Meetings()[1].DownloadSeiseki[7], 1);
  w->Box(4, 1)->setChecked(true);
  w->show();
  w->CloseButton()->click();
  // Closing stores the ticks of the meeting shown at the time, which is meeting 0.
  EXPECT_EQ(main.Meetings()[0].DownloadRaceform[4], 1);
}

// The ticks are reached by Tab and turned by Space, as clicks turn them.
TEST_F(DownloadListTest, SpaceTurnsTheTickWithTheFocus) {
  main.Meetings().Replace({Meeting(12, 61)});
  auto w = Open();
  w->show();
  w->activateWindow();
  // The key clicks below need the window active, so the box can hold the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  QCheckBox* box = w->Box(3, 1);
  box->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(box->hasFocus());
  const bool before = box->isChecked();
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_NE(box->isChecked(), before);
  QTest::keyClick(box, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), box) << "Tab goes on";
  w->CloseButton()->click();
  // The stored flag is the box's state after Space flipped it.
  EXPECT_EQ(main.Meetings()[0].DownloadRaceform[3], before ? 0 : 1);
}

TEST_F(DownloadListTest, ViewOpensTheOddsBrowserAtTheRowsRaceOfTheShownMeeting) {
  main.Meetings().Replace({Meeting(12, 61), Meeting(10, 57)});
  auto w = Open();
  w->SelectMeeting(1);
  w->ViewButton(4)->click();
  ASSERT_EQ(shown.size(), 1u);
  // Row 4 maps to race 5; the meeting index is the one shown, not 0.
  EXPECT_EQ(shown[0], std::make_pair(1, 5));
}

TEST_F(DownloadListTest, FileTimesOnDiskShowInBlue) {
  main.Meetings().Replace({Meeting(12, 61)});
  const auto file = RaceFilePath(env.programFolder.DataFolder(main.Settings), kDay, 61, 1, "オッズ.ODD");
  std::filesystem::create_directories(file.parent_path());
  // The file is written relative to the temporary home, so it lands in the data folder path
  // computed above.
  home.Write(std::filesystem::relative(file, home.path()).string(), "x");
  auto w = Open();  // the opening refreshes the file times
  const std::string caption = w->Box(0, 0)->text().toStdString();
  EXPECT_EQ(caption, main.Meetings()[0].OddsTime[0].Format("hh:nn") + "現在");
  // A file on disk gives a blue caption with its time; a missing one gives black 未取得.
  EXPECT_EQ(w->Box(0, 0)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(w->Box(0, 1)->text().toStdString(), "未取得");
  EXPECT_EQ(w->Box(0, 1)->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

// The whole road: F2 of the program's actions opens the window, the ticks
// of race 1 (post-time click: odds and race card) go to the simulated site
// in one pass with the progress window, and the row shows the new files.
TEST(DownloadListWindow, DownloadFromTheWindowUpdatesItsRows) {
  test::QtApp();
  test::TempDir home;
  // The clock is shared with the simulated site; both stand on the same meeting day.
  auto clock = std::make_shared<ManualClock>(DateTime::FromCivil({2024, 5, 20, 23, 0, 0}));
  spat4sim::SimTestSite sim;
  ASSERT_TRUE(sim.Start(9, DateTime::FromDate(2024, 5, 20), clock)) << sim.error;
  QtUserInterface ui;
  ui.SetUnattended(true);
  Environment env{home.path(), *clock, ui};
  mMain m(env, "");
  // The meeting table must be filled before the window can list anything.
  ASSERT_TRUE(test::DownloadSimulatedMeetings(m, env, sim.site));
  AppActions actions(m, sim.site);
  EXPECT_TRUE(actions.IsAvailable(MainAction::ShowDownloadList));
  // The window is modeless and not returned, so it is found among the visible top-level widgets.
  actions.ShowDownloadList(nullptr);
  frmSelectINET* w = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* f = qobject_cast<frmSelectINET*>(top); f && f->isVisible()) w = f;
  }
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(ui.AnsweredMessages().empty());
  EXPECT_EQ(w->Box(0, 0)->text().toStdString(), "未取得");
  // The post-time click ticks race 1's odds and race card.
  QTest::mouseClick(w->TimeLabel(0), Qt::LeftButton);
  bool progressSeen = false;
  QTimer watcher;
  // The 1 ms timer can only fire while the click below is still running, which shows the pass
  // turns the event loop. Each time it fires, it checks the progress window and that the meeting
  // list is disabled.
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (frmProgress* p = ui.ProgressWindow(); p && p->isVisible()) progressSeen = true;
    if (w->Downloading()) {
      EXPECT_FALSE(w->MeetingList()->isEnabled());
    }
  });
  watcher.start(1);
  w->DownloadButton(0)->click();
  watcher.stop();
  EXPECT_TRUE(progressSeen);
  const KaisaiRecord& k = m.Meetings()[0];
  ASSERT_FALSE(k.OddsTime[0].IsEmpty());
  ASSERT_FALSE(k.RaceformTime[0].IsEmpty());
  EXPECT_EQ(w->Box(0, 0)->text().toStdString(), k.OddsTime[0].Format("hh:nn") + "現在");
  EXPECT_EQ(w->Box(0, 1)->text().toStdString(), k.RaceformTime[0].Format("hh:nn") + "現在");
  EXPECT_EQ(w->Box(0, 0)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  // The files came, so race 1's odds request is cleared.
  EXPECT_FALSE(w->Box(0, 0)->isChecked());  // done: the request went
  EXPECT_EQ(w->Box(1, 0)->text().toStdString(), "未取得");
  EXPECT_TRUE(w->MeetingList()->isEnabled());
  w->close();
  // The window deletes itself on close through a deferred delete. Flushing it here destroys the
  // window before the site and temporary folder go.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace velmora
