// The odds browser driven as a user drives it, offscreen, on a day
// downloaded from the simulated site: race choice, the wheel, a reload
// when the race's files change, the CSV button with its dialog answered,
// a download from the button with the progress window and its snapshot,
// the files written by another program, and the movement view following
// the race (on the day's own timeline, then on hand-made movements).
#include "ui/oddsbrowser/frmView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>

#include "automation/clsVelmora.h"
#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/Text.h"
#include "core/clsHorseRace.h"
#include "core/testsupport/TempDir.h"
#include "racefiles/OddsFile.h"
#include "racefiles/TimelineReader.h"
#include "program/testsupport/SimOddsDay.h"
#include "racefiles/OddsPools.h"
#include "tools/spat4sim/SimTestSite.h"
#include "ui/QtUserInterface.h"
#include "ui/TextFit.h"
#include "ui/UiStyle.h"
#include "ui/main/AppActions.h"
#include "ui/oddsbrowser/MovementView.h"
#include "ui/oddsbrowser/PastRacesView.h"
#include "program/HistoryUpdate.h"
#include "core/VbNumber.h"
#include "windowlogic/pastraces/PastRaces.h"
#include "ui/progress/frmProgress.h"
#include "ui/testsupport/QtTestApp.h"
#include "windowlogic/movement/MovementChart.h"
#include "windowlogic/movement/testsupport/HandMadeMovement.h"
#include "windowlogic/oddsbrowser/HorseSelection.h"
#include "windowlogic/oddsbrowser/MatrixActions.h"
#include "windowlogic/oddsbrowser/OddsColors.h"

namespace velmora {
namespace {

namespace wl = windowlogic;

// A day of the simulated site with races 1 to 3 of the first meeting
// downloaded (race card, odds, results); race 4 has nothing yet.
class BrowserFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test::QtApp();
    home_ = new test::TempDir;
    clock_ = std::make_shared<ManualClock>(DateTime::FromCivil({2024, 5, 20, 23, 0, 0}));
    sim_ = new spat4sim::SimTestSite;
    ASSERT_TRUE(sim_->Start(9, DateTime::FromDate(2024, 5, 20), clock_)) << sim_->error;
    ui_ = new QtUserInterface;
    env_ = new Environment{home_->path(), *clock_, *ui_};
    main_ = new mMain(*env_, "");
    ASSERT_TRUE(test::DownloadSimulatedMeetings(*main_, *env_, sim_->site));
    for (int race = 1; race <= 3; ++race) {
      for (RaceFileKind kind : {RaceFileKind::Raceform, RaceFileKind::Seiseki, RaceFileKind::Odds})
        main_->Meetings().Request(0, race, kind);
    }
    clsVelmora velmora(*env_, sim_->site, ProgramState{main_->Settings, main_->Meetings()});
    velmora.SetHideDownload(1);
    ASSERT_TRUE(velmora.DownloadData(255).Ran());
    ASSERT_FALSE(main_->Meetings()[0].OddsTime[2].IsEmpty());
  }
  static void TearDownTestSuite() {
    delete main_;
    delete env_;
    delete ui_;
    delete sim_;
    delete home_;
  }

