/*
 * Exercises RaceformConverter on a saved race-10 card page. A good page must become the expected
 * 出馬表.RF, fill the meeting's slot and be deleted unless LeftHtml is set, and its file must read
 * back to the same race. Broken or foreign pages, failed writes and missing pages must leave no
 * file, an unchanged meeting and the page in place. Truncated pages must never yield a partial
 * card. Header words must map to course, race, distance and time.
 */
#include "racefiles/RaceformConverter.h"

#include <gtest/gtest.h>

#include "core/Text.h"
#include "racefiles/RaceformFile.h"
#include "racefiles/testsupport/RaceFilesTestSupport.h"

namespace velmora {
namespace {

constexpr std::string_view kPage = "大井10R出馬表.htm";
constexpr std::string_view kFile = "大井10R出馬表.RF";

// Replaces the first match only; a missing pattern fails the test but returns the text unchanged
// so the case still runs.
std::string Replace(std::string s, std::string_view from, std::string_view to) {
  std::size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

struct RaceformFixture : ::testing::Test, test::RaceFilesEnv {
  RaceformConverter converter{env};
  KaisaiRecord meeting = test::OiMeeting();
  const std::string page = test::FixtureText("raceform_oi10.htm");

  RaceformFixture() { converter.SetFolder(DataFolder()); }
};

TEST_F(RaceformFixture, PageBecomesTheFileAndUpdatesTheMeeting) {
  PutPage(kPage, test::Fixture("raceform_oi10.htm"));
  ASSERT_TRUE(converter.AnalyseRaceform(meeting, 10).Ok());

  EXPECT_EQ(test::TempDir::Read(InDay(kFile)), test::Fixture("raceform_oi10.RF"));
  const int s = KaisaiRecord::Slot(10);
  EXPECT_EQ(meeting.Tou[s], 10);
  // Horses 3 and 7 are scratched, written over sixteen characters.
  EXPECT_EQ(meeting.Scratch[s], "0010001000000000");
  EXPECT_EQ(meeting.Distance[s], 1600);
  EXPECT_FALSE(std::filesystem::exists(InDay(kPage)));
  // Shows ProcessEvents was called during the parse.
  EXPECT_GT(ui.eventPumps, 0);

  const RaceInfo& info = converter.GetRaceInfo();
  EXPECT_EQ(info.StartTime, DateTime::FromCivil({2010, 3, 13, 20, 10, 0}));
  EXPECT_EQ(info.Horse.Waku[7], 7);  // horse 8 under the bracket cell of horse 7
  EXPECT_EQ(info.Horse.Waku[9], 8);
  EXPECT_EQ(info.Horse.Weight2[4], kFirstWeighing);
  EXPECT_EQ(info.Horse.Hande[5], 0);  // ▲51.0 is no number
}

TEST_F(RaceformFixture, LeftHtmlKeepsThePage) {
  PutPage(kPage, test::Fixture("raceform_oi10.htm"));
  converter.SetLeftHtml(true);
  ASSERT_TRUE(converter.AnalyseRaceform(meeting, 10).Ok());
  EXPECT_TRUE(std::filesystem::exists(InDay(kPage)));
}

TEST_F(RaceformFixture, FileReadsBackWhatThePageSaid) {
  PutPage(kPage, test::Fixture("raceform_oi10.htm"));
  ASSERT_TRUE(converter.AnalyseRaceform(meeting, 10).Ok());
  const RaceInfo& want = converter.GetRaceInfo();
  RaceInfo got;
  DateTime stamp;
  std::string error;
  ASSERT_TRUE(RaceformFile::Read(text::DecodeCp932(test::TempDir::Read(InDay(kFile))), meeting, 10, got, stamp, error));
  EXPECT_EQ(error, "");
  // The Update stamp is the clock's now at writing, not the page's post time.
  EXPECT_EQ(stamp, DateTime::FromCivil({2010, 3, 13, 19, 45, 0}));
  EXPECT_EQ(got.Date, want.Date);
  EXPECT_EQ(got.StartTime, want.StartTime);
  EXPECT_EQ(got.Course, want.Course);
  EXPECT_EQ(got.RaceNo, want.RaceNo);
  EXPECT_EQ(got.Tou, want.Tou);
  EXPECT_EQ(got.Kai, want.Kai);
  EXPECT_EQ(got.Nichi, want.Nichi);
  EXPECT_EQ(got.Distance, want.Distance);
  // Names are compared narrowed, since Build writes them half-width.
  EXPECT_EQ(got.Name, text::Narrow(want.Name));
  EXPECT_EQ(got.Track, want.Track);
  for (std::size_t e = 0; e < 10; ++e) {
    SCOPED_TRACE(e + 1);
    EXPECT_EQ(got.Horse.Waku[e], want.Horse.Waku[e]);
    EXPECT_EQ(got.Horse.Name[e], text::Narrow(want.Horse.Name[e]));
    EXPECT_EQ(got.Horse.Sex[e], want.Horse.Sex[e]);
    EXPECT_EQ(got.Horse.Jockey[e], text::Narrow(want.Horse.Jockey[e]));
    EXPECT_EQ(got.Horse.Hande[e], want.Horse.Hande[e]);
    EXPECT_EQ(got.Horse.Weight1[e], want.Horse.Weight1[e]);
    EXPECT_EQ(got.Horse.Weight2[e], want.Horse.Weight2[e]);
  }
}

// Broken or foreign pages give no file and leave the meeting record and the
// page alone; a broken one says why in the log.
TEST_F(RaceformFixture, BrokenPagesChangeNothing) {
  struct Case {
    const char* name;
    std::string page;
    bool logged;
    ConversionRefusal refusal;
  };
  // Fixed binary bytes, decoded as code page 932, stand for a page that is not text at all.
  const std::string garbage = [] {
    std::string g;
    for (int i = 0; i < 65536; ++i) g.push_back(static_cast<char>((i * 7919 + 13) % 256));
    return g;
  }();
  // Horse 19 above kMaxHorses, horse 10 renumbered 9, and a page cut before a later horse's name
  // are Broken and logged. Another race or course is OtherRace from TakeMeeting. A missing column
  // header counts no horse, so NoRunners. A recoloured race name or a page with no markers is
  // Empty. The last four are not logged.
  const Case cases[] = {
      {"horse 19", Replace(page, "<td align=\"center\">10</td>", "<td align=\"center\">19</td>"), true,
       ConversionRefusal::Broken},
      {"horse listed twice", Replace(page, "<td align=\"center\">10</td>", "<td align=\"center\">9</td>"), true,
       ConversionRefusal::Broken},
      {"table cut short", page.substr(0, page.find("ユキゲショウ")), true, ConversionRefusal::Broken},
      {"another race", Replace(page, "第10競走", "第9競走"), true, ConversionRefusal::OtherRace},
      {"another course", Replace(page, "大井 第10競走", "川崎 第10競走"), true, ConversionRefusal::OtherRace},
      {"no column header", Replace(page, "変更内容", "備考"), false, ConversionRefusal::NoRunners},
      {"no race name", Replace(page, "color=\"#009933\"", "color=\"#000000\""), false, ConversionRefusal::Empty},
      {"10 MB of nothing", std::string(10 << 20, 'x'), false, ConversionRefusal::Empty},
      {"binary garbage", text::DecodeCp932(garbage), false, ConversionRefusal::Empty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KaisaiRecord before = meeting;
    PutPage(kPage, text::EncodeCp932(c.page));
    const ConversionResult result = converter.AnalyseRaceform(meeting, 10);
    EXPECT_EQ(result.refusal, c.refusal) << result.detail;
    EXPECT_FALSE(std::filesystem::exists(InDay(kFile)));
    EXPECT_TRUE(test::SameRaceState(meeting, before));
    EXPECT_TRUE(std::filesystem::exists(InDay(kPage)));
    EXPECT_EQ(LogText().find("AnalyseRaceform") != std::string::npos, c.logged) << LogText();
    // Log and file are removed after each case, so the next case's log check and absent-file check
    // see only its own run.
    std::filesystem::remove(dir / "log/2010/Log20100313.txt");
    std::filesystem::remove(InDay(kFile));
  }
}

// A page cut anywhere either fails or gives the whole card.
TEST_F(RaceformFixture, TruncatedPageNeverLosesHorses) {
  ASSERT_TRUE(converter.AnalyseRaceformPage(page));
  const RaceInfo whole = converter.GetRaceInfo();
  const std::u32string cps = text::ToU32(page);
  // Cuts fall on every seventh code point, which keeps the UTF-8 valid.
  for (std::size_t cut = 0; cut < cps.size(); cut += 7) {
    // A failed parse is allowed; a successful one must match the whole card.
    if (!converter.AnalyseRaceformPage(text::FromU32(cps.substr(0, cut)))) continue;
    ASSERT_EQ(converter.GetRaceInfo().Tou, whole.Tou) << cut;
    ASSERT_EQ(converter.GetRaceInfo().Horse.Name, whole.Horse.Name) << cut;
    ASSERT_EQ(converter.GetRaceInfo().Horse.Scratch, whole.Horse.Scratch) << cut;
  }
}

TEST_F(RaceformFixture, HorseNumberBelowOneIsSkipped) {
  ASSERT_TRUE(
      converter.AnalyseRaceformPage(Replace(page, "<td align=\"center\">8</td>", "<td align=\"center\">0</td>")));
  // Horse 8 shown as number 0 is skipped, so nine horses remain and entry 7 stays empty.
  EXPECT_EQ(converter.GetRaceInfo().Tou, 9);
  EXPECT_EQ(converter.GetRaceInfo().Horse.Name[7], "");
}

TEST_F(RaceformFixture, FailedWriteKeepsPageAndMeeting) {
  PutPage(kPage, test::Fixture("raceform_oi10.htm"));
  std::filesystem::create_directories(InDay(kFile));  // nothing can replace a folder
  KaisaiRecord before = meeting;
  // The atomic write fails on the folder, giving NotWritten, with meeting and page kept and
  // OutputRaceform logged.
  EXPECT_EQ(converter.AnalyseRaceform(meeting, 10).refusal, ConversionRefusal::NotWritten);
  EXPECT_TRUE(test::SameRaceState(meeting, before));
  EXPECT_TRUE(std::filesystem::exists(InDay(kPage)));
  EXPECT_NE(LogText().find("OutputRaceform"), std::string::npos);
}

TEST_F(RaceformFixture, MissingPageOrRaceOutOfRange) {
  // No page gives NoPage; so does race 13 even with its page present, and neither writes to the
  // log.
  EXPECT_EQ(converter.AnalyseRaceform(meeting, 10).refusal, ConversionRefusal::NoPage);
  PutPage("大井13R出馬表.htm", test::Fixture("raceform_oi10.htm"));
  EXPECT_EQ(converter.AnalyseRaceform(meeting, 13).refusal, ConversionRefusal::NoPage);
  EXPECT_EQ(LogText(), "");
}

TEST_F(RaceformFixture, HeaderWords) {
  struct Case {
    const char* header;
    std::int32_t course, race, distance;
    DateTime start;
  };
  // Words matching nothing, such as ダート and 発走, are ignored; an unknown course gives 0 and an
  // empty header all zeros.
  const Case cases[] = {
      {"大井 第10競走 1600Ｍ 20:10", 61, 10, 1600, DateTime::FromTime(20, 10)},
      {"川崎 第3競走 ダート 900Ｍ 発走", 62, 3, 900, DateTime()},
      {"東京 第1競走", 0, 1, 0, DateTime()},
      {"", 0, 0, 0, DateTime()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    RaceInfo r = converter.AnalyseRaceHeader(c.header);
    EXPECT_EQ(r.Course, c.course);
    EXPECT_EQ(r.RaceNo, c.race);
    EXPECT_EQ(r.Distance, c.distance);
    EXPECT_EQ(r.StartTime, c.start);
  }
}

}  // namespace
}  // namespace velmora
