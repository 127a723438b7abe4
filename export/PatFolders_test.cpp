#include "export/PatFolders.h"

#include <gtest/gtest.h>

#include "core/AtomicFile.h"
#include "core/testsupport/TempDir.h"

namespace velmora {
namespace {

TEST(PatFolders, TheLayoutsNeverShareAFolderWhileBothAreOn) {
  test::TempDir dir;
  const std::string root = PathToUtf8(dir.path());
  std::filesystem::create_directories(dir / "pat");
  std::filesystem::create_directory_symlink(dir / "pat", dir / "link");
  // `same`: the two folders are one. The layouts clash when both are on.
  const struct {
    const char* name;
    std::string output1, output2;
    bool same;
  } folders[] = {
      {"first-run folders", root, root, true},
      {"folders apart", root + "/pat98", root + "/patv50", false},
      {"trailing separator", root + "/pat", root + "/pat/", true},
      {"dot and dot-dot", root + "/pat", root + "/x/../pat/.", true},
      {"a link to the folder", root + "/pat", root + "/link", true},
      {"not made yet", root + "/new/98", root + "/new/98/", true},
      {"one inside the other", root + "/pat", root + "/pat/v50", false},
  };
  const int switches[][2] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}, {1, 2}};  // only 1 switches a layout on
  for (const auto& f : folders) {
    for (const auto& on : switches) {
      SCOPED_TRACE(std::string(f.name) + " PAT1=" + std::to_string(on[0]) + " PAT2=" + std::to_string(on[1]));
      Settings s;
      s.PAT1 = on[0];
      s.PAT2 = on[1];
      s.Output1 = f.output1;
      s.Output2 = f.output2;
      EXPECT_EQ(!PatFolderClash(s).empty(), f.same && on[0] == 1 && on[1] == 1);
      // A layout's own folder is refused while the other layout is on there.
      EXPECT_EQ(!PatFolderClash(s, 1, PathFromUtf8(f.output1)).empty(), f.same && on[1] == 1);
      EXPECT_EQ(!PatFolderClash(s, 2, PathFromUtf8(f.output2)).empty(), f.same && on[0] == 1);
    }
  }
}

// One layout asked for alone (velmora-cli export) is refused only where the
// other layout, switched on, writes, whether or not its own switch is on.
TEST(PatFolders, OneLayoutIsKeptOutOfTheOtherLayoutsFolder) {
  Settings s;
  s.Output1 = "/pat/98";
  s.Output2 = "/pat/v50";
  s.PAT1 = 0;
  s.PAT2 = 1;
  EXPECT_FALSE(PatFolderClash(s, 1, "/pat/v50/").empty());
  EXPECT_TRUE(PatFolderClash(s, 1, "/pat/98").empty());
  EXPECT_TRUE(PatFolderClash(s, 2, "/pat/98").empty()) << "PAT98 is off";
  s.PAT1 = 1;
  EXPECT_FALSE(PatFolderClash(s, 2, "/pat/98").empty());
}

TEST(PatFolders, TheMessageNamesTheFolderAndSaysWhatToDo) {
  EXPECT_EQ(PatFolderClashText("/home/u/velmora/"),
            "PAT98形式とPAT V50形式の出力フォルダが同じです: /home/u/velmora\n"
            "同じ名前のファイルが上書きされるため、PATファイルは出力しませんでした。\n"
            "ｵﾌﾟｼｮﾝの「環境設定」で、形式ごとに別のフォルダを指定してください（例: /home/u/velmora/PAT98 と "
            "/home/u/velmora/PATV50）。");
}

}  // namespace
}  // namespace velmora