  void SetUp() override {
    actions_ = std::make_unique<AppActions>(*main_, sim_->site);
    view_ = new frmView(*main_, *actions_);
    view_->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  void TearDown() override { delete view_; }

  QString Text(const char* name) const { return view_->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
  bool Enabled(const char* name) const { return view_->findChild<QWidget*>(QString::fromLatin1(name))->isEnabled(); }
  std::string Cell(ui::OddsGridView& grid, int row, int column) const {
    return grid.model()->index(row, column).data().toString().toStdString();
  }

  static test::TempDir* home_;
  static std::shared_ptr<ManualClock> clock_;
  static spat4sim::SimTestSite* sim_;
  static QtUserInterface* ui_;
  static Environment* env_;
  static mMain* main_;
  std::unique_ptr<AppActions> actions_;
  frmView* view_ = nullptr;
};

test::TempDir* BrowserFixture::home_ = nullptr;
std::shared_ptr<ManualClock> BrowserFixture::clock_;
spat4sim::SimTestSite* BrowserFixture::sim_ = nullptr;
QtUserInterface* BrowserFixture::ui_ = nullptr;
Environment* BrowserFixture::env_ = nullptr;
mMain* BrowserFixture::main_ = nullptr;

TEST_F(BrowserFixture, RaceChoiceByButtonsMenuAndClamping) {
  view_->ShowRaceOf(7, 99);  // no such meeting or race: the first of each
  view_->show();
  EXPECT_EQ(view_->State().Kaisai, 0);
  EXPECT_EQ(Text("lblRNo").toStdString(), "1R");
  EXPECT_FALSE(Enabled("btnUpDown0"));
  EXPECT_TRUE(Enabled("btnUpDown1"));
  EXPECT_TRUE(view_->LoadReport().AllRead()) << view_->LoadReport().ProblemText();
  EXPECT_NE(view_->windowTitle().toStdString().find("[更新時間："), std::string::npos);
  auto* course = view_->findChild<QComboBox*>(QStringLiteral("cbCourse"));
  EXPECT_EQ(course->count(), main_->Meetings().Count());

  QTest::mouseClick(view_->findChild<QToolButton*>(QStringLiteral("btnUpDown1")), Qt::LeftButton);
  EXPECT_EQ(Text("lblRNo").toStdString(), "2R");
  EXPECT_TRUE(Enabled("btnUpDown0"));
  view_->SelectRace(4);  // nothing downloaded: the window says which files were not read
  EXPECT_EQ(Text("lblRNo").toStdString(), "4R");
  EXPECT_EQ(view_->LoadReport().State(RaceFileKind::Odds), wl::RaceFileState::Missing);
  EXPECT_NE(Text("lblStatus").toStdString().find("オッズ"), std::string::npos);
  EXPECT_NE(view_->windowTitle().toStdString().find("[オッズ未取得]"), std::string::npos);
  const int races = main_->Meetings()[0].RaceNo;
  view_->SelectRace(races);
  EXPECT_FALSE(Enabled("btnUpDown1"));
  view_->SelectRace(races + 1);  // beyond the meeting: ignored
  EXPECT_EQ(view_->State().raceNo, races);
}

TEST_F(BrowserFixture, MarksSortsAndTheMatrixFollowTheUser) {
  view_->ShowRaceOf(0, 1);
  view_->show();
  const int horses = view_->Race().ShownHorses();
  ASSERT_GE(horses, 5);
  ui::OddsGridView& grid = view_->HorseGridView();
  EXPECT_EQ(grid.model()->rowCount(), horses + 1);
  EXPECT_EQ(Cell(grid, 0, 11), "単勝");
  view_->ClickHorseGrid(2, 0);  // 軸 on the second row's horse
  EXPECT_EQ(Cell(grid, 2, 0), "◎");
  EXPECT_EQ(Cell(grid, 2, 10), "◎");

  view_->ToggleBetType(2);  // 馬複
  view_->ToggleBetType(6);  // 3連単
  ui::OddsGridView& matrix = view_->MatrixView();
  EXPECT_EQ(matrix.model()->columnCount(), horses * 2 + 1);
  EXPECT_EQ(Cell(matrix, 2, 1), "馬複");
  EXPECT_EQ(Cell(matrix, 2, 2), "３連単");
  EXPECT_EQ(Cell(matrix, 3, 1), "【1】");  // horse 1 meets itself

  view_->SetFilter(true);  // the axis becomes the 軸 horse, one group and one row
  EXPECT_EQ(view_->State().AxisHorse, 1);
  EXPECT_EQ(matrix.model()->columnCount(), 3);
  EXPECT_EQ(matrix.model()->rowCount(), 4);
  view_->SetFilter(false);

  view_->ClickMatrix(3 + 1, 1);  // the 馬複 cell of horses 1 and 2: the pair summary
  const QString summary = view_->findChild<QPlainTextEdit*>(QStringLiteral("txtKaime"))->toPlainText();
  EXPECT_TRUE(summary.contains(QStringLiteral("馬　連 1-2"))) << summary.toStdString();

  view_->ClickHorseGrid(0, 11);  // sort by win odds: the marks stay with their horses
  const auto& order = view_->State().HorseOrder;
  for (int row = 1; row <= horses; ++row) {
    const bool axis = order[static_cast<std::size_t>(row - 1)] == 1;
    EXPECT_EQ(Cell(grid, row, 0), axis ? "◎" : "") << row;
  }
}

TEST_F(BrowserFixture, TheWheelMovesTheHighlightAndSettlesTheAxisHorse) {
  main_->Settings.Option3 = 1;
  frmView wheeled(*main_, *actions_);
  wheeled.setAttribute(Qt::WA_DeleteOnClose, false);
  main_->Settings.Option3 = 0;
  wheeled.ShowRaceOf(0, 1);
  wheeled.show();
  QWidget* viewport = wheeled.HorseGridView().viewport();
  for (int i = 0; i < 2; ++i) {
    QWheelEvent down(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &down);
  }
  EXPECT_EQ(wheeled.State().HighlightPos[1], 2);
  EXPECT_EQ(wheeled.State().AxisHorse, 0) << "the axis waits for the wheel to rest";
  EXPECT_TRUE(wheeled.WheelTimer().isActive());
  QTRY_VERIFY_WITH_TIMEOUT(!wheeled.WheelTimer().isActive(), 2000);
  EXPECT_EQ(wheeled.State().AxisHorse, wheeled.State().HorseOrder[2]);
  // The highlighted row is drawn in its colour.
  const QColor back = wheeled.HorseGridView().model()->index(3, 6).data(Qt::BackgroundRole).value<QBrush>().color();
  EXPECT_EQ(back, QColor(255, 224, 192));
  // "-" at the first row stays there.
  for (int i = 0; i < 5; ++i) QTest::keyClick(&wheeled.HorseGridView(), Qt::Key_Minus, Qt::NoModifier);
  EXPECT_EQ(wheeled.State().HighlightPos[1], 0);
}

TEST_F(BrowserFixture, NewFilesReloadTheRaceAndKeepTheUsersChoices) {
  view_->ShowRaceOf(0, 3);
  view_->show();
  view_->ClickHorseGrid(1, 1);  // (a) on the first row's horse
  view_->ToggleBetType(3);      // 馬単
  ASSERT_GT(view_->PaymentsView().model()->rowCount(), 1);
  EXPECT_FALSE(view_->CheckForNewFiles()) << "nothing changed yet";

  // The results file goes and the meeting table says so: the window hears
  // it and reads the race again (the timer's check then finds it read).
  const std::filesystem::path results =
      DayFolder(main_->Env().programFolder.DataFolder(main_->Settings), main_->Meetings()[0].Date) /
      PathFromUtf8(RaceFileName(clsHorseRace().GetCourse(main_->Meetings()[0].Course), 3, "成績.SEI"));
  ASSERT_TRUE(std::filesystem::remove(results));
  const KaisaiRecord& k = main_->Meetings()[0];
  main_->Meetings().SetRaceFileTimes(0, 3, k.OddsTime[2], k.RaceformTime[2], k.SeisekiTime[2].AddSeconds(60));
  EXPECT_FALSE(view_->CheckForNewFiles());
  EXPECT_EQ(view_->PaymentsView().model()->rowCount(), 1) << "payouts of a results file that is gone";
  EXPECT_EQ(view_->State().Marks[0], wl::kMarkA);
  EXPECT_EQ(view_->State().BetTypeOn[3], 1);
}

// A second program (its own meeting table, the same folder) downloads the
// shown race, then a file is written straight: this window's meeting table
// hears of neither, and the 5-second check reloads the race all the same.
TEST_F(BrowserFixture, FilesWrittenByAnotherProgramReloadTheRaceAndKeepTheUsersChoices) {
  view_->ShowRaceOf(0, 2);
  view_->show();
  view_->ClickHorseGrid(1, 1);  // (a) on the first row's horse
  view_->ToggleBetType(3);      // 馬単
  view_->ChooseAxisHorse(2);
  ASSERT_FALSE(view_->CheckForNewFiles()) << "nothing changed yet";
  const std::filesystem::path data = main_->Env().programFolder.DataFolder(main_->Settings);
  const KaisaiRecord& shown = main_->Meetings()[0];
  const auto snapshots = [&] { return TimelineReader().Read(data, shown, 2).Count; };
  const int before = snapshots();

  MeetingTable other;
  other.Replace(main_->Meetings().Entries());
  other.Request(0, 2, RaceFileKind::Odds);
  const DateTime heard = shown.OddsTime[1];
  clsVelmora second(*env_, sim_->site, ProgramState{main_->Settings, other});
  second.SetHideDownload(1);
  ASSERT_TRUE(second.DownloadData(255).Ran());
  ASSERT_EQ(shown.OddsTime[1], heard) << "this window's table never heard of it";
  EXPECT_EQ(snapshots(), before + 1) << "the other program's download kept its snapshot";
  EXPECT_TRUE(view_->CheckForNewFiles());
  EXPECT_FALSE(view_->CheckForNewFiles()) << "seen once";

  // Horse 1's win odds written straight into the file (put back at the
  // end: the other tests share the day).
  const std::filesystem::path file = RaceFilePath(data, shown.Date, shown.Course, 2, "オッズ.ODD");
  const std::string original = test::TempDir::Read(file);
  auto odds = std::make_unique<RaceOdds>(view_->Race().Odds);
  odds->TanFukuWaku.Tansho[0] = 12345;
  clock_->AdvanceSeconds(120);
  ASSERT_TRUE(WriteFileAtomic(file, text::EncodeCp932(OddsFile::Build(shown, 2, *odds, clock_->Now()))));
  ASSERT_TRUE(view_->CheckForNewFiles());
  EXPECT_EQ(view_->Race().Odds.TanFukuWaku.Tansho[0], 12345);
  const int row = wl::RowOfHorse(view_->State(), view_->Race(), 0) + 1;
  EXPECT_TRUE(Cell(view_->HorseGridView(), row, wl::kColWin).ends_with(" 1234.5"))
      << Cell(view_->HorseGridView(), row, wl::kColWin);
  EXPECT_GT(shown.OddsTime[1], heard) << "the title names the file's time";
  EXPECT_NE(view_->windowTitle().toStdString().find(shown.OddsTime[1].Format("hh:mm:ss")), std::string::npos)
      << view_->windowTitle().toStdString();
  EXPECT_EQ(view_->State().Marks[0], wl::kMarkA);
  EXPECT_EQ(view_->State().BetTypeOn[3], 1);
  EXPECT_EQ(view_->State().AxisHorse, 2);
  ASSERT_TRUE(WriteFileAtomic(file, original));
  EXPECT_TRUE(view_->CheckForNewFiles());
  EXPECT_NE(view_->Race().Odds.TanFukuWaku.Tansho[0], 12345);
}

TEST_F(BrowserFixture, CsvButtonWritesWhatTheDialogChose) {
  view_->ShowRaceOf(0, 2);
  view_->show();
  QString proposed;
  const std::filesystem::path chosen = home_->path() / "picked.csv";
  view_->SetSaveDialog([&](QWidget*, const QString& p) {
    proposed = p;
    return QString::fromStdString(PathToUtf8(chosen));
  });
  view_->SaveCsv();
  const KaisaiRecord& k = main_->Meetings()[0];
  EXPECT_TRUE(
      proposed.endsWith(ui::Q(k.Date.Format("yyyy年mm月dd日") + clsHorseRace().GetCourse(k.Course) + "02R.csv")))
      << proposed.toStdString();
  ASSERT_TRUE(std::filesystem::exists(chosen));
  EXPECT_FALSE(test::TempDir::Read(chosen).empty());

  // Cancelled: nothing is written and nothing is said.
  std::filesystem::remove(chosen);
  view_->SetSaveDialog([](QWidget*, const QString&) { return QString(); });
  const QString before = Text("lblStatus");
  view_->SaveCsv();
  EXPECT_FALSE(std::filesystem::exists(chosen));
  EXPECT_EQ(Text("lblStatus"), before);

  // The status line fits its text, the whole story on hover: after the
  // file was written, and after a place that cannot be written.
  auto* status = view_->findChild<QLabel*>(QStringLiteral("lblStatus"));
  ASSERT_NE(status, nullptr);
  view_->show();
  for (const std::string& cut : ui::ClippedTexts(*view_)) ADD_FAILURE() << "after writing: " << cut;
  EXPECT_TRUE(status->toolTip().contains(QString::fromStdString(PathToUtf8(chosen))))
      << status->toolTip().toStdString();
  ASSERT_TRUE(WriteFileAtomic(home_->path() / "a file", "x"));
  view_->SetSaveDialog(
      [&](QWidget*, const QString&) { return QString::fromStdString(PathToUtf8(home_->path() / "a file" / "x.csv")); });
  view_->SaveCsv();
  EXPECT_TRUE(status->text().startsWith(QStringLiteral("CSV出力失敗"))) << status->text().toStdString();
  EXPECT_TRUE(status->toolTip().contains(QStringLiteral("書き込めない場所"))) << status->toolTip().toStdString();
  for (const std::string& cut : ui::ClippedTexts(*view_)) ADD_FAILURE() << cut;
}

// The PAT button says what came of it: switched off in the settings is
// said as such, with where to switch it on, not as a failure.
TEST_F(BrowserFixture, PatButtonSaysWhenPatOutputIsSwitchedOff) {
  view_->ShowRaceOf(0, 2);
  view_->show();
  auto* status = view_->findChild<QLabel*>(QStringLiteral("lblStatus"));
  auto* pat = view_->findChild<QToolButton*>(QStringLiteral("btnPAT"));
  ASSERT_NE(pat, nullptr);
  main_->Settings.PAT1 = main_->Settings.PAT2 = 0;
  QTest::mouseClick(pat, Qt::LeftButton);
  EXPECT_EQ(status->text(), QStringLiteral("PAT出力はオフです（環境設定でオン）"));
  EXPECT_TRUE(status->toolTip().contains(QStringLiteral("ｵﾌﾟｼｮﾝの「環境設定」でPAT98形式かPAT V50形式にチェック")))
      << status->toolTip().toStdString();
  for (const std::string& cut : ui::ClippedTexts(*view_)) ADD_FAILURE() << cut;

  const std::filesystem::path folder = home_->path() / "patv50";
  std::filesystem::create_directories(folder);
  main_->Settings.Output2 = PathToUtf8(folder);
  main_->Settings.PAT2 = 1;
  QTest::mouseClick(pat, Qt::LeftButton);
  EXPECT_EQ(status->text(), QStringLiteral("PATファイルを出力しました"));
  EXPECT_FALSE(std::filesystem::is_empty(folder));
  main_->Settings.PAT2 = 0;
}

// Pools kept from an earlier download than the rest (a limited download)
// are named under the grid with the time they were fetched.
TEST_F(BrowserFixture, PoolsOlderThanTheRestAreNamedWithTheirTime) {
  const KaisaiRecord& k = main_->Meetings()[0];
  const std::filesystem::path day = DayFolder(home_->path() / "data", k.Date);
  const std::string course = clsHorseRace().GetCourse(k.Course);
  const std::filesystem::path pools = day / PathFromUtf8(RaceFileName(course, 2, "オッズ取得.INI"));
  const std::string odds =
      text::DecodeCp932(test::TempDir::Read(day / PathFromUtf8(RaceFileName(course, 2, "オッズ.ODD"))));
  ASSERT_FALSE(std::filesystem::exists(pools)) << "all pools came together";
  OddsPoolTimes times;
  times.fetched.fill(DateTime::FromCivil({2024, 5, 20, 23, 10, 0}));
  times[OddsPool::Sanrenpuku] = times[OddsPool::Sanrentan] = DateTime::FromCivil({2024, 5, 20, 22, 50, 0});
  ASSERT_TRUE(WriteFileAtomic(pools, text::EncodeCp932(OddsPoolFile::Build(times, odds))));
  view_->ShowRaceOf(0, 2);
  view_->show();
  auto* status = view_->findChild<QLabel*>(QStringLiteral("lblStatus"));
  EXPECT_EQ(status->text(), QStringLiteral("３連複・３連単は22:50取得"));
  EXPECT_TRUE(status->toolTip().contains(QStringLiteral("前回の値を表示しています")))
      << status->toolTip().toStdString();
  for (const std::string& cut : ui::ClippedTexts(*view_)) ADD_FAILURE() << cut;

  // The longest notes fit at every font setting.
  OddsPoolTimes most = times;
  most.fetched.fill(DateTime::FromCivil({2024, 5, 19, 22, 50, 0}));  // the day before, the longest time
  most[OddsPool::Tan] = most[OddsPool::Waku] = most[OddsPool::Umaren] = DateTime::FromCivil({2024, 5, 20, 23, 10, 0});
  OddsPoolTimes three = times;
  three[OddsPool::Tan] = three[OddsPool::Umaren] = three[OddsPool::Sanrenpuku] = three[OddsPool::Sanrentan];
  three[OddsPool::Waku] = three[OddsPool::Wide] = three[OddsPool::Umatan] = DateTime::FromCivil({2024, 5, 19, 9, 5, 0});
  const int font = main_->Settings.Font;
  for (int setting = 0; setting <= 2; ++setting) {
    main_->Settings.Font = setting;
    for (const OddsPoolTimes& t : {most, three}) {
      ASSERT_TRUE(WriteFileAtomic(pools, text::EncodeCp932(OddsPoolFile::Build(t, odds))));
      view_->ShowRaceOf(0, 1);
      view_->ShowRaceOf(0, 2);
      EXPECT_FALSE(status->text().isEmpty());
      for (const std::string& cut : ui::ClippedTexts(*view_))
        ADD_FAILURE() << "font setting " << setting << ": " << cut;
    }
  }
  main_->Settings.Font = font;
  std::filesystem::remove(pools);
  view_->ShowRaceOf(0, 1);
  view_->ShowRaceOf(0, 2);
  EXPECT_TRUE(status->text().isEmpty()) << status->text().toStdString();
}

// The CSV, PAT and download buttons say why they failed: a few words on the
// status line, the reason and what to do on hover.
TEST_F(BrowserFixture, ButtonsSayWhyTheyFailed) {
  const KaisaiRecord& k = main_->Meetings()[0];
  const std::filesystem::path day = DayFolder(home_->path() / "data", k.Date);
  const std::filesystem::path oddsFile =
      day / PathFromUtf8(RaceFileName(clsHorseRace().GetCourse(k.Course), 3, "オッズ.ODD"));
  const std::string goodOdds = test::TempDir::Read(oddsFile);
  ASSERT_FALSE(goodOdds.empty());
  const std::filesystem::path pat98 = home_->path() / "why98";
  const std::filesystem::path patv50 = home_->path() / "whyv50";
  std::filesystem::create_directories(pat98);
  std::filesystem::create_directories(patv50);
  auto csvTo = [this](const std::filesystem::path& file) {
    view_->SetSaveDialog([file](QWidget*, const QString&) { return QString::fromStdString(PathToUtf8(file)); });
    view_->SaveCsv();
  };
  auto pat = [this] { QTest::mouseClick(view_->findChild<QToolButton*>(QStringLiteral("btnPAT")), Qt::LeftButton); };
  auto download = [this] {
    QTest::mouseClick(view_->findChild<QToolButton*>(QStringLiteral("btnDownLoad")), Qt::LeftButton);
  };
  auto patOnly = [&](int layout) {
    main_->Settings.PAT1 = layout == 1 ? 1 : 0;
    main_->Settings.PAT2 = layout == 2 ? 1 : 0;
    main_->Settings.Output1 = PathToUtf8(pat98);
    main_->Settings.Output2 = PathToUtf8(patv50);
  };
  SiteConfig nowhere = sim_->site;
  std::string error;
  ASSERT_TRUE(nowhere.SetSiteUrl("https://127.0.0.1:1/keiba/pc", error)) << error;
  AppActions unreachable(*main_, nowhere);

  const struct {
    const char* what;
    std::function<void()> setUp;
    std::function<void()> press;
    const char* line;   // the status line
    const char* why;    // in the tool tip: the reason
    const char* todo;   // in the tool tip: what to do
    int boxes;          // message boxes the action shows besides
  } cases[] = {
      {"unreachable site", [] {}, download,
       "ダウンロード失敗（ログインできません）", "SPAT4のサイトに接続できませんでした",
       "ネットワークの接続", 1},
      {"HTTP error status",
       [&] {
         spat4sim::FaultRule rule;
         rule.kind = spat4sim::FaultKind::ServerError;
         rule.handler = "WP109S";
         rule.times = 1;
         sim_->server->AddFault(rule);
       },
       download, "1件を取得できませんでした", "HTTP 500", "もう一度ダウンロードしてください", 0},
      {"damaged odds file, CSV", [&] { ASSERT_TRUE(WriteFileAtomic(oddsFile, "broken\r\n")); },
       [&] { csvTo(home_->path() / "why.csv"); }, "CSV出力失敗（ファイルが壊れています）",
       "ファイルが壊れています: ", "もう一度ダウンロード", 0},
      {"damaged odds file, PAT",
       [&] {
         patOnly(2);
         ASSERT_TRUE(WriteFileAtomic(oddsFile, "broken\r\n"));
       },
       pat, "PAT出力失敗（ファイルが壊れています）", "オッズ.ODD", "もう一度ダウンロード", 0},
      {"PAT folder of the other layout",
       [&] {
         patOnly(1);
         ASSERT_TRUE(WriteFileAtomic(pat98 / "Zo-3D3B.jra", std::string(142 + 718 + 1, ' ')));
       },
       pat, "PAT出力中止（別の形式の出力フォルダ）", "PAT V50形式のPATファイルがあります", "環境設定", 1},
      {"PAT switched off", [&] { patOnly(0); }, pat, "PAT出力はオフです（環境設定でオン）", "PAT出力がオフ",
       "環境設定", 0},
      {"CSV folder unwritable",
       [&] { ASSERT_TRUE(WriteFileAtomic(home_->path() / "not a folder", "x")); },
       [&] { csvTo(home_->path() / "not a folder" / "why.csv"); }, "CSV出力失敗（書き込めません）",
       "CSVファイルを書き込めません", "保存先とディスクの空き", 0},
  };
  const Settings kept = main_->Settings;
  struct Restore {
    frmView*& view;
    frmView* own;
    ~Restore() { view = own; }
  } restore{view_, view_};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The unreachable site is another program's: its actions go nowhere.
    frmView view(*main_, std::string_view(c.what) == "unreachable site" ? unreachable : *actions_);
    view_ = &view;
    view.ShowRaceOf(0, 3);
    view.show();
    auto* status = view.findChild<QLabel*>(QStringLiteral("lblStatus"));
    c.setUp();
    for (int b = 0; b < c.boxes; ++b) ui_->SetNextAnswer(MessageAnswer::Ok);
    const std::size_t answered = ui_->AnsweredMessages().size();
    c.press();
    EXPECT_EQ(status->text().toStdString(), c.line);
    EXPECT_TRUE(status->toolTip().contains(QString::fromUtf8(c.why))) << status->toolTip().toStdString();
    EXPECT_TRUE(status->toolTip().contains(QString::fromUtf8(c.todo))) << status->toolTip().toStdString();
    EXPECT_EQ(ui_->AnsweredMessages().size() - answered, static_cast<std::size_t>(c.boxes));
    for (const std::string& cut : ui::ClippedTexts(view)) ADD_FAILURE() << cut;
    main_->Settings = kept;
    ASSERT_TRUE(WriteFileAtomic(oddsFile, goodOdds));
  }
  sim_->server->ClearFaults();
  main_->Meetings().Request(0, 3, RaceFileKind::Odds, false);
  main_->Meetings().Request(0, 3, RaceFileKind::Raceform, false);
}

TEST_F(BrowserFixture, DownloadButtonFetchesTheRaceWithTheProgressWindow) {
  view_->ShowRaceOf(0, 4);
  view_->show();
  ASSERT_EQ(view_->LoadReport().State(RaceFileKind::Odds), wl::RaceFileState::Missing);
  const std::filesystem::path data = main_->Env().programFolder.DataFolder(main_->Settings);
  ASSERT_TRUE(TimelineReader().Read(data, main_->Meetings()[0], 4).Snapshots.empty());
  bool progressSeen = false;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (frmProgress* p = ui_->ProgressWindow(); p && p->isVisible()) progressSeen = true;
  });
  watcher.start(1);
  QTest::mouseClick(view_->findChild<QToolButton*>(QStringLiteral("btnDownLoad")), Qt::LeftButton);
  watcher.stop();
  EXPECT_TRUE(progressSeen);
  // The size line counted the pages' bytes as they came (a race card and
  // the odds pages are some tens of kilobytes).
  ASSERT_NE(ui_->ProgressWindow(), nullptr);
  EXPECT_GT(ui_->ProgressWindow()->Received(), 10000U);
  EXPECT_NE(ui_->ProgressWindow()->SizeLabel()->text(), QStringLiteral("受信：0.0KB"));
  EXPECT_EQ(view_->LoadReport().State(RaceFileKind::Odds), wl::RaceFileState::Read);
  EXPECT_EQ(view_->LoadReport().State(RaceFileKind::Raceform), wl::RaceFileState::Read);
  EXPECT_NE(view_->windowTitle().toStdString().find("[更新時間："), std::string::npos);
  // The odds the grid shows are the race's first timeline snapshot: the
  // movement view has them too.
  const RaceTimeline timeline = TimelineReader().Read(data, main_->Meetings()[0], 4);
  ASSERT_EQ(timeline.Snapshots.size(), 1U);
  EXPECT_TRUE(timeline.Problems.empty());
  ASSERT_GT(view_->Race().FieldSize, 0);
  for (std::size_t h = 0; h < static_cast<std::size_t>(view_->Race().FieldSize); ++h)
    EXPECT_EQ(timeline.Snapshots[0].Odds->Win[h], view_->Race().Odds.TanFukuWaku.Tansho[h]) << h;
}

