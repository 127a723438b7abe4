/*
 * Tests clsKaisaiInfo on generated meeting pages and meeting files in a temporary folder, with a
 * manual clock fixed at 2010-03-13 15:10 and a scripted user interface that records its messages.
 * The page builders make twelve-row race tables whose first two races are closed; the save and
 * load tests compare exact file lines and round trips, and the rest plant damaged, oversized or
 * special files and check that nothing is read, the reason is named and the log holds it.
 */
#include "spat4/clsKaisaiInfo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>

#include "core/AtomicFile.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

// A meeting page as the site writes it (mixed-case markup; the parser
// upper-cases the page). Each race table holds twelve rows.
std::string RaceTable(int races, const std::vector<std::string>& states) {
  // The markup is lower case, so the parser must upper-case the page before its markers match.
  std::string t = "<form method=\"post\" name=\"action\" action=\"/keiba/pc\">\n<table>\n";
  for (int r = 1; r <= 12; ++r) {
    // Rows past the meeting's races have empty cells and so carry no race number.
    if (r > races) {
      t += "<tr><td></td><td></td><td></td><td></td><td></td><td></td></tr>\n";
      continue;
    }
    // Race r starts at 14 + r/2 hours, on :30 when r is odd: race 1 at 14:30, race 2 at 15:00,
    // race 12 at 20:00.
    std::string hh = std::to_string(14 + r / 2);
    std::string mm = r % 2 ? "30" : "00";
    // States past the given list read 発売中, which leaves the sale state to the clock.
    std::string state = r <= static_cast<int>(states.size()) ? states[static_cast<std::size_t>(r - 1)] : "発売中";
    // The tab in the time cell and the line feed in the name cell test the parser's removal of
    // both.
    t += "<tr><td class=\"r\">" + std::to_string(r) + "R</td>\n<td>\t" + hh + ":" + mm + "</td><td>第" +
         std::to_string(r) + "競走\n特別</td><td>ダ1200</td><td><b>" + state + "</b></td><td>-</td></tr>\n";
  }
  return t + "</table>\n</form>\n";
}

std::string MeetingPage(const std::vector<std::pair<std::string, int>>& meetings) {
  // One date cell with a parsable date leads the page; each meeting then gets its header and a
  // race table whose race 1 is 確 定 and race 2 締切.
  std::string p = "<html><body><table><tr><th height=\"25\">2010年3月13日(土) 現在の 開催要領</th></tr></table>\n";
  for (const auto& [header, races] : meetings) {
    p += "<table><tr><th colspan=\"7\" bgcolor=\"#90e5ff\">" + header + "</th></tr></table>\n";
    p += RaceTable(races, {"確 定", "締切"});
  }
  return p + "</body></html>";
}

struct KaisaiFixture : ::testing::Test {
  test::TempDir dir;
  // 15:10 on the meeting day: races 1 and 2 have started, race 3 at 15:30 has not.
  ManualClock clock{DateTime::FromCivil({2010, 3, 13, 15, 10, 0})};
  ScriptedUserInterface ui;
  Environment env{dir.path(), clock, ui};
  clsKaisaiInfo info{env};

  KaisaiFixture() {
    info.SetFolder(dir / "data");
    info.SetTemporaryFolder(dir / "spat4");
  }
  // The log file of the clock's day, decoded from code page 932.
  std::string LogText() const { return text::DecodeCp932(test::TempDir::Read(dir / "log/2010/Log20100313.txt")); }
};

