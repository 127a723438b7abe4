#include "program/ActionMessages.h"

#include <gtest/gtest.h>

#include "export/PatFolders.h"

namespace velmora {
namespace {

// The PAT export of every race says how many races it wrote and where, or
// the one reason that explains why nothing was written.
TEST(ActionMessages, PatExportCountsTheRacesOrSaysWhyNone) {
  MeetingTable none;
  MeetingTable day;
  KaisaiRecord k;
  k.Date = DateTime::FromDate(2024, 5, 20);
  day.Replace({k});
  Settings both;
  both.PAT1 = 1;
  both.PAT2 = 1;
  both.Output1 = "/pat/98";
  both.Output2 = "/pat/v50";
  Settings off;
  off.PAT1 = 0;
  off.PAT2 = 0;

  struct Case {
    int races;
    const Settings& settings;
    const MeetingTable& meetings;
    const char* expected;
  };
  const Case cases[] = {
      {12, both, day, "12レース分のファイルをPAT98形式（/pat/98）、PAT V50形式（/pat/v50）に出力しました"},
      {0, both, none, "開催情報がありません"},
      {0, off, day, "PAT98形式もPAT V50形式も選ばれていません"},
      {0, both, day, "出力できるオッズ・出馬表・成績のファイルがないか"},
  };
  for (const Case& c : cases) {
    const std::string text = PatAllDataText(c.races, c.settings, c.meetings);
    EXPECT_EQ(text.rfind("一括出力が終了しました\n", 0), 0u) << text;
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    EXPECT_EQ(text.find("出力したファイルはありません") == std::string::npos, c.races > 0) << text;
  }
}

// Both layouts on with one folder (the first-run folders): the export of
// every race stops and says what to do, whatever else is missing.
TEST(ActionMessages, PatExportIntoOneFolderSaysWhatToDo) {
  MeetingTable none;
  Settings s;
  s.PAT1 = s.PAT2 = 1;
  s.Output1 = s.Output2 = "/home/u/velmora";
  EXPECT_EQ(PatAllDataText(0, s, none), "一括出力を中止しました\n" + PatFolderClashText("/home/u/velmora"));
}

TEST(ActionMessages, AnActionKeptFromWritingSaysWhoWrites) {
  EXPECT_EQ(FolderBusyText("開催情報のダウンロード",
                           "プログラムフォルダ /p は別のプロセス (PID 7, download) が書き込み中です。"),
            "開催情報のダウンロードを行いませんでした（何も書き込んでいません）。\n"
            "プログラムフォルダ /p は別のプロセス (PID 7, download) が書き込み中です。");
}

TEST(ActionMessages, ArchiveNamesItsFileOrWhyThereIsNone) {
  EXPECT_EQ(ArchiveText(true, "/arc/2024/spat4_20240520.lzh"),
            "アーカイブを作成しました\n/arc/2024/spat4_20240520.lzh");
  EXPECT_NE(ArchiveText(false, {}).find("開催情報がありません"), std::string::npos);
  EXPECT_NE(ArchiveText(false, "/arc/2024/spat4_20240520.lzh").find("/arc/2024/spat4_20240520.lzh"), std::string::npos);
}

}  // namespace
}  // namespace velmora
