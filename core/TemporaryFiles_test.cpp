/*
 * Tests the naming of temporary files and the removal of leftovers. A forked child that has
 * already exited supplies the process id of a finished writer, and the test's own id stands for a
 * writer still running. Each case builds files under a fresh temporary folder, runs a removal
 * call, and then compares what remains.
 */
#include "core/TemporaryFiles.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "core/AtomicFile.h"
#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

// The id of a process that has ended.
long EndedProcess() {
  // The child exits at once and waitpid reaps it, so no process holds this id afterwards unless
  // the system hands it out again.
  const pid_t child = ::fork();
  // _exit skips the parent's copied atexit handlers and gtest state in the child.
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

TEST(TemporaryFiles, NamesAreUnpredictableAndTellTheirProcess) {
  std::set<std::string> names;
  for (int i = 0; i < 50; ++i) {
    const std::string name = TemporaryFileName("大井05R出馬表.RF");
    EXPECT_EQ(name.rfind("大井05R出馬表.RF.tmp" + std::to_string(::getpid()) + "-", 0), 0u) << name;
    EXPECT_EQ(TemporaryFileOwner(name), ::getpid()) << name;
    names.insert(name);
  }
  // Fifty calls give fifty different names, so the random part changes every time.
  EXPECT_EQ(names.size(), 50u);
  // The accepted form is a non-empty name, ".tmp", digits, a dash, then 1 to 12 letters or digits.
  // "abcdefghijklm" has 13, so it is rejected.
  const std::pair<const char*, std::optional<long>> cases[] = {
      {"spat4_20261213.lzh.tmp4242-7", 4242},  // an earlier version's name
      {"Spat4Velmora.INI.tmp17-AbC123xyZ789", 17},
      {"x.tmp12-", std::nullopt},
      {"x.tmp-12", std::nullopt},
      {".tmp12-ab", std::nullopt},
      {"x.tmpa2-ab", std::nullopt},
      {"x.tmp12-a.b", std::nullopt},
      {"x.tmp12-abcdefghijklm", std::nullopt},  // longer than the program makes
      {"notes.tmp.txt", std::nullopt},
      {"大井05R出馬表.RF", std::nullopt},
  };
  for (const auto& [name, owner] : cases) EXPECT_EQ(TemporaryFileOwner(name), owner) << name;
}

// After a killed write: only the program's own names, only regular files,
// only of processes that have ended, never through a link, and only as
// deep as asked.
TEST(TemporaryFiles, LeftoversOfEndedProcessesAreRemoved) {
  test::TempDir dir;
  const std::string ended = std::to_string(EndedProcess());
  const std::string live = std::to_string(::getpid());
  const auto victim = dir.Write("elsewhere/victim.txt", "keep");
  const auto elsewhere = dir.Write("elsewhere/x.RF.tmp" + ended + "-abc", "keep");
  dir.Write("p/archive/2026/spat4_20261213.lzh.tmp" + ended + "-3", std::string(1 << 20, 'x'));
  dir.Write("p/Spat4Velmora.INI.tmp" + ended + "-Qw3rTy7uI9oP", "[PrivateInfo]");
  dir.Write("p/data/2026/12月13日/大井05R出馬表.RF.tmp" + ended + "-k2", "x");
  dir.Write("p/data/2026/12月13日/timeline/deeper/x.tmp" + ended + "-k2", "x");  // below the depth asked
  dir.Write("p/schedule2026.txt.tmp" + live + "-abc", "a write under way");
  dir.Write("p/Spat4Velmora.INI", "[PrivateInfo]");
  dir.Write("p/notes.tmp.txt", "the user's");
  // This link has a leftover's name but is not a regular file, so it must stay, and so must the
  // file it points to.
  std::filesystem::create_symlink(victim, dir / ("p/link.tmp" + ended + "-abc"));
  // This link leads to a folder holding an ended process's leftover, and the walk must not follow
  // it.
  std::filesystem::create_symlink(dir / "elsewhere", dir / "p/data/linked");
  std::filesystem::create_directories(dir / ("p/folder.tmp" + ended + "-abc"));

  // In p only the settings file's leftover matches. The live process's file, the link and the
  // folder named like a leftover are kept.
  EXPECT_EQ(RemoveLeftoverTemporaries(dir / "p", 0), 1u);  // the settings file's
  // Depth 1 reaches archive/2026 and its 1 MiB leftover.
  EXPECT_EQ(RemoveLeftoverTemporaries(dir / "p/archive", 1), 1u);
  EXPECT_EQ(RemoveLeftoverTemporaries(dir / "p/data", 3), 1u);
  EXPECT_EQ(RemoveLeftoverTemporaries(dir / "missing", 3), 0u);

  std::set<std::string> left;
  // recursive_directory_iterator does not follow directory links by default, so p/data/linked is
  // listed but nothing inside it.
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
    left.insert(PathToUtf8(e.path().lexically_relative(dir.path())));
  const std::set<std::string> expected = {"elsewhere",
                                          "elsewhere/victim.txt",
                                          "elsewhere/x.RF.tmp" + ended + "-abc",
                                          "p",
                                          "p/archive",
                                          "p/archive/2026",
                                          "p/data",
                                          "p/data/2026",
                                          "p/data/2026/12月13日",
                                          "p/data/2026/12月13日/timeline",
                                          "p/data/2026/12月13日/timeline/deeper",
                                          "p/data/2026/12月13日/timeline/deeper/x.tmp" + ended + "-k2",
                                          "p/data/linked",
                                          "p/schedule2026.txt.tmp" + live + "-abc",
                                          "p/Spat4Velmora.INI",
                                          "p/notes.tmp.txt",
                                          "p/link.tmp" + ended + "-abc",
                                          "p/folder.tmp" + ended + "-abc"};
  EXPECT_EQ(left, expected);
  EXPECT_EQ(test::TempDir::Read(victim), "keep");
  EXPECT_EQ(test::TempDir::Read(elsewhere), "keep");
}

// In a data folder only the day folders changed lately are walked: the
// leftover of today's killed download goes, a day folder untouched for
// months is not read at all.
TEST(TemporaryFiles, InADataFolderOnlyRecentDaysAreWalked) {
  test::TempDir dir;
  const std::string ended = std::to_string(EndedProcess());
  const std::vector<std::string> gone = {
      "schedule2026.txt.tmp" + ended + "-a",
      "2026/x.tmp" + ended + "-b",
      "2026/12月13日/大井05R出馬表.RF.tmp" + ended + "-c",
      "2026/12月13日/timeline/05R.tmp" + ended + "-d",
  };
  const std::string old = "2026/08月01日/大井05R出馬表.RF.tmp" + ended + "-e";
  for (const std::string& f : gone) dir.Write(f, "x");
  dir.Write(old, "x");
  const auto months = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 120);
  std::filesystem::last_write_time(dir / "2026/08月01日", months);
  // Four leftovers go: the data folder's own, the year folder's, the recent day folder's, and the
  // one in that day's sub-folder.
  EXPECT_EQ(RemoveLeftoverTemporariesOfRecentDays(dir.path(), std::chrono::hours(24 * 40)), gone.size());
  for (const std::string& f : gone) EXPECT_FALSE(std::filesystem::exists(dir / f)) << f;
  EXPECT_TRUE(std::filesystem::exists(dir / old));
}

}  // namespace
}  // namespace velmora