TEST_F(BrowserFixture, MovementViewFollowsTheRaceAndMarksSharpFalls) {
  view_->ShowRaceOf(0, 1);
  view_->show();
  auto* key = view_->findChild<QAction*>(QStringLiteral("mMovement"));
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->shortcut(), QKeySequence(Qt::Key_F6));
  key->trigger();  // the day's own timeline: the one download kept one snapshot
  ASSERT_TRUE(view_->MovementViewOpen());
  ui::MovementView* movement = view_->MovementWindow();
  ASSERT_NE(movement, nullptr);
  EXPECT_TRUE(movement->isVisible());
  EXPECT_TRUE(movement->MessageText().isEmpty()) << movement->MessageText().toStdString();
  ASSERT_FALSE(movement->Chart().Empty());
  for (const wl::ChartLine& line : movement->Chart().Lines) EXPECT_EQ(line.Points.size(), 1U) << line.Horse;

  std::vector<int> asked;
  view_->SetMovementProvider([&](const KaisaiRecord& meeting, int race, const wl::RaceData& data) {
    EXPECT_EQ(&meeting, &main_->Meetings()[0]);
    asked.push_back(race);
    wl::RaceMovement m = wl::test::MakeMovementOf(data, 30);
    m.Horses[1].SharpFall = true;
    return m;
  });
  EXPECT_EQ(asked, std::vector<int>{1}) << "a new provider is asked at once";
  const auto horses = static_cast<std::size_t>(view_->Race().ShownHorses());
  EXPECT_EQ(movement->Chart().Lines.size(), horses);
  EXPECT_TRUE(movement->windowTitle().contains(QStringLiteral("1R")));
  ui::OddsGridView& grid = view_->HorseGridView();
  const auto winBack = [&](int horse) {
    const int row = wl::RowOfHorse(view_->State(), view_->Race(), horse) + 1;
    return grid.model()->index(row, wl::kColWin).data(Qt::BackgroundRole).value<QBrush>().color();
  };
  const wl::Rgb fall = wl::colors::kSharpFall;
  EXPECT_EQ(winBack(1), QColor(fall.r, fall.g, fall.b));
  EXPECT_NE(winBack(0), QColor(fall.r, fall.g, fall.b));

  view_->ClickHorseGrid(3, 0);  // 軸 on the third row's horse: its line stands out
  const int marked = view_->State().HorseOrder[2] + 1;
  EXPECT_EQ(movement->LineOf(marked)->Pen.widthF(), wl::chartstyle::kMarkedWidth);
  if (const QByteArray folder = qgetenv("VELMORA_SCREENSHOT_DIR"); !folder.isEmpty()) {
    // Pictures for a look at the windows: VELMORA_SCREENSHOT_DIR=... ui_tests --gtest_filter=*Movement*
    view_->grab().save(QString::fromUtf8(folder) + QStringLiteral("/frmView-movement-browser.png"));
    movement->grab().save(QString::fromUtf8(folder) + QStringLiteral("/frmView-movement.png"));
  }

  view_->SelectRace(2);  // a race change: asked for the new race, marks gone
  EXPECT_EQ(asked.back(), 2);
  EXPECT_EQ(movement->Chart().Lines.size(), static_cast<std::size_t>(view_->Race().ShownHorses()));
  EXPECT_EQ(movement->LineOf(marked)->Pen.widthF(), wl::chartstyle::kLineWidth);
  EXPECT_TRUE(movement->windowTitle().contains(QStringLiteral("2R")));
  const KaisaiRecord& k = main_->Meetings()[0];
  // The window hears of the newer odds and reads the race again.
  main_->Meetings().SetRaceFileTimes(0, 2, k.OddsTime[1].AddSeconds(60), k.RaceformTime[1], k.SeisekiTime[1]);
  ASSERT_FALSE(view_->CheckForNewFiles()) << "read already";
  EXPECT_EQ(asked, (std::vector<int>{1, 2, 2})) << "a reload asks again";

  auto* button = view_->findChild<QToolButton*>(QStringLiteral("btnMovement"));
  EXPECT_TRUE(button->isChecked());
  QTest::mouseClick(button, Qt::LeftButton);  // closed: nothing asked, no sharp falls shown
  EXPECT_FALSE(view_->MovementViewOpen());
  EXPECT_FALSE(movement->isVisible());
  EXPECT_NE(winBack(1), QColor(fall.r, fall.g, fall.b));
  view_->SelectRace(3);
  EXPECT_EQ(asked.size(), 3U);
  QTest::mouseClick(button, Qt::LeftButton);  // open again on the race shown now
  EXPECT_TRUE(view_->MovementViewOpen());
  EXPECT_EQ(asked.back(), 3);
  movement->close();  // the window's own close button tells the browser
  EXPECT_FALSE(view_->MovementViewOpen());
  EXPECT_FALSE(button->isChecked());
  key->trigger();
  ASSERT_TRUE(movement->isVisible());
  view_->close();  // the browser takes its view along
  EXPECT_FALSE(movement->isVisible());
  EXPECT_FALSE(view_->MovementViewOpen());
}

