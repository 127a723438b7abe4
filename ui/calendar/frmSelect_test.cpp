// The meeting calendar over day folders: the year built in
// slices, an empty year, 25 days in 26 rows, broken and missing meeting
// files left out, the year bounds, and double-clicks on the header and on a
// day (the meeting table and the main window follow, or the day's damaged
// file is named).
#include "ui/calendar/frmSelect.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/testsupport/TempDir.h"
#include "program/MeetingDays.h"
#include "spat4/clsKaisaiInfo.h"
#include "ui/QtUserInterface.h"
#include "ui/main/AppActions.h"
#include "ui/main/frmMain.h"
#include "ui/testsupport/QtTestApp.h"

namespace velmora {
namespace {

class CalendarTest : public ::testing::Test {
 protected:
  CalendarTest() {
    test::QtApp();
    ui.SetUnattended(true);
  }

  std::filesystem::path DataFolder() const { return env.programFolder.DataFolder(main.Settings); }

  // KaisaiInfo.KAI of a day with one meeting per course given.
  void SaveDay(DateTime day, std::vector<std::int32_t> courses, int kai = 12, int nichi = 3) {
    std::vector<KaisaiRecord> meetings;
    for (std::int32_t c : courses) {
      KaisaiRecord k;
      k.Date = day;
      k.Course = c;
      k.Kai = static_cast<std::int16_t>(kai);
      k.Nichi = static_cast<std::int16_t>(nichi);
      k.RaceNo = 10;
      for (int r = 1; r <= 10; ++r) k.StartTime[static_cast<std::size_t>(r - 1)] = day.AddMinutes(14 * 60 + 30 * r);
      meetings.push_back(k);
    }
    clsKaisaiInfo info(env);
    info.SetFolder(DataFolder());
    std::filesystem::create_directories(DayFolder(DataFolder(), day));
    ASSERT_TRUE(info.SaveKaisaiInfo(meetings));
  }

  std::unique_ptr<frmSelect> OpenAt(int year) {
    auto w = std::make_unique<frmSelect>(main);
    w->Load();
    if (year != w->Year()) w->ShowYear(year);
    return w;
  }

