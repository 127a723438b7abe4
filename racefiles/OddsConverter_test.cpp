/*
 * Tests the odds converter from single cells up to whole races: the cell readers on fixed strings,
 * single pages through AnalysePage on fixtures decoded from CP932, and full AnalyseOdds runs on
 * the four-runner race copied into a temporary day folder. The fixture wires a temporary
 * directory, a manual clock and a scripted user interface into one Environment, so the written
 * files, Update stamps, log lines, shown messages and event pumps can all be checked.
 * LimitedConversion converts the full race once and then again with only some pages present, to
 * check which pools come over from the earlier odds file and with which fetch time.
 */
#include "racefiles/OddsConverter.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"
#include "racefiles/OddsFile.h"
#include "racefiles/OddsPools.h"
#include "racefiles/RaceDataStore.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Test data root, from the VELMORA_TEST_DATA macro; its race4 folder holds the small race's pages
// and the odds file they must give.
const fs::path kData = VELMORA_TEST_DATA;

// Fixtures are stored in CP932 like saved pages, so they are decoded here because AnalysePage
// takes UTF-8 text.
std::string Fixture(std::string_view name) {
  return text::DecodeCp932(test::TempDir::Read(kData / PathFromUtf8(name)));
}

// 大井 race 5 of 2024/03/15, third meeting day 5; horse 3 is scratched.
KaisaiRecord Meeting() {
  KaisaiRecord m;
  m.Date = DateTime::FromDate(2024, 3, 15);
  m.Course = 61;
  m.Kai = 3;
  m.Nichi = 5;
  m.RaceNo = 12;
  // Per-race fields are indexed by Slot(race), so every field set below belongs to race 5 only,
  // and the tests read Tou back through the same slot.
  const int s = KaisaiRecord::Slot(5);
  m.Name[s] = "ベルモラ特別";
  m.Track[s] = 2;
  m.Distance[s] = 1400;
  // Day serial plus time-of-day serial gives 15:30 on the meeting day.
  m.StartTime[s] = DateTime(m.Date.Serial() + DateTime::FromTime(15, 30).Serial());
  m.Scratch[s] = "0010000000000000";
  return m;
}

struct OddsConverterTest : ::testing::Test {
  test::TempDir dir;
  // The clock stands at 14:05:30; files written now carry the Update stamp 14:05, which reads back
  // as 14:05:00.
  ManualClock clock{DateTime::FromCivil({2024, 3, 15, 14, 5, 30})};
  ScriptedUserInterface ui;
  // Everything the converter touches goes through this Environment: logs land under dir/log, and
  // messages and event pumps are recorded by the scripted interface.
  Environment env{dir.path(), clock, ui};
  OddsConverter conv{env};
  KaisaiRecord meeting = Meeting();
  // Same Data root the constructor hands to the converter, so pages copied here are the ones
  // AnalyseOdds finds.
  fs::path day = DayFolder(dir / "Data", meeting.Date);

  OddsConverterTest() { conv.SetFolder(dir / "Data"); }

  // The saved pages of the small race (testdata/race4) in the day folder.
  std::vector<fs::path> CopyRace() {
    std::vector<fs::path> pages;
    fs::create_directories(day);
    // Only .htm files are copied, so the expected odds file beside them never enters the day
    // folder. copy_file throws when the page already exists, so callers rely on a previous
    // conversion having deleted the pages or on the day folder being removed.
    for (const auto& entry : fs::directory_iterator(kData / "race4")) {
      if (entry.path().extension() != ".htm") continue;
      pages.push_back(day / entry.path().filename());
      fs::copy_file(entry.path(), pages.back());
    }
    return pages;
  }
  void SavePage(std::string_view suffix, std::string_view page) {
    // Overwrites or adds one page under the race's file name, encoded to CP932 as a downloaded
    // page would be; the ASSERT only leaves this helper.
    ASSERT_TRUE(WriteFileAtomic(day / PathFromUtf8(RaceFileName("大井", 5, suffix)), text::EncodeCp932(page)));
  }
  fs::path OddsFile() const { return day / PathFromUtf8("大井05Rオッズ.ODD"); }
  // The log file is chosen by the clock's date, so it is the 2024/03/15 log.
  std::string LogText() const { return text::DecodeCp932(test::TempDir::Read(dir / "log/2024/Log20240315.txt")); }
  static bool AllExist(const std::vector<fs::path>& pages) {
    return std::all_of(pages.begin(), pages.end(), [](const fs::path& p) { return fs::exists(p); });
  }
};

