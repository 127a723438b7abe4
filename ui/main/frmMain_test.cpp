/*
 * Exercises frmMain against a FakeActions recorder, a ManualClock, a ScriptedUserInterface that
 * records each message and scripts the answers, and an Environment rooted in a temporary folder.
 * Each test builds the window through Make(), which swaps the page opener for a recorder and drops
 * the login bar's pause. It then calls Load, OnRaceTimer or DrawKaisaiInfo, or triggers menu items
 * and buttons found by object name. Finally it checks the labels, the recorded messages and the
 * calls the fake saw. The meeting table is filled directly with Oi() records, and clock.Set moves
 * "now", which alone decides which race the window calls next.
 */
#include "ui/main/frmMain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <set>

#include "core/AtomicFile.h"
#include "core/ScriptedUserInterface.h"
#include "core/testsupport/ScopedZone.h"
#include "core/testsupport/TempDir.h"
#include "program/SettingsFile.h"
#include "ui/TextFit.h"
#include "ui/main/clsTray.h"
#include "ui/progress/ProgressStrip.h"
#include "ui/testsupport/QtTestApp.h"

namespace velmora {
namespace {

// The actions the window calls, recorded.
struct FakeActions : MainWindowActions {
  // Only the meeting download is offered by default, so IsAvailable is false for every other
  // action until a test inserts it or replaces the set; the window disables the matching menus and
  // button from these answers.
  std::set<MainAction> available{MainAction::DownloadMeetings};
  // Hooks run inside DownloadMeetings and SchedulerTick, so a test can change the meeting table or
  // call back into the window while an action is still running.
  std::function<void()> onDownload;
  std::function<void()> onTick;
  // Returned by every SchedulerTick; the OddsTime test later sets {Failed, true} to make a tick
  // end the program.
  ActionResult tickResult{ActionStatus::Done, false};
  int downloads = 0;
  int ticks = 0;
  int patAll = 0;
  std::vector<RaceFileKind> reconverts;
  std::filesystem::path profile;
  // Each (meeting, race) pair the window asked the odds browser to open, in order.
  std::vector<std::pair<int, int>> browsers;
  // Default-constructed until a test sets the message and outcome with ActionResult::Of.
  ActionResult archiveResult{};

  bool IsAvailable(MainAction a) const override { return available.count(a) > 0; }
  ActionResult DownloadMeetings() override {
    // Counted before the hook runs, so a nested call that the window lets through would show up as
    // an extra count.
    ++downloads;
    if (onDownload) onDownload();
    return {ActionStatus::Done, false};
  }
  ActionResult OutputPatAllData() override {
    ++patAll;
    return {ActionStatus::Done, false};
  }
  ActionResult OutputPatKaisaiInfo() override { return {ActionStatus::Done, false}; }
  ActionResult Reconvert(RaceFileKind kind) override {
    reconverts.push_back(kind);
    return {ActionStatus::Done, false};
  }
  ActionResult ArchiveDay() override { return archiveResult; }
  // Records the time-event profile path the window passes; returning true lets Load go on as if
  // the events were loaded.
  bool StartScheduler(const std::filesystem::path& p) override {
    profile = p;
    return true;
  }
  ActionResult SchedulerTick() override {
    // Counted on entry: a re-entered OnRaceTimer that the window skips never reaches here, which
    // is how the skip is observed.
    ++ticks;
    if (onTick) onTick();
    return tickResult;
  }
  void ShowDownloadList(QWidget*) override {}
  void ShowCalendar(QWidget*) override {}
  void ShowOddsBrowser(QWidget*, int meeting, int race) override { browsers.emplace_back(meeting, race); }
};

// A civil time on the same day Oi() uses, seconds defaulting to 0.
DateTime At(int h, int m, int s = 0) { return DateTime::FromCivil({2010, 3, 13, h, m, s}); }

// 第13回大井3日目 on Saturday 2010-03-13, races at 10:00, 10:30 and 11:00.
KaisaiRecord Oi(DateTime day = DateTime::FromDate(2010, 3, 13)) {
  // Course is set as a plain code and not interpreted here; RaceNo 3 matches the three start times
  // filled below.
  KaisaiRecord k;
  k.Date = day;
  k.Kai = 13;
  k.Nichi = 3;
  k.Course = 61;
  k.RaceNo = 3;
  // Post times are minutes after the day's start: r=1 gives 600 (10:00), r=2 gives 630 (10:30),
  // r=3 gives 660 (11:00), each stored in the slot KaisaiRecord::Slot maps the race number to.
  for (int r = 1; r <= 3; ++r) k.StartTime[KaisaiRecord::Slot(r)] = day.AddMinutes(600 + 30 * (r - 1));
  return k;
}

struct MainWindowTest : ::testing::Test {
  // Makes sure a Qt application exists before any test creates a widget.
  MainWindowTest() { test::QtApp(); }

