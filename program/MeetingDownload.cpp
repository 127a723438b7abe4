/*
 * Runs the meeting download: it checks the account, sets up the session and logs in, logs out,
 * parses the meetings, saves and checks them, then stores them as LastDate and the meeting table.
 * Each failure maps to a MeetingFailure, is logged on one line and becomes the user's message
 * through MeetingFailureText.
 */
#include "program/MeetingDownload.h"

#include <algorithm>
#include <vector>

#include "core/AtomicFile.h"
#include "core/clsLog.h"
#include "spat4/SessionSetup.h"

namespace velmora {
namespace {

// Unreachable, NoAnswer and Redirected carry the network reason as detail; NoMeeting, None and any
// value not listed fall through to Refused.
MeetingDownloadResult FailureOf(const clsSPAT4& session) {
  switch (session.LastLoginFailure()) {
    case LoginFailure::Unreachable:
      return {MeetingFailure::Unreachable, session.LastNetworkFailure()};
    case LoginFailure::ServiceStopped:
      return {MeetingFailure::ServiceStopped, {}};
    case LoginFailure::NoAnswer:
      return {MeetingFailure::NoAnswer, session.LastNetworkFailure()};
    case LoginFailure::BadMemberID:
      return {MeetingFailure::BadMemberID, {}};
    case LoginFailure::Redirected:
      return {MeetingFailure::Redirected, session.LastNetworkFailure()};
    case LoginFailure::NoMeeting:
    case LoginFailure::None:
      break;
  }
  return {MeetingFailure::Refused, {}};
}

MeetingDownloadResult Logged(const mMain& main, MeetingDownloadResult result) {
  std::string line = MeetingFailureText(result);
  // Newlines become spaces so the message takes one log line.
  std::replace(line.begin(), line.end(), '\n', ' ');
  clsLog(main.Env()).WriteLog("開催情報取得", 0, line);
  return result;
}

}  // namespace

void PrepareSession(const mMain& main, clsSPAT4& session) {
  SetUpSession(session, main.Settings,
               {main.Env().programFolder.DataFolder(main.Settings), main.Env().programFolder.SavedPages()});
}

MeetingDownloadResult DownloadMeetingsOf(mMain& main, clsSPAT4& session) {
  // Without a subscriber number or birth date nothing is sent, but the failure is still logged.
  if (main.Settings.ID <= 0 || main.Settings.Birth.IsEmpty()) return Logged(main, {MeetingFailure::NoAccount, {}});
  PrepareSession(main, session);
  if (!session.Login()) return Logged(main, FailureOf(session));
  session.Logout();
  const int count = session.AnalyseKaisaiInfo();
  // A count of zero or less is reported as Refused, like a refused login.
  if (count <= 0) return Logged(main, {MeetingFailure::Refused, {}});
  std::vector<KaisaiRecord> meetings;
  for (int i = 0; i < std::min(count, kMaxMeetings); ++i) meetings.push_back(session.GetKaisai(i));
  session.SaveKaisaiInfo(meetings);
  session.CheckFileState(meetings);
  // count is above 0 here, so meetings holds at least one record and the first one's date becomes
  // LastDate.
  main.Settings.LastDate = meetings[0].Date;
  main.Meetings().Replace(meetings);
  return {};
}

std::string MeetingFailureText(const MeetingDownloadResult& result) {
  // A detail, when there is one, sits inside the sentence in full-width parentheses, e.g.
  // "接続できません（reason）。".
  const std::string detail = result.detail.empty() ? "" : "（" + result.detail + "）";
  const std::string head = "開催情報を取得できませんでした。\n";
  switch (result.failure) {
    case MeetingFailure::None:
      return "開催情報を取得しました";
    case MeetingFailure::NoAccount:
      return head + std::string(kNoAccountText) + "ｵﾌﾟｼｮﾝの「環境設定」で入力してください。";
    case MeetingFailure::BadMemberID:
      return head + "加入者番号が8桁を超えています。ｵﾌﾟｼｮﾝの「環境設定」で確認してください。";
    case MeetingFailure::Unreachable:
      return head + "SPAT4サイトに接続できません" + detail + "。ネットワークの接続とProxyの設定を確認してください。";
    case MeetingFailure::ServiceStopped:
      return head + "SPAT4サービスが停止しているか、開催時間外です。サービス時間内にもう一度お試しください。";
    case MeetingFailure::NoAnswer:
      return head + "ログインの応答がありません" + detail + "。ネットワークを確認して、もう一度お試しください。";
    case MeetingFailure::Refused:
      return head +
             "ログインできなかったか、本日の開催がありません。ｵﾌﾟｼｮﾝの「環境設定」で加入者番号と利用者ID（生年月日）を"
             "確認してください。";
    case MeetingFailure::Redirected:
      return head + "SPAT4サイトの外への転送を止めました" + detail + "。";
  }
  // Reached only for a value outside the listed cases, which gets the heading alone.
  return head;
}

}  // namespace velmora