// --- Cells -----------------------------------------------------------------------------

TEST(OddsCells, ValuesOfCells) {
  // kOddsOut is -2 and kNoOdds is -1. Commas are dropped before the point ("1,234.5" gives 12345),
  // values above 3276.7 are kept whole ("3276.8" gives 32768), and a full-width digit is no
  // number. The two cases with a second decimal digit pin which way a trailing 5 rounds.
  const std::vector<std::pair<std::string, std::int32_t>> cases{
      {"12.3", 123},
      {"1,234.5", 12345},
      {" 5000.0 ", 50000},
      {"3276.8", 32768},
      {"取消", kOddsOut},
      {"除外", kOddsOut},
      {"-", kOddsOut},
      {"", kNoOdds},
      {"---.-", kOddsOut},
      {"発売前", kNoOdds},
      // the number rules' corners: a bare point, commas anywhere before it,
      // more digits than the short way reads, rounding past one decimal
      {"5.", 50},
      {".5", 5},
      {",5", 50},
      {"12,,3", 1230},
      {".", kNoOdds},
      {"1.2,3", kNoOdds},
      {"123456789.9", 1234567899},
      {"1.25", 12},
      {"1.35", 14},
      {"+7", 70},
      {"９", kNoOdds}};
  // Streaming the cell names the failing case in the gtest output.
  for (const auto& [cell, want] : cases) EXPECT_EQ(OddsConverter::GetOddsValue(cell), want) << cell;
}

TEST(OddsCells, PlaceRanges) {
  // Unlike GetOddsValue, 取消 and "-" give -1 at both ends here, because the first part is no
  // number; "1.2-abc" keeps its lower end 12.
  const std::vector<std::tuple<std::string, std::int32_t, std::int32_t>> cases{
      {"1.2-1.5", 12, 15},      {"1.2 - 1.5", 12, 15},  {"3276.8-4000.0", 32768, 40000}, {"2.5", 25, 25},
      {"1.2-abc", 12, kNoOdds}, {"", kNoOdds, kNoOdds}, {"取消", kNoOdds, kNoOdds},      {"-", kNoOdds, kNoOdds}};
  for (const auto& [cell, lower, upper] : cases) {
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    OddsConverter::GetOddsRange(cell, lo, hi);
    EXPECT_EQ(lo, lower) << cell;
    EXPECT_EQ(hi, upper) << cell;
  }
}

// --- Single pages ------------------------------------------------------------------------

TEST_F(OddsConverterTest, WinAndPlacePageOfNineRunners) {
  // AnalysePage does not clear tables itself, so the tables are cleared first, as the conversion
  // loop would do on reaching the type.
  conv.ClearBetType(1);
  OddsConverter::PageResult r = conv.AnalysePage(BetType::Tan, Fixture("tansho9.htm"));
  ASSERT_TRUE(r.error.empty()) << r.error;
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.tou, 9);
  const TanFukuWakuOdds& t = conv.Odds().TanFukuWaku;
  // 1,000.0; 取消; "-"; 5000.0 (above 3276.7); 3.4; 除外; a cell over three
  // lines with a TAB; an empty place cell; the largest value a field holds.
  const std::vector<std::int32_t> win{10000, -2, -2, 50000, 34, -2, 120, 99, 999999, -1};
  const std::vector<std::pair<std::int32_t, std::int32_t>> place{
      {1500, 3000}, {-2, -2}, {-2, -2}, {32768, 40000}, {10, 11}, {-2, -2}, {25, 25}, {-1, -1}, {12, -1}, {-1, -1}};
  for (std::size_t h = 0; h < win.size(); ++h) {
    EXPECT_EQ(t.Tansho[h], win[h]) << "horse " << h + 1;
    EXPECT_EQ(t.Fukusho[h][0], place[h].first) << "horse " << h + 1;
    EXPECT_EQ(t.Fukusho[h][1], place[h].second) << "horse " << h + 1;
  }
  EXPECT_TRUE(t.TanshoOK);
  EXPECT_TRUE(t.FukushoOK);
}