  test::TempDir dir;
  // 10:15 lies between races 1 and 2, so without a clock change the next race is 2R at 10:30.
  ManualClock clock{At(10, 15)};
  ScriptedUserInterface ui;
  Environment env{dir.path(), clock, ui};
  SiteConfig site;
  FakeActions actions;
  // An empty command line leaves OddsTimeMode off, so the timer only redraws and Load may ask
  // about stale meetings.
  mMain state{env, ""};
  std::vector<QUrl> opened;

  // The recorder returns true, so pages and folders count as opened; a pause of 0 clears a full
  // login bar at once.
  std::unique_ptr<frmMain> Make() {
    auto w = std::make_unique<frmMain>(state, site, actions);
    w->SetUrlOpener([this](const QUrl& url) {
      opened.push_back(url);
      return true;
    });
    w->SetRestartPauseMs(0);
    return w;
  }
  QAction* Item(frmMain& w, const char* name) {
    // EXPECT rather than ASSERT: a missing item is reported and null comes back, which the menu
    // loop checks before using it.
    auto* a = w.findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  static std::string Text(const QLabel* l) { return l->text().toStdString(); }
  void ExpectRace(frmMain& w, const char* race, const char* time) {
    EXPECT_EQ(Text(w.RaceNoLabel()), race);
    EXPECT_EQ(Text(w.TimeLabel()), time);
  }
};

// No answer is scripted, so the start-up question gets No and nothing is downloaded; the labels
// then show the placeholders for an empty table.
TEST_F(MainWindowTest, EmptyTableShowsPlaceholdersAfterAskingForMeetings) {
  auto w = Make();
  w->Load();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "開催情報が取得されていません。取得しますか？");
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Question);
  EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(actions.downloads, 0);  // answered No
  EXPECT_EQ(Text(w->CourseLabel()), "開催情報を取得してください");
  EXPECT_EQ(Text(w->DateLabel()), "------");
  ExpectRace(*w, "1R", "--:--");
  EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("ベルモラ SPAT4")));
  EXPECT_TRUE(w->RaceTimer().isActive());
  EXPECT_EQ(w->RaceTimer().interval(), 5000);
}

// The times are Japan's everywhere; away from Japan's zone the title says so.
TEST_F(MainWindowTest, TitleSaysJapanTimeWhereTheMachineKeepsAnotherZone) {
  // Etc/GMT+12 is twelve hours behind UTC and Kiritimati fourteen ahead; both extremes must add
  // the suffix, and only Japan's own zone leaves the title bare.
  const std::pair<const char*, const char*> cases[] = {{"Asia/Tokyo", "ベルモラ SPAT4"},
                                                       {"Etc/GMT+12", "ベルモラ SPAT4 [日本時間]"},
                                                       {"Pacific/Kiritimati", "ベルモラ SPAT4 [日本時間]"}};
  for (const auto& [zone, title] : cases) {
    test::ScopedZone inZone(zone);
    // The window is made inside the scope, so its title is computed while the zone is in force.
    EXPECT_EQ(Make()->windowTitle().toStdString(), title) << zone;
  }
}

