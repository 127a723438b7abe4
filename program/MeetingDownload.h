#pragma once
// The meeting download of the main window's F1 (and of its question at
// start-up), shared with the headless tool: log in with the user's
// settings, log out, and make the meetings the site answered with the
// program's meeting table, saved as the day's KaisaiInfo.KAI.

#include <string>
#include <string_view>

#include "program/mMain.h"
#include "spat4/clsSPAT4.h"

namespace velmora {

// Said wherever the work needs the login and the settings lack it.
inline constexpr std::string_view kNoAccountText = "加入者番号または利用者IDが設定されていません。";

// Why a meeting download gave nothing.
enum class MeetingFailure {
  None,
  NoAccount,       // no subscriber number or birth date in the settings
  BadMemberID,     // a subscriber number of more than 8 digits
  Unreachable,     // the top page did not come
  ServiceStopped,  // the site is stopped or outside its hours
  NoAnswer,        // the login form got no answer
  Refused,         // the login was refused or the site named no meeting
  Redirected,      // a redirect off the site was not followed
};

struct MeetingDownloadResult {
  MeetingFailure failure = MeetingFailure::None;
  std::string detail;  // the HTTP client's reason, where there is one
  bool Ok() const { return failure == MeetingFailure::None; }
};

// Sets the session's member data and data folder from the settings.
void PrepareSession(const mMain& main, clsSPAT4& session);

// Ok when the login succeeded and the site named at least one meeting; the
// table, KaisaiInfo.KAI and LastDate are then up to date. A failure changes
// nothing and is logged with its reason; without an account nothing is sent.
MeetingDownloadResult DownloadMeetingsOf(mMain& main, clsSPAT4& session);
inline bool DownloadMeetings(mMain& main, clsSPAT4& session) { return DownloadMeetingsOf(main, session).Ok(); }

// The message that tells the user what failed and what to do.
std::string MeetingFailureText(const MeetingDownloadResult& result);

}  // namespace velmora
