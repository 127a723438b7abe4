/*
 * Tests the odds file and its helpers. FormatOddsField and GetOddsField are checked field by
 * field. Build is checked on a twelve-runner race for its race lines, one three-horse block per
 * runner, line widths and the final empty line. Read is checked for section flags, the Update
 * stamp, a block of horse 0, text that stops partway, and lines that end the reading.
 * GetOddsFileUpdate is checked on files written in code page 932. Lines and Count turn built text
 * into something the assertions can search.
 */
#include "racefiles/OddsFile.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/Text.h"
#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

// Copies each split line into an owned string, so std::find can compare the lines with string
// literals.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> out;
  for (std::string_view l : text::SplitLines(text)) out.emplace_back(l);
  return out;
}

// Searching again from p + 1 counts overlapping matches too: "aa" is found 3 times in "aaaa". The
// tests only search for strings that cannot overlap themselves.
std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t p = text.find(what); p != std::string_view::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// Race 3 has 12 runners. Scratch has a 1 in positions 3 and 7, which Build writes as Scratch=0307.
// The name holds full-width letters and a CR LF; the test expects the half-width JBCｸﾗｼｯｸ on a
// single line.
KaisaiRecord TwelveRunners() {
  KaisaiRecord m;
  m.Date = DateTime::FromDate(2024, 3, 15);
  m.Course = 62;
  const int s = KaisaiRecord::Slot(3);
  m.Tou[s] = 12;
  m.Scratch[s] = "0010001000000000";
  m.Name[s] = "ＪＢＣ\r\nクラシック";
  return m;
}

TEST(OddsFileBuild, FieldsHoldEveryValueTheConverterMakes) {
  // 999999 is the largest value that fits in 6 characters, so 1000000 is written as no value. A
  // negative number other than the two markers is also written as dashes. Width 7 holds 1234567.
  const std::vector<std::tuple<std::int32_t, int, std::string>> cases{
      {123, 6, "000123"},    {kNoOdds, 6, "------"},  {kOddsOut, 6, "******"}, {10000, 6, "010000"},
      {50000, 6, "050000"},  {999999, 6, "999999"},   {1000000, 6, "------"},  {kNoOdds, 7, "-------"},
      {kOddsOut, 7, "*******"}, {1234567, 7, "1234567"}, {-7, 6, "------"}};
  for (const auto& [v, w, want] : cases) EXPECT_EQ(OddsFile::FormatOddsField(v, w), want) << v;
}

// With cleared odds every field is no value, so the line widths and block counts depend only on
// the runner count.
TEST(OddsFileBuild, RaceLinesAndOneBlockPerRunner) {
  RaceOdds odds;
  OddsFile::ClearOdds(odds);
  const std::string file = OddsFile::Build(TwelveRunners(), 3, odds, DateTime::FromCivil({2024, 3, 15, 9, 7, 0}));
  const std::vector<std::string> lines = Lines(file);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Scratch=0307"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Name=JBCｸﾗｼｯｸ"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Tou=12"), lines.end());
  // There is one #ODDS08 and one #ODDS09 block per runner, for first horses 1..12.
  EXPECT_EQ(Count(file, "#ODDS08="), 12U);
  EXPECT_EQ(Count(file, "#ODDS09="), 12U);
  // The last ３連単 block is for horse 12, and its first table line starts with a 7-character dash
  // field.
  EXPECT_EQ(Count(file, "#ODDS09=12\r\n01:-------"), 1U);
  // CR LF after the last line plus one more CR LF.
  EXPECT_EQ(file.substr(file.size() - 4), "\r\n\r\n");
  // Table lines: "kk:" and 16 fields of 6 (7 for ３連単).
  for (const std::string& l : lines) {
    if (l.size() > 3 && l[2] == ':') {
      // The three allowed widths are 99 (16×6), 115 (16×7 for ３連単) and 51 (8 bracket fields of 6).
      EXPECT_TRUE(l.size() == 3 + 16 * 6 || l.size() == 3 + 16 * 7 || l.size() == 3 + 8 * 6) << l;
    }
  }

  KaisaiRecord none = TwelveRunners();
  none.Scratch[KaisaiRecord::Slot(3)].clear();
  // With no scratch string the line reads Scratch=00, which the header gives as the "none" form.
  EXPECT_NE(OddsFile::Build(none, 3, odds, {}).find("\r\nScratch=00\r\n"), std::string::npos);
  // Race 0 is outside 1..12, so Build gives empty text.
  EXPECT_TRUE(OddsFile::Build(none, 0, odds, {}).empty());
}

TEST(OddsFileRead, FieldsOfALine) {
  const std::vector<std::tuple<std::string, int, int, std::int32_t>> cases{
      {"000123------******", 1, 6, 123}, {"000123------******", 2, 6, kNoOdds}, {"000123------******", 3, 6, kOddsOut},
      {"000123", 2, 6, 0},               {"abcdef", 1, 6, 0},                   {"0012345", 1, 7, 12345},
      {"全角文字列です", 1, 6, 0}};
  // Field 2 of a one-field line, non-digit text and the multi-byte UTF-8 of full-width text all
  // give 0, not -1 or -2.
  for (const auto& [line, k, w, want] : cases) EXPECT_EQ(OddsFile::GetOddsField(line, k, w), want) << line << " " << k;
}

