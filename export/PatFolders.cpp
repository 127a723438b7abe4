#include "export/PatFolders.h"

#include "core/AtomicFile.h"
#include "core/SameFolder.h"

namespace velmora {
namespace {

std::string WithoutTrailingSeparators(std::string_view folder) {
  std::string text(folder);
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

std::string_view PatLayoutName(std::int32_t layout) { return layout == 1 ? "PAT98形式" : "PAT V50形式"; }

std::string PatFolderClash(const Settings& settings, std::int32_t layout, const std::filesystem::path& folder) {
  const bool otherOn = (layout == 1 ? settings.PAT2 : settings.PAT1) == 1;
  const std::string& otherFolder = layout == 1 ? settings.Output2 : settings.Output1;
  if (!otherOn || !SameFolder(folder, PathFromUtf8(otherFolder))) return {};
  return PatFolderClashText(PathToUtf8(folder.lexically_normal()));
}

std::string PatFolderClash(const Settings& settings) {
  if (settings.PAT1 != 1) return {};
  return PatFolderClash(settings, 1, PathFromUtf8(settings.Output1));
}

std::string PatFolderClashText(std::string_view folder) {
  const std::string base = WithoutTrailingSeparators(folder);
  return "PAT98形式とPAT V50形式の出力フォルダが同じです: " + base +
         "\n同じ名前のファイルが上書きされるため、PATファイルは出力しませんでした。"
         "\nｵﾌﾟｼｮﾝの「環境設定」で、形式ごとに別のフォルダを指定してください（例: " +
         base + "/PAT98 と " + base + "/PATV50）。";
}

}  // namespace velmora
