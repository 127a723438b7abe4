#include "ui/main/AppActions.h"

#include "automation/TimeEventScheduler.h"
#include "automation/clsVelmora.h"
#include "export/clsCsvOdds.h"
#include "racefiles/RaceDataStore.h"
#include "program/ActionMessages.h"
#include "program/MeetingDays.h"
#include "program/MeetingDownload.h"
#include "program/Reconversion.h"
#include "program/VelmoraEventActions.h"
#include "spat4/clsSPAT4.h"
#include "ui/UiStyle.h"
#include "ui/calendar/frmSelect.h"
#include "ui/downloadlist/frmSelectINET.h"
#include "ui/oddsbrowser/frmView.h"

namespace velmora {
namespace {

// The actions as the user knows them, in messages and in the lock file.
constexpr std::string_view kMeetingDownload = "開催情報のダウンロード";
constexpr std::string_view kListDownload = "ダウンロード";
constexpr std::string_view kRaceDownload = "このレースのダウンロード";
constexpr std::string_view kPatRace = "PATファイルの出力";
constexpr std::string_view kCsv = "CSV出力";
constexpr std::string_view kPatAll = "PAT一括オッズ出力";
constexpr std::string_view kPatKaisai = "PAT投票要項出力";
constexpr std::string_view kReconvert = "再変換";
constexpr std::string_view kArchive = "アーカイブの作成";

// A download that did not run because another process writes the program
// folder.
DownloadSummary FolderBusy(std::string told) {
  DownloadSummary refused;
  refused.refused = true;
  refused.folderBusy = true;
  refused.refusal = std::move(told);
  return refused;
}

}  // namespace

AppActions::AppActions(mMain& main, const SiteConfig& site) : main_(main), site_(site) {}

AppActions::~AppActions() = default;

bool AppActions::IsAvailable(MainAction /*action*/) const { return true; }

VelmoraEventActions& AppActions::Events() {
  if (!events_) events_ = std::make_unique<VelmoraEventActions>(main_, site_);
  return *events_;
}

FolderWriter::Entry AppActions::EnterFolder(std::string_view action) {
  FolderWriter::Entry entry = Events().Writer().Enter(action, lockWait_);
  if (!entry) main_.Log().WriteLog(action, 0, entry.Refusal());
  return entry;
}

ActionResult AppActions::Refused(std::string_view action, const FolderWriter::Entry& entry) const {
  return ActionResult::Of(false, FolderBusyText(action, entry.Refusal()));
}

std::string AppActions::TellRefused(std::string_view action, const FolderWriter::Entry& entry) const {
  std::string text = FolderBusyText(action, entry.Refusal());
  main_.Env().ui.ShowMessage(text, ui::S(ui::MessageCaption()), MessageIcon::Warning, MessageButtons::Ok);
  return text;
}

// The user's exports show what fails, whatever a time event's hidden pass
// set before (not while one runs: that pass stays hidden).
clsVelmora& AppActions::ExportingVelmora() {
  clsVelmora& velmora = Events().Velmora();
  if (!clsVelmora::IsPassRunning()) velmora.SetHideDownload(0);
  return velmora;
}

ActionResult AppActions::OutputPatAllData() {
  FolderWriter::Entry entry = EnterFolder(kPatAll);
  if (!entry) return Refused(kPatAll, entry);
  const int races = ExportingVelmora().OutputPatAllData();
  return ActionResult::Of(races > 0, PatAllDataText(races, main_.Settings, main_.Meetings()));
}

ActionResult AppActions::OutputPatKaisaiInfo() {
  FolderWriter::Entry entry = EnterFolder(kPatKaisai);
  if (!entry) return Refused(kPatKaisai, entry);
  const ExportResult result = ExportingVelmora().OutputPatKaisaiInfo();
  // The exporter shows its own failures, and the folder clashes are shown
  // where they are found; a layout switched off or a folder that is gone
  // is said here.
  const bool untold = !result.written && (result.outcome == ExportOutcome::SwitchedOff ||
                                          result.outcome == ExportOutcome::FolderRefused);
  return ActionResult::Of(result.written, untold ? ExportFailureText(result) : std::string());
}

ActionResult AppActions::ArchiveDay() {
  FolderWriter::Entry entry = EnterFolder(kArchive);
  if (!entry) return Refused(kArchive, entry);
  clsVelmora& velmora = Events().Velmora();
  const bool written = velmora.ArchiveFile();
  return ActionResult::Of(written, ArchiveText(written, velmora.ArchivePath()));
}

bool AppActions::StartScheduler(const std::filesystem::path& profile) {
  scheduler_ = std::make_unique<TimeEventScheduler>(main_.Env(), Events(), main_.Meetings());
  const bool loaded = scheduler_->LoadEventProfile(profile);
  scheduler_->InitializeEventFlag();
  return loaded;
}

// One tick of "/OddsTime": every download runs without windows (and, as
// every odds download, keeps its timeline copy).
ActionResult AppActions::SchedulerTick() {
  if (!scheduler_) return {};
  Events().SetHideDownload(1);
  ActionResult result = ActionResult::Of(scheduler_->RunTimeEvents());
  result.closeProgram = Events().CloseRequested();
  return result;
}

void AppActions::ShowOddsBrowser(QWidget* owner, int meetingIndex, int race) {
  if (!browser_) browser_ = new frmView(main_, *this, owner);
  browser_->ShowRaceOf(meetingIndex, race);
  browser_->show();
  browser_->raise();
  browser_->activateWindow();
}

// Modeless, one at a time; its downloads run on the window's own use of the
// automation object, with the progress window.
void AppActions::ShowDownloadList(QWidget* owner) {
  if (!downloadList_) {
    DownloadListHooks hooks;
    hooks.download = [this](std::int32_t mask) {
      FolderWriter::Entry entry = EnterFolder(kListDownload);
      if (!entry) {
        TellRefused(kListDownload, entry);
        return false;
      }
      clsVelmora& velmora = Events().Velmora();
      velmora.SetHideDownload(0);
      const DownloadSummary summary = velmora.DownloadData(mask);
      TellFailures(summary);
      return summary.Ran();
    };
    hooks.showRace = [this, owner](int meeting, int race) { ShowOddsBrowser(owner, meeting, race); };
    downloadList_ = new frmSelectINET(main_, std::move(hooks), owner);
    downloadList_->setAttribute(Qt::WA_DeleteOnClose);
    downloadList_->Load();
  }
  downloadList_->show();
  downloadList_->raise();
  downloadList_->activateWindow();
}

// What the pass did not tell itself: downloads that failed, and a pass
// refused while another ran (a failed login was told by the pass, and the
// user knows of a cancel).
void AppActions::TellFailures(const DownloadSummary& summary) const {
  if (summary.folderBusy || (!summary.refused && !summary.loggedIn) || summary.cancelled) return;
  const std::string text = DownloadPassText(summary, main_.Meetings());
  if (text.empty()) return;
  main_.Env().ui.ShowMessage(text, ui::S(ui::MessageCaption()), MessageIcon::Warning, MessageButtons::Ok);
}

void AppActions::ShowCalendar(QWidget* owner) {
  if (!calendar_) {
    calendar_ = new frmSelect(main_, owner);
    calendar_->setAttribute(Qt::WA_DeleteOnClose);
    calendar_->Load();
  }
  calendar_->show();
  calendar_->raise();
  calendar_->activateWindow();
}

ExportResult AppActions::OutputPatRace(int meeting, int race) {
  FolderWriter::Entry entry = EnterFolder(kPatRace);
  if (!entry) return ExportResult::Failure(ExportOutcome::Busy, TellRefused(kPatRace, entry));
  return ExportingVelmora().OutputPatFile(meeting, race);
}

// The browser's CSV goes where the user chose; it is written under the
// program folder's lock as the tool's export is.
ExportResult AppActions::SaveCsv(int meeting, int race, const std::filesystem::path& file) {
  FolderWriter::Entry entry = EnterFolder(kCsv);
  if (!entry) return ExportResult::Failure(ExportOutcome::Busy, TellRefused(kCsv, entry));
  if (meeting < 0 || meeting >= main_.Meetings().Count()) return {};
  RaceDataStore store(main_.Env());
  clsCsvOdds csv(main_.Env(), store);
  csv.SetFolder(main_.Env().programFolder.Root());
  csv.SetDataFolder(main_.Env().programFolder.DataFolder(main_.Settings));
  csv.SetFileName(file);
  return csv.WriteCsvOdds(main_.Meetings()[meeting], race);
}

// The race's odds and race card are asked for (other races' requests stay as
// they are) and one pass runs with its progress window, all bet types; the
// odds it writes are kept as a timeline snapshot, as every download's are.
DownloadSummary AppActions::DownloadRace(int meeting, int race) {
  if (meeting < 0 || meeting >= main_.Meetings().Count() || !KaisaiRecord::IsRace(race)) return {};
  FolderWriter::Entry entry = EnterFolder(kRaceDownload);
  if (!entry) return FolderBusy(TellRefused(kRaceDownload, entry));
  main_.Meetings().Request(meeting, race, RaceFileKind::Odds);
  main_.Meetings().Request(meeting, race, RaceFileKind::Raceform);
  clsVelmora& velmora = Events().Velmora();
  velmora.SetHideDownload(0);
  return velmora.DownloadData(255);
}

clsSPAT4& AppActions::Session() {
  if (!session_) session_ = std::make_unique<clsSPAT4>(main_.Env(), site_);
  return *session_;
}

ActionResult AppActions::DownloadMeetings() {
  FolderWriter::Entry entry = EnterFolder(kMeetingDownload);
  if (!entry) return Refused(kMeetingDownload, entry);
  const MeetingDownloadResult result = DownloadMeetingsOf(main_, Session());
  return ActionResult::Of(result.Ok(), result.Ok() ? std::string() : MeetingFailureText(result));
}

// Every race number of meeting 0, whatever its race count; the results of
// the conversions are not reported (an information box follows).
ActionResult AppActions::Reconvert(RaceFileKind kind) {
  FolderWriter::Entry entry = EnterFolder(kReconvert);
  if (!entry) return Refused(kReconvert, entry);
  ConversionRequest request;
  for (int r = 1; r <= kMaxRaces; ++r) request.races.push_back(r);
  request.kinds = RaceFileKindBit(kind);
  request.onlyWithPages = false;
  ConvertSavedPages(main_.Env(), main_.Settings, main_.Meetings(), 0, request);
  // The windows look at the rewritten files.
  RefreshFileTimes(main_);
  return ActionResult::Of(true);
}

}  // namespace velmora
