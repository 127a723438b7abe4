// The odds history after a download pass, and its two settings keys.
#include "program/HistoryUpdate.h"

#include <gtest/gtest.h>

#include "core/AtomicFile.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"
#include "program/SettingsFile.h"
#include "program/testsupport/SimOddsDay.h"

namespace velmora {
namespace {

TEST(HistoryUpdate, TheSettingsKeysAreWrittenOnlyWhenSetAndReadBack) {
  test::TempDir home;
  ProgramFolder folder(home.path());
  Settings s = DefaultSettings(folder);
  // With the default settings no [History] section is written.
  EXPECT_EQ(SettingsFileText(s, "").find("[History]"), std::string::npos);
  s.HistoryUpdate = 1;
  s.HistoryDb = "postgresql:///racing?host=/run/postgresql";
  const std::string text = SettingsFileText(s, "");
  // The keys follow UserURL= as their own [History] section with CRLF line ends, Update before Db,
  // and a comment line starting with ";" comes next.
  EXPECT_NE(text.find("UserURL=\r\n[History]\r\nUpdate=1\r\nDb=postgresql:///racing?host=/run/postgresql\r\n;"),
            std::string::npos)
      << text;
  // The text is stored as CP932 and read back through ReadSettingsFile to check that both keys
  // survive.
  ASSERT_TRUE(WriteFileAtomic(folder.SettingsFile(), text::EncodeCp932(text)));
  Settings read;
  std::string error;
  ASSERT_TRUE(ReadSettingsFile(folder, true, read, error)) << error;
  EXPECT_EQ(read.HistoryUpdate, 1);
  EXPECT_EQ(read.HistoryDb, s.HistoryDb);
}

TEST(HistoryUpdate, APassUpdatesTheDayOnlyWhenTheSettingsAsk) {
  test::SimOddsDay day;
  test::SimOddsDayOptions o;
  o.races = {1};
  o.snapshots = 2;
  ASSERT_TRUE(day.Make(o)) << day.Error();
  mMain& main = day.Main();
  main.Settings.HistoryUpdate = 0;
  // With HistoryUpdate at 0 nothing is imported and the default database file is not even created.
  EXPECT_TRUE(UpdateHistoryAfterPass(main).days.empty());
  EXPECT_FALSE(std::filesystem::exists(day.Home() / "history.sqlite3"));

  main.Settings.HistoryUpdate = 1;
  // The empty HistoryDb falls back to history.sqlite3 in the program folder.
  EXPECT_EQ(UpdateHistoryAfterPass(main).imported, 1);
  EXPECT_EQ(HistoryDatabase(main), (day.Home() / "history.sqlite3").string());
  ASSERT_TRUE(day.DownloadAgain(1));
  // Once the day's files have changed the next pass imports the day again; a pass with nothing new
  // counts it as unchanged.
  EXPECT_EQ(UpdateHistoryAfterPass(main).imported, 1);  // the changed day again
  EXPECT_EQ(UpdateHistoryAfterPass(main).unchanged, 1);
  auto opened = history::OpenHistory(HistoryDatabase(main), history::Access::ReadOnly);
  ASSERT_TRUE(opened) << opened.status.message;
  const auto r = opened.store->Query("SELECT count(*) FROM snapshots WHERE is_final = 0");
  ASSERT_TRUE(r.status) << r.status.message;
  // The store ends with three non-final snapshots after the changed day is imported again.
  EXPECT_EQ(r.table.Rows.at(0).at(0), "3");
}

}  // namespace
}  // namespace velmora