  test::TempDir home;
  ManualClock clock{DateTime::FromCivil({2026, 12, 13, 10, 0, 0})};
  QtUserInterface ui;
  Environment env{home.path(), clock, ui};
  mMain main{env, ""};
};

TEST_F(CalendarTest, AnEmptyYearShowsTwentyEmptyRowsAndWritesNoFile) {
  auto w = OpenAt(2026);
  EXPECT_EQ(w->windowTitle().toStdString(), "開催日選択");
  EXPECT_EQ(w->YearLabel()->text().toStdString(), "2026");
  EXPECT_TRUE(w->Building());
  QTRY_VERIFY(!w->Building());
  EXPECT_EQ(w->Grid().RowCount(), 20);
  EXPECT_EQ(w->CalendarView().model()->rowCount(), 20);
  EXPECT_EQ(w->CalendarView().model()->index(0, 1).data().toString().toStdString(), "コース1");
  EXPECT_FALSE(std::filesystem::exists(windowlogic::ScheduleFilePath(ScheduleFolder(env), 2026)));
}

TEST_F(CalendarTest, TwentyFiveDaysGiveTwentySixRowsBuiltInSlices) {
  for (int i = 0; i < 25; ++i) SaveDay(DateTime::FromDate(2025, 4, 1).AddDays(i * 3), {i % 2 ? 57 : 61});
  // Day folders without a usable meeting file are left out, without a message.
  std::filesystem::create_directories(DayFolder(DataFolder(), DateTime::FromDate(2025, 2, 1)));
  home.Write(
      std::filesystem::relative(DayFolder(DataFolder(), DateTime::FromDate(2025, 2, 2)) / "KaisaiInfo.KAI", home.path())
          .string(),
      "\x81\x40garbage\r\n");
  home.Write(
      std::filesystem::relative(DayFolder(DataFolder(), DateTime::FromDate(2025, 2, 3)) / "KaisaiInfo.KAI", home.path())
          .string(),
      "[KaisaiInfo]\r\nKaisaiNo=1\r\nUpdate=2025/02/03 10:00\r\n[KaisaiID99]\r\nCourse=61\r\n");
  auto w = OpenAt(2025);
  QSignalSpy shown(w.get(), &frmSelect::YearShown);
  QCoreApplication::processEvents();
  EXPECT_TRUE(w->Building());  // one slice per turn of the event loop
  QTRY_VERIFY(!w->Building());
  ASSERT_EQ(shown.count(), 1);
  EXPECT_EQ(w->Grid().RowCount(), 26);
  EXPECT_EQ(w->CalendarView().model()->rowCount(), 26);
  EXPECT_EQ(w->Grid().Text(1, 0), "04月01日(火)");
  EXPECT_EQ(w->Grid().Text(1, 1), "第12回大井3日");
  EXPECT_EQ(w->Grid().Text(2, 1), "第12回船橋3日");
  EXPECT_TRUE(ui.AnsweredMessages().empty());
  const std::string file = test::TempDir::Read(windowlogic::ScheduleFilePath(ScheduleFolder(env), 2025));
  EXPECT_EQ(file.substr(0, 19), "2025/04/01,611203\r\n");
}

TEST_F(CalendarTest, YearButtonsStopAtTheCurrentYearAnd1900) {
  SaveDay(DateTime::FromDate(2025, 6, 2), {61, 57});
  auto w = OpenAt(2026);
  w->UpDownButton(1)->click();
  EXPECT_EQ(w->Year(), 2026);
  w->UpDownButton(0)->click();  // a year change drops the build under way
  EXPECT_EQ(w->Year(), 2025);
  QTRY_VERIFY(!w->Building());
  EXPECT_EQ(w->Grid().Text(1, 2), "第12回船橋3日");
  w->ShowYear(1901);
  w->UpDownButton(0)->click();
  EXPECT_EQ(w->YearLabel()->text().toStdString(), "1900");
  w->UpDownButton(0)->click();
  EXPECT_EQ(w->Year(), 1900);
  w->FinishBuild();
  EXPECT_EQ(w->Grid().RowCount(), 20);
}

TEST_F(CalendarTest, DoubleClickOnTheHeaderDoesNothingAndOnADayLoadsItIntoTheMainWindow) {
  SaveDay(DateTime::FromDate(2025, 3, 13), {61, 57}, 12, 3);
  const SiteConfig site;
  AppActions actions(main, site);
  EXPECT_TRUE(actions.IsAvailable(MainAction::ShowCalendar));
  frmMain window(main, site, actions);
  window.DrawKaisaiInfo();
  const QString before = window.CourseLabel()->text();
  actions.ShowCalendar(&window);
  auto* w = window.findChild<frmSelect*>();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isVisible());
  w->ShowYear(2025);
  QTRY_VERIFY(!w->Building());
  QTableView& view = w->CalendarView();
  auto click = [&](int row) {
    const QRect cell = view.visualRect(view.model()->index(row, 0));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cell.center());
  };
  click(0);  // the header
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(main.Meetings().Count(), 0);
  click(2);  // an empty row
  EXPECT_TRUE(w->isVisible());
  QSignalSpy loaded(w, &frmSelect::DayLoaded);
  QPointer<frmSelect> guard(w);
  click(1);
  EXPECT_EQ(loaded.count(), 1);
  ASSERT_EQ(main.Meetings().Count(), 2);
  EXPECT_EQ(main.Meetings()[0].Date, DateTime::FromDate(2025, 3, 13));
  EXPECT_EQ(main.Meetings()[1].Course, 57);
  EXPECT_NE(window.CourseLabel()->text(), before);
  EXPECT_TRUE(window.CourseLabel()->text().contains(QStringLiteral("大井")));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());  // closed (and gone)
  // The day has its meetings but no race file: it is shown, and said.
  ASSERT_FALSE(ui.AnsweredMessages().empty());
  EXPECT_NE(ui.AnsweredMessages().back().find("2025年03月13日の開催情報を読み込みましたが"), std::string::npos)
      << ui.AnsweredMessages().back();
}

