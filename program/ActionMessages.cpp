#include "program/ActionMessages.h"

#include "core/AtomicFile.h"
#include "export/PatFolders.h"

namespace velmora {
namespace {

std::string Layouts(const Settings& s) {
  std::string text;
  if (s.PAT1 == 1) text += "PAT98形式（" + s.Output1 + "）";
  if (s.PAT1 == 1 && s.PAT2 == 1) text += "、";
  if (s.PAT2 == 1) text += "PAT V50形式（" + s.Output2 + "）";
  return text;
}

}  // namespace

std::string PatAllDataText(int races, const Settings& settings, const MeetingTable& meetings) {
  if (races > 0) {
    return "一括出力が終了しました\n" + std::to_string(races) + "レース分のファイルを" + Layouts(settings) +
           "に出力しました。";
  }
  std::string why;
  if (std::string clash = PatFolderClash(settings); !clash.empty()) {
    return "一括出力を中止しました\n" + clash;
  } else if (meetings.Count() == 0 || meetings[0].Date.IsEmpty()) {
    why = kNoMeetingsText;
  } else if (settings.PAT1 != 1 && settings.PAT2 != 1) {
    why = "PAT98形式もPAT V50形式も選ばれていません。ｵﾌﾟｼｮﾝの「環境設定」で選んでください。";
  } else {
    why = "出力できるオッズ・出馬表・成績のファイルがないか、出力フォルダに書き込めません（ログを参照）。";
  }
  return "一括出力が終了しました\n出力したファイルはありません。" + why;
}

std::string ArchiveText(bool written, const std::filesystem::path& path) {
  if (written) return "アーカイブを作成しました\n" + PathToUtf8(path);
  if (path.empty()) return "アーカイブを作成できませんでした。開催情報がありません。";
  return "アーカイブを作成できませんでした（ログを参照）。\n" + PathToUtf8(path) +
         "\nこの日のデータフォルダにファイルがないか、アーカイブに書き込めません。";
}

std::string FolderBusyText(std::string_view action, std::string_view refusal) {
  return std::string(action) + "を行いませんでした（何も書き込んでいません）。\n" + std::string(refusal);
}

}  // namespace velmora
