/*
 * Tests CheckKaisaiText on files written by clsKaisaiInfo, on hand-written short forms, on
 * targeted edits with their exact messages, on a sweep of line damages and on pages from the
 * simulated site. The fixture gives each test a temporary folder, a clock on the meeting day and
 * an environment. Written saves a table through SaveKaisaiInfo and returns the file's bytes. The
 * sweep uses Figures to compare what the lenient reader takes from a damaged text with what it
 * takes from the intact one. Any damage the check lets pass must therefore leave the table
 * unchanged.
 */
#include "spat4/KaisaiFileCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "core/AtomicFile.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/FileDamages.h"
#include "core/testsupport/TempDir.h"
#include "spat4/clsKaisaiInfo.h"
#include "tools/spat4sim/SimDay.h"
#include "tools/spat4sim/SimMeetingPage.h"

namespace velmora {
namespace {

const DateTime kDay = DateTime::FromDate(2010, 3, 13);

// Races 1..races get post times 30 minutes apart from 14:30. Field sizes are 8 + k % 9, so race 1
// has 9, race 8 has 16 and race 9 has 8. Names contain a full-width letter, distances run from
// 1100 upward and sale states cycle 1, 2, 0.
KaisaiRecord Meeting(std::int32_t course, int races) {
  KaisaiRecord r;
  r.Date = kDay;
  r.Course = course;
  r.RaceNo = races;
  r.Kai = 13;
  r.Nichi = 3;
  for (int k = 1; k <= races; ++k) {
    const int s = KaisaiRecord::Slot(k);
    r.StartTime[s] = kDay.AddMinutes(14 * 60 + 30 * k);
    r.Tou[s] = static_cast<std::int16_t>(8 + k % 9);
    r.Name[s] = "Ｃ" + std::to_string(k) + "特別";
    r.Distance[s] = static_cast<std::int16_t>(1000 + 100 * k);
    r.Sale[s] = k % 3;
  }
  // Horses 3, 7 and 16 are scratched, one character per horse; the ",030716," edits in the damage
  // cases rely on this and find it on the 05R line.
  r.Scratch[4] = "0010001000000001";
  return r;
}

struct KaisaiCheckFixture : ::testing::Test {
  test::TempDir dir;
  ManualClock clock{DateTime::FromCivil({2010, 3, 13, 16, 10, 0})};
  ScriptedUserInterface ui;
  Environment env{dir.path(), clock, ui};

