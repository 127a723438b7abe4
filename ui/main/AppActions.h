#pragma once
// The main window's actions: the meeting download (F1 and the question at
// start-up) over a SPAT4 session kept for the program's life, re-conversion,
// the PAT exports, the day archive and, in "/OddsTime" mode, the time
// events, through the automation object shared with the headless runner.
// It opens the odds browser (one for the program, kept while it is open)
// and runs its PAT and download buttons, and opens the download selection
// window (F2) and the meeting calendar (F5), one of each at a time.
//
// Every action that writes race files, saved pages, PAT files or the archive
// holds the program folder (program/FolderWriter.h, one for the program,
// shared with the time events): while another process writes there it
// waits briefly, then does nothing and says which process writes.

#include <QPointer>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "core/SiteConfig.h"
#include "program/FolderWriter.h"
#include "program/mMain.h"
#include "ui/main/MainWindowActions.h"
#include "ui/oddsbrowser/OddsBrowserActions.h"

namespace velmora {

class clsSPAT4;
class clsVelmora;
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
  ActionResult Reconvert(RaceFileKind kind) override;
  ActionResult ArchiveDay() override;
  bool StartScheduler(const std::filesystem::path& profile) override;
  ActionResult SchedulerTick() override;
  void ShowDownloadList(QWidget* owner) override;
  void ShowCalendar(QWidget* owner) override;
  void ShowOddsBrowser(QWidget* owner, int meetingIndex, int race) override;

  ExportResult OutputPatRace(int meeting, int race) override;
  DownloadSummary DownloadRace(int meeting, int race) override;
  ExportResult SaveCsv(int meeting, int race, const std::filesystem::path& file) override;

  // How long an action waits for another process to finish writing.
  void SetLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }

 private:
  clsSPAT4& Session();
  VelmoraEventActions& Events();
  clsVelmora& ExportingVelmora();
  // The program folder held for `action`; when refused, the refusal is
  // logged.
  FolderWriter::Entry EnterFolder(std::string_view action);
  // A refused action's result for the main window.
  ActionResult Refused(std::string_view action, const FolderWriter::Entry& entry) const;
  // A refused action of the other windows: told in a message box; the
  // text told.
  std::string TellRefused(std::string_view action, const FolderWriter::Entry& entry) const;
  // After a pass of the download list: its failed downloads, told in a
  // message box with what to do.
  void TellFailures(const DownloadSummary& summary) const;

  mMain& main_;
  const SiteConfig& site_;
  std::unique_ptr<clsSPAT4> session_;
  std::unique_ptr<VelmoraEventActions> events_;
  std::unique_ptr<TimeEventScheduler> scheduler_;
  QPointer<frmView> browser_;
  QPointer<frmSelectINET> downloadList_;
  QPointer<frmSelect> calendar_;
  std::chrono::milliseconds lockWait_ = FolderLock::kDefaultWait;
};

}  // namespace velmora