TEST_F(OddsConverterTest, BracketPageOfNineRunners) {
  conv.ClearBetType(1);
  OddsConverter::PageResult r = conv.AnalysePage(BetType::Wakufuku, Fixture("waku9.htm"));
  ASSERT_TRUE(r.ok) << r.error;
  const TanFukuWakuOdds& t = conv.Odds().TanFukuWaku;
  // Cells read "<a><b>.0" for 枠複 a-b and "<first><second>.5" for 枠単; a
  // bracket with one horse has no same-bracket combination ("-").
  for (int a = 1; a <= 8; ++a) {
    for (int b = 1; b <= 8; ++b) {
      const auto i = static_cast<std::size_t>(a - 1);
      const auto j = static_cast<std::size_t>(b - 1);
      const bool single = a == b && a < 8;
      const int lo = std::min(a, b);
      const int hi = std::max(a, b);
      EXPECT_EQ(t.Wakuren[i][j], single ? kOddsOut : lo * 100 + hi * 10) << a << "-" << b;
      EXPECT_EQ(t.Wakutan[i][j], single ? kOddsOut : a * 100 + b * 10 + 5) << a << "->" << b;
    }
  }
  EXPECT_TRUE(t.WakurenOK);
  EXPECT_TRUE(t.WakutanOK);
}

// Clearing type 5 puts kNoOdds in every 馬連 cell, which is what the cells beyond horse 9 and the
// diagonal must still hold after parsing.
TEST_F(OddsConverterTest, PairPageFillsEightColumnsAndLearnsTheField) {
  conv.ClearBetType(5);
  OddsConverter::PageResult r = conv.AnalysePage(BetType::Umaren, Fixture("umaren9.htm"));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.tou, 9);
  const auto& u = conv.Odds().Umaren.Umaren;
  for (int a = 1; a <= 10; ++a) {
    for (int b = 1; b <= 10; ++b) {
      const int lo = std::min(a, b);
      const int hi = std::max(a, b);
      // Each pair must be stored in both halves of the square table: a=7, b=2 gives lo=2, hi=7, so
      // 271 is expected at [6][1] and at [1][6].
      const std::int32_t want = a == b || hi > 9 ? kNoOdds : lo * 100 + hi * 10 + 1;
      EXPECT_EQ(u[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b - 1)], want) << a << "-" << b;
    }
  }
}

// --- Whole races ---------------------------------------------------------------------------

void ExpectSameOdds(const RaceOdds& a, const RaceOdds& b) {
  const TanFukuWakuOdds& x = a.TanFukuWaku;
  const TanFukuWakuOdds& y = b.TanFukuWaku;
  EXPECT_EQ(x.Tansho, y.Tansho);
  EXPECT_EQ(x.Fukusho, y.Fukusho);
  EXPECT_EQ(x.Wakuren, y.Wakuren);
  EXPECT_EQ(x.Wakutan, y.Wakutan);
  EXPECT_EQ(std::tie(x.TanshoOK, x.FukushoOK, x.WakurenOK, x.WakutanOK),
            std::tie(y.TanshoOK, y.FukushoOK, y.WakurenOK, y.WakutanOK));
  EXPECT_EQ(a.Umaren.Umaren, b.Umaren.Umaren);
  EXPECT_EQ(a.Wide.Lower, b.Wide.Lower);
  EXPECT_EQ(a.Wide.Upper, b.Wide.Upper);
  EXPECT_EQ(a.Umatan.Umatan, b.Umatan.Umatan);
  EXPECT_EQ(a.Sanrenpuku.Odds, b.Sanrenpuku.Odds);
  EXPECT_EQ(a.Sanrentan.Odds, b.Sanrentan.Odds);
  EXPECT_EQ(std::tie(a.Umaren.OK, a.Wide.OK, a.Umatan.OK, a.Sanrenpuku.OK, a.Sanrentan.OK),
            std::tie(b.Umaren.OK, b.Wide.OK, b.Umatan.OK, b.Sanrenpuku.OK, b.Sanrentan.OK));
}

