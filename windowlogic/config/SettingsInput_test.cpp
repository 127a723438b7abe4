/*
 * Pins the settings checks down with table-driven cases: each number field's edges, blanks and
 * digit limits, and the exact texts of RangeMessage, FolderMessage and PatFoldersMessage. It also
 * covers which folder pairs count as one folder, and the birth-date boxes checked one by one and
 * together. Each table row carries its own expectation, and the loops print the field or text on
 * failure so a broken row can be found.
 */
#include "windowlogic/config/SettingsInput.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Each field's edges: the last value in range is taken, the first beyond
// it is refused with the field's name and range; an empty box is no value.
TEST(SettingsInput, NumbersInsideTheirRangeAreTakenOthersRefused) {
  // One row holds the field, the typed text, the value CheckNumber must give (nullopt for empty or
  // refused) and whether Ok() must hold.
  struct Case {
    const NumberField& field;
    const char* text;
    std::optional<std::int32_t> value;
    bool ok;
  };
  // Besides the edges, the rows show surrounding blanks and leading zeros accepted (" 00000001 "
  // is 1) and an empty box accepted with no value. They also show over-long input refused by its
  // digit count, such as 11 digits against the wait field's 5.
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
      // A refused box must give exactly its own field's RangeMessage, not some other text.
      EXPECT_EQ(check.error, RangeMessage(c.field));
    }
  }
}

TEST(SettingsInput, MessagesNameTheFieldAndTheRange) {
  // A field without a unit puts nothing between its maximum and the bracket, while the timeout
  // puts "秒" there.
  EXPECT_EQ(RangeMessage(kPinField), "暗証番号は0〜9999の範囲（4桁以内の数字）で入力してください");
  EXPECT_EQ(RangeMessage(kConnectTimeoutField), "接続ﾀｲﾑｱｳﾄは1〜600秒の範囲（3桁以内の数字）で入力してください");
  // The folder follows the colon, and the advice goes on a new line.
  EXPECT_EQ(FolderMessage("PAT98形式", "/ro/pat"),
            "PAT98形式の出力フォルダを作成できません：/ro/pat\n書き込みできる場所のフォルダを指定してください");
}

// The two layouts share no folder while both are ticked; the folders are
// compared as folders, not as texts.
TEST(SettingsInput, BothLayoutsOnNeedTwoFolders) {
  // One row holds each layout's tick and folder, and whether PatFoldersMessage must refuse the
  // pair.
  const struct {
    bool pat98;
    const char* folder98;
    bool v50;
    const char* folderV50;
    bool refused;
  } cases[] = {
      {true, "/home/u/velmora", true, "/home/u/velmora", true},  // the first-run folders
      {true, "/home/u/velmora", true, "/home/u/velmora/", true},
      {true, "/home/u/velmora/./pat", true, "/home/u/velmora/x/../pat", true},
      {true, "/home/u/velmora", false, "/home/u/velmora", false},
      {false, "/home/u/velmora", true, "/home/u/velmora", false},
      {true, "/home/u/velmora/PAT98", true, "/home/u/velmora/PATV50", false},
  };
  for (const auto& c : cases) {
    const std::string message = PatFoldersMessage(c.pat98, c.folder98, c.v50, c.folderV50);
    // Only emptiness is checked in the loop; the exact text is checked once below.
    EXPECT_EQ(!message.empty(), c.refused) << c.folder98 << " " << c.folderV50;
  }
  // The trailing slash is on the PAT98 folder, which is the one quoted, so this shows the slash
  // cut from the message and from both suggested folders.
  EXPECT_EQ(PatFoldersMessage(true, "/home/u/velmora/", true, "/home/u/velmora"),
            "「PAT98形式」と「PAT V50形式」の出力フォルダが同じです: /home/u/velmora\n"
            "同じ名前のファイルが上書きされるため、両方を出力するときは形式ごとに別のフォルダを指定してください"
            "（例: /home/u/velmora/PAT98 と /home/u/velmora/PATV50）。");
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// The month, day and year boxes are checked alone first, then the date as a whole.
TEST(SettingsInput, BirthDatePartsAreCheckedAsEachBoxIsLeft) {
  struct Case {
    BirthPart part;
    const char* text;
    bool ok;
  } const cases[] = {
      {BirthPart::Month, "13", false}, {BirthPart::Month, "0", false},   {BirthPart::Month, "12", true},
      {BirthPart::Month, "07", true},  {BirthPart::Month, "", true},     {BirthPart::Month, "123", false},
      {BirthPart::Day, "32", false},   {BirthPart::Day, "31", true},     {BirthPart::Day, "00", false},
      {BirthPart::Year, "1899", false}, {BirthPart::Year, "1970", true}, {BirthPart::Year, "70", false},
  };
  for (const Case& c : cases) {
    const std::string reason = CheckBirthPart(c.part, c.text);
    EXPECT_EQ(reason.empty(), c.ok) << c.text << ": " << reason;
  }
  // The month's message carries its range through RangeMessage.
  EXPECT_NE(CheckBirthPart(BirthPart::Month, "13").find("1〜12"), std::string::npos);
  // Together: only a real date passes; an unfinished date waits.
  EXPECT_EQ(CheckBirthDate("2000", "2", "29"), "");
  EXPECT_EQ(CheckBirthDate("1999", "2", "29"), "1999年2月29日はありません。生年月日を確かめてください");
  // A leading zero in the month is accepted, and 30 February is still refused.
  EXPECT_NE(CheckBirthDate("1970", "02", "30"), "");
  // An empty month box means the date waits, so there is no message.
  EXPECT_EQ(CheckBirthDate("1970", "", "30"), "");
  EXPECT_EQ(CheckBirthDate("1970", "13", "1"), "") << "the month box speaks for itself";
}

}  // namespace
}  // namespace velmora
