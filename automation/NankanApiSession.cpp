#include "automation/NankanApiSession.h"

#include <algorithm>
#include <system_error>

#include "core/AtomicFile.h"
#include "spat4/SessionSetup.h"
#include "spat4/clsSPAT4.h"

namespace velmora {
namespace {
constexpr std::string_view kHeading = "Nankan.api";
}

NankanApiSession::NankanApiSession(const Environment& env, const SiteConfig& site, NankanApiAccount account)
    : env_(env), site_(site), account_(std::move(account)), base_(env.programFolder), log_(env) {}

NankanApiSession::~NankanApiSession() { Logout(); }

std::filesystem::path NankanApiSession::DataFolder() const {
  return account_.dataFolder.empty() ? base_.DefaultData() : account_.dataFolder;
}

clsSPAT4& NankanApiSession::Session() {
  if (!session_) {
    session_ = std::make_unique<clsSPAT4>(env_, site_);
    if (noPagePause_) session_->SetPagePause(std::chrono::milliseconds(0));
  }
  std::error_code ec;
  CreateFolders(DataFolder(), ec);
  SetUpSession(*session_, account_.settings, {DataFolder(), base_.SavedPages()});
  // The component keeps no page of the race cards it converts, whatever
  // Option4 says.
  session_->SetLeftHtml(0);
  session_->SetHideDownload(true);
  return *session_;
}

void NankanApiSession::Logout() {
  if (loggedIn_ && session_) session_->Logout();
  loggedIn_ = false;
}

bool NankanApiSession::DownloadKaisaiInfo() {
  clsSPAT4& s = Session();
  Logout();
  count_ = 0;
  date_ = DateTime();
  if (!s.Login()) {
    log_.WriteLog(kHeading, 0, "ログインに失敗しました");
    return false;
  }
  loggedIn_ = true;
  const int count = s.AnalyseKaisaiInfo();
  if (count <= 0) {
    log_.WriteLog(kHeading, 0, "開催情報がありません");
    Logout();
    return false;
  }
  table_.fill(KaisaiRecord{});
  for (int i = 0; i < count && i < kMaxMeetings; ++i) table_[static_cast<std::size_t>(i)] = s.GetKaisai(i);
  if (!s.SaveKaisaiInfo(table_)) {
    Logout();
    return false;
  }
  count_ = std::min(count, kMaxMeetings);
  date_ = table_[0].Date;
  return true;
}

bool NankanApiSession::DownloadAllRaceForm() {
  if (count_ <= 0) return false;
  clsSPAT4& s = Session();
  if (!loggedIn_) {
    if (!s.Login()) {
      log_.WriteLog(kHeading, 0, "ログインに失敗しました");
      return false;
    }
    loggedIn_ = true;
  }
  bool all = true;
  for (int i = 0; i < count_; ++i) {
    KaisaiRecord& k = table_[static_cast<std::size_t>(i)];
    s.SetKaisaiID(i + 1);
    for (int race = 1; race <= std::min<int>(k.RaceNo, kMaxRaces); ++race) {
      k.DownloadRaceform[KaisaiRecord::Slot(race)] = 1;
      all = s.FetchRaceform(k, race).Ok() && all;
    }
  }
  s.SaveKaisaiInfo(table_);
  Logout();
  return all;
}

}  // namespace velmora