TEST_F(MainWindowTest, YesDownloadsTheMeetingsAndDrawsThem) {
  ui.SetNextAnswer(MessageAnswer::Yes);
  // The table is filled during the download, so the labels drawn after the answer already show the
  // meeting; 2R follows from the 10:15 clock.
  actions.onDownload = [this] { state.Meetings().Replace({Oi()}); };
  auto w = Make();
  w->Load();
  EXPECT_EQ(actions.downloads, 1);
  EXPECT_EQ(Text(w->CourseLabel()), "第13回大井3日目");
  EXPECT_EQ(Text(w->DateLabel()), "2010年03月13日(土) ");
  ExpectRace(*w, "2R", "10:30");
}

// A damaged meeting file of the last date shows no day: the window names the
// file and its line before it asks for the meetings.
TEST_F(MainWindowTest, ADamagedMeetingFileIsNamedBeforeTheQuestion) {
  // The settings name the last date and the meeting file for it stops partway through its third
  // line, so reading it fails and the table stays empty.
  dir.Write("Spat4Velmora.INI", "[Position]\r\nLastDate=2010/03/13\r\n[PrivateInfo]\r\nID=1\r\n");
  dir.Write("data/2010/03月13日/KaisaiInfo.KAI", "[KaisaiInfo]\r\nKaisaiNo=1\r\nUpd");
  state.StartUp();
  ASSERT_EQ(state.Meetings().Count(), 0);
  auto w = Make();
  w->Load();
  // Two messages in order: the warning that names the file and line, then the download question.
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, state.MeetingFileError());
  EXPECT_NE(ui.messages[0].text.find("KaisaiInfo.KAI 行 3: "), std::string::npos) << ui.messages[0].text;
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(ui.messages[1].text, "開催情報が取得されていません。取得しますか？");
  EXPECT_EQ(Text(w->DateLabel()), "------");
}

TEST_F(MainWindowTest, OnlyAStaleMeetingAsks) {
  struct Case {
    DateTime meeting;
    bool asks;
  };
  // The meeting on the clock's day, the day before and the day after: only the earlier day counts
  // as stale and asks.
  for (const Case& c : {Case{DateTime::FromDate(2010, 3, 13), false}, Case{DateTime::FromDate(2010, 3, 12), true},
                        Case{DateTime::FromDate(2010, 3, 14), false}}) {
    // Messages are cleared per case so each count covers only that Load.
    ui.messages.clear();
    state.Meetings().Replace({Oi(c.meeting)});
    auto w = Make();
    w->Load();
    EXPECT_EQ(ui.messages.size(), c.asks ? 1u : 0u) << c.meeting.Format("yyyy/mm/dd");
  }
}

TEST_F(MainWindowTest, NextRaceFollowsTheClockAndSaysWhenTheDayIsOver) {
  state.Meetings().Replace({Oi()});
  actions.available.insert(MainAction::ShowOddsBrowser);
  auto w = Make();
  w->Load();
  w->show();
  ExpectRace(*w, "2R", "10:30");
  struct Step {
    DateTime now;
    int next;
    const char* race;
    const char* time;
  };
  // At 10:29:59 race 2 is still later than now; at exactly 10:30:00 it is not, so race 3 follows;
  // after 11:00 no race qualifies, NextRace gives 0 and the box reports the finished day with its
  // last race.
  for (const Step& s : {Step{At(10, 29, 59), 2, "2R", "10:30"}, Step{At(10, 30, 0), 3, "3R", "11:00"},
                        Step{At(11, 30), 0, "終了", "最終3R"}, Step{At(23, 59), 0, "終了", "最終3R"}}) {
    clock.Set(s.now);
    EXPECT_EQ(w->NextRace(), s.next) << s.now.Format("hh:nn:ss");
    w->OnRaceTimer();
    ExpectRace(*w, s.race, s.time);
  }
  // A full redraw must keep the finished-day text rather than fall back to a race number.
  w->DrawKaisaiInfo();
  ExpectRace(*w, "終了", "最終3R");
  EXPECT_TRUE(w->RaceNoLabel()->toolTip().contains(QStringLiteral("最終3R 11:00発走")));
  // A click on the finished day opens its last race.
  QTest::mouseClick(w->RaceNoLabel(), Qt::LeftButton);
  EXPECT_EQ(actions.browsers, (std::vector<std::pair<int, int>>{{0, 3}}));
  // ClippedTexts lists every text on the window that does not fit its widget; each one fails the
  // test.
  for (const std::string& cut : ui::ClippedTexts(*w)) ADD_FAILURE() << cut;
}