TEST(OddsFileRead, ClearedStore) {
  // The flag and the bracket value are set first, so the test shows that ClearOdds resets values
  // left by earlier use.
  RaceOdds odds;
  odds.Umaren.OK = true;
  odds.TanFukuWaku.Wakuren[2][3] = 77;
  OddsFile::ClearOdds(odds);
  EXPECT_EQ(odds.TanFukuWaku.Wakuren[2][3], 0);
  EXPECT_EQ(odds.TanFukuWaku.Tansho[17], kNoOdds);
  EXPECT_EQ(odds.Umaren.Umaren[17][0], kNoOdds);
  EXPECT_EQ(odds.Sanrentan.Odds[17][17][17], kNoOdds);
  EXPECT_FALSE(odds.Umaren.OK);
}

// Zero-pads the line number to two digits: Row(3, "x") gives "03:x\r\n".
std::string Row(int k, const std::string& fields) { return (k < 10 ? "0" : "") + std::to_string(k) + ":" + fields + "\r\n"; }

TEST(OddsFileRead, SectionsFlagsAndStamps) {
  // The Update stamp is 1899/12/29, so Read should report the race start time instead.
  std::string file =
      ";ベルモラ for SPAT4 オッズファイル Version 1.20\r\n[RaceInfo]\r\nUpdate=1899/12/29 00:00\r\n[Odds]\r\n"
      ";単勝\r\n#ODDS01=0\r\n000123******\r\n\r\n"
      ";ワイド\r\n#ODDS06=1\r\n;ワイドオッズ(下位)\r\n";
  for (int k = 1; k <= 16; ++k) file += Row(k, k == 2 ? "000012" : "------");
  file += ";ワイドオッズ(上位)\r\n";
  for (int k = 1; k <= 16; ++k) file += Row(k, k == 2 ? "000019" : "------");
  file += ";３連複\r\n#ODDS08=0\r\n";
  for (int k = 1; k <= 16; ++k) file += Row(k, "000555");
  file += ";３連単\r\n#ODDS09=2\r\n" + Row(3, "-------0001234");

  RaceOdds odds;
  OddsFile::ClearOdds(odds);
  DateTime update;
  const DateTime start = DateTime::FromCivil({2024, 3, 15, 15, 30, 0});
  // True because #ODDS06=1 and #ODDS09=2 are above 0, even though #ODDS01 and #ODDS08 are 0.
  EXPECT_TRUE(OddsFile::Read(file, odds, start, &update));
  EXPECT_EQ(update, start);
  EXPECT_EQ(odds.TanFukuWaku.Tansho[0], 123);  // filled although the flag is 0
  EXPECT_EQ(odds.TanFukuWaku.Tansho[1], kOddsOut);
  EXPECT_FALSE(odds.TanFukuWaku.TanshoOK);
  EXPECT_EQ(odds.Wide.Lower[1][0], 12);
  EXPECT_EQ(odds.Wide.Upper[1][0], 19);
  EXPECT_TRUE(odds.Wide.OK);
  EXPECT_EQ(odds.Sanrenpuku.Odds[0][0][0], kNoOdds);  // a block of horse 0 is skipped
  EXPECT_FALSE(odds.Sanrenpuku.OK);
  // The file ends inside the ３連単 block: what was read stays.
  EXPECT_EQ(odds.Sanrentan.Odds[1][2][1], 1234);
  EXPECT_TRUE(odds.Sanrentan.OK);
}

TEST(OddsFileRead, ALineTheTablesCannotTakeEndsTheReading) {
  const std::string tail = ";単勝\r\n#ODDS01=1\r\n000321\r\n";
  const std::vector<std::string> broken{
      ";馬連\r\n#ODDS05=1\r\n" + Row(1, "000011") + "99:000001\r\n",
      ";枠連\r\n#ODDS03=1\r\n09:000001\r\n",
      ";３連単\r\n#ODDS09=19\r\n",
      ";ワイド\r\n#ODDS06=1\r\n00:000001\r\n",
  };
  for (const std::string& head : broken) {
    RaceOdds odds;
    OddsFile::ClearOdds(odds);
    // Still true: the key read before the bad line (or 19 itself) is above 0.
    EXPECT_TRUE(OddsFile::Read(head + tail, odds)) << head;
    EXPECT_EQ(odds.TanFukuWaku.Tansho[0], kNoOdds) << head;
  }
  RaceOdds odds;
  OddsFile::ClearOdds(odds);
  // Every key is 0, so Read returns false, yet the row is still stored.
  EXPECT_FALSE(OddsFile::Read("#ODDS05=0\r\n" + Row(1, "000011"), odds));
  EXPECT_EQ(odds.Umaren.Umaren[0][0], 11);
}

TEST(OddsFileRead, UpdateStampOfAFile) {
  test::TempDir dir;
  const DateTime start = DateTime::FromCivil({2024, 3, 15, 15, 30, 0});
  const std::vector<std::pair<std::string, DateTime>> cases{
      {"Update=2024/03/15 14:05", DateTime::FromCivil({2024, 3, 15, 14, 5, 0})},
      {"update = 1899/12/29", start},
      {"Update=soon", DateTime()},
  };
  for (const auto& [line, want] : cases) {
    // Written in code page 932, as real odds files are.
    auto file = dir.Write("a.ODD", text::EncodeCp932(";ベルモラ\r\n[RaceInfo]\r\nDate=2024/03/15\r\n" + line + "\r\n[Odds]\r\n"));
    EXPECT_EQ(OddsFile::GetOddsFileUpdate(file, start), want) << line;
  }
  // A missing file gives the empty date instead of failing.
  EXPECT_EQ(OddsFile::GetOddsFileUpdate(dir / "missing.ODD", start), DateTime());
}

}  // namespace
}  // namespace velmora
