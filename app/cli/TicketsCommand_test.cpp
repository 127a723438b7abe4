// tickets on a simulated day: the list and summary, the CSV, and the
// command lines it refuses.
#include <gtest/gtest.h>

#include <sstream>

#include "app/cli/CliRun.h"
#include "app/cli/testsupport/SimDayCliTest.h"
#include "core/AtomicFile.h"
#include "core/Text.h"
#include "program/testsupport/SimOddsDay.h"

namespace velmora::cli {
namespace {

// DayOptions is read once per suite by SimDayCliTest's SetUpTestSuite, which builds a day with
// only race 1 and a single odds snapshot that every test here shares.
struct TicketsCommand : test::SimDayCliTest<TicketsCommand> {
  static test::SimOddsDayOptions DayOptions() {
    test::SimOddsDayOptions o;
    o.races = {1};
    o.snapshots = 1;
    return o;
  }
};

TEST_F(TicketsCommand, PrintsTheTicketsAndWritesTheCsv) {
  // The command lines below name 2024-05-20 and race 1, so the shared day must exist and have a
  // dated first meeting.
  ASSERT_TRUE(day && !day->Meeting(0).Date.IsEmpty());
  std::string out;
  std::string err;
  // 3連単 1 / 2,3,4 / 2,3,4,5: 3 × 3 = 9 points.
  const std::filesystem::path csv = day->Home() / "tickets.csv";
  // Cli returns the tool's exit status, 0 on success, with both output streams printed if it
  // fails; the 10000 budget is spread over the nine points.
  ASSERT_EQ(Cli({"tickets", "--date", "2024-05-20", "--race", "1", "--type", "3連単", "--formation", "1/2,3,4/2,3,4,5",
                 "--budget", "10000", "--csv", PathToUtf8(csv)},
                out, err),
            0)
      << out << err;
  EXPECT_NE(out.find("3連単"), std::string::npos) << out;
  EXPECT_NE(out.find("1-2-3"), std::string::npos) << out;
  EXPECT_NE(out.find("点数 9  合成オッズ "), std::string::npos) << out;
  EXPECT_NE(out.find("金額 "), std::string::npos) << out;
  const std::string text = text::DecodeCp932(test::TempDir::Read(csv));
  const auto lines = text::SplitLines(text);
  // One header row plus one row per point: 1 + 9 = 10.
  ASSERT_EQ(lines.size(), 10U) << text;
  EXPECT_EQ(lines[0], "組番,オッズ,金額,払戻,期待値");
  EXPECT_EQ(lines[1].substr(0, 6), "1-2-3,");
  // The first LF comes one byte after the start of the first CR LF, so lines end in CR LF.
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);  // CR LF
  // Adds up the third cell, 金額, of every data row after checking that each row has all five
  // columns.
  int spent = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto cells = text::Split(lines[i], ",");
    ASSERT_EQ(cells.size(), 5U) << lines[i];
    spent += std::stoi(std::string(cells[2]));
  }
  // The amounts must stay within the 10000 budget and still use more than 9000 of it.
  EXPECT_LE(spent, 10000);
  EXPECT_GT(spent, 9000);

  // A nagashi of 馬単 with the axis second.
  ASSERT_EQ(
      Cli({"tickets", "--date", "2024-05-20", "--race", "1", "--type", "馬単", "--nagashi", "1/2,3", "--position", "2"},
          out, err),
      0)
      << err;
  // With axis 1 in second place, partners 2 and 3 take first: 2-1 and 3-1, two points.
  EXPECT_NE(out.find("2-1"), std::string::npos) << out;
  EXPECT_NE(out.find("3-1"), std::string::npos) << out;
  EXPECT_NE(out.find("点数 2  合成オッズ "), std::string::npos) << out;

  // 3連単 with two axes, first and third.
  ASSERT_EQ(Cli({"tickets", "--date", "2024-05-20", "--race", "1", "--type", "3連単", "--nagashi", "1,2/3,4",
                 "--position", "1,3"},
                out, err),
            0)
      << err;
  // Axis 1 is first and axis 2 third, and partners 3 and 4 fill the middle, giving 1-3-2 and
  // 1-4-2.
  EXPECT_NE(out.find("1-3-2"), std::string::npos) << out;
  EXPECT_NE(out.find("1-4-2"), std::string::npos) << out;
  EXPECT_NE(out.find("点数 2  合成オッズ "), std::string::npos) << out;
}

TEST_F(TicketsCommand, RefusesWrongCommandLines) {
  // Covers missing or conflicting kinds, malformed horse lists, a position on an unordered type,
  // an incomplete formation and a missing race.
  const std::vector<std::vector<std::string>> wrong{
      {"tickets", "--race", "1", "--box", "1,2"},                                        // no type
      {"tickets", "--race", "1", "--type", "単勝", "--box", "1,2"},                      // not a ticket type
      {"tickets", "--race", "1", "--type", "馬複"},                                      // no kind
      {"tickets", "--race", "1", "--type", "馬複", "--box", "1,2", "--nagashi", "1/2"},  // two kinds
      {"tickets", "--race", "1", "--type", "馬複", "--box", "1,x"},
      {"tickets", "--race", "1", "--type", "馬複", "--nagashi", "1/2/3"},
      {"tickets", "--race", "1", "--type", "馬複", "--nagashi", "1/2,3", "--position", "2"},  // unordered
      {"tickets", "--race", "1", "--type", "馬複", "--box", "1,2", "--budget", "50"},
      {"tickets", "--type", "馬複", "--box", "1,2"},  // no race
      {"tickets", "--date", "2024-05-20", "--race", "1", "--type", "3連複", "--formation", "1/2"},
      {"tickets", "--date", "2024-05-20", "--race", "1", "--type", "馬複", "--box", "1,99"},
  };
  for (const auto& args : wrong) {
    std::string out;
    std::string err;
    // Every refusal must exit with status 2; the last argument is printed so a failure shows which
    // case it was.
    EXPECT_EQ(Cli(args, out, err), 2) << args.back() << "\n" << out;
    // Each refusal's message carries the tool's prefix and the command's name.
    EXPECT_NE(err.find("velmora-cli: tickets: "), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace velmora::cli
