#include "ui/main/AppActions.h"

#include "automation/TimeEventScheduler.h"
#include "automation/clsVelmora.h"
#include "program/ActionMessages.h"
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
constexpr std::string_view kPatAll = "PAT一括オッズ出力";
constexpr std::string_view kPatKaisai = "PAT投票要項出力";
constexpr std::string_view kReconvert = "再変換";
constexpr std::string_view kArchive = "アーカイブの作成";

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
  lastRefusal_ = entry.Refusal();
  if (!entry) main_.Log().WriteLog(action, 0, lastRefusal_);
  return entry;
}

ActionResult AppActions::Refused(std::string_view action, const FolderWriter::Entry& entry) const {
  return ActionResult::Of(false, FolderBusyText(action, entry.Refusal()));
}

bool AppActions::TellRefused(std::string_view action, const FolderWriter::Entry& entry) const {
  main_.Env().ui.ShowMessage(FolderBusyText(action, entry.Refusal()), ui::S(ui::MessageCaption()), MessageIcon::Warning,
                             MessageButtons::Ok);
  return false;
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
  return ActionResult::Of(ExportingVelmora().OutputPatKaisaiInfo());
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
      if (!entry) return TellRefused(kListDownload, entry);
      clsVelmora& velmora = Events().Velmora();
      velmora.SetHideDownload(0);
      return velmora.DownloadData(mask);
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

bool AppActions::OutputPatRace(int meeting, int race) {
  FolderWriter::Entry entry = EnterFolder(kPatRace);
  if (!entry) return TellRefused(kPatRace, entry);
  return ExportingVelmora().OutputPatFile(meeting, race);
}

// The race's odds and race card are asked for (other races' requests stay as
// they are) and one pass runs with its progress window, all bet types; the
// odds it writes are kept as a timeline snapshot, as every download's are.
bool AppActions::DownloadRace(int meeting, int race) {
  lastRefusal_.clear();
  if (meeting < 0 || meeting >= main_.Meetings().Count() || !KaisaiRecord::IsRace(race)) return false;
  FolderWriter::Entry entry = EnterFolder(kRaceDownload);
  if (!entry) return TellRefused(kRaceDownload, entry);
  KaisaiRecord& k = main_.Meetings().Edit(meeting);
  const auto slot = static_cast<std::size_t>(KaisaiRecord::Slot(race));
  k.DownloadOdds[slot] = 1;
  k.DownloadRaceform[slot] = 1;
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
  ConvertSavedPages(main_.Env(), main_.Settings, main_.Meetings().Edit(0), request);
  main_.Meetings().NotifyUpdated();
  return ActionResult::Of(true);
}

}  // namespace velmora
