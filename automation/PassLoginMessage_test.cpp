#include "automation/PassLoginMessage.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Every way a login can fail is named for what it is, with the client's
// reason where the network failed, and says what to do on a line of its own.
TEST(PassLoginMessage, NamesWhatHappenedAndWhatToDo) {
  const std::string reason = "the site is unreachable (Couldn't connect to server)";
  const struct {
    LoginFailure failure;
    const char* head;
    const char* todo;
    bool network;
  } cases[] = {
      {LoginFailure::Unreachable, "SPAT4のサイトに接続できませんでした", "ネットワークの接続とProxyの設定を確認", true},
      {LoginFailure::NoAnswer, "SPAT4のログインに応答がありませんでした", "ネットワークを確認", true},
      {LoginFailure::Redirected, "SPAT4サイトの外への転送を止めたため", "Site.iniのSPAT4サイトのアドレスを確認", true},
      {LoginFailure::ServiceStopped, "SPAT4サービスが停止しているか、開催時間外", "サービス時間内にもう一度", false},
      {LoginFailure::BadMemberID, "SPAT4のログインに失敗しました", "加入者番号が8桁を超えています", false},
      {LoginFailure::NoMeeting, "SPAT4のログインに失敗しました", "加入者番号と利用者ID（生年月日）を確認", false},
  };
  for (const auto& c : cases) {
    const std::string text = PassLoginMessage(c.failure, reason);
    EXPECT_EQ(text.rfind(c.head, 0), 0u) << text;
    const std::size_t line = text.find('\n');
    ASSERT_NE(line, std::string::npos) << text;
    EXPECT_NE(text.find(c.todo, line), std::string::npos) << text;
    EXPECT_EQ(text.find("（" + reason + "）") != std::string::npos, c.network) << text;
    if (c.network) {
      EXPECT_EQ(text.find("ログインに失敗"), std::string::npos) << text;
    }
  }
  EXPECT_EQ(PassLoginMessage(LoginFailure::Unreachable, ""),
            "SPAT4のサイトに接続できませんでした。\nネットワークの接続とProxyの設定を確認して、もう一度ダウンロードして"
            "ください。");
}

}  // namespace
}  // namespace velmora
