#include "core/ProgramFolder.h"

#include <gtest/gtest.h>

#include "core/AtomicFile.h"
#include "core/Settings.h"
#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

// Writers and readers take the data folder from one rule: the setting while
// it names a folder, the default one beside the settings otherwise.
TEST(ProgramFolder, DataFolderFallsBackOnlyWhileTheSettingNamesNoFolder) {
  test::TempDir dir;
  const ProgramFolder folder(dir.path());
  std::filesystem::create_directories(dir / "elsewhere");
  dir.Write("a-file", "x");
  struct Case {
    std::string setting;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {"", dir / "data"},
      {PathToUtf8(dir / "elsewhere"), dir / "elsewhere"},
      {PathToUtf8(dir / "elsewhere") + "/", dir / "elsewhere/"},
      {PathToUtf8(dir / "gone"), dir / "data"},    // an unplugged drive
      {PathToUtf8(dir / "a-file"), dir / "data"},  // not a folder
  };
  for (const Case& c : cases) {
    Settings s;
    s.Data = c.setting;
    EXPECT_EQ(folder.DataFolder(s), c.expected) << c.setting;
  }
  Settings s;
  EXPECT_EQ(folder.ArchiveFolder(s), dir / "archive");
  s.Archive = "/mnt/arc";
  EXPECT_EQ(folder.ArchiveFolder(s), "/mnt/arc");
}

TEST(ProgramFolder, NamesEveryPartOnce) {
  const ProgramFolder folder("/p");
  EXPECT_EQ(folder.SettingsFile(), "/p/Spat4Velmora.INI");
  EXPECT_EQ(folder.SiteFile(), "/p/Site.ini");
  EXPECT_EQ(folder.TimeEventProfile(), "/p/VelmoraTimeEvent.txt");
  EXPECT_EQ(folder.LogFolder(), "/p/log");
  EXPECT_EQ(folder.SavedPages(), "/p/spat4");
  EXPECT_EQ(folder.DefaultData(), "/p/data");
  EXPECT_EQ(ProgramFolder::FolderText("/p/data/"), "/p/data");
  EXPECT_EQ(ProgramFolder::FolderText("/p//x/../data"), "/p/data");
  EXPECT_EQ(ProgramFolder::FolderText("/"), "/");
}

}  // namespace
}  // namespace velmora
