// One writer per program folder, seen from the window program: while another
// process writes the folder, every writing action of the windows does
// nothing and says which process writes; the unattended timer logs it and
// tries at the next tick; once the folder is free, they work as before.
// Another process is played by a FolderLock of the test's own (flock keeps
// two opens of the lock file apart as it keeps two processes apart).
#include <gtest/gtest.h>

#include <unistd.h>

#include <QCheckBox>
#include <QPushButton>

#include "core/AtomicFile.h"
#include "core/FolderLock.h"
#include "core/RacePaths.h"
#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/clsHorseRace.h"
#include "core/testsupport/TempDir.h"
#include "tools/spat4sim/SimTestSite.h"
#include "ui/downloadlist/frmSelectINET.h"
#include "ui/main/AppActions.h"
#include "ui/main/frmMain.h"
#include "ui/testsupport/QtTestApp.h"

namespace velmora {
namespace {

struct WindowFolderLock : ::testing::Test {
  test::TempDir home;
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(DateTime::FromCivil({2024, 5, 20, 23, 0, 0}));
  spat4sim::SimTestSite sim;
  ScriptedUserInterface ui;
  Environment env{home.path(), *clock, ui};
  mMain m{env, ""};
  std::unique_ptr<AppActions> actions;
  std::unique_ptr<frmMain> window;
  FolderLock other;  // the other process

  void SetUp() override {
    test::QtApp();
    ASSERT_TRUE(sim.Start(5, DateTime::FromDate(2024, 5, 20), clock)) << sim.error;
    m.Settings.ID = 12345678;
    m.Settings.Birth = DateTime::FromDate(1970, 1, 1);
    m.Settings.PAT1 = m.Settings.PAT2 = 1;
    m.Settings.Output1 = PathToUtf8(home / "pat98");
    m.Settings.Output2 = PathToUtf8(home / "patv50");
    m.InitFolders();
    actions = std::make_unique<AppActions>(m, sim.site);
    actions->SetLockWait(std::chrono::milliseconds(100));
    window = std::make_unique<frmMain>(m, sim.site, *actions);
  }