// With TimelineOdds on, the snapshot 大井05R01オッズ.ODD must have the same bytes as the odds file, and
// the timeline index must reach the pinned size. Since LeftHtml is off, every converted page is
// gone afterwards.
TEST_F(OddsConverterTest, SmallRaceGivesTheFileByteForByteAndReadsBack) {
  const std::vector<fs::path> pages = CopyRace();
  conv.SetTimelineOdds(true);
  ASSERT_TRUE(conv.AnalyseOdds(meeting, 5, 0).Ok());
  EXPECT_EQ(meeting.Tou[KaisaiRecord::Slot(5)], 4);

  const std::string written = test::TempDir::Read(OddsFile());
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written, test::TempDir::Read(kData / "race4" / PathFromUtf8("expected_大井05Rオッズ.ODD")));
  EXPECT_EQ(test::TempDir::Read(day / PathFromUtf8("大井05R01オッズ.ODD")), written);
  EXPECT_EQ(fs::file_size(day / "timeline.idx"), 1440U);
  for (const fs::path& p : pages) EXPECT_FALSE(fs::exists(p)) << p;

  // Every bet type comes back from the file as it was parsed.
  RaceOdds read;
  OddsFile::ClearOdds(read);
  DateTime update;
  // An empty scratch set is passed so the read-back does not mark anyone out; the Update stamp
  // keeps only the minute, hence 14:05:00 against a clock at 14:05:30.
  ASSERT_TRUE(OddsFile::Read(text::DecodeCp932(written), read, {}, &update));
  EXPECT_EQ(update, DateTime::FromCivil({2024, 3, 15, 14, 5, 0}));
  ExpectSameOdds(read, conv.Odds());
}

// TimelineOdds is left at its default here, so besides keeping the pages no timeline index may
// appear.
TEST_F(OddsConverterTest, LeftHtmlKeepsThePages) {
  const std::vector<fs::path> pages = CopyRace();
  conv.SetLeftHtml(true);
  ASSERT_TRUE(conv.AnalyseOdds(meeting, 5, 0).Ok());
  EXPECT_TRUE(AllExist(pages));
  EXPECT_FALSE(fs::exists(day / "timeline.idx"));
}

TEST_F(OddsConverterTest, SelectorRunsLearnTheFieldAndWriteNothing) {
  const std::vector<fs::path> pages = CopyRace();
  // Tou is reset before each run, so each selector must find the field size on its own pages.
  // Selector runs neither write the odds file nor delete pages.
  for (std::int32_t selector : {1, 5, 6, 7}) {
    meeting.Tou[KaisaiRecord::Slot(5)] = 0;
    EXPECT_TRUE(conv.AnalyseOdds(meeting, 5, selector).Ok()) << selector;
    EXPECT_EQ(meeting.Tou[KaisaiRecord::Slot(5)], 4) << selector;
  }
  EXPECT_FALSE(fs::exists(OddsFile()));
  EXPECT_TRUE(AllExist(pages));
  // The last run parsed ワイド only and cleared the later tables.
  EXPECT_EQ(conv.Odds().Wide.Lower[0][1], 13);
  // Sanrentan comes after ワイド in the loop, so the selector 7 run cleared it without parsing it.
  EXPECT_EQ(conv.Odds().Sanrentan.Odds[3][0][1], kNoOdds);
  EXPECT_FALSE(conv.Odds().Sanrentan.OK);
}

TEST_F(OddsConverterTest, BracketPageWithoutOddsStopsTheRun) {
  const std::vector<fs::path> pages = CopyRace();
  // The bracket page holds only "-" and 取消, so it parses to no odds at all.
  SavePage("枠複.htm",
           "<table><tr><th nowrap bgcolor=\"#00a4ff\" colspan=\"16\">枠複 複式オッズ</th></tr>"
           "<tr align=\"right\"><th bgcolor=\"#fff\">1</th><td nowrap>-</td><td nowrap>取消</td></tr></table>");
  const ConversionResult result = conv.AnalyseOdds(meeting, 5, 0);
  EXPECT_EQ(result.refusal, ConversionRefusal::Empty);
  EXPECT_EQ(result.detail, "枠複のオッズがありません");
  EXPECT_FALSE(fs::exists(OddsFile()));
  EXPECT_TRUE(AllExist(pages));
  EXPECT_EQ(meeting.Tou[KaisaiRecord::Slot(5)], 4);  // from the 単勝 page, parsed before
  // The tables start at zero; parsing or clearing 馬連 would have left -1 or a value, so 0 shows the
  // run stopped at 枠複.
  EXPECT_EQ(conv.Odds().Umaren.Umaren[0][1], 0);     // 馬連 was never reached
}

TEST_F(OddsConverterTest, MissingWinPageFailsWithoutFile) {
  meeting.Tou[KaisaiRecord::Slot(5)] = 7;
  // With no page at all the field size shown is 0, so the earlier Tou of 7 is overwritten, unlike
  // the Broken case below.
  EXPECT_EQ(conv.AnalyseOdds(meeting, 5, 0).refusal, ConversionRefusal::NoPage);
  EXPECT_FALSE(fs::exists(OddsFile()));
  EXPECT_EQ(meeting.Tou[KaisaiRecord::Slot(5)], 0);
}

