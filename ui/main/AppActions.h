#pragma once
// The main window's actions: the meeting download (F1 and the question at
// start-up) over a SPAT4 session kept for the program's life, re-conversion,
// the PAT exports, the day archive and, in "/OddsTime" mode, the time
// events, through the automation object shared with the headless runner.
// It opens the odds browser (one for the program, kept while it is open)
// and runs its PAT and download buttons, and opens the download selection
// window (F2) and the meeting calendar (F5), one of each at a time.

#include <QPointer>
#include <memory>

#include "core/SiteConfig.h"
#include "program/mMain.h"
#include "ui/main/MainWindowActions.h"
#include "ui/oddsbrowser/OddsBrowserActions.h"

namespace velmora {

class clsSPAT4;
class TimeEventScheduler;
class VelmoraEventActions;
class frmView;
class frmSelectINET;
class frmSelect;

class AppActions : public MainWindowActions, public OddsBrowserActions {
 public:
  AppActions(mMain& main, const SiteConfig& site);
  ~AppActions() override;
  AppActions(const AppActions&) = delete;
  AppActions& operator=(const AppActions&) = delete;

  bool IsAvailable(MainAction action) const override;
  ActionResult DownloadMeetings() override;
  ActionResult OutputPatAllData() override;
  ActionResult OutputPatKaisaiInfo() override;
  ActionResult Reconvert(ReconvertKind kind) override;
  ActionResult ArchiveDay() override;
  bool StartScheduler(const std::filesystem::path& profile) override;
  ActionResult SchedulerTick() override;
  void ShowDownloadList(QWidget* owner) override;
  void ShowCalendar(QWidget* owner) override;
  void ShowOddsBrowser(QWidget* owner, int meetingIndex, int race) override;

  bool OutputPatRace(int meeting, int race) override;
  bool DownloadRace(int meeting, int race) override;

 private:
  clsSPAT4& Session();
  VelmoraEventActions& Events();

  mMain& main_;
  const SiteConfig& site_;
  std::unique_ptr<clsSPAT4> session_;
  std::unique_ptr<VelmoraEventActions> events_;
  std::unique_ptr<TimeEventScheduler> scheduler_;
  QPointer<frmView> browser_;
  QPointer<frmSelectINET> downloadList_;
  QPointer<frmSelect> calendar_;
};

}  // namespace velmora