TEST_F(KaisaiFixture, TwoMeetingsEachWithItsOwnHeader) {
  dir.Write("spat4/spat4_kaisai.htm",
            text::EncodeCp932(MeetingPage({{"大井競馬 第13回 第3日", 12}, {"川崎競馬 第2回 第10日", 10}})));
  ASSERT_EQ(info.AnalyseKaisaiInfo(), 2);
  EXPECT_EQ(info.KaisaiNo(), 2);
  KaisaiRecord oi = info.GetKaisai(0);
  EXPECT_EQ(oi.Date, DateTime::FromDate(2010, 3, 13));
  EXPECT_EQ(oi.Course, 61);
  EXPECT_EQ(oi.Kai, 13);
  EXPECT_EQ(oi.Nichi, 3);
  EXPECT_EQ(oi.RaceNo, 12);
  EXPECT_EQ(oi.StartTime[0], DateTime::FromCivil({2010, 3, 13, 14, 30, 0}));
  // Race 12 starts at 14 + 6 hours, 20:00.
  EXPECT_EQ(oi.StartTime[11], DateTime::FromCivil({2010, 3, 13, 20, 0, 0}));
  EXPECT_EQ(oi.Name[1], "第2競走特別");  // the line feed inside the cell is gone
  EXPECT_EQ(oi.Sale[0], 2);  // 確 定, although 14:30 has passed anyway
  EXPECT_EQ(oi.Sale[1], 2);  // 締切
  EXPECT_EQ(oi.Sale[2], 1);  // 15:30 is still ahead
  EXPECT_EQ(oi.Tou[5], 16);
  KaisaiRecord ks = info.GetKaisai(1);
  EXPECT_EQ(ks.Course, 62);
  EXPECT_EQ(ks.Kai, 2);
  EXPECT_EQ(ks.Nichi, 10);
  EXPECT_EQ(ks.RaceNo, 10);
  // Only ten races, so slot 10 has no start time.
  EXPECT_TRUE(ks.StartTime[10].IsEmpty());
  // Indexes outside 0 to 2 give an empty record.
  EXPECT_EQ(info.GetKaisai(3).Date, DateTime());
  EXPECT_EQ(info.GetKaisai(-1).Course, 0);
}

TEST_F(KaisaiFixture, PagesThatYieldNoMeeting) {
  EXPECT_EQ(info.AnalyseKaisaiInfo(), 0);  // no saved page
  // The last header names no known course: nothing counts.
  EXPECT_EQ(info.AnalyseKaisaiPage(MeetingPage({{"大井競馬 第1回 第1日", 12}, {"中山競馬 第1回 第1日", 12}})), 0);
  // An error page, binary garbage and a truncated page.
  EXPECT_EQ(info.AnalyseKaisaiPage("<html>インターネット投票 エラー</html>"), 0);
  std::string garbage(20000, '\0');
  // (i * 7919) % 251 gives 20000 varied bytes, decoded as code page 932 and parsed.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919) % 251);
  EXPECT_EQ(info.AnalyseKaisaiPage(text::DecodeCp932(garbage)), 0);
  std::string page = MeetingPage({{"大井競馬 第1回 第1日", 12}});
  // Cut at half, the page still holds the header and enough rows for one meeting.
  EXPECT_EQ(info.AnalyseKaisaiPage(page.substr(0, page.size() / 2)), 1);
  // Cut before the first row, the form has no row with a race, so no meeting is found.
  EXPECT_EQ(info.AnalyseKaisaiPage(page.substr(0, page.find("<tr><td"))), 0);
}

TEST_F(KaisaiFixture, AFourthMeetingEndsTheParse) {
  // Headers without kai or nichi still name courses; the fourth table voids all of them.
  EXPECT_EQ(info.AnalyseKaisaiPage(MeetingPage({{"大井競馬", 12}, {"川崎競馬", 12}, {"船橋競馬", 12}, {"浦和競馬", 12}})), 0);
  EXPECT_EQ(info.KaisaiNo(), 0);
  // The log line carries the SPAT4 key and the parse message prefix.
  EXPECT_NE(LogText().find("\"SPAT4\",\"0\",\"開催情報解析:"), std::string::npos);
}

TEST_F(KaisaiFixture, HeaderAndDateCells) {
  std::int16_t kai = 0;
  std::int16_t nichi = 0;
  // Kai and nichi come from the numbers after 第.
  EXPECT_EQ(info.GetKaisaiHeader("大井競馬 第13回 第3日", kai, nichi), 61);
  EXPECT_EQ(kai, 13);
  EXPECT_EQ(nichi, 3);
  // An unknown course gives 0, and "第x回" leaves kai at 0.
  EXPECT_EQ(info.GetKaisaiHeader("中山競馬 第x回", kai, nichi), 0);
  EXPECT_EQ(kai, 0);
  EXPECT_EQ(info.GetKaisaiDate("2010/03/12 現在の開催要領"), DateTime::FromDate(2010, 3, 12));
  EXPECT_EQ(info.GetKaisaiDate("現在の 開催要領"), DateTime::FromDate(2010, 3, 13));  // no date: today
  // Without 現在 and 開催要領 the cell is not a date cell: the empty date, not today.
  EXPECT_TRUE(info.GetKaisaiDate("2010/03/12 のお知らせ").IsEmpty());
}

