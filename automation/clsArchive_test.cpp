/*
 * Archives a dated day folder into a folder the test chooses and reads the member names back. A
 * second archiving of the same day adds a new file to the existing archive. The failure cases
 * check which ones leave a log line.
 */
#include "automation/clsArchive.h"

#include <gtest/gtest.h>

#include "automation/LzhArchive.h"
#include "core/RacePaths.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

struct ArchiveFixture : ::testing::Test {
  test::TempDir dir;
  // The clock is on the archived day, so the log lands in Log20070313.txt.
  ManualClock clock{DateTime::FromCivil({2007, 3, 13, 21, 0, 0})};
  ScriptedUserInterface ui;
  Environment env{dir.path(), clock, ui};
  std::filesystem::path data = dir / "data";
  DateTime day = DateTime::FromDate(2007, 3, 13);

  std::vector<std::string> Names(const std::filesystem::path& archive) {
    std::vector<LzhMember> members;
    std::string error;
    EXPECT_TRUE(LzhArchive::List(archive, members, &error)) << error;
    std::vector<std::string> names;
    for (const LzhMember& m : members) names.push_back(m.name);
    return names;
  }
  // The log path follows the clock's date; Read gives an empty string when nothing was written.
  std::string Log() { return text::DecodeCp932(test::TempDir::Read(dir / "log/2007/Log20070313.txt")); }
};

TEST_F(ArchiveFixture, ArchivesTheDayFolderAndAddsToTheSameArchiveLater) {
  dir.Write("data/2007/03月13日/大井01R出馬表.RF", "card");
  dir.Write("data/2007/03月13日/KaisaiInfo.KAI", "kai");
  // A file in the next day's folder must not end up in this day's archive.
  dir.Write("data/2007/03月14日/other day.txt", "not this one");

  clsArchive a(env);
  // Before SetFolder the archive folder is the program folder, which is the test directory here.
  EXPECT_EQ(a.Folder(), dir.path());
  a.SetFolder(dir / "arc/2007");
  a.SetRaceDate(day);
  EXPECT_EQ(a.ArchivePath(), dir / "arc/2007/spat4_20070313.lzh");
  ASSERT_TRUE(a.Archive(data));
  EXPECT_EQ(Names(a.ArchivePath()), (std::vector<std::string>{"KaisaiInfo.KAI", "大井01R出馬表.RF"}));

  // The same day again, with a new file: the same archive gains it.
  dir.Write("data/2007/03月13日/大井01R成績.SEI", "results");
  // The existing archive is reused and gains the new results file while keeping both earlier
  // members.
  ASSERT_TRUE(a.Archive(data));
  EXPECT_EQ(Names(a.ArchivePath()),
            (std::vector<std::string>{"KaisaiInfo.KAI", "大井01R出馬表.RF", "大井01R成績.SEI"}));
  // Both runs succeeded, so nothing was logged.
  EXPECT_EQ(Log(), "");
}

TEST_F(ArchiveFixture, NothingToArchiveWritesNothingAndLogsWhy) {
  clsArchive a(env);
  a.SetFolder(dir / "arc");
  EXPECT_FALSE(a.Archive(data));  // no date: not even a log line
  EXPECT_EQ(Log(), "");

  a.SetRaceDate(day);
  // Once a date is set, a missing day folder fails, creates no archive and logs a line naming the
  // day folder.
  EXPECT_FALSE(a.Archive(data));  // no day folder
  EXPECT_FALSE(std::filesystem::exists(a.ArchivePath()));
  EXPECT_NE(Log().find("\"Archive\",\"0\""), std::string::npos);
  EXPECT_NE(Log().find("03月13日"), std::string::npos);
}

}  // namespace
}  // namespace velmora
