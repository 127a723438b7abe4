#include "ui/Screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <algorithm>
#include <iostream>
#include <iterator>

#include "ui/DownloadPassPicture.h"
#include "ui/QtUserInterface.h"
#include "ui/TextFit.h"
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
  for (const std::string& cut : ui::ClippedTexts(widget)) std::cerr << "  text cut: " << cut << '\n';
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
  ExportResult OutputPatRace(int, int) override { return {}; }
  DownloadSummary DownloadRace(int, int) override { return {}; }
  ExportResult SaveCsv(int, int, const std::filesystem::path&) override { return {}; }
};

// The race the pictures show: the first meeting's race of the largest field
// with odds, so that every bet type has figures (race 1 without one).
int ShownRace(mMain& main) {
  const KaisaiRecord& first = main.Meetings()[0];
  int race = 1;
  for (int r = 1; r <= std::min(first.RaceNo, kMaxRaces); ++r) {
    const auto s = static_cast<std::size_t>(KaisaiRecord::Slot(r));
    if (!first.OddsTime[s].IsEmpty() && first.Tou[s] > first.Tou[static_cast<std::size_t>(KaisaiRecord::Slot(race))]) {
      race = r;
    }
  }
  return race;
}

// A click on the matrix cell of the race's two longest win odds: the pair
// summary shows the widest figures of the race.
void SummariseLongestPair(frmView& view) {
  const windowlogic::RaceData& race = view.Race();
  int first = 0;
  int second = 1;
  for (int h = 0; h < race.ShownHorses(); ++h) {
    if (race.Win(h) > race.Win(first)) {
      second = first;
      first = h;
    } else if (h != first && race.Win(h) > race.Win(second)) {
      second = h;
    }
  }
  const windowlogic::OddsMatrix matrix(view.State(), race);
  for (int row = matrix.FixedRows(); row < matrix.RowCount(); ++row) {
    if (matrix.RowHorse(row) != second) continue;
    for (int column = 1; column < matrix.ColumnCount(); ++column) {
      if (matrix.ColumnHorse(column) == first) {
        view.ClickMatrix(row, column);
        return;
      }
    }
  }
}

// The odds browser on the shown race with marks and the pair of its longest
// odds summarised, showing every bet type in turn; nothing when no meeting
// is stored.
bool SaveOddsBrowser(frmMain& window, mMain& main, const QDir& dir, const QString& suffix) {
  if (main.Meetings().Count() == 0) return true;
  NoBrowserActions actions;
  auto* view = new frmView(main, actions, &window);
  view->ShowRaceOf(0, ShownRace(main));
  view->show();
  view->ClickHorseGrid(3, 0);  // 軸 on the third row's horse
  view->ClickHorseGrid(5, 1);  // (a)
  view->ClickHorseGrid(6, 1);
  view->ClickHorseGrid(8, 2);  // (b)
  SummariseLongestPair(*view);
  bool ok = true;
  const int groups[][3] = {{6, -1, -1}, {0, 1, 2}, {3, 4, -1}, {5, -1, -1}};
  const char* names[] = {"frmView", "frmView-waku-umaren", "frmView-umatan-wide", "frmView-sanrenpuku"};
  for (std::size_t g = 0; g < std::size(groups); ++g) {
    for (int k = 0; k < windowlogic::kMatrixBetTypes; ++k) {
      const bool want = std::find(std::begin(groups[g]), std::end(groups[g]), k) != std::end(groups[g]);
      if ((view->State().BetTypeOn[static_cast<std::size_t>(k)] == 1) != want) view->ToggleBetType(k);
    }
    ok = Save(*view, dir, QString::fromLatin1(names[g]) + suffix) && ok;
  }
  view->close();
  delete view;
  return ok;
}

// The download window during a pass of the shown race from the simulated
// site; without a site on this machine, no picture (and it says why).
bool SaveDownloadPass(mMain& main, QtUserInterface& ui, const SiteConfig& site, const QDir& dir, const QString& name) {
  const DownloadPassPicture shot = TakeDownloadPassPicture(main, ui, site, 0, ShownRace(main));
  if (shot.picture.isNull()) {
    std::cerr << "no picture of the download window: " << shot.reason << '\n';
    return false;
  }
  const QString path = dir.filePath(name + QStringLiteral(".png"));
  const bool ok = shot.picture.save(path, "PNG");
  std::cerr << (ok ? "saved " : "could not save ") << path.toStdString() << " (" << shot.page << ", " << shot.count
            << " of " << shot.maximum << " pages)\n";
  for (const std::string& cut : shot.clipped) std::cerr << "  text cut: " << cut << '\n';
  return ok;
}

// Every window but the menus and the download window, each picture named
// with the suffix.
bool SaveWindows(frmMain& window, mMain& main, QtUserInterface& ui, const QDir& dir, const QString& suffix) {
  bool ok = Save(window, dir, QStringLiteral("frmMain") + suffix);
  ok = SaveOddsBrowser(window, main, dir, suffix) && ok;
  {
    frmConfig config(main, ui, &window);
    config.show();
    ok = Save(config, dir, QStringLiteral("frmConfig") + suffix) && ok;
    config.hide();
  }
  {
    frmAbout about(&window);
    about.show();
    ok = Save(about, dir, QStringLiteral("frmAbout") + suffix) && ok;
    about.hide();
  }
  {
    frmSelectINET list(main, {}, &window);
    list.Load();
    list.show();
    ok = Save(list, dir, QStringLiteral("frmSelectINET") + suffix) && ok;
    list.ToggleSidePanel();
    ok = Save(list, dir, QStringLiteral("frmSelectINET-panel") + suffix) && ok;
    list.hide();
  }
  {
    frmSelect calendar(main, &window);
    calendar.Load();
    const DateTime day = main.Meetings()[0].Date;
    if (!day.IsEmpty()) calendar.ShowYear(day.Year());
    calendar.FinishBuild();
    calendar.show();
    ok = Save(calendar, dir, QStringLiteral("frmSelect") + suffix) && ok;
    calendar.hide();
  }
  return ok;
}

}  // namespace

bool SaveScreenshots(frmMain& window, mMain& main, QtUserInterface& ui, const SiteConfig& site, const QString& folder) {
  QDir dir;
  if (!dir.mkpath(folder)) return false;
  dir.setPath(folder);
  // The large font setting for the "-11pt" pictures only: the settings file
  // is not written.
  const std::int32_t font = main.Settings.Font;
  bool ok = SaveWindows(window, main, ui, dir, {});
  ok = SaveMenu(window, dir, QStringLiteral("mnuNet"), QStringLiteral("frmMain-menu-net")) && ok;
  ok = SaveMenu(window, dir, QStringLiteral("mnuOdds"), QStringLiteral("frmMain-menu-odds")) && ok;
  ok = SaveMenu(window, dir, QStringLiteral("mnuOption"), QStringLiteral("frmMain-menu-option")) && ok;
  main.Settings.Font = 2;
  ok = SaveWindows(window, main, ui, dir, QStringLiteral("-11pt")) && ok;
  // The passes last: the other pictures show the day as it was downloaded.
  main.Settings.Font = font;
  ok = SaveDownloadPass(main, ui, site, dir, QStringLiteral("frmProgress")) && ok;
  main.Settings.Font = 2;
  ok = SaveDownloadPass(main, ui, site, dir, QStringLiteral("frmProgress-11pt")) && ok;
  main.Settings.Font = font;
  return ok;
}

}  // namespace velmora
