/*
 * Implements the component on a clsSPAT4 session made on first use. DownloadKaisaiInfo must run
 * first: it logs in, fills table_ and date_, and leaves the login open. DownloadAllRaceForm reuses
 * that login (or logs in again), fetches each card, saves and logs out. loggedIn_ is the state
 * shared by these methods, Logout and the destructor.
 */
#include "automation/NankanApiSession.h"

#include <algorithm>
#include <system_error>
#include <vector>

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

// The session is made once, but its setup is repeated on every call, so a base folder set later
// takes effect.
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
  // Starts from nothing, so a failed call leaves no meetings and the empty date.
  Logout();
  table_.Clear();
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
  std::vector<KaisaiRecord> day;
  for (int i = 0; i < count && i < kMaxMeetings; ++i) day.push_back(s.GetKaisai(i));
  if (!s.SaveKaisaiInfo(day)) {
    Logout();
    return false;
  }
  table_.Replace(day);
  date_ = table_[0].Date;
  return true;
}

bool NankanApiSession::DownloadAllRaceForm() {
  if (table_.Count() <= 0) return false;
  clsSPAT4& s = Session();
  if (!loggedIn_) {
    if (!s.Login()) {
      log_.WriteLog(kHeading, 0, "ログインに失敗しました");
      return false;
    }
    loggedIn_ = true;
  }
  bool all = true;
  for (int i = 0; i < table_.Count(); ++i) {
    s.SetKaisaiID(i + 1);
    for (int race = 1; race <= std::min<int>(table_[i].RaceNo, kMaxRaces); ++race) {
      // The card stays marked as requested unless it arrives.
      table_.Request(i, race, RaceFileKind::Raceform);
      // FetchRaceform works on a copy; TakeRaceFacts carries what the card told back into the
      // table.
      KaisaiRecord k = table_[i];
      const bool ok = s.FetchRaceform(k, race).Ok();
      table_.TakeRaceFacts(i, race, k);
      if (ok) table_.Request(i, race, RaceFileKind::Raceform, false);
      all = ok && all;
    }
  }
  // Saved even when some cards failed; the save's result is not looked at.
  s.SaveKaisaiInfo(table_.Entries());
  Logout();
  return all;
}

}  // namespace velmora