TEST_F(MainWindowTest, OddsTimeModeRunsTheSchedulerOnTheTimer) {
  mMain timed(env, "/OddsTime");
  // The "/OddsTime" argument only takes effect once the command line is read.
  timed.ReadCommandLine();
  ASSERT_TRUE(timed.OddsTimeMode);
  // A meeting from the day before would ask in normal mode; here no message may appear.
  timed.Meetings().Replace({Oi(DateTime::FromDate(2010, 3, 12))});
  frmMain w(timed, site, actions);
  w.Load();
  EXPECT_TRUE(ui.messages.empty());  // never asks in this mode
  EXPECT_EQ(actions.profile, dir.path() / "VelmoraTimeEvent.txt");

  // The morning refresh brings today's meeting: the labels follow at once.
  actions.onTick = [&] { timed.Meetings().Replace({Oi()}); };
  w.OnRaceTimer();
  EXPECT_EQ(actions.ticks, 1);
  EXPECT_EQ(Text(w.DateLabel()), "2010年03月13日(土) ");

  // A tick arriving while a tick's download lets events run is skipped.
  actions.onTick = [&] { w.OnRaceTimer(); };
  w.OnRaceTimer();
  EXPECT_EQ(actions.ticks, 2);

  // A time event that ends the program closes the window and saves.
  actions.onTick = nullptr;
  // A failed tick whose result asks for the end closes the window, emits Closed and writes the
  // settings file.
  actions.tickResult = {ActionStatus::Failed, true};
  QSignalSpy closed(&w, &frmMain::Closed);
  w.show();
  w.OnRaceTimer();
  EXPECT_EQ(closed.count(), 1);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(std::filesystem::exists(ProgramFolder(dir.path()).SettingsFile()));
  // After the close, further timer calls do nothing, so the count stays at 3.
  w.OnRaceTimer();  // a closed window runs no more events
  EXPECT_EQ(actions.ticks, 3);
}

TEST_F(MainWindowTest, WithoutOddsTimeTheTimerNeverCallsTheScheduler) {
  state.Meetings().Replace({Oi()});
  auto w = Make();
  w->Load();
  w->OnRaceTimer();
  // Outside the mode the scheduler is never started (empty profile) and never ticked.
  EXPECT_EQ(actions.ticks, 0);
  EXPECT_TRUE(actions.profile.empty());
}