KaisaiRecord SampleMeeting() {
  KaisaiRecord r;
  r.Date = DateTime::FromDate(2010, 3, 13);
  r.Course = 61;
  r.RaceNo = 10;
  r.Kai = 13;
  r.Nichi = 3;
  for (int k = 1; k <= 10; ++k) {
    const int s = KaisaiRecord::Slot(k);
    // Race k starts 14:30 plus 30 (k - 1) minutes: race 5 at 16:30.
    r.StartTime[s] = r.Date.AddMinutes(14 * 60 + 30 * k);
    // Runners 8 + k % 5: race 1 has 9, race 5 has 8.
    r.Tou[s] = static_cast<std::int16_t>(8 + k % 5);
    r.Name[s] = "レース" + std::to_string(k);
    r.Distance[s] = static_cast<std::int16_t>(1000 + 100 * k);
    r.Track[s] = 9;
    r.RaceClass[s] = 7;
    r.Sale[s] = 1;
  }
  // Slot 4 is race 5, with horses 3 and 7 scratched, written as "0307".
  r.Scratch[4] = "0010001000000000";
  return r;
}

TEST_F(KaisaiFixture, FileTextIsExact) {
  std::array<KaisaiRecord, 3> table{};
  table[0] = SampleMeeting();
  // A comma and CR LF in a name test that the file line keeps its columns.
  table[0].Name[0] = "名前,に\r\nカンマ";
  ASSERT_TRUE(info.SaveKaisaiInfo(table));
  std::string text = text::DecodeCp932(test::TempDir::Read(dir / "data/2010/03月13日/KaisaiInfo.KAI"));
  std::vector<std::string_view> lines = text::SplitLines(text);
  // Six header lines, the nine lines of the one dated section, then its twelve race lines.
  ASSERT_EQ(lines.size(), 6u + 9u + 12u);
  EXPECT_EQ(lines[0], ";ベルモラ for SPAT4 開催情報");
  EXPECT_EQ(lines[1], ";作成日：2010/03/13 15:10:00");
  EXPECT_EQ(lines[3], "KaisaiNo=1");
  EXPECT_EQ(lines[4], "Update=2010/03/13  15:10");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], "[KaisaiID00]");
  EXPECT_EQ(lines[8], "Course=61");
  EXPECT_EQ(lines[9], "RaceNo=10");
  EXPECT_EQ(lines[13], "Kaisai=1303");
  // The comma became full-width and the line break is gone.
  EXPECT_EQ(lines[15], "01R=1430,09,,0,名前，にカンマ,2,1100,,1");
  EXPECT_EQ(lines[19], "05R=1630,08,0307,0,レース5,2,1500,,1");
  // Races 11 and 12 have no data but are still written.
  EXPECT_EQ(lines[25], "11R=0000,00,,0,,2,0,,0");
  EXPECT_EQ(lines[26], "12R=0000,00,,0,,2,0,,0");
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST_F(KaisaiFixture, RoundTripKeepsWhatTheFileHolds) {
  std::array<KaisaiRecord, 3> table{};
  table[0] = SampleMeeting();
  table[2] = SampleMeeting();
  // Entry 1 is left empty, so KaisaiNo is 2 and entry 2 must come back at index 2.
  table[2].Course = 62;
  ASSERT_TRUE(info.SaveKaisaiInfo(table));
  clsKaisaiInfo reader(env);
  reader.SetFolder(dir / "data");
  ASSERT_TRUE(reader.LoadKaisaiInfo(DateTime::FromDate(2010, 3, 13)));
  EXPECT_EQ(reader.KaisaiNo(), 2);
  KaisaiRecord a = reader.GetKaisai(0);
  const KaisaiRecord& w = table[0];
  EXPECT_EQ(a.Date, w.Date);
  EXPECT_EQ(a.Course, w.Course);
  EXPECT_EQ(a.RaceNo, w.RaceNo);
  EXPECT_EQ(a.Kai, w.Kai);
  EXPECT_EQ(a.Nichi, w.Nichi);
  for (int s = 0; s < 10; ++s) {
    EXPECT_EQ(a.StartTime[s], w.StartTime[s]) << s;
    EXPECT_EQ(a.Tou[s], w.Tou[s]);
    EXPECT_EQ(a.Name[s], w.Name[s]);
    EXPECT_EQ(a.Distance[s], w.Distance[s]);
    // Track comes back as 2 and class as 0 whatever was saved, as the writer writes them so.
    EXPECT_EQ(a.Track[s], 2);
    EXPECT_EQ(a.RaceClass[s], 0);
  }
  EXPECT_EQ(a.Scratch[4], "0010001000000000");
  EXPECT_EQ(a.Scratch[0], "");  // an empty column leaves it untouched
  EXPECT_EQ(a.Sale[1], 2);      // 15:00 has passed at 15:10
  EXPECT_EQ(a.Sale[2], 1);
  EXPECT_EQ(reader.GetKaisai(2).Course, 62);  // sections land at their own index
  // No file for 2010-03-14: false.
  EXPECT_FALSE(reader.LoadKaisaiInfo(DateTime::FromDate(2010, 3, 14)));
}