// --- Broken pages -----------------------------------------------------------------------------

TEST_F(OddsConverterTest, PageThatCannotBeConvertedLeavesEverythingAsItWas) {
  const std::vector<fs::path> pages = CopyRace();
  // Horse 19 is above the 18 the tables hold, so the page cannot be converted.
  SavePage("単勝.htm",
           "<tr align=\"right\"><td align=\"right\">19</td><td nowrap>2.0</td><td nowrap>1.1-1.2</td></tr>");
  meeting.Tou[KaisaiRecord::Slot(5)] = 7;
  const ConversionResult result = conv.AnalyseOdds(meeting, 5, 0);
  EXPECT_EQ(result.refusal, ConversionRefusal::Broken);
  EXPECT_EQ(result.detail, "馬番が範囲外です(19)");
  // A broken page leaves the meeting record alone, so Tou keeps 7.
  EXPECT_EQ(meeting.Tou[KaisaiRecord::Slot(5)], 7);
  EXPECT_FALSE(fs::exists(OddsFile()));
  EXPECT_TRUE(AllExist(pages));
  EXPECT_NE(LogText().find("\"AnalyseOdds\",\"0\",\"馬番が範囲外です(19)\""), std::string::npos) << LogText();

  // Race 13 lies outside 1..12 and is refused before any page is read.
  EXPECT_EQ(conv.AnalyseOdds(meeting, 13, 0).refusal, ConversionRefusal::NoPage);
  EXPECT_NE(LogText().find("レース番号が範囲外です(13)"), std::string::npos);
}

TEST_F(OddsConverterTest, HostilePagesEndAsResults) {
  // A fixed byte sequence, so any failure is repeatable.
  const std::string garbage = [] {
    std::string s;
    for (int i = 0; i < 4096; ++i) s.push_back(static_cast<char>((i * 7919 + 13) % 256));
    return s;
  }();
  const std::string header = "<tr align=\"right\"><th align=\"middle\" bgcolor=\"#ccccff\" colspan=\"2\">";
  struct Case {
    BetType kind;
    std::string page;
    std::int32_t firstHorse;
    bool broken;
  };
  // The pairs sit on either side of a limit: 99999.9 fits the win table but 100000.0 does not; a
  // three-horse cell holds 999999.9 but not 1000000.0. A column header of 25 breaks only once a
  // value is stored under it, and a first horse of 19 or 0 breaks before anything is read.
  const std::vector<Case> cases{
      {BetType::Tan, "<td align=\"right\">3</td><td nowrap>100000.0</td><td nowrap>1-2</td>", 0, true},
      {BetType::Tan, "<td align=\"right\">3</td><td nowrap>99999.9</td><td nowrap>1-2</td>", 0, false},
      {BetType::Umaren, header + "25</th><tr align=\"right\"><th nowrap bgcolor=\"#ccccff\">2</th><td nowrap>1.0</td>",
       0, true},
      {BetType::Umaren, header + "25</th><tr align=\"right\"><th nowrap bgcolor=\"#ccccff\">2</th>", 0, false},
      {BetType::Wide, "<tr align=\"right\"><th nowrap>19</th><td nowrap>1.0-2.0</td>", 0, true},
      {BetType::Sanrentan, header + "2</th><tr align=\"right\"><th bgcolor=\"#ccccff\">3</th><td nowrap>999999.9</td>",
       1, false},
      {BetType::Sanrentan, header + "2</th><tr align=\"right\"><th bgcolor=\"#ccccff\">3</th><td nowrap>1000000.0</td>",
       1, true},
      {BetType::Sanrenpuku, "", 19, true},
      {BetType::Sanrentan, "", 0, true},
  };
  for (const Case& c : cases) {
    OddsConverter::PageResult r = conv.AnalysePage(c.kind, c.page, c.firstHorse);
    EXPECT_EQ(!r.error.empty(), c.broken) << c.page << " " << r.error;
  }
  // Garbage and tables cut short: every kind parses them to a plain result.
  const std::string cut = test::TempDir::Read(kData / "umaren9.htm").substr(0, 900);
  for (BetType kind : {BetType::Tan, BetType::Wakufuku, BetType::Umaren, BetType::Umatan, BetType::Wide,
                       BetType::Sanrenpuku, BetType::Sanrentan}) {
    for (const std::string* page : {&garbage, &cut}) {
      OddsConverter::PageResult r = conv.AnalysePage(kind, text::DecodeCp932(*page), 1);
      EXPECT_TRUE(r.error.empty()) << r.error;
    }
  }
  // A saved page of 10 MB with nothing in it.
  SavePage("単勝.htm", std::string(10u << 20, 'x'));
  const int pumps = ui.eventPumps;
  EXPECT_EQ(conv.AnalyseOdds(meeting, 5, 0).refusal, ConversionRefusal::Empty);
  EXPECT_EQ(ui.eventPumps, pumps + 1);
}

