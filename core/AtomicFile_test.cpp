#include "core/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

TEST(AtomicFile, ReplacesAndCreatesParents) {
  test::TempDir dir;
  auto p = dir / "a/b/大井01R出馬表.RF";
  ASSERT_TRUE(WriteFileAtomic(p, "one"));
  ASSERT_TRUE(WriteFileAtomic(p, "two"));
  EXPECT_EQ(test::TempDir::Read(p), "two");
  // nothing left beside it
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(p.parent_path())) {
    (void)e;
    ++n;
  }
  EXPECT_EQ(n, 1);
}

TEST(AtomicFile, ReadsRegularFilesWholeAndTellsMissingFromUnreadable) {
  test::TempDir dir;
  const auto file = dir / "大井05R単勝.htm";
  const std::string big(70000, 'x');  // more than one read's worth
  ASSERT_TRUE(WriteFileAtomic(file, big));
  std::string out = "stale";
  EXPECT_EQ(ReadRegularFile(file, out), FileRead::Read);
  EXPECT_EQ(out, big);
  EXPECT_EQ(ReadRegularFile(file, out, 69999), FileRead::Failed);  // larger than allowed
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(ReadRegularFile(file, out, 70000), FileRead::Read);
  EXPECT_EQ(ReadRegularFile(dir / "none.htm", out), FileRead::Missing);
  EXPECT_EQ(ReadRegularFile(dir / "none/x.htm", out), FileRead::Missing);
  EXPECT_EQ(ReadRegularFile(dir.path(), out), FileRead::Missing);  // a folder is no page
  ASSERT_TRUE(WriteFileAtomic(dir / "empty", ""));
  EXPECT_EQ(ReadRegularFile(dir / "empty", out, 0), FileRead::Read);
  EXPECT_TRUE(ReadFileBytes(file, out));
  if (::geteuid() != 0) {  // root reads anything
    std::filesystem::permissions(file, std::filesystem::perms::none);
    EXPECT_EQ(ReadRegularFile(file, out), FileRead::Failed);
    EXPECT_FALSE(ReadFileBytes(file, out));
  }
}

TEST(AtomicFile, FailureKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  test::TempDir dir;
  auto p = dir / "x.txt";
  ASSERT_TRUE(WriteFileAtomic(p, "old"));
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  std::string err;
  EXPECT_FALSE(WriteFileAtomic(p, "new", &err));
  EXPECT_FALSE(err.empty());
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(test::TempDir::Read(p), "old");
}

TEST(AtomicFile, FailedRenameLeavesNoTemporaryFile) {
  // The target is a non-empty folder: the rename fails, the folder and its
  // content stay, and no temporary file is left beside it.
  test::TempDir dir;
  dir.Write("target/inner.txt", "keep");
  std::string err;
  EXPECT_FALSE(WriteFileAtomic(dir / "target", "new", &err));
  EXPECT_NE(err.find("cannot replace"), std::string::npos) << err;
  EXPECT_EQ(test::TempDir::Read(dir / "target/inner.txt"), "keep");
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++n;
  }
  EXPECT_EQ(n, 1);
}

TEST(AtomicFile, OwnerOnly) {
  test::TempDir dir;
  auto p = dir / "Spat4Velmora.INI";
  ASSERT_TRUE(WriteFileAtomic(p, "[x]", nullptr, {.ownerOnly = true}));
  struct stat st {};
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Whatever the umask, no folder the program makes lets others write in it.
TEST(AtomicFile, FoldersAreNeverWritableByOthers) {
  test::TempDir dir;
  const mode_t old = ::umask(0);
  std::error_code ec;
  const bool made = CreateFolders(dir / "data/2024/05月20日", ec);
  const bool written = WriteFileAtomic(dir / "pat/98/Zo-x", "x");
  dir.Write("plain", "x");
  std::error_code blocked;
  const bool throughFile = CreateFolders(dir / "plain/sub", blocked);
  ::umask(old);
  ASSERT_TRUE(made) << ec.message();
  ASSERT_TRUE(written);
  EXPECT_FALSE(throughFile);
  EXPECT_EQ(blocked, std::errc::not_a_directory);
  EXPECT_TRUE(CreateFolders(dir / "data/2024", ec)) << ec.message();  // already there
  for (const char* folder : {"data", "data/2024", "data/2024/05月20日", "pat", "pat/98"}) {
    struct stat st {};
    ASSERT_EQ(::stat((dir / folder).c_str(), &st), 0) << folder;
    EXPECT_EQ(st.st_mode & 0777, 0755u) << folder;
  }
}

// Links planted where a write goes: at the names the temporary file once
// had (NAME.tmp<pid>-<n>) and at the file's own name. The write never goes
// through one: the other file keeps its bytes, and the target becomes a
// regular file of the owner's mode, whatever the umask.
TEST(AtomicFile, PlantedLinksAreNeverWrittenThrough) {
  test::TempDir dir;
  const auto victim = dir.Write("other/victim.txt", "theirs");
  const auto settings = dir / "Spat4Velmora.INI";
  for (int n = 0; n < 64; ++n) {
    std::filesystem::create_symlink(
        victim, dir / ("Spat4Velmora.INI.tmp" + std::to_string(::getpid()) + "-" + std::to_string(n)));
  }
  const auto schedule = dir / "schedule2026.txt";
  std::filesystem::create_symlink(victim, schedule);
  const mode_t old = ::umask(0);
  const bool wroteSettings = WriteFileAtomic(settings, "[PrivateInfo]\r\nID=1\r\n", nullptr, {.ownerOnly = true});
  const bool wroteSchedule = WriteFileAtomic(schedule, "2026/01/01,611201\r\n");
  ::umask(old);
  ASSERT_TRUE(wroteSettings);
  ASSERT_TRUE(wroteSchedule);
  EXPECT_EQ(test::TempDir::Read(victim), "theirs");
  for (const auto& [file, mode] : {std::pair{settings, 0600u}, std::pair{schedule, 0666u}}) {
    struct stat st {};
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << file;
    EXPECT_EQ(st.st_mode & 0777, mode) << file;
  }
  EXPECT_EQ(test::TempDir::Read(settings), "[PrivateInfo]\r\nID=1\r\n");
  // The planted links are still links, to the untouched file.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / ("Spat4Velmora.INI.tmp" + std::to_string(::getpid()) + "-0")));
}

}  // namespace
}  // namespace velmora
