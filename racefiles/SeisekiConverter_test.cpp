/*
 * Tests the converter that turns a race-results page into a .SEI results file and updates the
 * race's slot in the meeting record. The fixture joins gtest to RaceFilesEnv, points the converter
 * at the data folder and fixes the clock at 2010-03-13 16:05. Most tests place a page in the day
 * folder with PutPage, call AnalyseSeiseki(meeting, race) and then check the written file, the
 * meeting fields, whether the page is gone and the log. The refusal tests check that a page that
 * is rejected leaves the meeting, the page and the folder as they were. Other tests call the
 * parsing pieces directly.
 */
#include "racefiles/SeisekiConverter.h"

#include <gtest/gtest.h>

#include "core/Text.h"
#include "racefiles/SeisekiFile.h"
#include "racefiles/testsupport/RaceFilesTestSupport.h"

namespace velmora {
namespace {

constexpr std::string_view kPage5 = "大井05R成績.htm";
constexpr std::string_view kFile5 = "大井05R成績.SEI";

// Replaces only the first match. When `from` is absent the test fails with that text and the
// string comes back unchanged, so a broken-page case whose edit did not apply cannot pass
// unnoticed against the intact page.
std::string Replace(std::string s, std::string_view from, std::string_view to) {
  std::size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

struct SeisekiFixture : ::testing::Test, test::RaceFilesEnv {
  // Base classes are built before members, so the env from RaceFilesEnv already exists when the
  // converter takes it.
  SeisekiConverter converter{env};
  KaisaiRecord meeting = test::OiMeeting();
  // The broken-page cases edit this decoded text and encode it back to code page 932 before
  // placing it, while the other tests place the fixture bytes unchanged.
  const std::string page = test::FixtureText("seiseki_oi05.htm");

  SeisekiFixture() {
    converter.SetFolder(DataFolder());
    // Build stamps the creation line and Update= from the clock, so a fixed time makes the whole
    // written file comparable byte for byte with the fixture. It also fixes the log file name
    // removed below (Log20100313).
    clock.Set(DateTime::FromCivil({2010, 3, 13, 16, 5, 0}));
  }
  // Returns payout `s` of bet type `t` from the converter's last result; tests ask only for slots
  // within that type's PayCount.
  const Payment& Pay(BetType t, int s) const { return *converter.GetRaceResult().Slot(t, s); }
};

TEST_F(SeisekiFixture, PageBecomesTheFileAndUpdatesTheMeeting) {
  PutPage(kPage5, test::Fixture("seiseki_oi05.htm"));
  ASSERT_TRUE(converter.AnalyseSeiseki(meeting, 5).Ok());

  // Byte equality covers the encoding, the CR LF endings and the timestamps as well as the values.
  EXPECT_EQ(test::TempDir::Read(InDay(kFile5)), test::Fixture("seiseki_oi05.SEI"));
  const int s = KaisaiRecord::Slot(5);
  // One character per horse in horse order, so index 8 is horse 9, the only one marked.
  EXPECT_EQ(meeting.Scratch[s], "0000000010000000");  // horse 9 中止
  EXPECT_EQ(meeting.Distance[s], 1400);
  EXPECT_EQ(meeting.Tou[s], 12);
  // A successful conversion removes the page; the refusal tests check the opposite.
  EXPECT_FALSE(std::filesystem::exists(InDay(kPage5)));

  const RaceResult& r = converter.GetRaceResult();
  // Dead heat: only a winner's cell with a point is a time.
  EXPECT_EQ(r.Time[2], "1:27.4");
  // Result arrays are indexed by horse number minus one: index 10 is horse 11, which shares first
  // place with horse 3 (the 三連単 below is 3-11-12).
  EXPECT_EQ(r.Cyaku[10], 1);
  EXPECT_EQ(r.Cyakusa[10], "同着");
  EXPECT_EQ(r.Cyakusa[11], "1.1/2");
  EXPECT_EQ(r.Time[11], "");
  EXPECT_EQ(r.Cyaku[8], kCyakuChushi);
  const Payment& tri = Pay(BetType::Sanrentan, 0);
  EXPECT_EQ((std::array{tri.Uma1, tri.Uma2, tri.Uma3}), (std::array<std::int16_t, 3>{3, 11, 12}));
  EXPECT_EQ(tri.Money, 12340);
  // Counts per bet type 1..9 in type order; they add up to 17, the Pay that the round-trip test
  // reads back.
  EXPECT_EQ(r.PayCount, (std::array<std::int32_t, 9>{2, 3, 1, 2, 1, 2, 3, 1, 2}));
  EXPECT_EQ(r.PaybackUno, 0);  // 返還なし
}

TEST_F(SeisekiFixture, OutFinishesRefundsAndNoSale) {
  PutPage("大井06R成績.htm", test::Fixture("seiseki_oi06.htm"));
  ASSERT_TRUE(converter.AnalyseSeiseki(meeting, 6).Ok());
  const RaceResult& r = converter.GetRaceResult();
  EXPECT_EQ(r.Cyaku[2], kCyakuTorikeshi);
  EXPECT_EQ(r.Cyaku[4], kCyakuChushi);
  EXPECT_EQ(r.Cyaku[5], kCyakuShikkaku);
  EXPECT_EQ(r.Cyaku[6], kCyakuJogai);
  // Characters at indexes 2, 4, 5 and 6 match horses 3, 5, 6 and 7, the four out finishes checked
  // above, one for each kind.
  EXPECT_EQ(meeting.Scratch[KaisaiRecord::Slot(6)], "0010111000000000");
  // Horse n lands on bit n-1, so refunds of horses 3 and 7 give 0b1000100.
  EXPECT_EQ(r.PaybackUno, (1 << 2) | (1 << 6));  // 返還：3、7
  EXPECT_EQ(r.Weather, 4);                       // 小雨
  EXPECT_EQ(r.Baba, 4);                          // 不良
  EXPECT_EQ(r.PayCount[1], 2);
  EXPECT_EQ(Pay(BetType::Fuku, 1).Uma1, 1);
  EXPECT_EQ(Pay(BetType::Fuku, 1).Money, 160);
  EXPECT_EQ(r.PayCount[2], 0);
  const std::string file = text::DecodeCp932(test::TempDir::Read(InDay("大井06R成績.SEI")));
  // 枠複 sold nothing, so only its name and ;発売なし are written. 枠単's first payout is numbered 04
  // because the running number continues after the three payouts of 単勝 and 複勝, and bracket
  // combinations use one digit per side.
  EXPECT_NE(file.find(";枠複\r\n;発売なし\r\n;枠単\r\nPay=04\r\nPayType=4\r\nPayNo=4-1\r\n"), std::string::npos)
      << file;
  EXPECT_NE(file.find("Tou=8\r\n"), std::string::npos);
}

TEST_F(SeisekiFixture, FileReadsBackWhatThePageSaid) {
  PutPage(kPage5, test::Fixture("seiseki_oi05.htm"));
  ASSERT_TRUE(converter.AnalyseSeiseki(meeting, 5).Ok());
  const RaceResult& want = converter.GetRaceResult();
  RaceResult got;
  DateTime stamp;
  std::string error;
  // The file is written in code page 932 and the reader takes UTF-8, hence the decode.
  ASSERT_TRUE(SeisekiFile::Read(text::DecodeCp932(test::TempDir::Read(InDay(kFile5))), got, stamp, error));
  EXPECT_EQ(error, "");
  EXPECT_EQ(got.Pay, 17);
  EXPECT_EQ(got.PayCount, want.PayCount);
  for (int t = 1; t <= 9; ++t) {
    for (int s = 0; s < want.PayCount[static_cast<std::size_t>(t - 1)]; ++s) {
      const Payment& a = *got.Slot(static_cast<BetType>(t), s);
      const Payment& b = *want.Slot(static_cast<BetType>(t), s);
      // Only slots within the type's PayCount are compared.
      EXPECT_EQ(std::tie(a.Uma1, a.Uma2, a.Uma3, a.Money), std::tie(b.Uma1, b.Uma2, b.Uma3, b.Money)) << t << "/" << s;
    }
  }
  EXPECT_EQ(got.Date, want.Date);
  EXPECT_EQ(std::tie(got.Course, got.RaceNo, got.Kai, got.Nichi, got.Distance, got.Weather, got.Baba),
            std::tie(want.Course, want.RaceNo, want.Kai, want.Nichi, want.Distance, want.Weather, want.Baba));
  EXPECT_EQ(got.Tou, 12);
  for (std::size_t e = 0; e < 12; ++e) {
    SCOPED_TRACE(e + 1);
    EXPECT_EQ(got.Cyaku[e], want.Cyaku[e]);
    // The reader lower-cases every line, so names read back in lower case, while margins and times
    // hold nothing that lower-casing changes.
    EXPECT_EQ(got.HorseName[e], text::ToLower(want.HorseName[e]));
    EXPECT_EQ(got.Jocky[e], text::ToLower(want.Jocky[e]));
    EXPECT_EQ(got.Cyakusa[e], want.Cyakusa[e]);
    EXPECT_EQ(got.Time[e], want.Time[e]);
  }
}

TEST_F(SeisekiFixture, ResultsNotFinal) {
  PutPage(kPage5, test::Fixture("seiseki_notfinal.htm"));
  KaisaiRecord before = meeting;
  // Unlike the broken pages, a page that is not yet final is refused without any log line.
  EXPECT_EQ(converter.AnalyseSeiseki(meeting, 5).refusal, ConversionRefusal::NotFinal);
  EXPECT_FALSE(std::filesystem::exists(InDay(kFile5)));
  EXPECT_TRUE(test::SameRaceState(meeting, before));
  EXPECT_EQ(LogText(), "");
}

TEST_F(SeisekiFixture, BrokenPagesChangeNothing) {
  struct Case {
    const char* name;
    std::string page;
    bool logged;
    ConversionRefusal refusal;
  };
  // A 単勝 payout row for horse 11. The page already has two win payouts from the dead heat, so
  // tripling this row makes four, one more than the three 単勝 slots.
  const std::string extraWin = "<tr><td nowrap align=\"left\">11</td><td nowrap align=\"right\">380円</td></tr>";
  const Case cases[] = {
      {"four 単勝 payouts", Replace(page, extraWin, extraWin + extraWin + extraWin), true, ConversionRefusal::Broken},
      {"horse 19", Replace(page, "<th nowrap>12</th>", "<th nowrap>19</th>"), true, ConversionRefusal::Broken},
      {"payout before the first column",
       Replace(page, "<tr>\r\n<td valign=\"top\">", "<tr><td nowrap align=\"right\">100円</td><td valign=\"top\">"),
       true, ConversionRefusal::Broken},
      {"combination out of range", Replace(page, ">3-11-12<", ">3-11-21<"), true, ConversionRefusal::Broken},
      {"block cut short", page.substr(0, page.find("三連単</font>")), true, ConversionRefusal::Broken},
      {"refund row cut", page.substr(0, page.find("返還なし")), true, ConversionRefusal::Broken},
      {"another day", Replace(page, "2010年03月13日", "2010年03月12日"), true, ConversionRefusal::OtherRace},
      {"another race", Replace(page, "第5競走", "第3競走"), true, ConversionRefusal::OtherRace},
      {"another course", Replace(page, " 大井 第5競走", " 川崎 第5競走"), true, ConversionRefusal::OtherRace},
      {"a jockey that is a margin", Replace(page, "山田一郎", "3/4"), true, ConversionRefusal::Broken},
      {"a win payout on the fourth", Replace(page, extraWin, Replace(extraWin, ">11<", ">5<")), true,
       ConversionRefusal::Broken},
      {"a 三連単 payout out of order", Replace(page, ">3→11→12<", ">12→3→11<"), true, ConversionRefusal::Broken},
      {"a row lost", Replace(page,
                                    "<tr align=\"right\"><th nowrap>4</th><th nowrap>5</th><th nowrap align=\"left\">"
                                    "ホースファイブ</th><th nowrap align=\"left\">高橋四郎</th><th nowrap>クビ</th></tr>",
                                    ""), true,
       ConversionRefusal::Broken},
      {"a row twice", Replace(page, "<tr align=\"right\"><th nowrap>3</th>",
                              "<tr align=\"right\"><th nowrap>1</th><th nowrap>11</th></tr>"
                              "<tr align=\"right\"><th nowrap>3</th>"),
       true, ConversionRefusal::Broken},
      {"a position skipped", Replace(page, "<th nowrap>4</th><th nowrap>5</th>", "<th nowrap>5</th><th nowrap>5</th>"),
       true, ConversionRefusal::Broken},
      {"no payout block", page.substr(0, page.find("<table border=\"1\">\r\n<tr bgcolor")), false,
       ConversionRefusal::Empty},
      {"10 MB of nothing", std::string(10 << 20, ' '), false, ConversionRefusal::Empty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KaisaiRecord before = meeting;
    // Each case replaces the page under the same name, so every conversion reads the edited
    // version.
    PutPage(kPage5, text::EncodeCp932(c.page));
    const ConversionResult result = converter.AnalyseSeiseki(meeting, 5);
    EXPECT_EQ(result.refusal, c.refusal) << result.detail;
    EXPECT_FALSE(std::filesystem::exists(InDay(kFile5)));
    EXPECT_TRUE(test::SameRaceState(meeting, before));
    EXPECT_TRUE(std::filesystem::exists(InDay(kPage5)));
    // `logged` says whether the refusal writes a line naming AnalyseSeiseki; the two Empty cases
    // must write none.
    EXPECT_EQ(LogText().find("AnalyseSeiseki") != std::string::npos, c.logged) << LogText();
    // The log and any file written are removed so that the next case starts from an empty log and
    // no .SEI file.
    std::filesystem::remove(dir / "log/2010/Log20100313.txt");
    std::filesystem::remove(InDay(kFile5));
  }
}

// A page cut anywhere either fails or gives every payout.
TEST_F(SeisekiFixture, TruncatedPageNeverLosesPayouts) {
  // AnalyseSeisekiPage parses text without reading or writing files, which lets every cut be tried
  // in memory.
  ASSERT_TRUE(converter.AnalyseSeisekiPage(page));
  const RaceResult whole = converter.GetRaceResult();
  // Cutting code points rather than bytes keeps every prefix a whole UTF-8 string; the step of 5
  // keeps the loop short.
  const std::u32string cps = text::ToU32(page);
  for (std::size_t cut = 0; cut < cps.size(); cut += 5) {
    if (!converter.AnalyseSeisekiPage(text::FromU32(cps.substr(0, cut)))) continue;
    ASSERT_EQ(converter.GetRaceResult().PayCount, whole.PayCount) << cut;
    ASSERT_EQ(converter.GetRaceResult().Cyaku, whole.Cyaku) << cut;
  }
}

TEST_F(SeisekiFixture, FailedWriteKeepsPageAndMeeting) {
  PutPage(kPage5, test::Fixture("seiseki_oi05.htm"));
  // A folder with the file's name makes the write fail, which must leave the page and the meeting
  // untouched and log OutputSeiseki.
  std::filesystem::create_directories(InDay(kFile5));
  KaisaiRecord before = meeting;
  EXPECT_EQ(converter.AnalyseSeiseki(meeting, 5).refusal, ConversionRefusal::NotWritten);
  EXPECT_TRUE(test::SameRaceState(meeting, before));
  EXPECT_TRUE(std::filesystem::exists(InDay(kPage5)));
  EXPECT_NE(LogText().find("OutputSeiseki"), std::string::npos);
}

TEST(SeisekiPieces, MakePayNo) {
  // Each number is zero-padded to two digits, → and - both become -, spaces around the parts go,
  // and text with no number gives an empty string.
  EXPECT_EQ(SeisekiConverter::MakePayNo("1→2→3"), "01-02-03");
  EXPECT_EQ(SeisekiConverter::MakePayNo("3→11→12"), "03-11-12");
  EXPECT_EQ(SeisekiConverter::MakePayNo(" 3 - 11 "), "03-11");
  EXPECT_EQ(SeisekiConverter::MakePayNo("7"), "07");
  EXPECT_EQ(SeisekiConverter::MakePayNo("発売なし"), "");
}

TEST_F(SeisekiFixture, HeaderAndRefundWords) {
  struct Case {
    const char* header;
    std::int32_t weather, baba;
  };
  // The codes do not follow the order of the words: 雨 is 3 while 小雨 is 4, and 小雪 is 6 while 雪 is
  // 5.
  const Case cases[] = {
      {"天候：晴 馬場：良", 1, 1},
      {"天候：曇 馬場：稍重", 2, 2},
      {"天候：小雨 馬場：重", 4, 3},
      {"天候：雨 馬場：不良", 3, 4},
      {"天候：小雪", 6, 0},
      {"天候：雪", 5, 0},
      {"馬場：良", 0, 0},  // without 天候 nothing is read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    ASSERT_FALSE(converter.AnalyseSeisekiPage(""));  // clears the record
    converter.AnalyseSeisekiHeader(c.header);
    EXPECT_EQ(converter.GetRaceResult().Weather, c.weather);
    EXPECT_EQ(converter.GetRaceResult().Baba, c.baba);
  }
  converter.AnalyseSeisekiHeader("2010年03月13日(土) 天候：晴 15:30");
  // The header holds both a date and a time; the time is read last and leaves a Date that carries
  // only 15:30.
  EXPECT_EQ(converter.GetRaceResult().Date, DateTime::FromTime(15, 30));  // the last date or time wins

  converter.AnalysePayback("返還：3、7");
  EXPECT_EQ(converter.GetRaceResult().PaybackUno, 0b1000100);
  ASSERT_FALSE(converter.AnalyseSeisekiPage(""));
  // 返還なし sets no bit, so the mask cleared by the empty page stays 0.
  converter.AnalysePayback("返還なし");
  EXPECT_EQ(converter.GetRaceResult().PaybackUno, 0);
}

}  // namespace
}  // namespace velmora