TEST_F(OddsConverterTest, OddsFileThatCannotBeWrittenIsAFailure) {
  const std::vector<fs::path> pages = CopyRace();
  // A non-empty directory stands at the odds file's path, so the file cannot be put there.
  fs::create_directories(OddsFile() / "in the way");
  EXPECT_EQ(conv.AnalyseOdds(meeting, 5, 0).refusal, ConversionRefusal::NotWritten);
  ASSERT_EQ(ui.messages.size(), 1U);
  // rfind at position 0 checks that the message starts with オッズ出力.
  EXPECT_EQ(ui.messages[0].text.rfind("オッズ出力", 0), 0U) << ui.messages[0].text;
  EXPECT_TRUE(AllExist(pages));
  EXPECT_NE(LogText().find("\"OutputOdds\""), std::string::npos);
}

TEST_F(OddsConverterTest, ParsersYieldOnceAStep) {
  conv.AnalysePage(BetType::Umaren, Fixture("umaren9.htm"));
  // Nine row starts, eight column headers, 36 pairs of a row header and an
  // odds cell, and the spacers up to the first one after the last odds
  // cell, where the scan ends.
  EXPECT_EQ(ui.eventPumps, 9 + 8 + 36 * 2 + 22);
}

// --- Pools a limited download did not fetch ------------------------------------------------

// The odds file's text without its two stamps (作成日 and Update).
std::string WithoutStamps(const std::string& file) {
  // The creation and Update stamps differ between runs, so only the other lines are compared.
  const std::string decoded = text::DecodeCp932(file);
  std::string out;
  for (std::string_view line : text::SplitLines(decoded))
    if (line.rfind(";作成日:", 0) != 0 && line.rfind("Update=", 0) != 0) (out += line) += '\n';
  return out;
}

struct LimitedConversion : OddsConverterTest {
  // The clock time of the full conversion; pool times kept to the second use it, while the Update
  // stamp drops the seconds.
  const DateTime first = DateTime::FromCivil({2024, 3, 15, 14, 5, 30});
  // The Update stamp of the file written then: a file whose pools were all
  // fetched together has no pool file, and its pools are as old as that.
  const DateTime firstStamp = DateTime::FromCivil({2024, 3, 15, 14, 5, 0});
  const DateTime second = DateTime::FromCivil({2024, 3, 15, 14, 20, 10});
  // Indexed by the OddsPool value, so the order must follow the enum. The 単勝 page also holds 複勝,
  // and the 枠複 page holds 枠単.
  static constexpr std::array<std::string_view, kOddsPools> kPages{"単勝", "枠複",   "馬連",  "ワイド",
                                                                   "馬単", "三連複", "三連単"};

  // A full conversion at `first`, then one at `second` of the pages of
  // `fetched` alone; the pool file of the second, read back.
  void ConvertAllAtFirst() {
    // Removing the day folder drops the pages, odds file, pool file and timeline of the previous
    // case, so each case starts from a fresh full conversion.
    fs::remove_all(day);
    clock.Set(first);
    CopyRace();
    EXPECT_TRUE(conv.AnalyseOdds(meeting, 5, 0).Ok());
  }
  std::optional<OddsPoolTimes> ConvertTwice(const std::set<OddsPool>& fetched) {
    ConvertAllAtFirst();
    clock.Set(second);
    for (const fs::path& page : CopyRace()) {
      const std::string name = PathToUtf8(page.filename());
      bool wanted = false;
      for (OddsPool p : fetched)
        wanted = wanted || name.find("05R" + std::string(kPages[static_cast<std::size_t>(p)])) != std::string::npos;
      if (!wanted) fs::remove(page);
    }
    const ConversionResult result = conv.AnalyseOdds(meeting, 5, 0);
    EXPECT_TRUE(result.Ok()) << result.detail;
    // Reads the pool file written beside the second odds file, checked against that odds file.
    return OddsPoolFile::Read(text::DecodeCp932(test::TempDir::Read(day / PathFromUtf8("大井05Rオッズ取得.INI"))),
                              text::DecodeCp932(test::TempDir::Read(OddsFile())));
  }
};