TEST_F(MainWindowTest, MenusCarryTheirCaptionsAndKeys) {
  auto w = Make();
  struct Entry {
    const char* name;
    const char* caption;
    QKeySequence key;
  };
  for (const Entry& e :
       {Entry{"mKaisaiDownload", "開催情報をダウンロードする", QKeySequence(Qt::Key_F1)},
        Entry{"mDownloadList", "ダウンロード一覧画面", QKeySequence(Qt::Key_F2)},
        Entry{"mNankanSite", "南関東のウェブサイトを開く", QKeySequence(Qt::Key_F3)},
        Entry{"mSpat4Site", "SPAT4サイトを開く", QKeySequence()},
        Entry{"mLive", "レース中継を見る", QKeySequence(Qt::Key_F4)},
        Entry{"mUserSite", "ユーザー登録サイト", QKeySequence()},
        Entry{"mCalendar", "他の開催日", QKeySequence(Qt::Key_F5)},
        Entry{"mExit", "終了", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        Entry{"mOddsBrowser", "オッズブラウザ", QKeySequence(Qt::CTRL | Qt::Key_O)},
        Entry{"mPatAllOdds", "PAT一括オッズ出力", QKeySequence()},
        Entry{"mPatKaisaiInfo", "PAT投票要項出力", QKeySequence()},
        Entry{"mOpenPat98", "PAT98出力フォルダを開く", QKeySequence()},
        Entry{"mOpenPatV50", "PAT V50出力フォルダを開く", QKeySequence()}, Entry{"mConfig", "環境設定", QKeySequence()},
        Entry{"mReconvertRaceform", "出馬表再変換", QKeySequence()},
        Entry{"mReconvertOdds", "オッズ再変換", QKeySequence()},
        Entry{"mReconvertSeiseki", "成績再変換", QKeySequence()}, Entry{"mVersion", "バージョン", QKeySequence()}}) {
    QAction* a = Item(*w, e.name);
    // Item has already reported the missing name; skipping avoids dereferencing null.
    if (!a) continue;
    EXPECT_EQ(a->text().toStdString(), e.caption);
    EXPECT_EQ(a->shortcut(), e.key) << e.name;
  }
  for (auto [name, title] : {std::pair{"mnuNet", "ﾈｯﾄ(&N)"},
                             {"mnuOdds", "ｵｯｽﾞ(&O)"},
                             {"mnuOption", "ｵﾌﾟｼｮﾝ(&P)"},
                             {"mReconvert", "再変換"}}) {
    auto* menu = w->findChild<QMenu*>(QString::fromLatin1(name));
    ASSERT_NE(menu, nullptr) << name;
    EXPECT_EQ(menu->title().toStdString(), title);
  }
  // What this build cannot do stays in place, disabled.
  EXPECT_TRUE(Item(*w, "mKaisaiDownload")->isEnabled());
  for (const char* name : {"mDownloadList", "mCalendar", "mPatAllOdds", "mPatKaisaiInfo"})
    EXPECT_FALSE(Item(*w, name)->isEnabled()) << name;
  EXPECT_FALSE(w->findChild<QMenu*>(QStringLiteral("mReconvert"))->isEnabled());
  EXPECT_FALSE(w->ArchiveButton()->isEnabled());
  // The control keeps its name; its caption says what it does.
  EXPECT_EQ(w->ArchiveButton()->objectName().toStdString(), "Command1");
  EXPECT_EQ(w->ArchiveButton()->text().toStdString(), "この日のデータをアーカイブ");
}

// Every label and the archive button show their whole text, before the
// first download and with a meeting, at each font setting.
TEST_F(MainWindowTest, LabelsFitTheirTextAtEveryFontSetting) {
  for (int font = 0; font < 3; ++font) {
    // Font settings 0, 1 and 2, each drawn with an empty table and then with a meeting.
    state.Settings.Font = font;
    for (bool meeting : {false, true}) {
      if (meeting) state.Meetings().Replace({Oi()});
      auto w = Make();
      w->DrawKaisaiInfo();
      for (QLabel* l : {w->CourseLabel(), w->DateLabel(), w->TimeLabel()}) {
        // The text's pixel advance in the label's own font must not exceed the label's content
        // width.
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width())
            << font << " " << l->text().toStdString();
      }
      QPushButton* b = w->ArchiveButton();
      EXPECT_LE(b->sizeHint().width(), b->width()) << font;
    }
    // Empties the table so the next font setting starts with the placeholders again.
    state.Meetings().Replace({});
  }
}

