/*
 * Logs in to the betting site and saves its pages through a clsNet that trusts the site's CA file.
 * Login makes sure the member number fits, fetches the top page and stops if it shows the
 * service-stopped notice. It then switches clsNet to SSL with the top page as Referer, posts the
 * login form, saves the answer as the meeting page and has kaisai_ analyse it. Each failure sets
 * lastLoginFailure_, and network failures also set lastNetworkFailure_. SitePageOf classifies
 * pages by marker text, and SaveFile writes atomically under the data folder.
 */
#include "spat4/clsSPAT4.h"

#include <sys/stat.h>

#include "core/AtomicFile.h"
#include "core/Text.h"
#include "core/VbNumber.h"

namespace velmora {
namespace {

constexpr std::string_view kServiceStopped = "SPAT4 インターネット投票 サービス停止";
constexpr std::string_view kErrorPage = "インターネット投票 エラー";

bool IsReadOnlyFile(const std::filesystem::path& p) {
  // A file counts as read-only only when it is a regular file with no write bit for owner, group
  // or others; a missing file does not.
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

clsSPAT4::clsSPAT4(const Environment& env, const SiteConfig& site)
    : env_(env),
      site_(site),
      net_(env),
      log_(env),
      kaisai_(env),
      converter_(std::make_unique<clsSpat4Odds>(env)),
      store_(env) {
  // The site's own CA file, so certificates are checked against the site's configuration.
  net_.SetCaBundle(site.CaFile());
  SetFolder(env.programFolder.DefaultData());
  kaisai_.SetTemporaryFolder(env.programFolder.SavedPages());
}

void clsSPAT4::SetFolder(const std::filesystem::path& folder) {
  // An empty folder falls back to the default, and kaisai_ and store_ are kept on the same folder.
  folder_ = folder.empty() ? env_.programFolder.DefaultData() : folder;
  kaisai_.SetFolder(folder_);
  store_.SetFolder(folder_);
}

std::string clsSPAT4::LoginForm() const {
  // The member number is zero-padded to 8 digits, e.g. 12345 becomes "00012345"; the birthday is
  // sent as yyyymmdd.
  return "HANDLERR=WP001S&LOGINR=TRUE&BEFOREHANDLERR=WP001&K_LOGIN_INFO=null&LOGIN_KIND=&NUM6FLG=&MEMBERNUMR=" +
         FormatZeroPad(memberId_, 8) + "&MEMBERIDR=" + memberBirthday_.Format("yyyymmdd") +
         "&B1.x=41&B1.Y=24&B1=%83%8D%83O%83C%83%93";
}

bool clsSPAT4::Login(bool /*updateKaisaiinfo*/) {
  // Cleared first so a reason from an earlier attempt is not reported for this one.
  lastLoginFailure_ = LoginFailure::None;
  lastNetworkFailure_.clear();
  env_.ui.SetLoginProgressMax(3);
  log_.StartLog("SPAT4ログイン開始", 0);
  env_.ui.StepLoginProgress();
  if (memberId_ > kMaxMemberID) {
    // Sent as it is, the form would carry a number the site never issued.
    log_.WriteLog("SPAT4", 0, "加入者番号が8桁を超えています");
    lastLoginFailure_ = LoginFailure::BadMemberID;
    return false;
  }

  std::string bytes;
  if (const HttpResult top = net_.GetHttp(site_.SiteUrl(), bytes); !top.Ok()) {
    // A refused redirect is told apart from a page that could not be fetched.
    lastLoginFailure_ = top.RedirectRefused() ? LoginFailure::Redirected : LoginFailure::Unreachable;
    lastNetworkFailure_ = NetworkReason(top);
    return false;
  }
  const std::string top = text::DecodeCp932(bytes);
  env_.ui.StepLoginProgress();
  log_.WriteLog("SPAT4", 0, "トップページ取得完了");
  if (top.find(kServiceStopped) != std::string::npos) {
    log_.WriteLog("SPAT4", 0, "SPAT4サービスが停止しているか、開催時間外です");
    // Saved under the data folder for later inspection.
    SaveFile("Error.htm", bytes, false);
    lastLoginFailure_ = LoginFailure::ServiceStopped;
    return false;
  }

  // Both settings stay on net_ for later calls, including Logout, which clears the Referer.
  net_.SetUseSSL(true);
  net_.SetReferer(site_.SiteUrl());
  bool result = false;
  if (const HttpResult login = net_.PostHttp(site_.SiteAuthority(), bytes, site_.SitePath(), LoginForm());
      login.Ok()) {
    SaveFile(kaisai_.MeetingPagePath(), bytes, true);
    // Succeeds only when the analysis reports at least one meeting.
    result = kaisai_.AnalyseKaisaiInfo() > 0;
    if (!result) lastLoginFailure_ = LoginFailure::NoMeeting;
  } else {
    lastLoginFailure_ = login.RedirectRefused() ? LoginFailure::Redirected : LoginFailure::NoAnswer;
    lastNetworkFailure_ = NetworkReason(login);
  }
  env_.ui.StepLoginProgress();
  return result;
}

std::string clsSPAT4::NetworkReason(const HttpResult& failed) {
  // For a refused redirect the address that was not followed is appended to the reason.
  return failed.RedirectRefused() ? failed.reason + " (" + failed.refusedRedirect + ", not followed)" : failed.reason;
}

void clsSPAT4::Logout() {
  Pace();
  net_.SetReferer("");
  std::string bytes;
  // The result is ignored; logging out never reports failure.
  net_.PostHttp(site_.SiteAuthority(), bytes, site_.SitePath(), "HANDLERR=WP002S");
}

bool clsSPAT4::IsErrorPage(std::string_view page) { return SitePageOf(page).has_value(); }

std::optional<FetchOutcome> clsSPAT4::SitePageOf(std::string_view page) {
  // The error marker is checked first, so a page with both markers counts as an error page.
  if (page.find(kErrorPage) != std::string_view::npos) {
    log_.WriteLog("SPAT4", 0, "エラーが発生しました");
    return FetchOutcome::ErrorPage;
  }
  if (page.find(kServiceStopped) != std::string_view::npos) {
    log_.WriteLog("SPAT4", 0, "サービス時間外です");
    return FetchOutcome::ServiceStopped;
  }
  return std::nullopt;
}

bool clsSPAT4::SaveFile(const std::filesystem::path& path, std::string_view bytes, bool absolute, WriteError* why) {
  // Returns true for an empty path and for a read-only target, which is skipped with a log line.
  // It returns false only when the atomic write fails, and only then is why filled.
  if (path.empty()) return true;
  const std::filesystem::path target = absolute ? path : folder_ / path;
  if (IsReadOnlyFile(target)) {
    log_.WriteLog("SaveFile", 0, "書き込みできません(" + PathToUtf8(target) + ")");
    return true;
  }
  WriteError error;
  if (WriteFileAtomic(target, bytes, error)) return true;
  log_.WriteLog("SaveFile", 0, error.text);
  if (why != nullptr) *why = std::move(error);
  return false;
}

}  // namespace velmora
