/*
 * Checks PoolAgeStatus over tables of per-pool fetch times, covering unknown times, a single time,
 * one older group, fewer new pools, two older times and an older date. It also checks how the PAT
 * button's flags map to an outcome and how each outcome maps to status text.
 */
#include "windowlogic/oddsbrowser/StatusTexts.h"

#include <gtest/gtest.h>

namespace velmora::windowlogic {
namespace {

// Every test time falls in March 2024, so only the day and clock vary between cases.
DateTime At(int day, int hour, int minute, int second = 0) {
  return DateTime::FromCivil({2024, 3, day, hour, minute, second});
}

OddsPoolTimes AllAt(DateTime t) {
  OddsPoolTimes times;
  times.fetched.fill(t);
  return times;
}

// Pools older than the newest are named with their time; pools without
// odds and pools of the newest time are not.
TEST(PoolAgeStatus, NamesThePoolsOlderThanTheRestWithTheirTime) {
  // The newest time carries 10 seconds and the kept pools 5 seconds. Grouping is to the second,
  // but the text shows minutes only.
  OddsPoolTimes limited = AllAt(At(15, 14, 20, 10));
  limited[OddsPool::Sanrenpuku] = limited[OddsPool::Sanrentan] = At(15, 13, 40, 5);
  OddsPoolTimes twoGroups = limited;
  twoGroups[OddsPool::Umatan] = At(15, 13, 20);
  // A pool with an empty time is named in neither the text nor the detail.
  twoGroups[OddsPool::Waku] = DateTime();  // no odds
  OddsPoolTimes oneNew = AllAt(At(15, 13, 40));
  oneNew[OddsPool::Sanrentan] = At(15, 14, 20);
  OddsPoolTimes yesterday = AllAt(At(15, 9, 0));
  // Tan's time is later in its day than the others but on the previous date, so its text carries
  // 03/14.
  yesterday[OddsPool::Tan] = At(14, 18, 30);
  const struct {
    const char* what;
    std::optional<OddsPoolTimes> times;
    std::string text;
  } cases[] = {
      {"times not known", std::nullopt, ""},
      {"all fetched at once", AllAt(At(15, 14, 20, 10)), ""},
      {"three-horse pools kept", limited, "３連複・３連単は13:40取得"},
      {"fewer pools new than old", oneNew, "３連単以外は13:40取得"},
      {"two times: their range", twoGroups, "一部のオッズは13:20～13:40取得"},
      {"another day", yesterday, "単複は03/14 18:30取得"},
  };
  // No pool-age case is a problem, and a detail exists exactly when there is a line of text.
  for (const auto& c : cases) {
    const StatusText s = PoolAgeStatus(c.times);
    EXPECT_EQ(s.text, c.text) << c.what;
    EXPECT_FALSE(s.problem) << c.what;
    EXPECT_EQ(s.detail.empty(), c.text.empty()) << c.what;
  }
  // With two groups, the detail lists them from the earliest time, separated by 、, and ends with
  // the newest time after ほかは.
  EXPECT_EQ(
      PoolAgeStatus(twoGroups).detail,
      "馬単は13:20、３連複・３連単は13:40に取得したオッズです（その後のダウンロードで取得しなかったため、前回の値を"
      "表示しています）。ほかは14:20取得。");
  EXPECT_EQ(PoolAgeStatus(limited).detail,
            "３連複・３連単は13:"
            "40に取得したオッズです（その後のダウンロードで取得しなかったため、前回の値を表示しています）。"
            "ほかは14:20取得。");
}

// The PAT button says what came of it; switched off is not a failure of
// the export but a setting, and the text says where it is.
TEST(PatButtonStatus, SaysWhatCameOfTheButton) {
  // The cases cover the precedence of written over busy and busy over switched off, and show that
  // a failure needs the layout on.
  const struct {
    bool written, busy, on;
    PatButtonOutcome outcome;
    const char* text;
    bool problem;
  } cases[] = {
      {true, false, true, PatButtonOutcome::Written, "PATファイルを出力しました", false},
      {false, true, true, PatButtonOutcome::Busy, "PAT出力中止（他のプロセスが書込中）", true},
      {false, false, false, PatButtonOutcome::SwitchedOff, "PAT出力はオフです（環境設定でオン）", true},
      {false, false, true, PatButtonOutcome::NotWritten, "PAT出力失敗（環境設定を確認）", true},
  };
  for (const auto& c : cases) {
    const PatButtonOutcome outcome = PatOutcome(c.written, c.busy, c.on);
    EXPECT_EQ(outcome, c.outcome) << c.text;
    const StatusText s = PatButtonStatus(outcome);
    EXPECT_EQ(s.text, c.text);
    EXPECT_EQ(s.problem, c.problem) << c.text;
  }
  EXPECT_EQ(PatButtonStatus(PatButtonOutcome::SwitchedOff).detail,
            "PAT出力がオフになっています。ｵﾌﾟｼｮﾝの「環境設定」でPAT98形式かPAT V50形式にチェックを付けると、"
            "PATファイルを出力します。");
  EXPECT_EQ(PatButtonStatus(PatButtonOutcome::SwitchedOff).text.find("失敗"), std::string::npos);
}

}  // namespace
}  // namespace velmora::windowlogic
