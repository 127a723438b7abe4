#pragma once
// What the main window's menus, timer and buttons ask of the rest of the
// program. frmMain calls only this interface; the program hands it an
// implementation (AppActions) that runs the work that exists and reports
// the rest as not available, whose menu entries then stay disabled.
//
// Every call runs on the user-interface thread and may take long: the work
// lets window events run through the UserInterface, so the download window
// and its cancel button keep answering. The main window does not start a
// second call while one runs.

#include <filesystem>
#include <string>
#include <utility>

#include "core/RaceFileKind.h"

class QWidget;

namespace velmora {

enum class MainAction {
  DownloadMeetings,     // F1: meeting information from the SPAT4 site
  ShowDownloadList,     // F2: the download selection window
  ShowCalendar,         // F5: the meeting calendar
  ShowOddsBrowser,      // a click on the race number
  OutputPatAllData,     // PAT files of every race
  OutputPatKaisaiInfo,  // PAT meeting-information files
  Reconvert,            // convert the saved pages of meeting 0 again
  ArchiveDay,           // the day archive
  Scheduler,            // the time events of "/OddsTime"
};

enum class ActionStatus { Done, Failed, NotAvailable };

struct ActionResult {
  ActionStatus status = ActionStatus::NotAvailable;
  // A time event asked to end the program (the main window closes).
  bool closeProgram = false;
  // What the main window tells the user: what was done, or what failed and
  // what to do (empty: nothing to say).
  std::string message = {};

  static ActionResult Of(bool ok, std::string text = {}) {
    return {ok ? ActionStatus::Done : ActionStatus::Failed, false, std::move(text)};
  }
  bool Ok() const { return status == ActionStatus::Done; }
};

class MainWindowActions {
 public:
  virtual ~MainWindowActions() = default;

  // Whether the action can run in this build; the main window disables the
  // entries of those that cannot.
  virtual bool IsAvailable(MainAction action) const = 0;

  // Logs in and makes the site's meetings the meeting table (and the day's
  // KaisaiInfo.KAI, and LastDate). Failed when the login failed or the site
  // named no meeting, with the message that says why.
  virtual ActionResult DownloadMeetings() = 0;
  // PAT files of every race of every meeting, in every layout switched on;
  // the message says how many races were written, or why none were.
  virtual ActionResult OutputPatAllData() = 0;
  // PAT meeting-information files in every layout switched on.
  virtual ActionResult OutputPatKaisaiInfo() = 0;
  // Converts the saved pages of races 1 to 12 of meeting 0 again (keeping
  // them when Option4 is 1); the results of the single races are ignored.
  virtual ActionResult Reconvert(RaceFileKind kind) = 0;
  // Each of the actions above that writes into the program folder does
  // nothing while another process writes there: Failed, with the message
  // naming that process.
  // Archives the day's files; the message names the archive or says why
  // none was written.
  virtual ActionResult ArchiveDay() = 0;

  // "/OddsTime": loads the time-event profile and clears its done marks.
  // False when the profile is missing (the ticks then do nothing).
  virtual bool StartScheduler(const std::filesystem::path& profile) = 0;
  // One tick of the time events, every 5 seconds, downloading without
  // windows or message boxes and keeping timeline copies of the odds.
  virtual ActionResult SchedulerTick() = 0;

  // The other windows, opened from the main window (owner).
  virtual void ShowDownloadList(QWidget* owner) = 0;
  virtual void ShowCalendar(QWidget* owner) = 0;
  virtual void ShowOddsBrowser(QWidget* owner, int meetingIndex, int race) = 0;
};

}  // namespace velmora