// A download limited to some bet types fetches only their pages: the other
// pools come over from the odds file being replaced, each with the time it
// was fetched, and the file is the one the full set of the same pages gives.
TEST_F(LimitedConversion, KeepsThePoolsItDidNotFetch) {
  using P = OddsPool;
  const struct {
    const char* mask;
    std::set<OddsPool> fetched;
  } cases[] = {
      {"31: no three-horse pages", {P::Tan, P::Waku, P::Umaren, P::Wide, P::Umatan}},
      {"69: 単複, 馬連, ３連単", {P::Tan, P::Umaren, P::Sanrentan}},
      {"64: ３連単 alone", {P::Sanrentan}},
      {"1: 単複 alone", {P::Tan}},
  };
  const std::string expected =
      WithoutStamps(test::TempDir::Read(kData / "race4" / PathFromUtf8("expected_大井05Rオッズ.ODD")));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    const std::optional<OddsPoolTimes> times = ConvertTwice(c.fetched);
    const std::string written = test::TempDir::Read(OddsFile());
    // Carried pools must give the same bytes as converting every page again, while Update shows
    // the second conversion at 14:20.
    EXPECT_EQ(WithoutStamps(written), expected);
    EXPECT_NE(text::DecodeCp932(written).find("\r\nUpdate=2024/03/15 14:20\r\n"), std::string::npos);
    EXPECT_EQ(meeting.Tou[KaisaiRecord::Slot(5)], 4);
    ASSERT_TRUE(times);
    for (std::size_t p = 0; p < kOddsPools; ++p) {
      const bool fresh = c.fetched.count(static_cast<OddsPool>(p)) > 0;
      // Fresh pools carry the second fetch time to the second, 14:20:10. Carried pools carry
      // 14:05:00, because the first file had no pool file and its pools count as old as its Update
      // stamp.
      EXPECT_EQ((*times).fetched[p], fresh ? second : firstStamp) << kPages[p];
      EXPECT_EQ(conv.CarriedPools()[p], !fresh) << kPages[p];
    }
    // The store hands the times to whoever shows the odds.
    RaceDataStore store(env);
    store.SetFolder(dir / "Data");
    ASSERT_TRUE(store.LoadOdds(meeting, 5));
    EXPECT_EQ(store.PoolTimes(), times);
    EXPECT_TRUE(store.Odds().Sanrentan.OK);
  }
}

// Horses out since a pool was fetched are out in the pool carried over:
// those the fresh 単勝 page shows as 取消 and those the race's scratch
// string names.
TEST_F(LimitedConversion, CarriedPoolsTakeTheHorsesOutSince) {
  // After this only the 単勝 page was fresh, so 馬連 1-2 (31) came over from the first file.
  ConvertTwice({OddsPool::Tan});
  ASSERT_EQ(conv.Odds().Umaren.Umaren[0][1], 31);
  clock.Set(second.AddMinutes(5));
  std::string win = text::DecodeCp932(test::TempDir::Read(kData / "race4" / PathFromUtf8("大井05R単勝.htm")));
  // This row belongs to horse 4: both its win and place cells become 取消.
  win = text::ReplaceAll(win, "<td nowrap>12.3</td><td nowrap>2.0&nbsp;-&nbsp;3.5</td>",
                         "<td nowrap>取消</td><td nowrap>取消</td>");
  SavePage("単勝.htm", win);
  meeting.Scratch[KaisaiRecord::Slot(5)] = "0110000000000000";  // horse 2 as well
  // Only the 単勝 page is present, since the previous conversion deleted the rest, so every other
  // pool is carried a second time.
  ASSERT_TRUE(conv.AnalyseOdds(meeting, 5, 0).Ok());
  const RaceOdds& o = conv.Odds();
  EXPECT_EQ(o.TanFukuWaku.Tansho[3], kOddsOut);
  // Pairs 1-2 and 1-4, 4-1 in ワイド, 2→1 in 馬単 and 4-1-2 in 三連単 must all read out, for horse 2 from
  // the scratch string and horse 4 from the fresh page.
  EXPECT_EQ(o.Umaren.Umaren[0][1], kOddsOut);  // horse 2
  EXPECT_EQ(o.Umaren.Umaren[0][3], kOddsOut);  // horse 4
  EXPECT_EQ(o.Wide.Lower[3][0], kOddsOut);
  EXPECT_EQ(o.Umatan.Umatan[1][0], kOddsOut);
  EXPECT_EQ(o.Sanrentan.Odds[3][0][1], kOddsOut);
  EXPECT_EQ(o.Umaren.Umaren[0][0], kNoOdds);   // no value stays no value
  EXPECT_EQ(o.TanFukuWaku.Wakuren[0][1], 41);  // brackets run on with their other horses
  // The fresh page keeps its own 38 for horse 2 although the scratch string now names horse 2.
  EXPECT_EQ(o.TanFukuWaku.Tansho[1], 38);      // the fresh page as it was
  // A pool carried twice keeps the time of its first fetch, taken from the pool file of the second
  // conversion.
  EXPECT_EQ(conv.PoolTimes()[OddsPool::Umaren], firstStamp);
}