TEST_F(MainWindowTest, ArchiveButtonSaysWhereTheArchiveWentOrWhyNot) {
  // Making ArchiveDay the only available action enables the button; the two clicks give a success
  // and then a failure.
  actions.available = {MainAction::ArchiveDay};
  auto w = Make();
  actions.archiveResult = ActionResult::Of(true, "アーカイブを作成しました\n/arc/2024/spat4_20240520.lzh");
  w->ArchiveButton()->click();
  actions.archiveResult = ActionResult::Of(false, "アーカイブを作成できませんでした。開催情報がありません。");
  w->ArchiveButton()->click();
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "アーカイブを作成しました\n/arc/2024/spat4_20240520.lzh");
  // The icon follows the result: information for a done result, a warning for a failed one.
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Information);
  EXPECT_EQ(ui.messages[1].text, actions.archiveResult.message);
  EXPECT_EQ(ui.messages[1].icon, MessageIcon::Warning);
}

TEST_F(MainWindowTest, PagesAndFoldersThatCannotOpenAreReported) {
  std::string error;
  ASSERT_TRUE(site.SetNankanUrl("https://nankan.test", error));
  ASSERT_TRUE(site.SetSiteUrl("https://spat4.test/keiba/pc", error));
  state.Settings.Output1 = PathToUtf8(dir / "pat98");
  // No PAT V50 folder is set, so that item reports the missing setting instead of trying to open
  // anything.
  state.Settings.Output2.clear();
  auto w = Make();
  // An opener that always fails stands for a desktop with no browser or file manager.
  w->SetUrlOpener([](const QUrl&) { return false; });  // no browser, no file manager
  const std::pair<const char*, const char*> items[] = {
      {"mNankanSite", "南関東のウェブサイトを開けませんでした"},
      {"mLive", "レース中継を開けませんでした"},
      {"mSpat4Site", "SPAT4サイトを開けませんでした"},
      {"mOpenPat98", "PAT98出力フォルダを開けませんでした"},
      {"mOpenPatV50", "PAT V50出力フォルダが設定されていません"},
  };
  for (const auto& [name, text] : items) {
    ui.messages.clear();
    Item(*w, name)->trigger();
    ASSERT_EQ(ui.messages.size(), 1u) << name;
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning) << name;
    // rfind at position 0 checks only that the message starts with the expected words, since
    // details may follow.
    EXPECT_EQ(ui.messages[0].text.rfind(text, 0), 0u) << ui.messages[0].text;
  }
}

TEST_F(MainWindowTest, ExportAndReconvertReportTheirEnd) {
  actions.available = {MainAction::OutputPatAllData, MainAction::Reconvert};
  auto w = Make();
  EXPECT_TRUE(Item(*w, "mPatAllOdds")->isEnabled());
  Item(*w, "mPatAllOdds")->trigger();
  Item(*w, "mReconvertOdds")->trigger();
  EXPECT_EQ(actions.patAll, 1);
  ASSERT_EQ(actions.reconverts.size(), 1u);
  EXPECT_EQ(actions.reconverts[0], RaceFileKind::Odds);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "一括出力が終了しました");
  EXPECT_EQ(ui.messages[1].text, "再変換が終了しました");
  EXPECT_EQ(ui.messages[1].icon, MessageIcon::Information);
}

