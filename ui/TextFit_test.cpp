// Texts a window cuts: the check itself on widgets made too narrow, then
// every window over a downloaded day at each font setting (7, 9, 11 pt).
#include "ui/TextFit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>

#include "automation/clsVelmora.h"
#include "core/testsupport/TempDir.h"
#include "program/testsupport/SimOddsDay.h"
#include "tools/spat4sim/SimTestSite.h"
#include "ui/QtUserInterface.h"
#include "ui/about/frmAbout.h"
#include "ui/calendar/frmSelect.h"
#include "ui/config/frmConfig.h"
#include "ui/downloadlist/frmSelectINET.h"
#include "ui/main/AppActions.h"
#include "ui/main/frmMain.h"
#include "ui/oddsbrowser/frmView.h"
#include "ui/progress/frmProgress.h"
#include "ui/testsupport/QtTestApp.h"

namespace velmora {
namespace {

// Joins the reports one per line, so an empty list compares equal to "" and a failure prints each
// cut text on a line of its own; the count of newlines is then the count of reports.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

// Each kind of text, once wide enough and once too narrow.
TEST(TextFit, FindsTheTextsThatDoNotFit) {
  // The application object has to exist before any widget is made.
  test::QtApp();
  // A Japanese text wide enough that two thirds of its own width cannot hold it.
  const QString text = QStringLiteral("開催情報を取得してください");
  QWidget window;
  window.setObjectName(QStringLiteral("window"));
  auto* label = new QLabel(text, &window);
  label->setObjectName(QStringLiteral("lblCor"));
  auto* push = new QPushButton(text, &window);
  push->setObjectName(QStringLiteral("btnGo"));
  auto* check = new QCheckBox(text, &window);
  check->setObjectName(QStringLiteral("chkGo"));
  auto* radio = new QRadioButton(text, &window);
  radio->setObjectName(QStringLiteral("optGo"));
  auto* box = new QLineEdit(QStringLiteral("/home/keiba/ベルモラ/出力フォルダ/PAT98形式"), &window);
  box->setObjectName(QStringLiteral("txtPAT0"));
  auto* wrapped = new QLabel(text, &window);  // wraps: never cut
  wrapped->setWordWrap(true);
  // Twenty pixels is far below the text's width, so any report for this label would mean wrapping
  // labels are not taken as fitting.
  wrapped->setFixedWidth(20);
  auto* password = new QLineEdit(QStringLiteral("12345678901234567890"), &window);  // shows no text of its own
  password->setEchoMode(QLineEdit::Password);
  // The same narrow width as the wrapped label; its masked characters are not its text and must
  // not be reported.
  password->setFixedWidth(20);
  // The first line is longer than the second, so narrowing the box cuts only the first.
  auto* summary = new QPlainTextEdit(QStringLiteral("(16) 2546.7 308.6～572.5\n枠　連 8-5"), &window);
  summary->setObjectName(QStringLiteral("txtKaime"));
  summary->setLineWrapMode(QPlainTextEdit::NoWrap);
  summary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  summary->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Width is the first line's advance plus both frame sides plus 12 px to spare, so the text fits
  // at first; 80 px in height holds both lines.
  summary->setFixedSize(QFontMetrics(summary->font()).horizontalAdvance(QStringLiteral("(16) 2546.7 308.6～572.5")) +
                            2 * summary->frameWidth() + 12,
                        80);
  QStandardItemModel model(1, 2);
  // The cell's padding blanks get no room in the column width set below, so this cell passes only
  // if the check measures the text without its outer blanks.
  model.setItem(0, 0, new QStandardItem(QStringLiteral("  124.5～ 127.7  ")));
  model.setItem(0, 1, new QStandardItem(QStringLiteral("三連単 6→9→4")));
  auto* grid = new QTableView(&window);
  grid->setObjectName(QStringLiteral("fOdds"));
  grid->setModel(&model);
  const QFontMetrics metrics(grid->font());

  // adjustSize gives each widget its size hint, which for these kinds is the width their text
  // needs.
  const std::vector<QWidget*> sized{label, push, check, radio, box};
  for (QWidget* w : sized) w->adjustSize();
  // adjustSize does not fit a line edit to its text, so the box is set to its text's advance plus
  // 16 px for frame and margins.
  box->setFixedWidth(QFontMetrics(box->font()).horizontalAdvance(box->text()) + 16);
  grid->setColumnWidth(0, metrics.horizontalAdvance(QStringLiteral("124.5～ 127.7")) + 4);  // the blanks need no room
  grid->setColumnWidth(1, metrics.horizontalAdvance(QStringLiteral("三連単 6→9→4")) + 4);
  // Shown so that every widget has its real geometry before it is measured.
  window.show();
  // With each width taken from its own text, nothing may be reported.
  EXPECT_EQ(Joined(ui::ClippedTexts(window)), "");

  // Two thirds of each fitted width: a 300 px button becomes 200 px, a third short of its text.
  for (QWidget* w : sized) w->setFixedWidth(w->width() * 2 / 3);
  summary->setFixedWidth(summary->width() * 2 / 3);       // cuts the first line, not the shorter second
  grid->setColumnWidth(1, grid->columnWidth(1) * 2 / 3);  // above the header's least width
  const std::string cut = Joined(ui::ClippedTexts(window));
  // Each narrowed widget must be reported by its name; the grid cell also gives its row and
  // column, and the summary names its cut first line.
  for (const char* name : {"lblCor: ", "btnGo: ", "chkGo: ", "optGo: ", "txtPAT0: ", "fOdds [0,1]: 三連単 6→9→4",
                           "txtKaime: (16) 2546.7 308.6～572.5"}) {
    EXPECT_NE(cut.find(name), std::string::npos) << name << "\n" << cut;
  }
  // The first column keeps its width and must still fit.
  EXPECT_EQ(cut.find("fOdds [0,0]"), std::string::npos) << cut;
  // Exactly seven reports: five narrowed widgets, one grid cell and one summary line; the wrapped
  // label and the password box add none.
  EXPECT_EQ(std::count(cut.begin(), cut.end(), '\n'), 7) << cut;
}

// A day of the simulated site with the first meeting's races 1 to 3
// downloaded, so that every window has its figures.
struct WindowsAtEachFont : ::testing::Test {
  WindowsAtEachFont() { test::QtApp(); }
  test::TempDir home;
  // One manual clock is shared by the environment and the simulated site, so both see the same
  // fixed time.
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(DateTime::FromCivil({2024, 5, 20, 12, 20, 0}));
  spat4sim::SimTestSite sim;
  QtUserInterface ui;
  Environment env{home.path(), *clock, ui};
  mMain main{env, ""};

