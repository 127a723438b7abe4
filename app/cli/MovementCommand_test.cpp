// movement on a simulated day whose races were downloaded five times.
#include <gtest/gtest.h>

#include <sstream>

#include "app/cli/CliRun.h"
#include "app/cli/testsupport/SimDayCliTest.h"
#include "program/testsupport/SimOddsDay.h"
#include "core/AtomicFile.h"
#include "core/RacePaths.h"
#include "core/Text.h"

namespace velmora::cli {
namespace {

// In this fixture only race 1 is simulated with odds snapshots.
struct MovementCommand : test::SimDayCliTest<MovementCommand> {
  static test::SimOddsDayOptions DayOptions() {
    test::SimOddsDayOptions o;
    // Only race 1 is simulated, so race 2 has no snapshots and is used later as the failing case.
    o.races = {1};
    o.mask = 5;
    return o;
  }
};

TEST_F(MovementCommand, PrintsTheMovementAndThePoolsAndWritesTheCsv) {
  ASSERT_TRUE(day && !day->Meeting(0).Date.IsEmpty());
  std::string out;
  std::string err;
  // With neither --meeting nor --csv, the default meeting is used and only the tables are printed.
  ASSERT_EQ(Cli({"movement", "--date", "2024-05-20", "--race", "1"}, out, err), 0) << out << err;
  // Five downloads give five snapshots.
  EXPECT_NE(out.find("スナップショット 5件"), std::string::npos) << out;
  EXPECT_NE(out.find("オッズの動き"), std::string::npos) << out;
  EXPECT_NE(out.find("馬連換算"), std::string::npos) << out;
  EXPECT_NE(out.find("票数から見た勝率"), std::string::npos) << out;
  EXPECT_NE(out.find("三連単"), std::string::npos) << out;
  EXPECT_TRUE(err.empty()) << err;

  const std::filesystem::path csv = day->Home() / "movement.csv";
  // This second run adds --csv and checks the written file.
  ASSERT_EQ(Cli({"movement", "--date", "2024-05-20", "--race", "1", "--csv", PathToUtf8(csv)}, out, err), 0) << err;
  const std::string bytes = test::TempDir::Read(csv);
  ASSERT_FALSE(bytes.empty());
  const std::string text = text::DecodeCp932(bytes);
  // rfind with position 0 only matches at the start, so the file must begin with the label's date.
  EXPECT_EQ(text.rfind("2024年05月20日", 0), 0U) << text;
  EXPECT_NE(text.find("\r\n馬番,馬名,最初の単勝,"), std::string::npos);
  EXPECT_NE(text.find("\r\n番号,時刻,1,2,"), std::string::npos);
  // The first LF must come straight after the first CR, which proves the lines end in CR LF.
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);  // CR LF
  const KaisaiRecord& m = day->Meeting(0);
  // The number of runners in race 1 sets how many horse rows the CSV must hold.
  const int field = m.Tou[0];
  ASSERT_GT(field, 0);
  // The heading, the label, a row per horse, an empty line, the series heading and five snapshots.
  EXPECT_EQ(static_cast<int>(text::SplitLines(text).size()), 2 + field + 1 + 1 + 5);
}

TEST_F(MovementCommand, AnUnreadableSnapshotIsReportedAndSkipped) {
  const KaisaiRecord& m = day->Meeting(0);
  std::filesystem::path third;
  for (const auto& e : std::filesystem::directory_iterator(DayFolder(day->DataFolder(), m.Date)))
    if (PathToUtf8(e.path().filename()).find("01R03オッズ.ODD") != std::string::npos) third = e.path();
  ASSERT_FALSE(third.empty());
  const std::string whole = test::TempDir::Read(third);
  // Cutting the file to a third of its bytes makes it unreadable as a snapshot.
  ASSERT_TRUE(WriteFileAtomic(third, whole.substr(0, whole.size() / 3)));
  std::string out;
  std::string err;
  // A damaged snapshot does not fail the command: the exit code is still 0.
  EXPECT_EQ(Cli({"movement", "--date", "2024-05-20", "--race", "1"}, out, err), 0) << err;
  EXPECT_NE(out.find("スナップショット 4件"), std::string::npos) << out;
  // The problem names the file and says it is cut short, and it goes to the error stream.
  EXPECT_NE(err.find("01R03オッズ.ODD: 途中で切れています"), std::string::npos) << err;
  // The intact bytes are written back so the day folder holds all five snapshots again.
  ASSERT_TRUE(WriteFileAtomic(third, whole));
}

TEST_F(MovementCommand, ARaceWithoutSnapshotsOrABadCommandLineFails) {
  std::string out;
  std::string err;
  // Race 2 has no snapshots, so the command fails with exit 1 and the no-movement text.
  EXPECT_EQ(Cli({"movement", "--date", "2024-05-20", "--race", "2"}, out, err), 1);
  EXPECT_NE(err.find("オッズ推移はまだありません。"), std::string::npos) << err;
  // A missing --race, or a race number that cannot be selected, is a usage error (exit 2).
  EXPECT_EQ(Cli({"movement", "--date", "2024-05-20"}, out, err), 2);
  EXPECT_EQ(Cli({"movement", "--date", "2024-05-20", "--race", "13"}, out, err), 2);
  // A day with no data fails with exit 1, not as a usage error.
  EXPECT_EQ(Cli({"movement", "--date", "2024-05-21", "--race", "1"}, out, err), 1);
  // --csv with no value is a usage error.
  EXPECT_EQ(Cli({"movement", "--race", "1", "--csv"}, out, err), 2);
  // The help text must list the movement synopsis.
  ASSERT_EQ(Cli({"--help"}, out, err), 0);
  EXPECT_NE(out.find("movement [--date D] [--meeting I] --race R [--csv FILE]"), std::string::npos) << out;
}

}  // namespace
}  // namespace velmora::cli