TEST_F(MainWindowTest, WebPagesOpenFromTheSiteSettings) {
  std::string error;
  ASSERT_TRUE(site.SetNankanUrl("https://nankan.test", error));
  ASSERT_TRUE(site.SetSiteUrl("https://spat4.test/keiba/pc", error));
  state.Settings.ID = 12345678;
  auto w = Make();

  // With no user page set, the item only asks for one in the settings and opens nothing.
  Item(*w, "mUserSite")->trigger();  // no page of the user's yet
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "環境設定画面で、開きたいサイトを登録してください");

  state.Settings.UserUrl = "https://user.test/page";
  Item(*w, "mUserSite")->trigger();
  Item(*w, "mNankanSite")->trigger();
  Item(*w, "mLive")->trigger();
  Item(*w, "mSpat4Site")->trigger();
  std::vector<std::string> urls;
  for (const QUrl& u : opened) urls.push_back(u.toString().toStdString());
  // The live page is built from the configured regional site address, and the order matches the
  // triggers above.
  EXPECT_EQ(urls, (std::vector<std::string>{"https://user.test/page", "https://nankan.test",
                                            "https://nankan.test/live_ie.html", "https://spat4.test/keiba/pc"}));
  // The subscriber number waits on the clipboard for the login form.
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "12345678");
}

TEST_F(MainWindowTest, LoginBarFillsAndClearsWhenComplete) {
  auto w = Make();
  // A long pause keeps the full bar on screen through every check below.
  w->SetRestartPauseMs(60000);
  ProgressStrip* bar = w->LoginBar();
  w->ProgressMax(3);
  w->Progress();
  w->Progress();
  EXPECT_DOUBLE_EQ(bar->Fraction(), 2.0 / 3.0);
  // Integer arithmetic: the filled width is width*2/3, rounded down.
  EXPECT_EQ(bar->FilledWidth(), bar->width() * 2 / 3);
  // The third step reaches the maximum: the bar holds full while its fraction is already reset for
  // the next run.
  w->Progress();
  // Full for a moment, then clear.
  EXPECT_TRUE(bar->Holding());
  EXPECT_EQ(bar->FilledWidth(), bar->width());
  EXPECT_DOUBLE_EQ(bar->Fraction(), 0.0);
  // A new run starts clear; a maximum of 0 (or below) shows nothing.
  w->ProgressMax(-5);
  w->Progress();
  EXPECT_DOUBLE_EQ(bar->Fraction(), 0.0);
  EXPECT_EQ(bar->FilledWidth(), bar->width());  // still in the earlier pause
}

TEST_F(MainWindowTest, TrayRoundTrip) {
  auto w = Make();
  w->Load();
  // Pretends the desktop has a notification area, so minimising hides the window into the tray.
  w->Tray().OverrideAvailability(true);
  w->show();
  w->setWindowState(Qt::WindowMinimized);
  // Lets the window-state change be processed before the checks.
  test::Settle();
  EXPECT_TRUE(w->InTray());
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(w->Tray().Visible());
  EXPECT_EQ(w->Tray().ToolTipText().toStdString(), "ベルモラSPAT4");

  // A left click (Trigger) brings the window back, un-minimised, and removes the icon.
  w->Tray().Activate(QSystemTrayIcon::Trigger);
  test::Settle();
  EXPECT_FALSE(w->InTray());
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(w->isMinimized());
  EXPECT_FALSE(w->Tray().Visible());
}

// A right click on the icon: the window back, the unattended mode's state
// (shown, not chosen), and quit.
TEST_F(MainWindowTest, TrayMenuShowsTheWindowTheUnattendedStateAndQuits) {
  for (bool oddsTime : {false, true}) {
    state.OddsTimeMode = oddsTime;
    auto w = Make();
    QMenu* menu = w->Tray().ContextMenu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* a : menu->actions()) {
      if (!a->isSeparator()) texts << a->text();
    }
    // Separators are skipped: exactly three entries, the middle one naming the mode's state and
    // disabled so it cannot be chosen.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0].toStdString(), "ウィンドウを表示");
    EXPECT_TRUE(texts[1].contains(oddsTime ? QStringLiteral("実行中") : QStringLiteral("停止中")));
    EXPECT_FALSE(w->findChild<QAction*>(QStringLiteral("mTrayState"))->isEnabled());
    EXPECT_EQ(texts[2].toStdString(), "終了");
  }
  state.OddsTimeMode = false;
  auto w = Make();
  w->Load();
  w->Tray().OverrideAvailability(true);
  w->show();
  w->setWindowState(Qt::WindowMinimized);
  test::Settle();
  ASSERT_TRUE(w->InTray());
  w->findChild<QAction*>(QStringLiteral("mTrayShow"))->trigger();
  test::Settle();
  EXPECT_FALSE(w->InTray());
  EXPECT_TRUE(w->isVisible());
  QSignalSpy closed(w.get(), &frmMain::Closed);
  w->findChild<QAction*>(QStringLiteral("mTrayQuit"))->trigger();
  EXPECT_EQ(closed.count(), 1);
}

