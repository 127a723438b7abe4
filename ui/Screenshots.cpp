#include "ui/Screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <algorithm>
#include <iostream>
#include <iterator>

#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/clsHorseRace.h"
#include "ui/QtUserInterface.h"
#include "ui/about/frmAbout.h"
#include "ui/calendar/frmSelect.h"
#include "ui/config/frmConfig.h"
#include "ui/downloadlist/frmSelectINET.h"
#include "ui/main/frmMain.h"
#include "ui/oddsbrowser/frmView.h"
#include "ui/progress/frmProgress.h"

namespace velmora {
namespace {

void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

bool Save(QWidget& widget, const QDir& dir, const QString& name) {
  Settle();
  const QString path = dir.filePath(name + QStringLiteral(".png"));
  const bool ok = widget.grab().save(path, "PNG");
  std::cerr << (ok ? "saved " : "could not save ") << path.toStdString() << '\n';
  return ok;
}

// The main window with one of its menus dropped down.
bool SaveMenu(frmMain& window, const QDir& dir, const QString& menuName, const QString& file) {
  auto* menu = window.findChild<QMenu*>(menuName);
  if (!menu) return false;
  QAction* title = menu->menuAction();
  menu->popup(window.mapToGlobal(window.menuBar()->actionGeometry(title).bottomLeft()));
  const bool ok = Save(*menu, dir, file);
  menu->hide();
  return ok;
}

// The browser's buttons are not pressed for pictures.
struct NoBrowserActions : OddsBrowserActions {
  bool OutputPatRace(int, int) override { return false; }
  bool DownloadRace(int, int) override { return false; }
};

// The odds browser on the first meeting's race 1 with marks, showing every
// bet type in turn; nothing when no meeting is stored.
bool SaveOddsBrowser(frmMain& window, mMain& main, const QDir& dir) {
  if (main.Meetings().Count() == 0) return true;
  NoBrowserActions actions;
  // The race of the largest field with odds, so that every bet type has figures.
  const KaisaiRecord& first = main.Meetings()[0];
  int race = 1;
  for (int r = 1; r <= std::min(first.RaceNo, kMaxRaces); ++r) {
    const auto s = static_cast<std::size_t>(KaisaiRecord::Slot(r));
    if (!first.OddsTime[s].IsEmpty() && first.Tou[s] > first.Tou[static_cast<std::size_t>(KaisaiRecord::Slot(race))]) {
      race = r;
    }
  }
  auto* view = new frmView(main, actions, &window);
  view->ShowRaceOf(0, race);
  view->show();
  view->ClickHorseGrid(3, 0);  // 軸 on the third row's horse
  view->ClickHorseGrid(5, 1);  // (a)
  view->ClickHorseGrid(6, 1);
  view->ClickHorseGrid(8, 2);  // (b)
  bool ok = true;
  const int groups[][3] = {{6, -1, -1}, {0, 1, 2}, {3, 4, -1}, {5, -1, -1}};
  const char* names[] = {"frmView", "frmView-waku-umaren", "frmView-umatan-wide", "frmView-sanrenpuku"};
  for (std::size_t g = 0; g < std::size(groups); ++g) {
    for (int k = 0; k < windowlogic::kMatrixBetTypes; ++k) {
      const bool want = std::find(std::begin(groups[g]), std::end(groups[g]), k) != std::end(groups[g]);
      if ((view->State().BetTypeOn[static_cast<std::size_t>(k)] == 1) != want) view->ToggleBetType(k);
    }
    ok = Save(*view, dir, QString::fromLatin1(names[g])) && ok;
  }
  view->close();
  return ok;
}

}  // namespace

bool SaveScreenshots(frmMain& window, mMain& main, QtUserInterface& ui, const QString& folder) {
  QDir dir;
  if (!dir.mkpath(folder)) return false;
  dir.setPath(folder);
  bool ok = Save(window, dir, QStringLiteral("frmMain"));
  ok = SaveOddsBrowser(window, main, dir) && ok;
  ok = SaveMenu(window, dir, QStringLiteral("mnuNet"), QStringLiteral("frmMain-menu-net")) && ok;
  ok = SaveMenu(window, dir, QStringLiteral("mnuOdds"), QStringLiteral("frmMain-menu-odds")) && ok;
  ok = SaveMenu(window, dir, QStringLiteral("mnuOption"), QStringLiteral("frmMain-menu-option")) && ok;
  {
    frmConfig config(main, ui, &window);
    config.show();
    ok = Save(config, dir, QStringLiteral("frmConfig")) && ok;
    config.hide();
  }
  {
    frmAbout about(&window);
    about.show();
    ok = Save(about, dir, QStringLiteral("frmAbout")) && ok;
    about.hide();
  }
  {
    frmSelectINET list(main, {}, &window);
    list.Load();
    list.show();
    ok = Save(list, dir, QStringLiteral("frmSelectINET")) && ok;
    list.ToggleSidePanel();
    ok = Save(list, dir, QStringLiteral("frmSelectINET-panel")) && ok;
    list.hide();
  }
  {
    frmSelect calendar(main, &window);
    calendar.Load();
    const DateTime day = main.Meetings()[0].Date;
    if (!day.IsEmpty()) calendar.ShowYear(day.Year());
    calendar.FinishBuild();
    calendar.show();
    ok = Save(calendar, dir, QStringLiteral("frmSelect")) && ok;
    calendar.hide();
  }
  ui.BeginProgress(8);
  // A page of the shown day as a download pass names it.
  const KaisaiRecord& day = main.Meetings()[0];
  const std::string course = day.Date.IsEmpty() ? "大井" : clsHorseRace().GetCourse(day.Course);
  const DateTime date = day.Date.IsEmpty() ? main.Env().clock.Today() : day.Date;
  ui.SetProgressLabel(PathToUtf8(DayFolder(main.Env().programFolder.DataFolder(main.Settings), date) /
                                 PathFromUtf8(RaceFileName(course, 5, "単勝.htm"))));
  for (int i = 0; i < 3; ++i) ui.StepProgress();
  if (frmProgress* progress = ui.ProgressWindow()) ok = Save(*progress, dir, QStringLiteral("frmProgress")) && ok;
  ui.EndProgress();
  return ok;
}

}  // namespace velmora
