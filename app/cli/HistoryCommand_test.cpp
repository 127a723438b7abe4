// history update and history query on a simulated day.
#include <gtest/gtest.h>

#include "app/cli/testsupport/SimDayCliTest.h"
#include "core/AtomicFile.h"
#include "core/Text.h"
#include "program/testsupport/SimOddsDay.h"

namespace velmora::cli {
namespace {

// A simulated day with race 1 only and three odds snapshots; the counts asserted below rest on
// these numbers.
struct HistoryCommand : test::SimDayCliTest<HistoryCommand> {
  static test::SimOddsDayOptions DayOptions() {
    test::SimOddsDayOptions o;
    o.races = {1};
    o.snapshots = 3;
    return o;
  }
};

// The first update imports the day. A second one over the same date finds it unchanged and creates
// no new day.
TEST_F(HistoryCommand, UpdatesOnceThenAnswersQueriesAsTabLinesOrCsv) {
  ASSERT_TRUE(day && !day->Meeting(0).Date.IsEmpty());
  std::string out, err;
  ASSERT_EQ(Cli({"history", "update"}, out, err), 0) << out << err;
  EXPECT_NE(out.find("取り込み 1日, 変更なし 0日, 失敗 0日"), std::string::npos) << out;
  EXPECT_TRUE(std::filesystem::exists(day->Home() / "history.sqlite3"));
  ASSERT_EQ(Cli({"history", "update", "--from", "2024-05-20", "--to", "2024-05-20"}, out, err), 0) << err;
  EXPECT_NE(out.find("取り込み 0日, 変更なし 1日"), std::string::npos) << out;

  ASSERT_EQ(Cli({"history", "query", "SELECT day, race, count(*) AS n FROM win_snapshots GROUP BY day, race"}, out, err),
            0)
      << err;
  // The expected row count is three snapshots times this field size; 12 runners, for example, give
  // 36.
  const int field = day->Meeting(0).Tou[0];
  EXPECT_EQ(out, "day\trace\tn\n2024-05-20\t1\t" + std::to_string(3 * field) + "\n");

  const std::filesystem::path csv = day->Home() / "final.csv";
  ASSERT_EQ(Cli({"history", "query", "--csv", PathToUtf8(csv), "SELECT course, horse, name FROM race_final WHERE horse = 1"},
                out, err),
            0)
      << err;
  // The header is ASCII, so its raw bytes are checked directly; the rows are CP932 and are decoded
  // before searching for the course name.
  const std::string bytes = test::TempDir::Read(csv);
  EXPECT_EQ(bytes.rfind("course,horse,name\r\n", 0), 0u) << bytes;
  EXPECT_NE(text::DecodeCp932(bytes).find("\r\n浦和,1,"), std::string::npos) << text::DecodeCp932(bytes);

  // A query that fails exits with 1; a missing SQL or an unknown verb is a usage error and exits
  // with 2.
  EXPECT_EQ(Cli({"history", "query", "SELECT x FROM nowhere"}, out, err), 1);
  EXPECT_NE(err.find("no such table: nowhere"), std::string::npos) << err;
  // Refused because query opens the database read-only.
  EXPECT_EQ(Cli({"history", "query", "DELETE FROM days"}, out, err), 1);
  EXPECT_EQ(Cli({"history", "query"}, out, err), 2);
  // A missing database file fails, and the error names the file.
  EXPECT_EQ(Cli({"history", "query", "SELECT 1", "--db", PathToUtf8(day->Home() / "none.sqlite3")}, out, err), 1);
  EXPECT_NE(err.find("none.sqlite3"), std::string::npos) << err;
  EXPECT_EQ(Cli({"history", "rebuild"}, out, err), 2);
  EXPECT_NE(err.find("使い方: velmora-cli history"), std::string::npos) << err;
}

// Before any update, the horse has no record; after it, the horse's race of the simulated day is
// listed.
TEST_F(HistoryCommand, HorsePrintsThePastRacesWindowsTable) {
  std::string out, err;
  ASSERT_EQ(Cli({"history", "horse", "ベルモラ"}, out, err), 0) << err;  // nothing imported yet
  EXPECT_NE(out.find("記録がありません"), std::string::npos) << out;
  ASSERT_EQ(Cli({"history", "update"}, out, err), 0) << err;
  ASSERT_EQ(Cli({"history", "query", "SELECT name FROM race_final WHERE race = 1 AND horse = 1"}, out, err), 0) << err;
  ASSERT_EQ(out.rfind("name\n", 0), 0u) << out;
  // out is "name\n<horse>\n", so skipping the 5-character header line and the final newline leaves
  // the name.
  const std::string name = out.substr(5, out.size() - 6);
  ASSERT_EQ(Cli({"history", "horse", name}, out, err), 0) << err;
  EXPECT_EQ(out.rfind("過去の成績  " + name + "\n日付", 0), 0u) << out;
  EXPECT_NE(out.find("\n2024-05-20  浦和  1R"), std::string::npos) << out;
  // --before the race's own day excludes that race, which leaves no record.
  ASSERT_EQ(Cli({"history", "horse", name, "--before", "2024-05-20"}, out, err), 0) << err;
  EXPECT_NE(out.find("記録がありません"), std::string::npos) << out;
  EXPECT_EQ(Cli({"history", "horse"}, out, err), 2);
  // "May" is not a date the parser accepts, so it is a usage error.
  EXPECT_EQ(Cli({"history", "horse", name, "--before", "May"}, out, err), 2);
}

}  // namespace
}  // namespace velmora::cli