// The browser driven by the keyboard alone: Tab walks every control in
// order, and the keys switch the race, mark three horses, switch bet types,
// turn on the filter and the share display, enlarge the matrix and open and
// close the movement view. The focused grid wears a frame.
TEST_F(BrowserFixture, TheKeyboardAloneDrivesTheBrowser) {
  view_->ShowRaceOf(0, 2);
  view_->show();
  view_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(view_));
  const auto press = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : view_, static_cast<Qt::Key>(key), modifiers);
  };

  // Tab from the first control through all the others, in reading order.
  std::vector<std::string> expected = {"btnUpDown0", "btnUpDown1", "cbCourse", "fUma"};
  for (int k = 0; k < wl::kMatrixBetTypes; ++k) {
    if (Enabled(("btnType" + std::to_string(k)).c_str())) expected.push_back("btnType" + std::to_string(k));
  }
  for (const char* name :
       {"btnCSV", "btnPAT", "btnDownLoad", "btnMovement", "btnTickets", "ckFilter", "ckShare", "fOdds", "btnClose"})
    expected.emplace_back(name);
  view_->findChild<QWidget*>(QStringLiteral("btnUpDown0"))->setFocus(Qt::TabFocusReason);
  std::vector<std::string> walked;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_NE(QApplication::focusWidget(), nullptr) << i;
    walked.push_back(QApplication::focusWidget()->objectName().toStdString());
    press(Qt::Key_Tab);
  }
  EXPECT_EQ(walked, expected);

  press(Qt::Key_PageDown);
  EXPECT_EQ(Text("lblRNo").toStdString(), "3R");
  press(Qt::Key_PageUp);
  EXPECT_EQ(Text("lblRNo").toStdString(), "2R");

  // Three horses marked where the highlight stands: 軸, (a), (b).
  view_->HorseGridView().setFocus(Qt::TabFocusReason);
  ui::OddsGridView& grid = view_->HorseGridView();
  const std::pair<int, const char*> marks[] = {{Qt::Key_Z, "◎"}, {Qt::Key_A, "▲"}, {Qt::Key_B, "×"}};
  for (std::size_t i = 0; i < std::size(marks); ++i) {
    press(Qt::Key_Down);
    const int row = view_->State().HighlightPos[1] + 1;
    EXPECT_EQ(row, static_cast<int>(i) + 2);
    press(marks[i].first);
    EXPECT_EQ(Cell(grid, row, static_cast<int>(i)), marks[i].second) << i;
    EXPECT_EQ(Cell(grid, row, 10), marks[i].second) << i;
  }
  press(Qt::Key_B);  // the same key again takes the mark back
  EXPECT_EQ(Cell(grid, 4, 2), "");
  press(Qt::Key_B);
  press(Qt::Key_Up);
  EXPECT_EQ(view_->State().HighlightPos[1], 2);

  // Bet types by their keys 1..7: 馬複 and 3連単.
  press(Qt::Key_3);
  press(Qt::Key_7);
  EXPECT_EQ(view_->State().BetTypeOn[MatrixColumnOf(BetType::Umaren)], 1);
  EXPECT_EQ(view_->State().BetTypeOn[MatrixColumnOf(BetType::Sanrentan)], 1);
  ui::OddsGridView& matrix = view_->MatrixView();
  EXPECT_EQ(Cell(matrix, 2, 1), "馬複");
  EXPECT_EQ(Cell(matrix, 2, 2), "３連単");
  press(Qt::Key_F);
  EXPECT_TRUE(view_->State().FilterOn);
  EXPECT_TRUE(view_->findChild<QCheckBox*>(QStringLiteral("ckFilter"))->isChecked());
  EXPECT_EQ(matrix.model()->columnCount(), 3 * 2 + 1) << "the three marked horses";
  press(Qt::Key_S);
  EXPECT_TRUE(view_->State().ShareOn);
  EXPECT_TRUE(view_->findChild<QCheckBox*>(QStringLiteral("ckShare"))->isChecked());

  for (const std::string& cut : ui::ClippedTexts(*view_)) ADD_FAILURE() << cut;
  if (const QByteArray folder = qgetenv("VELMORA_SCREENSHOT_DIR"); !folder.isEmpty()) {
    view_->grab().save(QString::fromUtf8(folder) + QStringLiteral("/frmView-keyboard.png"));
    view_->findChild<QWidget*>(QStringLiteral("btnType2"))->setFocus(Qt::TabFocusReason);
    view_->grab().save(QString::fromUtf8(folder) + QStringLiteral("/frmView-keyboard-button.png"));
    grid.setFocus(Qt::TabFocusReason);
  }

  // The focused grid is framed, the other is not.
  const QColor frame = ui::FocusFrameColour();
  EXPECT_EQ(grid.viewport()->grab().toImage().pixelColor(0, 0), frame);
  matrix.setFocus(Qt::TabFocusReason);
  EXPECT_NE(grid.viewport()->grab().toImage().pixelColor(0, 0), frame);
  EXPECT_EQ(matrix.viewport()->grab().toImage().pixelColor(0, 0), frame);

  // The matrix's cell cursor: the arrows move it, Enter and Space do what
  // a click does (a pair into the auxiliary window, a header sorts).
  ASSERT_TRUE(view_->MatrixCursor().has_value());
  const int highlight = view_->State().HighlightPos[1];
  EXPECT_EQ(view_->MatrixCursor()->row, 3);
  EXPECT_EQ(view_->MatrixCursor()->column, 1);
  press(Qt::Key_Down);
  press(Qt::Key_Right);
  press(Qt::Key_Right);  // horse 3's group
  EXPECT_EQ(view_->MatrixCursor()->row, 4);
  EXPECT_EQ(view_->MatrixCursor()->column, 3);
  press(Qt::Key_Return);
  EXPECT_EQ(view_->State().SummaryPair, (std::array<std::int32_t, 2>{3, 3}));
  press(Qt::Key_Down);
  press(Qt::Key_Space);
  EXPECT_EQ(view_->State().SummaryPair, (std::array<std::int32_t, 2>{3, 4}));
  EXPECT_FALSE(view_->findChild<QPlainTextEdit*>(QStringLiteral("txtKaime"))->toPlainText().isEmpty());
  EXPECT_EQ(view_->State().HighlightPos[1], highlight) << "the horse grid's highlight stays where it was";
  for (int i = 0; i < 6; ++i) press(Qt::Key_Up);
  EXPECT_EQ(view_->MatrixCursor()->row, 0);
  press(Qt::Key_Space);
  EXPECT_EQ(view_->State().MatrixSort[wl::kMatrixColumns], 1) << "a header sorts, as its click does";
  for (const std::string& cut : ui::ClippedTexts(*view_)) ADD_FAILURE() << cut;

  // The menus by the Menu key (or Shift+F10): on the matrix the axis horse,
  // on the horse grid the odds mode; chosen with the arrows and Enter.
  const auto chooseFromMenu = [&](int downs) {
    QTimer::singleShot(0, [downs] {
      QWidget* popup = QApplication::activePopupWidget();
      if (popup == nullptr) return;
      for (int i = 0; i < downs; ++i) QTest::keyClick(popup, Qt::Key_Down);
      QTest::keyClick(popup, Qt::Key_Return);
    });
  };
  // The window is active again once a menu closed (the offscreen platform
  // leaves that to the test).
  const auto backTo = [&](QWidget& widget) {
    view_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view_));
    widget.setFocus(Qt::TabFocusReason);
  };
  ASSERT_EQ(view_->State().AxisHorse, 1) << "the filter made horse 2 (軸) the axis";
  chooseFromMenu(1);
  press(Qt::Key_Menu);
  EXPECT_EQ(view_->State().AxisHorse, 0);
  backTo(grid);
  chooseFromMenu(2);
  press(Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ(view_->State().OddsMode, 1);
  EXPECT_EQ(Cell(grid, 0, 11), "単勝(馬)");
  backTo(grid);
  chooseFromMenu(1);
  press(Qt::Key_Menu);
  EXPECT_EQ(view_->State().OddsMode, 0);
  backTo(matrix);

  // Ctrl+Enter on the matrix enlarges it, Esc puts it back; F6 opens the
  // movement view and Esc, from either window, closes it.
  press(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_TRUE(view_->State().OddsEnlarged);
  press(Qt::Key_F6);
  ASSERT_TRUE(view_->MovementViewOpen());
  view_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(view_));
  press(Qt::Key_Escape);
  EXPECT_FALSE(view_->State().OddsEnlarged);
  EXPECT_TRUE(view_->MovementViewOpen()) << "the matrix first";
  press(Qt::Key_Escape);
  EXPECT_FALSE(view_->MovementViewOpen());
  press(Qt::Key_F6);
  ASSERT_TRUE(view_->MovementViewOpen());
  ui::MovementView* movement = view_->MovementWindow();
  movement->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(movement));
  QTest::keyClick(movement, Qt::Key_Escape);
  EXPECT_FALSE(view_->MovementViewOpen());
  EXPECT_FALSE(movement->isVisible());

  // The focus frame takes no caption's room, at any font setting.
  const int font = main_->Settings.Font;
  for (int setting = 0; setting <= 2; ++setting) {
    main_->Settings.Font = setting;
    view_->ShowRaceOf(0, 1);
    view_->ShowRaceOf(0, 2);
    for (const char* name : {"btnType4", "btnType5", "btnType6", "ckFilter", "ckShare", "btnClose"}) {
      view_->findChild<QWidget*>(QString::fromLatin1(name))->setFocus(Qt::TabFocusReason);
      for (const std::string& cut : ui::ClippedTexts(*view_))
        ADD_FAILURE() << "font setting " << setting << ", focus on " << name << ": " << cut;
    }
  }
  main_->Settings.Font = font;

  // The tool tips name the keys, the grids' too.
  EXPECT_TRUE(matrix.toolTip().contains(QStringLiteral("Enter / Space")));
  EXPECT_TRUE(grid.toolTip().contains(QStringLiteral("Shift+F10")));
  EXPECT_TRUE(view_->findChild<QWidget*>(QStringLiteral("btnUpDown1"))->toolTip().contains(QStringLiteral("PageDown")));
  EXPECT_TRUE(view_->findChild<QWidget*>(QStringLiteral("btnType6"))->toolTip().endsWith(QStringLiteral("(7)")));
  EXPECT_TRUE(view_->findChild<QWidget*>(QStringLiteral("ckFilter"))->toolTip().endsWith(QStringLiteral("(F)")));
}

