/*
 * Builds the login failure text. The first line names what happened, with the client's reason in
 * full-width parentheses for network failures. The second line says what to do.
 */
#include "automation/PassLoginMessage.h"

namespace velmora {

std::string PassLoginMessage(LoginFailure failure, std::string_view reason) {
  const std::string why = reason.empty() ? "" : "（" + std::string(reason) + "）";
  switch (failure) {
    case LoginFailure::Unreachable:
      return "SPAT4のサイトに接続できませんでした" + why +
             "。\nネットワークの接続とProxyの設定を確認して、もう一度ダウンロードしてください。";
    case LoginFailure::NoAnswer:
      return "SPAT4のログインに応答がありませんでした" + why +
             "。\nネットワークを確認して、もう一度ダウンロードしてください。";
    case LoginFailure::ServiceStopped:
      return "SPAT4サービスが停止しているか、開催時間外のためダウンロードできませんでした。\n"
             "サービス時間内にもう一度ダウンロードしてください。";
    case LoginFailure::Redirected:
      return "SPAT4サイトの外への転送を止めたため、ダウンロードしませんでした" + why +
             "。\nSite.iniのSPAT4サイトのアドレスを確認してください。";
    case LoginFailure::BadMemberID:
      return "SPAT4のログインに失敗しました。\n加入者番号が8桁を超えています。ｵﾌﾟｼｮﾝの「環境設定」で確認してください。";
    // NoMeeting and None fall through to the general refusal text, which also notes that days
    // without a meeting refuse logins.
    case LoginFailure::NoMeeting:
    case LoginFailure::None:
      break;
  }
  return "SPAT4のログインに失敗しました。\n"
         "ｵﾌﾟｼｮﾝの「環境設定」で加入者番号と利用者ID（生年月日）を確認してください。本日の開催がない日もログインできま"
         "せん。";
}

}  // namespace velmora
