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

}  // namespace
}  // namespace velmora
