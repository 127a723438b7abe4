#include "windowlogic/config/SettingsInput.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Each field's edges: the last value in range is taken, the first beyond
// it is refused with the field's name and range; an empty box is no value.
TEST(SettingsInput, NumbersInsideTheirRangeAreTakenOthersRefused) {
  struct Case {
    const NumberField& field;
    const char* text;
    std::optional<std::int32_t> value;
    bool ok;
  };
  const Case cases[] = {
      {kMemberIdField, "12345678", 12345678, true},
      {kMemberIdField, " 00000001 ", 1, true},
      {kMemberIdField, "0", std::nullopt, false},
      {kMemberIdField, "1234567890", std::nullopt, false},  // not its last 8 digits
      {kMemberIdField, "", std::nullopt, true},
      {kPinField, "0000", 0, true},
      {kPinField, "9999", 9999, true},
      {kPinField, "12345", std::nullopt, false},  // not its last 4 digits
      {kPinField, "12a4", std::nullopt, false},
      {kConnectTimeoutField, "0", std::nullopt, false},
      {kConnectTimeoutField, "600", 600, true},
      {kReceiveTimeoutField, "601", std::nullopt, false},
      {kLoginWaitField, "0", 0, true},
      {kLoginWaitField, "60000", 60000, true},
      {kLoginWaitField, "99999999999", std::nullopt, false},  // beyond 32 bits: refused, not dropped
  };
  for (const Case& c : cases) {
    const NumberCheck check = CheckNumber(c.field, c.text);
    EXPECT_EQ(check.value, c.value) << c.field.name << " " << c.text;
    EXPECT_EQ(check.Ok(), c.ok) << c.field.name << " " << c.text;
    if (!c.ok) {
      EXPECT_EQ(check.error, RangeMessage(c.field));
    }
  }
}

TEST(SettingsInput, MessagesNameTheFieldAndTheRange) {
  EXPECT_EQ(RangeMessage(kPinField), "暗証番号は0〜9999の範囲（4桁以内の数字）で入力してください");
  EXPECT_EQ(RangeMessage(kConnectTimeoutField), "接続ﾀｲﾑｱｳﾄは1〜600秒の範囲（3桁以内の数字）で入力してください");
  EXPECT_EQ(FolderMessage("PAT98形式", "/ro/pat"),
            "PAT98形式の出力フォルダを作成できません：/ro/pat\n書き込みできる場所のフォルダを指定してください");
}

}  // namespace
}  // namespace velmora
