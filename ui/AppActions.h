#pragma once
// The main window's actions as this build has them: the meeting download
// (F1 and the question at start-up) over a SPAT4 session kept for the
// program's life. Every other action is not available yet and answers
// NotAvailable; the download pass, the exports, the scheduler, the archive
// and the other windows are wired here as they come.

#include <memory>

#include "app/mMain.h"
#include "core/SiteConfig.h"
#include "ui/MainWindowActions.h"

namespace velmora {

class clsSPAT4;

class AppActions : public MainWindowActions {
 public:
  AppActions(mMain& main, const SiteConfig& site);
  ~AppActions() override;
  AppActions(const AppActions&) = delete;
  AppActions& operator=(const AppActions&) = delete;

  bool IsAvailable(MainAction action) const override;
  ActionResult DownloadMeetings() override;
  ActionResult OutputPatAllData() override { return {}; }
  ActionResult OutputPatKaisaiInfo() override { return {}; }
  ActionResult Reconvert(ReconvertKind kind) override;
  ActionResult ArchiveDay() override { return {}; }
  bool StartScheduler(const std::filesystem::path& /*profile*/) override { return false; }
  ActionResult SchedulerTick() override { return {}; }
  void ShowDownloadList(QWidget* /*owner*/) override {}
  void ShowCalendar(QWidget* /*owner*/) override {}
  void ShowOddsBrowser(QWidget* /*owner*/, int /*meetingIndex*/, int /*race*/) override {}

 private:
  clsSPAT4& Session();

  mMain& main_;
  const SiteConfig& site_;
  std::unique_ptr<clsSPAT4> session_;
};

}  // namespace velmora
