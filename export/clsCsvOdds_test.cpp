/*
 * Tests the CSV odds export against golden files, and checks its label, its logging, the
 * replacement of an older file, the silent case without odds, failures that leave no file, and
 * CsvOddsText's popularity ranking. Each test builds a CsvRun, which points a fake store at a
 * named race case and an exporter at a temporary folder.
 */
#include "export/clsCsvOdds.h"

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"
#include "export/CsvOddsText.h"
#include "export/testsupport/GoldenFiles.h"
#include "export/testsupport/RaceCases.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Members are built in declaration order: tmp comes before env and file, which use its path, and
// store comes before csv, which keeps a reference to it.
struct CsvRun {
  explicit CsvRun(std::string_view key) : store(test::BuildRace(test::FindCase(key))) {
    csv.SetFolder(tmp.path() / "output");
    csv.SetFileName(file);
  }
  const KaisaiRecord& meeting() { return store.data().meeting; }
  std::int32_t race() { return store.data().race; }
  // A clsLog built on the same environment reads the log file of the day set by the manual clock.
  std::string Log() {
    clsLog log(env);
    return text::DecodeCp932(TempDir::Read(log.TodayFile()));
  }

  TempDir tmp;
  ManualClock clock{test::CaseStamp(17, 30)};
  ScriptedUserInterface ui;
  Environment env{tmp.path(), clock, ui};
  fs::path file = tmp.path() / "output" / "odds.csv";
  test::FakeRaceData store;
  clsCsvOdds csv{env, store};
};

TEST(CsvOddsTest, WritesTheExpectedFile) {
  for (std::string_view key : {"ka12", "oi05"}) {
    CsvRun run(key);
    ASSERT_TRUE(run.csv.WriteCsvOdds(run.meeting(), run.race()).written) << key;
    const std::string want = TempDir::Read(fs::path(VELMORA_TEST_DATA) / "csv" / (std::string(key) + ".csv"));
    // Stops early and plainly when the golden file is missing or empty.
    ASSERT_FALSE(want.empty()) << key;
    EXPECT_EQ(test::FirstDifference(TempDir::Read(run.file), want), "") << key;
  }
}

TEST(CsvOddsTest, LabelAndProposedFileName) {
  CsvRun run("oi05");
  KaisaiRecord m = run.meeting();
  EXPECT_EQ(clsCsvOdds::Label(m, 5), "2007年03月13日大井05R");
  EXPECT_EQ(clsCsvOdds::DefaultFileName(m, 5), "2007年03月13日大井05R.csv");
  m.Course = 57;
  EXPECT_EQ(clsCsvOdds::DefaultFileName(m, 11), "2007年03月13日船橋11R.csv");
}

TEST(CsvOddsTest, LogsTheExportAndReplacesAnOlderFile) {
  CsvRun run("ka12");
  // A 200000-byte file already sits where the export writes; the size check below shows that it
  // was replaced.
  run.tmp.Write("output/odds.csv", std::string(200000, 'x'));
  ASSERT_TRUE(run.csv.WriteCsvOdds(run.meeting(), run.race()).written);
  ASSERT_TRUE(run.csv.WriteCsvOdds(run.meeting(), run.race()).written);
  const std::string csv = TempDir::Read(run.file);
  EXPECT_TRUE(csv.starts_with(text::EncodeCp932("枠番,馬番,")));
  // CsvOddsText's text ends in ",\r\n", and the export appends one more CR LF.
  EXPECT_TRUE(csv.ends_with(",\r\n\r\n"));
  EXPECT_LT(csv.size(), 200000u);
  // The success line is the label followed directly by the message, with no colon.
  EXPECT_NE(run.Log().find("2007年03月13日川崎10RCSVオッズ出力完了"), std::string::npos);
}

TEST(CsvOddsTest, NoOddsWritesNothingAndLogsNothing) {
  CsvRun run("ka12");
  run.store.data().hasOdds = false;
  const ExportResult none = run.csv.WriteCsvOdds(run.meeting(), run.race());
  EXPECT_EQ(none.outcome, ExportOutcome::NothingToWrite);
  EXPECT_FALSE(none.Failed());
  EXPECT_FALSE(fs::exists(run.file));
  EXPECT_EQ(run.Log(), "");
}

TEST(CsvOddsTest, FailuresAreLoggedAndLeaveNoFile) {
  CsvRun run("ka12");
  // A file named output keeps the folder from being made, so the run fails with FolderRefused and
  // logs the label followed by a colon.
  run.tmp.Write("output", "a file where the folder should be");
  const ExportResult refused = run.csv.WriteCsvOdds(run.meeting(), run.race());
  EXPECT_FALSE(refused.written);
  EXPECT_EQ(refused.outcome, ExportOutcome::FolderRefused);
  EXPECT_FALSE(refused.reason.empty());
  EXPECT_NE(run.Log().find("2007年03月13日川崎10R:"), std::string::npos);

  CsvRun unnamed("ka12");
  unnamed.csv.SetFileName("");  // ignored: still the file set before
  EXPECT_EQ(unnamed.csv.FileName(), unnamed.file);
  // The atomic write then fails, and test::FileNames finds nothing left behind in the output
  // folder.
  fs::create_directories(unnamed.file);  // a folder in the file's place
  EXPECT_FALSE(unnamed.csv.WriteCsvOdds(unnamed.meeting(), unnamed.race()).written);
  EXPECT_EQ(test::FileNames(unnamed.tmp.path() / "output"), std::vector<std::string>{});
}

TEST(CsvOddsTest, Popularity) {
  std::array<std::int32_t, 16> odds{};
  std::array<bool, 16> priced{};
  for (std::size_t e = 0; e < 16; ++e) {
    odds[e] = static_cast<std::int32_t>(100 + e * 10);
    priced[e] = e < 12;
  }
  // Horses 0, 1 and 3 to 11 are priced and horse 2 is not. Horses 3 and 5 at 50 share ranks 1 and
  // 2, so horse 0, at the highest priced odds, ranks 11th.
  odds[0] = 12345;  // 1234.5 still ranks before the horses without odds
  odds[3] = odds[5] = 50;
  priced[2] = false;
  const auto rank = CsvOddsText::Popularity(odds, priced);
  EXPECT_EQ(rank[0], 11);
  EXPECT_EQ(rank[2], 12);
  EXPECT_EQ(std::set<std::int32_t>({rank[3], rank[5]}), (std::set<std::int32_t>{1, 2}));
  // Unpriced horses rank after all priced ones, in horse order: horse 2 is 12th, and horses 12 to
  // 15 are 13th to 16th.
  EXPECT_EQ((std::array<std::int32_t, 4>{rank[12], rank[13], rank[14], rank[15]}),
            (std::array<std::int32_t, 4>{13, 14, 15, 16}));
}

}  // namespace
}  // namespace velmora