TEST_F(KaisaiFixture, BrokenFilesNeverOverrun) {
  // The reader itself, on text the loader would refuse.
  auto read = [&](const std::string& body) {
    clsKaisaiInfo r(env);
    // Taken through code page 932 and back, as text from a real file would be.
    bool ok = r.ReadKaisaiText(text::DecodeCp932(text::EncodeCp932(body)));
    return std::make_pair(ok, r.KaisaiNo());
  };
  // The loader: such a file is damaged and not read at all.
  auto load = [&](const std::string& body) {
    dir.Write("data/2010/03月13日/KaisaiInfo.KAI", text::EncodeCp932(body));
    clsKaisaiInfo r(env);
    r.SetFolder(dir / "data");
    bool ok = r.LoadKaisaiInfo(DateTime());
    EXPECT_EQ(r.KaisaiNo(), 0);
    // Damage must start with the file path and " 行 ", the form of a file check message.
    EXPECT_EQ(r.Damage().rfind(PathToUtf8(r.KaisaiFilePath(DateTime::FromDate(2010, 3, 13))) + " 行 ", 0), 0u)
        << r.Damage();
    return ok;
  };
  // A section index of 5, a count of 99, and a section of broken race lines without any header.
  const std::string indexAboveTwo = "[KaisaiInfo]\r\nKaisaiNo=1\r\nUpdate=x\r\n[KaisaiID05]\r\nCourse=61\r\n";
  const std::string countAboveThree = "[KaisaiInfo]\r\nKaisaiNo=99\r\n";
  const std::string garbage =
      "[KaisaiID00]\r\nDate=2010/03/13\r\n99R=1,2,3,4,5,6,7,8\r\n05R=12\r\n07R=99999999999,"
      "99999999999,999999999999999999,0,x,99999999,99999999,9\r\n\x01\x02=\xff,\r\n";
  // An index above 2: a warning, the log line, and the count read so far.
  auto [ok, n] = read(indexAboveTwo);
  EXPECT_TRUE(ok);
  EXPECT_EQ(n, 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("【LoadKaisaiInfo】"), std::string::npos);
  EXPECT_NE(LogText().find("\"開催情報読みこみ\""), std::string::npos);
  // A count above three is held to the table's size.
  EXPECT_EQ(read(countAboveThree).second, 3);
  // Truncated race lines, huge numbers, race numbers out of range, garbage.
  EXPECT_FALSE(read(garbage).first);
  // The same bodies through LoadKaisaiInfo are each refused by the file check.
  for (const std::string& body : {indexAboveTwo, countAboveThree, garbage}) EXPECT_FALSE(load(body));
  EXPECT_EQ(ui.messages.size(), 1u);  // the loader shows nothing itself
}