// A new font size shows in the open browser at once: its grids, with the
// marks, bet types and the open movement view kept.
TEST_F(BrowserFixture, AFontChangeAppliesToTheOpenBrowser) {
  const int font = main_->Settings.Font;
  main_->Settings.Font = 1;
  view_->ShowRaceOf(0, 2);
  view_->show();
  view_->ToggleBetType(MatrixColumnOf(BetType::Umaren));
  view_->ClickHorseGrid(2, 0);
  view_->ShowMovementView(true);
  const int before = view_->HorseGridView().rowHeight(1);
  EXPECT_EQ(view_->HorseGridView().Model().FontOf(false).pointSize(), 9);
  main_->Settings.Font = 2;
  view_->ApplyFontSetting();
  EXPECT_EQ(view_->HorseGridView().Model().FontOf(false).pointSize(), 11);
  EXPECT_EQ(view_->MatrixView().Model().FontOf(false).pointSize(), 11);
  EXPECT_EQ(view_->PaymentsView().Model().FontOf(false).pointSize(), 11);
  EXPECT_GT(view_->HorseGridView().rowHeight(1), before);
  EXPECT_EQ(view_->State().BetTypeOn[static_cast<std::size_t>(MatrixColumnOf(BetType::Umaren))], 1);
  EXPECT_EQ(view_->State().Marks[1], wl::kAxisMark);
  EXPECT_TRUE(view_->MovementViewOpen());
  for (const std::string& cut : ui::ClippedTexts(*view_)) ADD_FAILURE() << cut;
  view_->ShowMovementView(false);
  main_->Settings.Font = font;
}

