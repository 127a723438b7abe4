#include "program/VelmoraEventActions.h"

#include "automation/clsVelmora.h"

#include "automation/NankanApiDownload.h"
#include "automation/NankanApiSession.h"
#include "automation/clsArchive.h"
#include "core/AtomicFile.h"
#include "core/clsCommon.h"
#include "core/clsLog.h"
#include "program/HistoryUpdate.h"
#include "program/MeetingDownload.h"
#include "spat4/clsSPAT4.h"

namespace velmora {

std::optional<std::filesystem::path> ArchiveDayFolder(const Environment& env, const Settings& settings, DateTime date) {
  if (date.IsEmpty()) return std::nullopt;
  const std::filesystem::path folder = env.programFolder.ArchiveFolder(settings) / date.Format("yyyy");
  clsCommon common(env);
  // A trailing "/" makes every piece a folder.
  if (!common.MakeFolders(PathFromUtf8(PathToUtf8(folder) + "/"))) return std::nullopt;
  clsArchive archive(env);
  archive.SetFolder(folder);
  archive.SetRaceDate(date);
  if (!archive.Archive(env.programFolder.DataFolder(settings))) return std::nullopt;
  return archive.ArchivePath();
}

VelmoraEventActions::VelmoraEventActions(mMain& main, const SiteConfig& site, std::string program)
    : main_(main), site_(site), writer_(main.Env().programFolder, std::move(program)) {}

VelmoraEventActions::~VelmoraEventActions() = default;

clsSPAT4& VelmoraEventActions::Session() {
  if (!session_) session_ = std::make_unique<clsSPAT4>(main_.Env(), site_);
  return *session_;
}

bool VelmoraEventActions::UpdateKaisaiInfo() {
  clsSPAT4& session = Session();
  if (DownloadMeetings(main_, session)) return true;
  // A failed login leaves the main window's login bar at a longer count.
  if (session.LastLoginFailure() != LoginFailure::None) main_.Env().ui.SetLoginProgressMax(10);
  return false;
}

// One download pass of the automation object with this object's switches;
// the pass also refreshes the meeting table's file times, which the race
// actions judge by. The odds history follows when the settings ask.
void VelmoraEventActions::DownloadData(std::int32_t mask) {
  Velmora().SetHideDownload(hideDownload_ ? 1 : 0);
  Velmora().DownloadData(mask);
  UpdateHistoryAfterPass(main_);
}

void VelmoraEventActions::ArchiveFile() { Velmora().ArchiveFile(); }

bool VelmoraEventActions::BeginActions() {
  FolderWriter::Entry entry = writer_.EnterAlone("時刻イベント", tickWait_);
  if (!entry) {
    // Logged when the reason changes, not at every tick while it lasts.
    if (entry.Refusal() != tickRefusal_) {
      main_.Log().WriteLog("RunTimeEvents", 0, "時刻イベントを次のタイマーに見送ります: " + entry.Refusal());
    }
    tickRefusal_ = entry.Refusal();
    return false;
  }
  if (!tickRefusal_.empty()) main_.Log().WriteLog("RunTimeEvents", 0, "見送っていた時刻イベントを実行します");
  tickRefusal_.clear();
  tick_.emplace(std::move(entry));
  return true;
}

void VelmoraEventActions::EndActions() { tick_.reset(); }

clsVelmora& VelmoraEventActions::Velmora() {
  if (!velmora_) {
    velmora_ = std::make_unique<clsVelmora>(main_.Env(), site_, ProgramState{main_.Settings, main_.Meetings()});
  }
  return *velmora_;
}

bool VelmoraEventActions::DownloadNankanKaisaiInfo() {
  const Settings& s = main_.Settings;
  const std::filesystem::path data = main_.Env().programFolder.DataFolder(s);
  NankanApiAccount account{s, data};
  auto create = [&]() -> std::unique_ptr<NankanApi> {
    return std::make_unique<NankanApiSession>(main_.Env(), site_, account);
  };
  return velmora::DownloadNankanKaisaiInfo(main_.Env(), create, data, main_.Meetings(), main_.Settings.LastDate);
}

}  // namespace velmora