  void HoldFolder() {
    std::string error;
    ASSERT_TRUE(other.Acquire(env.programFolder, "download", std::chrono::milliseconds(0), error)) << error;
  }
  // Every file below the program folder but the log and the lock files,
  // with its bytes: what the actions could have written.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(home.path())) {
      const std::string rel = PathToUtf8(std::filesystem::relative(e.path(), home.path()));
      if (!e.is_regular_file() || rel.rfind("log/", 0) == 0 || e.path().extension() == ".lock") continue;
      files[rel] = test::TempDir::Read(e.path());
    }
    return files;
  }
  std::string Log() const {
    std::string all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(env.programFolder.LogFolder()))
      if (e.is_regular_file()) all += text::DecodeCp932(test::TempDir::Read(e.path()));
    return all;
  }
  static std::string Holder() { return "(PID " + std::to_string(::getpid()) + ", download)"; }
  frmSelectINET* DownloadList() {
    actions->ShowDownloadList(window.get());
    return window->findChild<frmSelectINET*>();
  }
  std::size_t Count(const std::string& text, std::string_view what) const {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(WindowFolderLock, EveryWritingActionWaitsForAnotherProcessAndSaysWhy) {
  // A day with race files, so that every action has something to write.
  window->DownloadKaisaiInfo();
  ASSERT_GT(m.Meetings().Count(), 0) << (ui.messages.empty() ? "" : ui.messages.back().text);
  ASSERT_TRUE(actions->DownloadRace(0, 1).Ran());
  ui.messages.clear();

  HoldFolder();
  const auto before = Files();
  const struct {
    const char* action;
    std::function<void()> run;
  } cases[] = {
      {"開催情報のダウンロード", [&] { window->DownloadKaisaiInfo(); }},
      {"PAT一括オッズ出力", [&] { window->OutputPatAllData(); }},
      {"PAT投票要項出力", [&] { window->OutputPatKaisaiInfo(); }},
      {"再変換", [&] { window->Reconvert(RaceFileKind::Odds); }},
      {"アーカイブの作成", [&] { window->ArchiveDay(); }},
      {"ダウンロード",
       [&] {
         frmSelectINET* list = DownloadList();
         list->Box(1, 0)->setChecked(true);  // something to download
         list->Download(0);
       }},
      {"このレースのダウンロード",
       [&] {
         const DownloadSummary refused = actions->DownloadRace(0, 2);
         EXPECT_TRUE(refused.refused && refused.folderBusy);
         EXPECT_EQ(refused.refusal, ui.messages.at(0).text);
       }},
      {"PATファイルの出力",
       [&] {
         const ExportResult refused = actions->OutputPatRace(0, 1);
         EXPECT_EQ(refused.outcome, ExportOutcome::Busy);
         EXPECT_EQ(refused.reason, ui.messages.at(0).text);
       }},
      {"CSV出力",
       [&] {
         const ExportResult refused = actions->SaveCsv(0, 1, home / "odds.csv");
         EXPECT_EQ(refused.outcome, ExportOutcome::Busy);
         EXPECT_FALSE(std::filesystem::exists(home / "odds.csv"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    ui.messages.clear();
    c.run();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(ui.messages[0].text.rfind(std::string(c.action) + "を行いませんでした（何も書き込んでいません）。\n", 0),
              0u)
        << ui.messages[0].text;
    EXPECT_NE(ui.messages[0].text.find(Holder() + " が書き込み中です"), std::string::npos) << ui.messages[0].text;
    EXPECT_EQ(Files(), before);
  }
  EXPECT_EQ(Count(Log(), Holder()), std::size(cases));

  // The folder is free again: the same actions write as before.
  other.Release();
  ui.messages.clear();
  EXPECT_TRUE(actions->DownloadRace(0, 2).Ran());
  EXPECT_TRUE(std::filesystem::exists(
      DayFolder(home / "data", m.Meetings()[0].Date) /
      PathFromUtf8(RaceFileName(clsHorseRace().GetCourse(m.Meetings()[0].Course), 2, "出馬表.RF"))));
  EXPECT_TRUE(actions->OutputPatRace(0, 2).written);
  EXPECT_FALSE(std::filesystem::is_empty(home / "pat98"));
  window->ArchiveDay();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text.rfind("アーカイブを作成しました", 0), 0u) << ui.messages[0].text;
}

// "/OddsTime": a tick whose event is due while another process writes runs
// nothing, shows no box and logs it once; the event runs at the first tick
// after the folder is free.
TEST_F(WindowFolderLock, TheTimerTriesAgainAtTheNextTick) {
  window->DownloadKaisaiInfo();
  ASSERT_GT(m.Meetings().Count(), 0);
  ui.messages.clear();
  home.Write("VelmoraTimeEvent.txt", "[TimeStatic1]\r\ntime=22:55\r\naction=8\r\n");
  ASSERT_TRUE(actions->StartScheduler(env.programFolder.TimeEventProfile()));
  const std::filesystem::path archive = home / "archive" / "2024" / "spat4_20240520.lzh";

  HoldFolder();
  for (int tick = 0; tick < 3; ++tick) {
    actions->SchedulerTick();
    clock->AdvanceSeconds(5);
  }
  EXPECT_FALSE(std::filesystem::exists(archive));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(Count(Log(), "時刻イベントを次のタイマーに見送ります: "), 1u);
  EXPECT_EQ(Count(Log(), Holder()), 1u);

  other.Release();
  actions->SchedulerTick();
  EXPECT_TRUE(std::filesystem::exists(archive));
  EXPECT_EQ(Count(Log(), "見送っていた時刻イベントを実行します"), 1u);
}

}  // namespace
}  // namespace velmora
