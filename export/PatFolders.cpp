/*
 * Decides whether a PAT layout may write into a folder. One check compares the folder with the
 * folder of the other layout when that layout is switched on. The other scans the folder's .jra
 * files and tells each file's layout from its prefix and byte size, using the kSizes table. Each
 * check returns an empty string when writing may go ahead. Otherwise it returns the message built
 * by the matching *ClashText function, which shows the folder without trailing separators.
 */
#include "export/PatFolders.h"

#include <array>

#include "core/AtomicFile.h"
#include "core/SameFolder.h"
#include "export/PatFormat.h"
#include "export/PatKaisaiFile.h"
#include "export/PatOddsFile.h"
#include "export/PatSeisekiFile.h"

namespace velmora {
namespace {

std::string WithoutTrailingSeparators(std::string_view folder) {
  std::string text(folder);
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// The sizes of the files whose layouts differ, the final CR included; 0
// where a layout writes no such file.
struct LayoutSizes {
  std::string_view prefix;
  std::uintmax_t pat98;
  std::uintmax_t v50;
};
constexpr std::uintmax_t kOddsHeader = PatOddsFile::kHeaderSize;
constexpr std::uintmax_t kResultsHeader = PatSeisekiFile::kHeaderSize;
// Each size is the header plus the body plus 1 for the final CR. For Uy- the extra 2 are "A" and
// CR, giving 653 for PAT98 and 667 for PAT V50. A 0 in pat98 marks a prefix that only PAT V50
// writes.
constexpr std::array<LayoutSizes, 6> kSizes{{
    {"Zo-", kOddsHeader + 685 + 1, kOddsHeader + 718 + 1},
    {"Uo-", kOddsHeader + 3828 + 1, kOddsHeader + 3850 + 1},
    {"So-", 0, kOddsHeader + 3684 + 1},
    {"Yo-", 0, kOddsHeader + 12252 + 1},
    {"Ks-", kResultsHeader + 621 + 1, kResultsHeader + 758 + 1},
    {"Uy-", PatKaisaiFile::kPat98RecordSize + 2, PatKaisaiFile::kV50RecordSize + 2},  // record, "A", CR
}};

// Only ASCII letters are lowered, so other bytes compare as they stand; this is why "ZO-3D3B.JRA"
// matches "Zo-" and ".jra".
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Lower(s[i]) != Lower(prefix[i])) return false;
  return true;
}

bool EndsNoCase(std::string_view s, std::string_view suffix) {
  // The tail is compared through StartsNoCase; a name shorter than the suffix never matches.
  return s.size() >= suffix.size() && StartsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

}  // namespace

// Any value other than 1 is named as PAT V50.
std::string_view PatLayoutName(std::int32_t layout) { return layout == 1 ? "PAT98形式" : "PAT V50形式"; }

std::string PatFolderClash(const Settings& settings, std::int32_t layout, const std::filesystem::path& folder) {
  // Only a switch value of exactly 1 counts as on, so 0 and 2 both leave the other layout off. The
  // other layout is PAT2 with Output2 for layout 1, and PAT1 with Output1 otherwise.
  const bool otherOn = (layout == 1 ? settings.PAT2 : settings.PAT1) == 1;
  const std::string& otherFolder = layout == 1 ? settings.Output2 : settings.Output1;
  if (!otherOn || !SameFolder(folder, PathFromUtf8(otherFolder))) return {};
  return PatFolderClashText(PathToUtf8(folder.lexically_normal()));
}

std::string PatFolderClash(const Settings& settings) {
  // With PAT98 off there is nothing to clash with. Otherwise PAT98's folder is checked from its
  // side, which still needs PAT2 on and the same folder.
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

std::int32_t PatFileLayout(std::string_view fileName, std::uintmax_t size) {
  // Names not ending in ".jra" in any case tell nothing. "De-" and "UT-" match no prefix in the
  // table, so they fall through to 0.
  if (!EndsNoCase(fileName, ".jra")) return 0;
  for (const LayoutSizes& k : kSizes) {
    if (!StartsNoCase(fileName, k.prefix)) continue;
    if (k.pat98 == 0) return kPatV50;  // only PAT V50 writes it, whatever its size
    if (size == k.pat98) return kPat98;
    if (size == k.v50) return kPatV50;
    // A known prefix with a size neither layout writes gives 0, rather than guessing a layout. For
    // example, "Zo-3D3B.jra" of 20000 bytes gives 0.
    return 0;
  }
  return 0;
}

std::optional<std::string> OtherLayoutFile(std::int32_t layout, const std::filesystem::path& folder) {
  const std::int32_t other = layout == kPat98 ? kPatV50 : kPat98;
  std::error_code ec;
  // Errors are reported through ec instead of throwing. A missing folder sets ec, so the loop
  // never runs and the result is nullopt. The first matching entry in directory order is returned.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = PathToUtf8(it->path().filename());
    if (!EndsNoCase(name, ".jra")) continue;
    std::error_code fe;
    // Entries that are not regular files, or whose status or size cannot be read, are skipped
    // rather than stopping the scan.
    if (!it->is_regular_file(fe)) continue;
    const std::uintmax_t size = it->file_size(fe);
    if (!fe && PatFileLayout(name, size) == other) return name;
  }
  return std::nullopt;
}

std::string PatFolderHoldsOtherLayout(std::int32_t layout, const std::filesystem::path& folder) {
  const std::optional<std::string> file = OtherLayoutFile(layout, folder);
  if (!file) return {};
  return PatLayoutClashText(layout, PathToUtf8(folder.lexically_normal()), *file);
}

std::string PatLayoutClashText(std::int32_t layout, std::string_view folder, std::string_view file) {
  const std::string base = WithoutTrailingSeparators(folder);
  const std::string_view mine = PatLayoutName(layout);
  const std::string_view theirs = PatLayoutName(layout == kPat98 ? kPatV50 : kPat98);
  // The suggested subfolder is named after the layout being refused, not the one already in the
  // folder.
  const std::string sub = layout == kPat98 ? "PAT98" : "PATV50";
  return "出力フォルダには" + std::string(theirs) + "のPATファイルがあります: " + base + "（" + std::string(file) +
         " など）\n" + std::string(mine) + "で出力すると同じ名前のファイルが上書きされるため、" + std::string(mine) +
         "のPATファイルは出力しませんでした。\nｵﾌﾟｼｮﾝの「環境設定」で" + std::string(mine) +
         "の出力フォルダを別のフォルダにしてください（例: " + base + "/" + sub + "）。" + std::string(theirs) +
         "のファイルが不要なら、削除してから出力してください。";
}

}  // namespace velmora