  clsKaisaiInfo Info() {
    clsKaisaiInfo info(env);
    info.SetFolder(dir / "data");
    return info;
  }
  // Info makes a fresh object on each call; File is the path SaveKaisaiInfo writes for kDay.
  std::filesystem::path File() { return Info().KaisaiFilePath(kDay); }
  // The bytes SaveKaisaiInfo writes for the table.
  std::string Written(std::span<const KaisaiRecord> table) {
    EXPECT_TRUE(Info().SaveKaisaiInfo(table));
    return test::TempDir::Read(File());
  }
  std::string LogText() const { return text::DecodeCp932(test::TempDir::Read(dir / "log/2010/Log20100313.txt")); }
};

// What the reader takes from a text, as far as the windows and the tool
// show it: the meetings and their races 1..RaceNo.
std::string Figures(clsKaisaiInfo& info, std::string_view utf8) {
  // Reads without the check, then prints every meeting slot, including the empty ones, and every
  // race up to RaceNo capped at kMaxRaces. Two texts that read alike therefore give equal strings.
  info.ReadKaisaiText(utf8);
  std::ostringstream out;
  out << info.KaisaiNo() << "\n";
  for (int i = 0; i < kMaxMeetings; ++i) {
    const KaisaiRecord r = info.GetKaisai(i);
    out << r.Date.Serial() << " " << r.Course << " " << r.RaceNo << " " << r.Kai << " " << r.Nichi << " " << r.Weather
        << r.BabaTurf << r.BabaDirt << "\n";
    for (int k = 1; k <= std::min(r.RaceNo, kMaxRaces); ++k) {
      const int s = KaisaiRecord::Slot(k);
      out << r.StartTime[s].Serial() << " " << r.Tou[s] << " " << r.Scratch[s] << " " << r.Name[s] << " "
          << r.Distance[s] << " " << r.Track[s] << " " << r.RaceClass[s] << " " << r.Sale[s] << "\n";
    }
  }
  return out.str();
}

// Tables as the program writes them: every one reads back as intact.
TEST_F(KaisaiCheckFixture, WhatTheWriterWritesIsIntact) {
  // odd pushes fields to their edges: course 00, no kai or day, zero runners, the largest distance
  // and an empty post time. Its name holds a comma, semicolon, tab, control byte and quotes, and
  // all sixteen horses are scratched. The check must still pass on what the writer makes of these
  // fields.
  KaisaiRecord odd = Meeting(0, 1);  // a page whose header named no known course
  odd.Kai = 0;
  odd.Nichi = 0;
  odd.Tou[0] = 0;
  odd.Distance[0] = 32767;
  odd.StartTime[0] = DateTime();
  odd.Name[0] = "名前,に;記号\t\x01と\"引用\"";
  odd.Scratch[0] = "1111111111111111";
  // Table 2 has an empty middle record, so the file holds only sections 00 and 02, which
  // CheckSection accepts as rising ids.
  const std::vector<std::vector<KaisaiRecord>> tables = {
      {Meeting(61, 12)},
      {Meeting(61, 10), Meeting(57, 11), Meeting(62, 12)},
      {Meeting(56, 12), KaisaiRecord{}, Meeting(1, 3)},  // sections 00 and 02
      {odd},
  };
  for (std::size_t t = 0; t < tables.size(); ++t) {
    const std::string bytes = Written(tables[t]);
    EXPECT_EQ(kaisaifile::CheckKaisaiText(text::DecodeCp932(bytes), kDay), "") << "table " << t;
    clsKaisaiInfo reader = Info();
    // Loading the same file from disk must also succeed with no damage noted.
    EXPECT_TRUE(reader.LoadKaisaiInfo(kDay)) << "table " << t;
    EXPECT_EQ(reader.Damage(), "");
  }
}

// Files written by hand the way the program writes them: what the reader
// needs is there, what it skips may be left out.
TEST_F(KaisaiCheckFixture, ShortFormsTheReaderTakesAreIntact) {
  // head stops after Date. The first text leaves out all three optional keys. The second gives
  // Weather, an empty BabaDirt, no BabaTurf and no final line break.
  const std::string head =
      "[KaisaiInfo]\r\nKaisaiNo=1\r\nUpdate=2010/03/12 09:00\r\n[KaisaiID00]\r\nDate=2010/03/13\r\n";
  EXPECT_EQ(kaisaifile::CheckKaisaiText(
                head + "Course=61\r\nRaceNo=01\r\nKaisai=1303\r\n01R=1500,12,,0,X,2,1200,,1\r\n", kDay),
            "");
  EXPECT_EQ(
      kaisaifile::CheckKaisaiText(
          head + "Course=61\r\nRaceNo=01\r\nWeather=1\r\nBabaDirt=\r\nKaisai=1303\r\n01R=1500,12,,0,X,2,1200,,1", kDay),
      "");
}

// Each way a file can be wrong is named with the line that is wrong.
TEST_F(KaisaiCheckFixture, DamagesAreNamedWithTheirLine) {
  // The expected line numbers below follow the layout SaveKaisaiInfo gives this two-meeting table
  // of 10 and 12 races.
  const std::string good = text::DecodeCp932(Written(std::vector<KaisaiRecord>{Meeting(61, 10), Meeting(57, 12)}));
  // with replaces the first occurrence of from. EXPECT_NE flags a case whose text the file no
  // longer contains, since that case would otherwise check an unchanged copy.
  auto with = [&](std::string_view from, std::string_view to) {
    const std::size_t at = good.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    std::string t = good;
    return t.replace(at, from.size(), to);
  };
  const struct {
    std::string text;
    DateTime day;
    std::string problem;
  } cases[] = {
      {"", kDay, "行 1: ファイルが [KaisaiInfo] の前で切れています"},
      {with("KaisaiNo=2", "KaisaiNo=4"), kDay, "行 4: KaisaiNo が 1..3 ではありません"},
      {with("KaisaiNo=2", "KaisaiNo=3"), kDay, "行 48: ファイルが [KaisaiID..] の前で切れています"},
      {with("KaisaiNo=2", "KaisaiNo=1"), kDay, "行 28: 最後の開催のあとに余分な行があります"},
      {with("Update=2010/03/13  16:10", "Update=16:10"), kDay, "行 5: Update が日付と時刻ではありません"},
      {good, kDay.AddDays(1), "行 8: Date がフォルダの日付 2010/03/14 と違います"},
      {with("Date=2010/03/13", "Date=2010/02/30"), kDay, "行 8: Date が日付ではありません"},
      {with("Course=61", "Course=60"), kDay, "行 9: Course が競馬場の番号ではありません"},
      {with("RaceNo=10", "RaceNo=13"), kDay, "行 10: RaceNo が 01..12 ではありません"},
      {with("Weather=", "Weather=x"), kDay, "行 11: Weather が数値ではありません"},
      {with("Kaisai=1303", "Kaisai=133"), kDay, "行 14: Kaisai が4桁の数字ではありません"},
      {with("[KaisaiID01]", "[KaisaiID00]"), kDay, "行 28: 開催の番号が順に並んでいないか範囲外です"},
      {with("[KaisaiID01]", "[KaisaiID03]"), kDay, "行 28: 開催の番号が順に並んでいないか範囲外です"},
      {with("01R=1430", "01R=1460"), kDay, "行 16: 01R: 発走時刻が時刻ではありません"},
      {with("01R=1430,09", "01R=1430,19"), kDay, "行 16: 01R: 頭数が範囲外です"},
      {with(",030716,", ",070316,"), kDay, "行 20: 05R: 出走取消の馬番が壊れています"},
      {with(",030716,", ",031716,"), kDay, "行 20: 05R: 出走取消の馬番が壊れています"},
      {with(",2,1500,,", ",2,1500,"), kDay, "行 20: 05R: レースの欄が 9 個ではありません"},
      {with(",2,1500,,", ",3,1500,,"), kDay, "行 20: 05R: レースの欄の並びが壊れています"},
      {with(",2,1500,,", ",2,99999,,"), kDay, "行 20: 05R: 距離が範囲外です"},
      {with(",030716,0,", ",030716,0,;"), kDay, "行 20: 05R: レース名に ; があります"},
      {with("05R=", "06R="), kDay, "行 20: 05R= がありません"},
      {with("Course=61", "Course=61\x01"), kDay, "行 9: 制御文字があります"},
      {with("Course=61", "Course=61\uFFFD"), kDay, "行 9: 読めない文字があります"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kaisaifile::CheckKaisaiText(c.text, c.day), c.problem) << c.problem;
  }
}

using test::Damage;
using test::JoinCrLf;
using test::kDamages;
using test::SplitCrLf;

// Every damage the check lets through leaves the table as the writer wrote
// it; a damage it finds is refused by the loader with the file and line,
// logged, and leaves no meeting.
TEST_F(KaisaiCheckFixture, EveryDamageThatChangesTheTableIsFound) {
  // With three sections, both the first and the second must carry all twelve race lines even
  // though their RaceNo is 10 and 12.
  const std::vector<KaisaiRecord> table{Meeting(61, 10), Meeting(57, 12), Meeting(62, 11)};
  const std::string bytes = Written(table);
  clsKaisaiInfo intactReader = Info();
  const std::string intact = Figures(intactReader, text::DecodeCp932(bytes));
  const std::size_t lineCount = SplitCrLf(bytes).size();
  int found = 0;
  for (const auto& [name, damage] : kDamages) {
    for (std::size_t k = 0; k < lineCount; ++k) {
      std::vector<std::string> lines = SplitCrLf(bytes);
      // A damage returns false when it does not apply at line k, and that pair is skipped.
      if (!damage(lines, k)) continue;
      const std::string damaged = JoinCrLf(lines);
      const std::string text = text::DecodeCp932(damaged);
      const std::string problem = kaisaifile::CheckKaisaiText(text, kDay);
      // A damage the check lets pass must read exactly like the intact file, so whatever the check
      // misses cannot change the table.
      if (problem.empty()) {
        clsKaisaiInfo reader = Info();
        EXPECT_EQ(Figures(reader, text), intact) << name << " at line " << k + 1;
        continue;
      }
      ++found;
      EXPECT_EQ(problem.rfind("行 ", 0), 0u) << problem;
      // A damage that is found is written over the file. LoadKaisaiInfo must then refuse it, keep
      // no meeting and report the path followed by the same message.
      dir.Write(std::filesystem::relative(File(), dir.path()).string(), damaged);
      clsKaisaiInfo loader = Info();
      EXPECT_FALSE(loader.LoadKaisaiInfo(kDay)) << name << " at line " << k + 1;
      EXPECT_EQ(loader.KaisaiNo(), 0);
      EXPECT_EQ(loader.Damage(), PathToUtf8(File()) + " " + problem);
    }
  }
  // Requiring more than 100 found damages stops the sweep from passing when almost no damage
  // applies.
  EXPECT_GT(found, 100);
  // Each refusal goes to the day's log with the file-damage text.
  EXPECT_NE(LogText().find("\"開催情報読みこみ\",\"0\",\"ファイルが壊れています: "), std::string::npos);
  EXPECT_TRUE(ui.messages.empty());  // the callers say it, not the reader
}

// The meeting pages of the simulated site, at several times of the day,
// become files that are intact.
TEST_F(KaisaiCheckFixture, FilesFromTheSimulatedSiteAreIntact) {
  // Each seed gives another day and a time of 600 + 90 × seed minutes: 11:30 for seed 1, 22:00 for
  // seed 8 and past midnight for seed 13.
  for (std::uint64_t seed : {1u, 2u, 3u, 5u, 8u, 13u}) {
    const DateTime day = DateTime::FromDate(2024, 5, 20).AddDays(static_cast<double>(seed));
    const DateTime now = day.AddMinutes(600.0 + 90.0 * static_cast<double>(seed));
    clock.Set(now);
    const std::string page = spat4sim::SimMeetingPage::Render(spat4sim::SimDay::Generate(seed, day), now);
    clsKaisaiInfo info(env);
    info.SetFolder(dir / "data");
    // The page must yield at least one meeting, otherwise there is no table to save.
    const int meetings = info.AnalyseKaisaiPage(page);
    ASSERT_GE(meetings, 1) << "seed " << seed;
    std::vector<KaisaiRecord> table;
    for (int i = 0; i < meetings; ++i) table.push_back(info.GetKaisai(i));
    ASSERT_TRUE(info.SaveKaisaiInfo(table));
    const std::string written = text::DecodeCp932(test::TempDir::Read(info.KaisaiFilePath(day)));
    // The check uses the simulated day, not kDay, because the file's Date must match the day of
    // its own folder.
    EXPECT_EQ(kaisaifile::CheckKaisaiText(written, day), "") << "seed " << seed;
  }
}

}  // namespace
}  // namespace velmora
