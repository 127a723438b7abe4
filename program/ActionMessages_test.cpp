/*
 * Checks the texts of ActionMessages.h against settings, meeting tables and download summaries
 * built by hand. Most tests run a table of cases through one loop, so each case names only the
 * part of the text that sets it apart. Whole texts are compared exactly only for the folder clash,
 * the busy folder and the written archive. The download pass test looks for its expected parts in
 * order, each search starting where the last one was found.
 */
#include "program/ActionMessages.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/clsHorseRace.h"
#include "export/PatFolders.h"

namespace velmora {
namespace {

// The PAT export of every race says how many races it wrote and where, or
// the one reason that explains why nothing was written.
TEST(ActionMessages, PatExportCountsTheRacesOrSaysWhyNone) {
  // `none` stays empty, so the cases that use it stand for a day without meetings.
  MeetingTable none;
  MeetingTable day;
  KaisaiRecord k;
  k.Date = DateTime::FromDate(2024, 5, 20);
  day.Replace({k});
  // Both layouts on with two different folders, so in the cases that use it the race count and the
  // meetings decide the text.
  Settings both;
  both.PAT1 = 1;
  both.PAT2 = 1;
  both.Output1 = "/pat/98";
  both.Output2 = "/pat/v50";
  // Neither layout chosen; its folders are left as they default.
  Settings off;
  off.PAT1 = 0;
  off.PAT2 = 0;

  // Each case holds references to the settings and tables above, which outlive the array and the
  // loop.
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
    // rfind at position 0 tests that the text starts with the heading: every case here, even one
    // that wrote nothing, begins with "一括出力が終了しました".
    EXPECT_EQ(text.rfind("一括出力が終了しました\n", 0), 0u) << text;
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    // The "no files written" sentence is absent exactly when races is above 0, so 12 races never
    // carries it and every 0-race case does.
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
  // With one folder for both layouts the clash wins over the missing meetings: the text is the
  // abort heading plus PatFolderClashText and nothing else.
  EXPECT_EQ(PatAllDataText(0, s, none), "一括出力を中止しました\n" + PatFolderClashText("/home/u/velmora"));
}

TEST(ActionMessages, AnActionKeptFromWritingSaysWhoWrites) {
  // The lock's refusal is passed through unchanged, on its own line after the sentence that names
  // the action.
  EXPECT_EQ(FolderBusyText("開催情報のダウンロード",
                           "プログラムフォルダ /p は別のプロセス (PID 7, download) が書き込み中です。"),
            "開催情報のダウンロードを行いませんでした（何も書き込んでいません）。\n"
            "プログラムフォルダ /p は別のプロセス (PID 7, download) が書き込み中です。");
}

TEST(ActionMessages, ArchiveNamesItsFileOrWhyThereIsNone) {
  EXPECT_EQ(ArchiveText(true, "/arc/2024/spat4_20240520.lzh"),
            "アーカイブを作成しました\n/arc/2024/spat4_20240520.lzh");
  // With nothing written and no path the text falls back to the missing meetings; with a path it
  // still names that path.
  EXPECT_NE(ArchiveText(false, {}).find("開催情報がありません"), std::string::npos);
  EXPECT_NE(ArchiveText(false, "/arc/2024/spat4_20240520.lzh").find("/arc/2024/spat4_20240520.lzh"), std::string::npos);
}

// After a pass the windows say what kept it from running, or how many
// downloads failed, which first (with its race), why and what to do.
TEST(ActionMessages, DownloadPassSaysWhatFailedAndWhatToDo) {
  MeetingTable day;
  KaisaiRecord k;
  k.Date = DateTime::FromDate(2024, 5, 20);
  k.Course = 42;
  day.Replace({k});
  // Builds a FetchResult that failed with the given outcome, HTTP status and detail.
  auto failed = [](FetchOutcome why, long status, std::string detail) {
    FetchResult r;
    r.Fail(why, status, std::move(detail));
    return r;
  };
  // A pass that logged in and asked for three downloads; converted is what the failures leave,
  // e.g. one failure gives 2.
  auto ran = [](std::vector<DownloadFailure> failures) {
    DownloadSummary s;
    s.loggedIn = true;
    s.requested = 3;
    s.converted = 3 - static_cast<int>(failures.size());
    s.failures = std::move(failures);
    return s;
  };
  // A pass refused because the folder is busy; its refusal must reappear in the long message.
  DownloadSummary busy;
  busy.refused = busy.folderBusy = true;
  busy.refusal = "ダウンロードを行いませんでした（何も書き込んでいません）。";
  DownloadSummary login;
  login.loginFailure = "SPAT4のサイトに接続できませんでした（the site is unreachable）。";
  DownloadSummary cancelled = ran({});
  cancelled.cancelled = true;
  // The course name comes from GetCourse(42), the course set on the day's meeting above, so the
  // expected race names are not written out by hand.
  const std::string course = clsHorseRace().GetCourse(42);
  const struct {
    const char* what;
    DownloadSummary summary;
    std::string line;
    std::vector<std::string> said;  // in the message, in order
  } cases[] = {
      {"all converted", ran({}), "", {}},
      {"folder busy", busy, "ダウンロード中止（他のプロセスが書込中）", {busy.refusal}},
      {"login failed", login, "ダウンロード失敗（ログインできません）", {login.loginFailure}},
      {"cancelled", cancelled, "ダウンロードを中止しました", {"中止しました"}},
      {"one HTTP error",
       ran({{0, 5, RaceFileKind::Odds, failed(FetchOutcome::HttpStatus, 503, "")}}),
       "1件を取得できませんでした",
       {"1件のダウンロードに失敗しました", course + "05Rオッズ: ", "HTTP 503", "もう一度ダウンロードしてください"}},
      {"two failures: the first named",
       ran({{0, 2, RaceFileKind::Raceform, failed(FetchOutcome::NetworkFailure, 0, "the site is unreachable")},
            {0, 3, RaceFileKind::Seiseki, failed(FetchOutcome::ErrorPage, 0, "")}}),
       "2件を取得できませんでした",
       {"2件のダウンロードに失敗しました（最初は" + course + "02R出馬表）", "the site is unreachable",
        "ネットワークの接続を確認して"}},
  };
  for (const auto& c : cases) {
    // Names the case in any failure below it.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DownloadPassLine(c.summary), c.line);
    const std::string text = DownloadPassText(c.summary, day);
    // The long text is empty exactly when a case expects no parts, which here is only when all
    // three downloads were converted.
    EXPECT_EQ(text.empty(), c.said.empty()) << text;
    std::size_t at = 0;
    for (const std::string& part : c.said) {
      // Searching from the last match makes the order count: in the two-failure case the first
      // failure's reason must come after its race name.
      at = text.find(part, at);
      ASSERT_NE(at, std::string::npos) << part << " in " << text;
    }
  }
}

}  // namespace
}  // namespace velmora
