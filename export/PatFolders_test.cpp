#include "export/PatFolders.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "core/AtomicFile.h"
#include "core/testsupport/TempDir.h"
#include "export/PatFormat.h"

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

// Every file the expected-file folders hold (both layouts of each race and
// of the meeting information) tells its layout, or none where the two
// layouts write alike.
TEST(PatFolders, EveryFileTellsItsLayout) {
  const std::filesystem::path data = VELMORA_TEST_DATA;
  int told = 0;
  for (const auto& race : std::filesystem::directory_iterator(data / "pat")) {
    for (const auto& folder : std::filesystem::directory_iterator(race.path())) {
      const std::string kind = PathToUtf8(folder.path().filename());
      const std::int32_t layout = kind.rfind("pat98", 0) == 0 ? kPat98 : kPatV50;
      const std::int32_t other = layout == kPat98 ? kPatV50 : kPat98;
      for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = PathToUtf8(file.path().filename());
        const bool alike = name.rfind("De-", 0) == 0 || name.rfind("UT-", 0) == 0;
        EXPECT_EQ(PatFileLayout(name, file.file_size()), alike ? 0 : layout) << kind << "/" << name;
        told += alike ? 0 : 1;
      }
      // A folder of one layout is refused to the other, never to its own.
      EXPECT_TRUE(OtherLayoutFile(other, folder.path())) << kind;
      EXPECT_FALSE(OtherLayoutFile(layout, folder.path())) << kind;
    }
  }
  EXPECT_GT(told, 40);
  // Other names and sizes tell nothing.
  for (auto [name, size] : std::initializer_list<std::pair<const char*, std::uintmax_t>>{
           {"Zo-3D3B.jra", 20000}, {"Zo-3D3B.txt", 828}, {"Ks-.jra", 0}, {"readme.jra", 828}})
    EXPECT_EQ(PatFileLayout(name, size), 0) << name;
  EXPECT_EQ(PatFileLayout("ZO-3D3B.JRA", 828), kPat98);
  EXPECT_EQ(PatFileLayout("So-3D3B.jra", 10), kPatV50);  // only PAT V50 writes it
}

TEST(PatFolders, TheLayoutMessageNamesTheFileAndSaysWhatToDo) {
  EXPECT_EQ(
      PatLayoutClashText(kPatV50, "/home/u/velmora/", "Zo-3D3B.jra"),
      "出力フォルダにはPAT98形式のPATファイルがあります: /home/u/velmora（Zo-3D3B.jra など）\n"
      "PAT V50形式で出力すると同じ名前のファイルが上書きされるため、PAT V50形式のPATファイルは出力しませんでした。\n"
      "ｵﾌﾟｼｮﾝの「環境設定」でPAT V50形式の出力フォルダを別のフォルダにしてください（例: /home/u/velmora/PATV50）。"
      "PAT98形式のファイルが不要なら、削除してから出力してください。");
  test::TempDir dir;
  EXPECT_EQ(PatFolderHoldsOtherLayout(kPat98, dir.path()), "");
  EXPECT_EQ(PatFolderHoldsOtherLayout(kPat98, dir / "missing"), "");
  dir.Write("So-3D3B.jra", "x");
  EXPECT_EQ(PatFolderHoldsOtherLayout(kPat98, dir.path()),
            PatLayoutClashText(kPat98, PathToUtf8(dir.path()), "So-3D3B.jra"));
  EXPECT_EQ(PatFolderHoldsOtherLayout(kPatV50, dir.path()), "");
}

}  // namespace
}  // namespace velmora