  void SetUp() override {
    ui.SetUnattended(true);
    ASSERT_TRUE(sim.Start(9, DateTime::FromDate(2024, 5, 20), clock)) << sim.error;
    ASSERT_TRUE(test::DownloadSimulatedMeetings(main, env, sim.site));
    // Requests race card, results and odds for races 1 to 3 of the first meeting, so the download
    // pass below fetches them.
    for (int race = 1; race <= 3; ++race) {
      for (RaceFileKind kind : {RaceFileKind::Raceform, RaceFileKind::Seiseki, RaceFileKind::Odds})
        main.Meetings().Request(0, race, kind);
    }
    clsVelmora velmora(env, sim.site, ProgramState{main.Settings, main.Meetings()});
    velmora.SetHideDownload(1);
    ASSERT_TRUE(velmora.DownloadData(255).Ran());
  }

  // No text of the window cut once it is shown (a failure lists them, one a line).
  static void ExpectWhole(QWidget& window, const std::string& what) {
    // Shown and settled so that layouts and deferred resizes have run before the texts are
    // measured.
    window.show();
    test::Settle();
    const std::string cut = Joined(ui::ClippedTexts(window));
    EXPECT_TRUE(cut.empty()) << what << ":\n" << cut;
  }
};

TEST_F(WindowsAtEachFont, EveryWindowShowsItsTextsWhole) {
  AppActions actions(main, sim.site);
  // Each window is made inside the loop after Settings.Font is set, so every window is built
  // afresh under that setting.
  for (int font = 0; font < 3; ++font) {
    SCOPED_TRACE("font setting " + std::to_string(font));
    main.Settings.Font = font;
    frmMain window(main, sim.site, actions);
    window.Load();
    ExpectWhole(window, "window");
    frmConfig config(main, ui, &window);
    ExpectWhole(config, "config");
    frmAbout about(&window);
    ExpectWhole(about, "about");
    frmSelectINET list(main, {}, &window);
    list.Load();
    ExpectWhole(list, "list");
    // The side panel changes the layout, so the list is checked again with it open.
    list.ToggleSidePanel();
    ExpectWhole(list, "list with its side panel");
    frmSelect calendar(main, &window);
    calendar.Load();
    // ShowYear only starts a sliced build; FinishBuild runs it to the end so the grid holds the
    // year's days when checked.
    calendar.ShowYear(2024);
    calendar.FinishBuild();
    ExpectWhole(calendar, "calendar");
    frmProgress progress(&window);
    progress.SetFileName(QStringLiteral("浦和03R三連単12.htm"));
    ExpectWhole(progress, "progress");
    // Actions that do nothing: this check only shows races and never exports or downloads.
    struct : OddsBrowserActions {
      ExportResult OutputPatRace(int, int) override { return {}; }
      DownloadSummary DownloadRace(int, int) override { return {}; }
      ExportResult SaveCsv(int, int, const std::filesystem::path&) override { return {}; }
    } browserActions;
    frmView view(main, browserActions, &window);
    // Kept off so that hiding or closing never deletes this stack object.
    view.setAttribute(Qt::WA_DeleteOnClose, false);
    for (int race = 1; race <= 3; ++race) {
      view.ShowRaceOf(0, race);
      // Every bet type at once, then each alone.
      for (int k = 0; k < windowlogic::kMatrixBetTypes; ++k) {
        if (view.State().BetTypeOn[static_cast<std::size_t>(k)] != 1) view.ToggleBetType(k);
      }
      ExpectWhole(view, "race " + std::to_string(race) + ", every bet type");
      for (int alone = 0; alone < windowlogic::kMatrixBetTypes; ++alone) {
        for (int k = 0; k < windowlogic::kMatrixBetTypes; ++k) {
          // Toggles each type whose state differs from "k is the one alone", leaving exactly that
          // type on.
          if ((view.State().BetTypeOn[static_cast<std::size_t>(k)] == 1) != (k == alone)) view.ToggleBetType(k);
        }
        ExpectWhole(view, "race " + std::to_string(race) + " bet type " + std::to_string(alone));
      }
    }
    // Hidden before it goes out of scope with the other windows of this font setting.
    view.hide();
  }
}

}  // namespace
}  // namespace velmora
