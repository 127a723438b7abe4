/*
 * Checks SameFolder against a temporary tree holding a folder, a folder inside it and a directory
 * link to the first, over pairs of names that differ by trailing separators, ".", "..", links and
 * folders not made yet. Each pair is tried in both orders, so the comparison must be symmetric. A
 * second test moves the working folder into the tree to show that relative names are resolved from
 * there, then moves it back.
 */
#include "core/SameFolder.h"

#include <gtest/gtest.h>

#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

TEST(SameFolder, NamesOfOneFolderAreTheSame) {
  test::TempDir dir;
  const auto root = dir.path();
  std::filesystem::create_directories(root / "pat" / "98");
  // The link lets the cases compare a name reached through a link with the folder itself.
  std::filesystem::create_directory_symlink(root / "pat", root / "link");
  struct Case {
    std::filesystem::path a, b;
    bool same;
  };
  const Case cases[] = {
      {root / "pat", root / "pat", true},
      {root / "pat", root.string() + "/pat/", true},
      {root / "pat", root.string() + "/pat//", true},
      {root / "pat", root / "pat" / ".", true},
      {root / "pat", root / "pat" / "98" / "..", true},
      {root / "pat", root / "link", true},                        // a link to it
      {root / "pat" / "98", root / "link" / "98", true},          // through a link
      {root / "new" / "v50", root / "new" / "." / "v50/", true},  // not made yet
      {root / "link" / "later", root / "pat" / "later", true},    // not made yet, below a link
      {root / "pat", root / "pat" / "98", false},
      {root / "pat" / "98", root / "pat" / "v50", false},
      {root / "PAT", root / "pat", false},  // names are case-sensitive here
      {"", "", true},
      {"", root, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameFolder(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(SameFolder(c.b, c.a), c.same) << c.b << " / " << c.a;
  }
}

TEST(SameFolder, ARelativeNameIsTakenFromTheWorkingFolder) {
  test::TempDir dir;
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  EXPECT_TRUE(SameFolder(".", dir.path()));
  EXPECT_TRUE(SameFolder("out/", dir.path() / "out"));
  // Restored so that later tests in the same process start from the working folder they had.
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace velmora
