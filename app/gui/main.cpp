// velmora: the window program. Start-up (settings, folders, the meetings of
// the last shown date, the switches), then the main window until it closes.
#include <QApplication>
#include <QLocale>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/gui/GuiCommandLine.h"
#include "core/AtomicFile.h"
#include "core/Clock.h"
#include "core/CoreDumps.h"
#include "core/FolderSafety.h"
#include "core/SiteConfig.h"
#include "program/SettingsFreshStart.h"
#include "program/mMain.h"
#include "ui/QtTranslations.h"
#include "ui/QtUserInterface.h"
#include "ui/Screenshots.h"
#include "ui/UiStyle.h"
#include "ui/config/frmConfig.h"
#include "ui/main/AppActions.h"
#include "ui/main/frmMain.h"

namespace {

// Prints the wall-clock time (ns since the epoch) when the window is first
// on screen, for the start-up measurement.
class ExposeReporter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWindow*>(watched);
    if (event->type() == QEvent::Expose && window && window->isExposed()) {
      const auto ns =
          std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
      std::cout << "velmora: shown at " << ns << std::endl;
      watched->removeEventFilter(this);
    }
    return false;
  }
};

bool WantsHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velmora;
  // Before anything reads the login: no core file will ever hold it.
  if (std::string why; !DisableCoreDumps(&why)) std::cerr << "velmora: core dumps stay on: " << why << "\n";
  if (WantsHelp(argc, argv)) {
    std::cout << GuiUsage();
    return 0;
  }
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication app(argc, argv);  // takes Qt's own options out of argv
  GuiOptions options;
  std::string error;
  if (!ParseGuiOptions(argc, argv, options, error)) {
    std::cerr << "velmora: " << error << "\n" << GuiUsage();
    return 2;
  }
  QApplication::setApplicationName(QStringLiteral("velmora"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.velmora.Velmora"));  // the menu entry's icon on Wayland
  QApplication::setWindowIcon(ui::VelmoraIcon());
  // The main window may hide in the tray while a dialog closes: the program
  // ends when the main window closes, not with the last visible window.
  QApplication::setQuitOnLastWindowClosed(false);
  ui::InstallApplicationFont();
  if (!ui::InstallQtTranslations(app)) std::cerr << "velmora: Qt's Japanese translations not found (qtbase_ja)\n";
  // Qt's own dates and names follow the program's language, not the system's.
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));

  SystemClock systemClock;
  std::unique_ptr<ShiftedClock> shiftedClock;
  if (auto start = DateTime::Parse(options.startTime)) {
    shiftedClock = std::make_unique<ShiftedClock>(DateTime(systemClock.Today().Serial() + start->Serial()), 1.0);
  }
  const Clock& clock = shiftedClock ? static_cast<const Clock&>(*shiftedClock) : systemClock;
  QtUserInterface userInterface;
  const bool screenshots = !options.screenshotDir.empty();
  userInterface.SetUnattended(options.unattended);
  Environment env{ResolveProgramFolder(options.home), clock, userInterface, shiftedClock ? &systemClock : nullptr};

  // A program folder that other users can write could make the program
  // write the login into their files: refused before anything is read.
  if (const std::string problem = ProgramFolderProblem(env.programFolder); !problem.empty()) {
    std::cerr << "velmora: " << problem << "\n";
    userInterface.Inform(problem, "", MessageIcon::Critical);
    return 1;
  }
  SiteConfig site;
  // A Site.ini that cannot be read stops the program: going on would take
  // the login to the built-in address instead of the one the file names.
  if (!site.Load(env.programFolder, error)) {
    std::cerr << "velmora: " << error << "\n";
    userInterface.Inform("Site.ini: " + error, "", MessageIcon::Critical);
    return 1;
  }
  if ((!options.site.empty() && !site.SetSiteUrl(options.site, error)) ||
      (!options.caFile.empty() && !site.SetCaFile(options.caFile, error))) {
    std::cerr << "velmora: " << error << "\n";
    return 2;
  }

  mMain state(env, options.switches);
  if (!options.unattended) InstallFirstRunDialog(state, userInterface);
  // The first start names the program folder (out of sight in
  // ~/.local/share/velmora for an installed program) before the settings
  // dialog asks for the login.
  if (std::error_code ec; state.Hooks.firstRun && !std::filesystem::exists(env.programFolder.SettingsFile(), ec)) {
    state.Hooks.firstRun = [&userInterface, dialog = state.Hooks.firstRun,
                            folder = PathToUtf8(env.programFolder.Root())](mMain& m) {
      userInterface.Inform("設定とデータは次のフォルダに保存されます。\n" + folder);
      dialog(m);
    };
  }
  // A settings file that cannot be read is never written over: the user
  // starts afresh with it kept aside, or the program ends touching nothing.
  if (OfferFreshStart(env) == SettingsStart::Quit) return 1;
  state.StartUp();
  QCoreApplication::processEvents();

  AppActions actions(state, site);
  frmMain window(state, site, actions);
  userInterface.SetOwner(&window);
  userInterface.SetLoginProgressView(&window);
  QObject::connect(&window, &frmMain::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);

  ExposeReporter reporter;
  window.Load();
  if (options.reportStartup) {
    window.winId();  // makes the native window, so that its first expose is seen
    if (QWindow* handle = window.windowHandle()) handle->installEventFilter(&reporter);
  }
  window.show();
  if (options.oddsBrowser && state.Meetings().Count() > 0) {
    actions.ShowOddsBrowser(&window, 0, std::max(window.NextRace(), 1));
  }

  int status = 0;
  if (screenshots) {
    QTimer::singleShot(300, &window, [&] {
      if (!SaveScreenshots(window, state, userInterface, site, QString::fromStdString(options.screenshotDir)))
        status = 1;
      window.close();
    });
  }
  if (options.quitAfterMs >= 0) QTimer::singleShot(options.quitAfterMs, &window, [&] { window.close(); });
  const int result = app.exec();
  return status != 0 ? status : result;
}