// A day with any race file of any meeting loads without a word.
TEST_F(CalendarTest, ADayWithRaceFilesLoadsWithoutAMessage) {
  const DateTime day = DateTime::FromDate(2025, 3, 13);
  SaveDay(day, {61, 57}, 12, 3);
  ASSERT_TRUE(WriteFileAtomic(RaceFilePath(DataFolder(), day, 57, 4, "出馬表.RF"), "x\r\n"));
  auto w = OpenAt(2025);
  w->FinishBuild();
  const std::size_t before = ui.AnsweredMessages().size();
  w->DoubleClickRow(1);
  ASSERT_EQ(main.Meetings().Count(), 2);
  EXPECT_EQ(ui.AnsweredMessages().size(), before);
}

// Enter opens the day under the row cursor as a double-click does; on the
// header it does nothing and the dialog stays.
TEST_F(CalendarTest, EnterOpensTheDayUnderTheRowCursor) {
  SaveDay(DateTime::FromDate(2025, 3, 13), {61, 57}, 12, 3);
  const SiteConfig site;
  AppActions actions(main, site);
  frmMain window(main, site, actions);
  actions.ShowCalendar(&window);
  auto* w = window.findChild<frmSelect*>();
  ASSERT_NE(w, nullptr);
  w->ShowYear(2025);
  QTRY_VERIFY(!w->Building());
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  QTableView& view = w->CalendarView();
  view.setFocus(Qt::TabFocusReason);
  view.setCurrentIndex(view.model()->index(0, 0));
  QSignalSpy loaded(w, &frmSelect::DayLoaded);
  QTest::keyClick(&view, Qt::Key_Return);  // the header
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(loaded.count(), 0);
  QTest::keyClick(&view, Qt::Key_Down);
  ASSERT_EQ(view.currentIndex().row(), 1);
  QTest::keyClick(&view, Qt::Key_Enter);
  EXPECT_EQ(loaded.count(), 1);
  ASSERT_EQ(main.Meetings().Count(), 2);
  EXPECT_EQ(main.Meetings()[0].Date, DateTime::FromDate(2025, 3, 13));
}

// A day shown in the calendar whose file was damaged since: the double-click
// names the file and its line and leaves the main window's day as it was.
TEST_F(CalendarTest, DoubleClickOnADamagedDayNamesItsFile) {
  SaveDay(DateTime::FromDate(2025, 3, 13), {61}, 12, 3);
  auto w = OpenAt(2025);
  QTRY_VERIFY(!w->Building());
  const std::filesystem::path file = DayFolder(DataFolder(), DateTime::FromDate(2025, 3, 13)) / "KaisaiInfo.KAI";
  const std::string bytes = test::TempDir::Read(file);
  ASSERT_TRUE(WriteFileAtomic(file, bytes.substr(0, bytes.size() / 2)));
  QSignalSpy loaded(w.get(), &frmSelect::DayLoaded);
  ui.SetNextAnswer(MessageAnswer::Ok);
  QTableView& view = w->CalendarView();
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(1, 0)).center());
  EXPECT_EQ(loaded.count(), 0);
  EXPECT_EQ(main.Meetings().Count(), 0);
  ASSERT_EQ(ui.AnsweredMessages().size(), 1u);
  EXPECT_EQ(ui.AnsweredMessages()[0].rfind("開催情報ファイルが壊れています: " + PathToUtf8(file) + " 行 ", 0), 0u)
      << ui.AnsweredMessages()[0];
}

// A schedule file that cannot be written (here a folder in its place): the
// window shows the days it found and says the file was not written.
TEST_F(CalendarTest, AScheduleFileThatCannotBeWrittenIsSaid) {
  SaveDay(DateTime::FromDate(2025, 3, 13), {61}, 12, 3);
  const auto file = windowlogic::ScheduleFilePath(ScheduleFolder(env), 2025);
  std::filesystem::create_directories(file);
  ui.SetNextAnswer(MessageAnswer::Ok);
  auto w = OpenAt(2025);
  QTRY_VERIFY(!w->Building());
  EXPECT_EQ(w->Grid().Text(1, 1), "第12回大井3日");
  ASSERT_EQ(ui.AnsweredMessages().size(), 1u);
  EXPECT_EQ(ui.AnsweredMessages()[0].rfind("開催日一覧 " + PathToUtf8(file) + " を書き込めません", 0), 0u)
      << ui.AnsweredMessages()[0];
}

}  // namespace
}  // namespace velmora