// With the tray unavailable the window stays visible and no icon appears.
TEST_F(MainWindowTest, WithoutANotificationAreaMinimisingJustMinimises) {
  auto w = Make();
  w->Load();
  w->Tray().OverrideAvailability(false);
  w->show();
  w->setWindowState(Qt::WindowMinimized);
  test::Settle();
  EXPECT_FALSE(w->InTray());
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(w->Tray().Visible());
}

TEST_F(MainWindowTest, ClosingSavesTheSettings) {
  auto w = Make();
  w->Load();
  // Changed after Load, so the reread value can only come from the save done at close.
  state.Settings.LoginWait = 1234;
  QSignalSpy closed(w.get(), &frmMain::Closed);
  w->show();
  Item(*w, "mExit")->trigger();
  EXPECT_EQ(closed.count(), 1);
  // The close also stops the race timer.
  EXPECT_FALSE(w->RaceTimer().isActive());
  mMain reread(env, "");
  reread.LoadSettings();
  EXPECT_EQ(reread.Settings.LoginWait, 1234);
}

TEST_F(MainWindowTest, RaceNumberOpensTheOddsBrowserOnTheNextRace) {
  state.Meetings().Replace({Oi()});
  auto w = Make();
  w->Load();
  w->show();
  QTest::mouseClick(w->RaceNoLabel(), Qt::LeftButton);
  // With the odds browser unavailable, a click on the race number opens nothing.
  EXPECT_TRUE(actions.browsers.empty());  // no odds browser in this build
  actions.available.insert(MainAction::ShowOddsBrowser);
  QTest::mouseClick(w->RaceNoLabel(), Qt::LeftButton);
  EXPECT_EQ(actions.browsers, (std::vector<std::pair<int, int>>{{0, 2}}));
}

// The menu entry and its key open the browser as the race number does;
// after the day's last race, on the last race.
TEST_F(MainWindowTest, MenuKeyOpensTheOddsBrowserAlsoAfterTheLastRace) {
  state.Meetings().Replace({Oi()});
  actions.available.insert(MainAction::ShowOddsBrowser);
  auto w = Make();
  w->Load();
  w->show();
  // The shortcut only reaches the window once it is exposed and active.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  w->activateWindow();
  QTest::keyClick(w.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(actions.browsers, (std::vector<std::pair<int, int>>{{0, 2}}));
  // After the last race, the menu item opens race 3, the day's last.
  clock.Set(At(23, 59));
  Item(*w, "mOddsBrowser")->trigger();
  EXPECT_EQ(actions.browsers.back(), (std::pair<int, int>{0, 3}));
}

TEST_F(MainWindowTest, JapaneseTextUsesTheJapaneseFace) {
  // Skipped where the Japanese font is not installed, since the face cannot be checked there.
  if (!ui::HasJapaneseFont()) GTEST_SKIP() << "Noto Sans CJK JP is not installed";
  auto w = Make();
  EXPECT_EQ(QFontInfo(w->CourseLabel()->font()).family().toStdString(), "Noto Sans CJK JP");
  EXPECT_DOUBLE_EQ(w->CourseLabel()->font().pointSizeF(), 9.75);
}

}  // namespace
}  // namespace velmora
