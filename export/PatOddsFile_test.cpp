/*
 * Checks the odds header for a fixed meeting and stamp, and checks where the 枠連 entries of the
 * win/place/bracket body take their values in small fields.
 */
#include "export/PatOddsFile.h"

#include <gtest/gtest.h>

#include "core/Text.h"
#include "export/PatFormat.h"

namespace velmora {
namespace {

constexpr std::int32_t kRace = 11;

// Fills only kRace's slot, with the given runners and a scratch string that, per the header test,
// yields horses 5, 15 and 16.
KaisaiRecord Meeting(std::int16_t tou) {
  KaisaiRecord m;
  m.Date = DateTime::FromDate(2007, 3, 13);
  m.Course = 61;
  m.Kai = 10;
  m.Nichi = 3;
  m.Tou[KaisaiRecord::Slot(kRace)] = tou;
  m.Scratch[KaisaiRecord::Slot(kRace)] = "0000100000000011";
  return m;
}

TEST(PatOddsFileTest, HeaderWithPatCourseCodes) {
  PatOddsFile file(kPatV50, true);
  // A 21:05 stamp on the day before the meeting gives 20070312 and 2105, while both year fields
  // stay 2007.
  const DateTime stamp = DateTime::FromDate(2007, 3, 12).AddMinutes(21 * 60 + 5);
  const std::string header = text::EncodeCp932(file.Header(Meeting(16), kRace, stamp, PatRaceTitle()));
  ASSERT_EQ(header.size(), 142u);
  // Meeting 10 of 大井 becomes meeting 5 of course 5.
  EXPECT_EQ(header.substr(0, 48), text::EncodeCp932("2007031220070914012002011301大井2007"
                                                    "0503"
                                                    "11"
                                                    "03"
                                                    "2105"));
  // A default title gives 56 spaces from byte 48.
  EXPECT_EQ(header.substr(48, 56), std::string(56, ' '));
  // The last 38 bytes: the list " 5 15 16" padded to 36, then the runners.
  EXPECT_EQ(header.substr(104),
            " 5"
            "15"
            "16" +
                std::string(30, ' ') + "16");
}

TEST(PatOddsFileTest, SmallFieldsShowTheHorsePairOddsAsBrackets) {
  TanFukuWakuOdds tfw;
  for (auto& row : tfw.Wakuren) row.fill(77);
  UmarenOdds umaren;
  for (auto& row : umaren.Umaren) row.fill(kNoOdds);
  umaren.Umaren[0][1] = umaren.Umaren[1][0] = 123;
  umaren.Umaren[0][2] = umaren.Umaren[2][0] = kOddsOut;
  umaren.OK = true;
  tfw.Tansho.fill(kNoOdds);
  PatOddsFile file(kPat98, false);
  // Bracket entries start after 18 horse entries of 18 bytes; win odds set to kNoOdds keep those
  // entries blank.
  const std::string seven = text::EncodeCp932(file.TanFukuWakuBody(Meeting(7), kRace, tfw, umaren));
  EXPECT_EQ(seven.substr(18 * 18, 40), text::EncodeCp932("  1-1     0 1-2 12.3  1-3 ﾄﾘｹｼ  1-4     "));
  // Without 馬連 odds, or with exactly eight runners, the brackets show 0.0.
  umaren.OK = false;
  EXPECT_EQ(file.TanFukuWakuBody(Meeting(7), kRace, tfw, umaren).substr(18 * 18, 20), "0 1-1  0.00 1-2  0.0");
  // Nine runners take the 枠連 table, where 77 prints as 7.7.
  EXPECT_EQ(file.TanFukuWakuBody(Meeting(9), kRace, tfw, umaren).substr(18 * 18, 20), "0 1-1  7.70 1-2  7.7");
}

}  // namespace
}  // namespace velmora
