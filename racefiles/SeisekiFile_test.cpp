/*
 * Tests SeisekiFile's reader and writer on short texts: payouts filling the slots of their type,
 * lower-cased values, a malformed line stopping the read, the forms of PayNo and a refused Build
 * leaving its output alone.
 */
#include "racefiles/SeisekiFile.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct ReadResult {
  bool ok;
  RaceResult result;
  DateTime stamp;
  std::string error;
};

// Runs Read and gathers its return value, result, stamp and error in one value.
ReadResult ReadText(std::string_view text) {
  ReadResult r{};
  r.ok = SeisekiFile::Read(text, r.result, r.stamp, r.error);
  return r;
}

// 単勝 sold nothing, 複勝 has two payouts and 三連単 one; Kaisai=1303 and the refund list 3,7 check the
// RaceInfo parsing.
constexpr std::string_view kTwoPlacePayouts =
    "[RaceInfo]\r\nName=Cup\r\nPay=0\r\nKaisai=1303\r\nPaybackUno=3,7\r\nTou=8\r\n"
    "[RaceResult]\r\nUma=04\r\nName=ABC\r\nCyaku=-1\r\nWeight2=(初)\r\nHande=540\r\n"
    "[Payment]\r\n;単勝\r\n;発売なし\r\n;複勝\r\n"
    "Pay=01\r\nPayType=2\r\nPayNo=04\r\nPayMoney=130\r\n\r\n"
    "Pay=02\r\nPayType=2\r\nPayNo=01\r\nPayMoney=160\r\n\r\n"
    ";三連単\r\nPay=03\r\nPayType=9\r\nPayNo=03-11-12\r\nPayMoney=12340\r\n";

TEST(SeisekiFileRead, PayoutsFillTheSlotsOfTheirType) {
  const ReadResult r = ReadText(kTwoPlacePayouts);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.error, "");
  // Pay=0 in RaceInfo, then one increment for each of the three stored payouts.
  EXPECT_EQ(r.result.Pay, 3);
  EXPECT_EQ(r.result.PayCount, (std::array<std::int32_t, 9>{0, 2, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(r.result.Slot(BetType::Fuku, 0)->Uma1, 4);
  EXPECT_EQ(r.result.Slot(BetType::Fuku, 1)->Uma1, 1);
  EXPECT_EQ(r.result.Slot(BetType::Fuku, 1)->Money, 160);
  const Payment& tri = *r.result.Slot(BetType::Sanrentan, 0);
  EXPECT_EQ(std::tie(tri.Uma1, tri.Uma2, tri.Uma3, tri.Money), std::make_tuple(3, 11, 12, 12340));
  EXPECT_EQ(r.result.Name, "CUP");
  EXPECT_EQ(std::tie(r.result.Kai, r.result.Nichi, r.result.Tou), std::make_tuple(13, 3, 8));
  EXPECT_EQ(r.result.PaybackUno, 0b1000100);
  EXPECT_EQ(r.result.HorseName[3], "abc");  // lower case
  EXPECT_EQ(r.result.Cyaku[3], -1);
  EXPECT_EQ(r.result.Weight2[3], kFirstWeighing);
  EXPECT_EQ(r.result.Hande[3], 540);
}

TEST(SeisekiFileRead, NoPayoutIsNoResult) {
  const ReadResult r = ReadText("[RaceInfo]\r\nPay=0\r\n[Payment]\r\n;単勝\r\n;発売なし\r\n;複勝\r\n;発売なし\r\n");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "");
}

// A malformed line stops the read; what came before it stays.
TEST(SeisekiFileRead, MalformedLineStopsTheRead) {
  const std::string before = "[Payment]\r\nPayType=1\r\nPayNo=03\r\nPayMoney=450\r\n";
  const struct {
    std::string text;
    const char* where;
  } cases[] = {
      {before + "PayType=10\r\nPayMoney=1\r\n", "5行目"},
      {before + "PayNo=1-2-3-4\r\nPayMoney=1\r\n", "5行目"},
      {before + "PayMoney=1\r\nPayMoney=1\r\nPayMoney=1\r\n", "7行目"},  // 単勝 has three slots
      {before + "[RaceResult]\r\nUma=19\r\n", "6行目"},
      {before + "[RaceInfo]\r\nTou=20\r\n", "6行目"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ReadResult r = ReadText(c.text);
    // The 450 payout was stored before the bad line, so Pay is above 0 and the read still reports
    // success.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.error.rfind(c.where, 0), 0u) << r.error;
    EXPECT_EQ(r.result.Slot(BetType::Tan, 0)->Money, 450);
    EXPECT_LE(r.result.PayCount[0], 3);
    EXPECT_EQ(r.result.Tou, 0);  // a malformed value is not taken
  }
}

TEST(SeisekiFileRead, PayTypeZeroIsWin) {
  const ReadResult r = ReadText("[Payment]\r\nPayType=0\r\nPayNo=05\r\nPayMoney=300\r\n");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.result.Slot(BetType::Tan, 0)->Uma1, 5);
}

TEST(SeisekiFileBuild, PayNoFormsAndSlotLimits) {
  EXPECT_EQ(SeisekiFile::FormatPayNo(BetType::Fuku, {5, 0, 0, 0}), "05");
  EXPECT_EQ(SeisekiFile::FormatPayNo(BetType::Wakutan, {3, 5, 0, 0}), "3-5");
  EXPECT_EQ(SeisekiFile::FormatPayNo(BetType::Wide, {3, 11, 0, 0}), "03-11");
  EXPECT_EQ(SeisekiFile::FormatPayNo(BetType::Sanrenpuku, {3, 11, 12, 0}), "03-11-12");

  RaceResult r;
  // OneLine removes the CR LF inside a value, so a name cannot break the file's lines.
  r.HorseName[0] = "ア\r\nイ";
  std::string out = "old";
  std::string error;
  ASSERT_TRUE(SeisekiFile::Build(r, 0, DateTime::FromCivil({2010, 3, 13, 16, 5, 0}), out, error));
  EXPECT_NE(out.find("\r\nName=アイ\r\n"), std::string::npos);
  EXPECT_NE(out.find(";三連単\r\n;発売なし\r\n"), std::string::npos);

  // Four 単勝 payouts exceed its three slots, so Build must fail before writing to `out`.
  r.PayCount[0] = 4;
  out = "old";
  EXPECT_FALSE(SeisekiFile::Build(r, 0, DateTime(), out, error));
  EXPECT_EQ(out, "old");
  EXPECT_NE(error, "");
}

}  // namespace
}  // namespace velmora
