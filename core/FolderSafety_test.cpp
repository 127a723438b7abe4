#include "core/FolderSafety.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/AtomicFile.h"
#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

// As ssh does for its keys: a program folder or settings file that others
// can write, or that another user owns, is refused with the path and the
// command that mends it; modes are set with chmod, so the test holds when
// run as root.
TEST(FolderSafety, FoldersAndSettingsFilesOthersCanWriteAreRefused) {
  enum class Owner { Me, Other, MeInASharedGroup };
  struct Case {
    const char* name;
    mode_t folderMode;
    int settingsMode;  // -1: no settings file; -2: the settings file is a link
    Owner owner;
    const char* problem;  // nullptr: safe
  };
  const Case cases[] = {
      {"owner only", 0700, 0600, Owner::Me, nullptr},
      {"readable by all", 0755, 0644, Owner::Me, nullptr},
      {"a first run", 0700, -1, Owner::Me, nullptr},
      {"group-writable folder", 0775, 0600, Owner::MeInASharedGroup,
       "は他のユーザーも書き込めます (パーミッション 0775)。"},
      {"world-writable folder", 0757, -1, Owner::Me, "chmod go-w "},
      {"sticky world-writable folder", 01777, 0600, Owner::Me, "(パーミッション 1777)"},
      {"group-writable settings file", 0700, 0660, Owner::MeInASharedGroup, "chmod 600 "},
      {"world-writable settings file", 0755, 0602, Owner::Me, "(パーミッション 0602)"},
      {"settings file is a link", 0700, -2, Owner::Me, "はシンボリックリンクです"},
      {"settings file of another user", 0700, 0600, Owner::Other, "の所有者が別のユーザー (uid 4242) です"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const ProgramFolder folder(dir / "velmora");
    std::filesystem::create_directory(folder.Root());
    const auto elsewhere = dir.Write("elsewhere.ini", "[PrivateInfo]\r\nID=1\r\n");
    if (c.settingsMode == -2) std::filesystem::create_symlink(elsewhere, folder.SettingsFile());
    if (c.settingsMode >= 0) {
      dir.Write("velmora/Spat4Velmora.INI", "[PrivateInfo]\r\nID=1\r\n");
      ASSERT_EQ(::chmod(folder.SettingsFile().c_str(), static_cast<mode_t>(c.settingsMode)), 0);
    }
    if (c.owner == Owner::Other) {
      if (::geteuid() != 0) continue;  // only root can give a file away
      ASSERT_EQ(::chown(folder.SettingsFile().c_str(), 4242, 4242), 0);
    }
    if (c.owner == Owner::MeInASharedGroup) {
      // A group with no entry is nobody's private group.
      if (::geteuid() != 0) continue;
      ASSERT_EQ(::chown(folder.Root().c_str(), ::geteuid(), 4242), 0);
      if (c.settingsMode >= 0) {
        ASSERT_EQ(::chown(folder.SettingsFile().c_str(), ::geteuid(), 4242), 0);
      }
    }
    ASSERT_EQ(::chmod(folder.Root().c_str(), c.folderMode), 0);
    const std::string problem = ProgramFolderProblem(folder);
    if (!c.problem) {
      EXPECT_EQ(problem, "");
      continue;
    }
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    const bool aboutFile = c.settingsMode == -2 || (c.folderMode & 022) == 0;
    const auto named = aboutFile ? folder.SettingsFile() : folder.Root();
    EXPECT_NE(problem.find(PathToUtf8(named)), std::string::npos) << problem;
  }
  // A umask of 002 with a private group (the group of the user's own name,
  // nobody else in it) makes folders group-writable: nobody else can write.
  if (IsPrivateGroup(::geteuid(), ::getegid())) {
    test::TempDir dir;
    const ProgramFolder folder(dir / "velmora");
    std::filesystem::create_directory(folder.Root());
    dir.Write("velmora/Spat4Velmora.INI", "[PrivateInfo]\r\nID=1\r\n");
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0775), 0);
    ASSERT_EQ(::chmod(folder.SettingsFile().c_str(), 0660), 0);
    EXPECT_EQ(ProgramFolderProblem(folder), "");
  }
  EXPECT_FALSE(IsPrivateGroup(::geteuid(), 4242));
  // A program folder not made yet is made safe later.
  test::TempDir dir;
  EXPECT_EQ(ProgramFolderProblem(ProgramFolder(dir / "not/yet")), "");
}

}  // namespace
}  // namespace velmora