// Only odds that are whole and of this race are carried over; without a
// pool file of that odds file, its pools are as old as its Update stamp. A
// file whose pools were all fetched together has no pool file.
TEST_F(LimitedConversion, WhatIsCarriedOverAndFromWhen) {
  const fs::path poolFile = day / PathFromUtf8("大井05Rオッズ取得.INI");
  ConvertAllAtFirst();
  EXPECT_FALSE(fs::exists(poolFile));
  // Update stamp of the second conversion, which is the fallback time for carried pools when their
  // pool file is missing or belongs to another odds file.
  const DateTime secondStamp = DateTime::FromCivil({2024, 3, 15, 14, 20, 0});
  const struct {
    const char* what;
    std::function<void(const fs::path& odds, const fs::path& pools)> change;
    bool carried;
    DateTime time;
  } cases[] = {
      {"the file and its pool file", [](const fs::path&, const fs::path&) {}, true, firstStamp},
      {"no pool file", [](const fs::path&, const fs::path& pools) { fs::remove(pools); }, true, secondStamp},
      {"a pool file of another odds file",
       [](const fs::path&, const fs::path& pools) {
         const std::string text = test::TempDir::Read(pools);
         // Changing the Odds= entry makes the pool file belong to another odds file.
         ASSERT_TRUE(WriteFileAtomic(pools, text::ReplaceAll(text, "Odds=", "Odds=0")));
       },
       true, secondStamp},
      {"no odds file", [](const fs::path& odds, const fs::path&) { fs::remove(odds); }, false, DateTime()},
      {"a damaged odds file",
       [](const fs::path& odds, const fs::path&) {
         const std::string bytes = test::TempDir::Read(odds);
         // Cutting 200 bytes leaves an odds file that is not whole.
         ASSERT_TRUE(WriteFileAtomic(odds, bytes.substr(0, bytes.size() - 200)));
       },
       false, DateTime()},
      {"the odds file of another race",
       [](const fs::path& odds, const fs::path&) {
         const std::string bytes = test::TempDir::Read(odds);
         ASSERT_TRUE(WriteFileAtomic(odds, text::ReplaceAll(bytes, "RaceNo=5\r\n", "RaceNo=6\r\n")));
       },
       false, DateTime()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a full conversion (ConvertAllAtFirst removes the day folder), then
    // converts without the three-horse pages, so a pool file exists before the change.
    ASSERT_TRUE(ConvertTwice({OddsPool::Tan, OddsPool::Waku, OddsPool::Umaren, OddsPool::Wide, OddsPool::Umatan}));
    c.change(OddsFile(), poolFile);
    clock.Set(second.AddMinutes(5));
    for (const fs::path& page : CopyRace())
      if (PathToUtf8(page.filename()).find("三連") != std::string::npos) fs::remove(page);
    ASSERT_TRUE(conv.AnalyseOdds(meeting, 5, 0).Ok());
    // Either the three-horse pools come over or they stay absent, with no fetch time.
    EXPECT_EQ(conv.Odds().Sanrentan.OK, c.carried);
    EXPECT_EQ(conv.CarriedPools()[static_cast<std::size_t>(OddsPool::Sanrentan)], c.carried);
    EXPECT_EQ(conv.PoolTimes()[OddsPool::Sanrenpuku], c.time);
    EXPECT_EQ(conv.PoolTimes()[OddsPool::Tan], second.AddMinutes(5));
    // Without carried pools every pool present has the same time, so no pool file is written.
    EXPECT_EQ(fs::exists(poolFile), c.carried);
  }
}

}  // namespace
}  // namespace velmora
