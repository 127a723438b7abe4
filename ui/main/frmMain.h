#pragma once
// The program's main window: a small panel with the first meeting of the
// meeting table (course, series and day, date) and its next race with the
// post time, refreshed every 5 seconds; its menus start every other
// function. Minimised, it hides in the notification area (clsTray) when the
// desktop has one. In "/OddsTime" mode its timer also drives the time
// events. Closing it saves the settings and ends the program.
//
// Long work runs through MainWindowActions on this thread; while one action
// runs, the menus and the timer start no other (events still run, so labels
// and the download window keep answering).

#include <QMainWindow>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "core/SiteConfig.h"
#include "program/mMain.h"
#include "ui/main/MainWindowActions.h"
#include "ui/progress/LoginProgressView.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace velmora {

class ProgressStrip;
class clsTray;

class frmMain : public QMainWindow, public LoginProgressView {
  Q_OBJECT

 public:
  frmMain(mMain& main, const SiteConfig& site, MainWindowActions& actions, QWidget* parent = nullptr);
  ~frmMain() override;

  // The window's start: placed at the top-left corner, the timer and the
  // tray icon made, the question about stale meeting information (not in
  // "/OddsTime" mode), the labels drawn, and in "/OddsTime" mode the time
  // events loaded. Call once, before show().
  void Load();

  // Redraws the labels from meeting 0 of the meeting table.
  void DrawKaisaiInfo();
  // The first race of meeting 0 whose post time is later than now; 0 when
  // none is. After the day's last race the race box says that the day is
  // over and a click on it opens the last race.
  int NextRace() const;

  // The login bar.
  void ProgressMax(int maximum) override;
  void Progress() override;

  // One tick of the 5-second timer: the next race, then the time events.
  void OnRaceTimer();

  // Menu commands.
  void DownloadKaisaiInfo();  // F1 and the question at start-up
  // The odds browser (Ctrl+O, the ｵｯｽﾞ menu): on the next race, after the
  // day's last race on the last one.
  void OpenOddsBrowser();
  void OpenNankanSite();      // F3
  void OpenSpat4Site();
  void OpenLive();  // F4
  void OpenUserSite();
  void OutputPatAllData();
  void OutputPatKaisaiInfo();
  void OpenPatFolder(int layout);  // 1 PAT98, 2 PAT V50
  void ShowConfig();
  void Reconvert(RaceFileKind kind);
  void ShowVersion();
  void ArchiveDay();

  // Inspection and test hooks.
  QLabel* RaceNoLabel() const { return lblRaceNo_; }
  QLabel* TimeLabel() const { return lblTime_; }
  QLabel* DateLabel() const { return lblDate_; }
  QLabel* CourseLabel() const { return lblCor_; }
  ProgressStrip* LoginBar() const { return picProg_; }
  QPushButton* ArchiveButton() const { return command1_; }
  QTimer& RaceTimer() { return raceTimer_; }
  clsTray& Tray() { return *tray_; }
  bool InTray() const { return inTray_; }
  // How web pages and folders are opened (QDesktopServices by default).
  void SetUrlOpener(std::function<bool(const QUrl&)> opener) { openUrl_ = std::move(opener); }
  // How long a full login bar stays before it is cleared (200 ms).
  void SetRestartPauseMs(int ms) { restartPauseMs_ = ms; }

 signals:
  // The window closed: the program ends.
  void Closed();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int RightColumnWidth() const;
  void BuildPanel();
  void BuildMenus();
  QAction* AddItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key,
                   const std::function<void()>& run, bool enabled = true);
  void ShowRaceBox();
  void BuildTrayMenu();
  void OnTrayClick();
  void ShowFromTray();
  void RunSchedulerTick();
  // Runs fn unless another action is running.
  void Guarded(const std::function<void()>& fn);
  void Inform(const char* text);
  // Opens a web page or folder; says on screen when nothing could open it.
  bool Open(const QUrl& url, const char* what);
  // Shows an action's message: information when it was done, a warning
  // when it failed.
  void Report(const ActionResult& result);

  mMain& main_;
  const SiteConfig& site_;
  MainWindowActions& actions_;
  ProgressStrip* picProg_ = nullptr;
  QLabel* lblRaceNo_ = nullptr;
  QLabel* lblTime_ = nullptr;
  QLabel* lblDate_ = nullptr;
  QLabel* lblCor_ = nullptr;
  QPushButton* command1_ = nullptr;
  QTimer raceTimer_;
  clsTray* tray_ = nullptr;
  bool inTray_ = false;
  int boxRace_ = 0;  // the race a click on the race box opens
  bool busy_ = false;
  bool closed_ = false;
  MeetingTable::Subscription meetingsChanged_;
  int progressMax_ = 0;
  int progressCount_ = 0;
  int restartPauseMs_ = 200;
  std::function<bool(const QUrl&)> openUrl_;
};

}  // namespace velmora