// What lies where the meeting file or the meeting page belongs is looked
// at first: a FIFO is not waited on, a link not followed, and a sparse
// 2 GB file (or a page larger than any the HTTP client takes) is named as
// too large without being read.
TEST_F(KaisaiFixture, NoFileOfItsKindIsRefusedUnreadAndNamed) {
  const std::filesystem::path kai = dir / "data/2010/03月13日/KaisaiInfo.KAI";
  const std::filesystem::path page = dir / "spat4/spat4_kaisai.htm";
  std::filesystem::create_directories(kai.parent_path());
  std::filesystem::create_directories(page.parent_path());
  const std::filesystem::path good =
      dir.Write("good.htm", text::EncodeCp932(MeetingPage({{"大井競馬 第13回 第3日", 12}})));
  struct Case {
    std::string name;
    std::function<void(const std::filesystem::path&)> plant;
    std::string_view reason;
  };
  const std::vector<Case> cases{
      {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "通常のファイルではありません"},
      {"a link", [&](const std::filesystem::path& p) { std::filesystem::create_symlink(good, p); }, "リンク"},
      {"sparse, larger than allowed",
       [](const std::filesystem::path& p) {
         // An empty file grown to 2 GiB without writing data, so the size check refuses it before
         // any read.
         std::ofstream(p, std::ios::binary).flush();
         std::filesystem::resize_file(p, std::uintmax_t{2} << 30);
       },
       "大きすぎます"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(kai);
    std::filesystem::remove(page);
    // The same kind of file is planted at the meeting file path and at the page path.
    c.plant(kai);
    c.plant(page);
    clsKaisaiInfo r(env);
    r.SetFolder(dir / "data");
    r.SetTemporaryFolder(dir / "spat4");
    // A reader stuck on a FIFO is let go by opening its other end.
    auto unblock = [](const std::filesystem::path& p) {
      // O_NONBLOCK lets this open return at once even when no reader is waiting.
      const int fd = ::open(p.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    };
    // Run on another thread with a 30 s bound, so a reader stuck on the FIFO fails the test
    // instead of hanging it.
    auto loaded = std::async(std::launch::async, [&] { return r.LoadKaisaiInfo(DateTime()); });
    if (loaded.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
      unblock(kai);
      FAIL() << "blocked";
    }
    EXPECT_FALSE(loaded.get());
    EXPECT_EQ(r.Damage().rfind(PathToUtf8(kai), 0), 0u) << r.Damage();
    EXPECT_NE(r.Damage().find(c.reason), std::string::npos) << r.Damage();
    auto parsed = std::async(std::launch::async, [&] { return r.AnalyseKaisaiInfo(); });
    if (parsed.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
      unblock(page);
      FAIL() << "blocked";
    }
    EXPECT_EQ(parsed.get(), 0);
    // The log line names the page path and the reason after ": ".
    EXPECT_NE(LogText().find(PathToUtf8(page) + ": " + std::string(c.reason)), std::string::npos) << LogText();
  }
}

TEST_F(KaisaiFixture, FileTimesAreFoundWithoutRegardToLetterCase) {
  std::array<KaisaiRecord, 3> table{};
  table[0] = SampleMeeting();
  // A lower-case .odd and an exact-case .SEI for race 2, and no race-card file.
  dir.Write("data/2010/03月13日/大井02Rオッズ.odd", "x");
  dir.Write("data/2010/03月13日/大井02R成績.SEI", "x");
  info.CheckFileState(table);
  EXPECT_FALSE(table[0].OddsTime[1].IsEmpty());
  EXPECT_FALSE(table[0].SeisekiTime[1].IsEmpty());
  EXPECT_TRUE(table[0].RaceformTime[1].IsEmpty());
  // Race 1 has no files, so its time stays empty.
  EXPECT_TRUE(table[0].OddsTime[0].IsEmpty());
}

TEST_F(KaisaiFixture, WriteFailureIsShownAndLogged) {
  std::array<KaisaiRecord, 3> table{};
  table[0] = SampleMeeting();
  // A plain file where the year folder goes makes the write fail.
  dir.Write("data/2010", "a file where the year folder should be");
  EXPECT_FALSE(info.SaveKaisaiInfo(table));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
  EXPECT_NE(LogText().find("\"開催情報出力\""), std::string::npos);
  table[0].Date = DateTime();
  EXPECT_FALSE(info.SaveKaisaiInfo(table));  // nothing to write: no message
  EXPECT_EQ(ui.messages.size(), 1u);
}

}  // namespace
}  // namespace velmora