TEST_F(BrowserFixture, PastRacesShowAHorsesRacesFromTheOddsHistory) {
  view_->ShowRaceOf(0, 1);
  view_->show();
  const int horse = view_->State().HorseOrder[1];  // the second row's horse
  const std::string name = view_->Race().Info.Horse.Name[static_cast<std::size_t>(horse)];
  ASSERT_FALSE(name.empty());

  // Nothing imported yet: the window says so and how the history is filled.
  view_->ShowPastRaces(2);
  ui::PastRacesView* past = view_->PastRacesWindow();
  ASSERT_NE(past, nullptr);
  EXPECT_TRUE(past->isVisible());
  EXPECT_EQ(past->TitleText().toStdString(), wl::PastRacesTitle(horse + 1, name));
  EXPECT_NE(past->NoteText().toStdString().find("history update"), std::string::npos);
  EXPECT_EQ(past->Grid()->RowCount(), 1);

  // The day imported: the window shows what the history holds of the horse
  // (asked here without leaving out the shown day, its only day).
  main_->Settings.HistoryUpdate = 1;
  const history::ImportSummary imported = UpdateHistoryAfterPass(*main_);
  main_->Settings.HistoryUpdate = 0;
  ASSERT_EQ(imported.imported, 1);
  view_->SetPastRacesProvider([this](const std::string& n, DateTime) {
    auto opened = history::OpenHistory(HistoryDatabase(*main_), history::Access::ReadOnly);
    EXPECT_TRUE(opened) << opened.status.message;
    return opened.store->HorseHistory(n);
  });
  view_->ShowPastRaces(2);
  ASSERT_GE(past->Grid()->RowCount(), 2) << past->NoteText().toStdString();
  const wl::PastRacesGrid& grid = *past->Grid();
  int shown = 0;  // the row of the shown race (a name may run in another race of the day too)
  for (int r = 1; r < grid.RowCount(); ++r)
    if (grid.At(r, 2).text == "1R") shown = r;
  ASSERT_GT(shown, 0);
  EXPECT_EQ(grid.At(shown, 0).text, main_->Meetings()[0].Date.Format("yyyy-mm-dd"));
  EXPECT_EQ(grid.At(shown, 3).text, std::to_string(horse + 1));
  EXPECT_EQ(grid.At(shown, 4).text, FormatFixed(view_->Race().Win(horse) / 10.0, 1));
  EXPECT_NE(past->NoteText().toStdString().find("走（"), std::string::npos);
  for (const std::string& cut : ui::ClippedTexts(*past)) ADD_FAILURE() << cut;
  if (const QByteArray folder = qgetenv("VELMORA_SCREENSHOT_DIR"); !folder.isEmpty())
    past->grab().save(QString::fromUtf8(folder) + QStringLiteral("/frmView-pastraces.png"));
  QTest::keyClick(past, Qt::Key_Escape);
  EXPECT_FALSE(past->isVisible());
}

TEST(OddsBrowserWithoutMeetings, OpensWithTheListsOffAndLoadsNothing) {
  test::QtApp();
  test::TempDir home;
  ManualClock clock;
  QtUserInterface ui;
  Environment env{home.path(), clock, ui};
  mMain m(env, "");
  SiteConfig site;
  AppActions actions(m, site);
  frmView view(m, actions);
  view.setAttribute(Qt::WA_DeleteOnClose, false);
  view.ShowRaceOf(0, 1);
  EXPECT_FALSE(view.findChild<QComboBox*>(QStringLiteral("cbCourse"))->isEnabled());
  EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("btnUpDown0"))->isEnabled());
  EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("btnUpDown1"))->isEnabled());
  EXPECT_FALSE(view.findChild<QLabel*>(QStringLiteral("lblStatus"))->text().isEmpty());
  view.SaveCsv();  // nothing loaded: the buttons do nothing
  EXPECT_FALSE(std::filesystem::exists(home / "output"));
}

}  // namespace
}  // namespace velmora
