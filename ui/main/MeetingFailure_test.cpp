// A meeting download from F1 that fails says on screen what failed and what
// to do, writes it to the log and leaves the labels as they were; each
// cause against the simulated site.
#include <gtest/gtest.h>

#include <QLabel>

#include "core/ScriptedUserInterface.h"
#include "core/Text.h"
#include "core/testsupport/TempDir.h"
#include "tools/spat4sim/SimTestSite.h"
#include "ui/main/AppActions.h"
#include "ui/main/frmMain.h"
#include "ui/testsupport/QtTestApp.h"

namespace velmora {
namespace {

// Concatenates every regular file under the folder, at any depth, each decoded from CP932. A
// folder that does not exist gives an empty string, so a missing log makes the later search fail
// instead of throwing.
std::string LogText(const std::filesystem::path& folder) {
  std::string all;
  if (!std::filesystem::exists(folder)) return all;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) all += text::DecodeCp932(test::TempDir::Read(entry.path()));
  return all;
}

// One failure case: the subscriber ID, whether a birth date is set, whether the simulated site
// reports its service stopped, and whether the actions get a site configuration nobody answers.
// The advice is the text expected in both the message and the log.
struct Cause {
  const char* name;
  std::int32_t id;
  bool birth;
  bool stopped;
  bool unreachable;
  const char* advice;  // what the message tells the user to check
};

TEST(MeetingFailure, EachCauseIsShownLoggedAndLeavesTheLabels) {
  test::QtApp();
  auto clock = std::make_shared<ManualClock>(DateTime::FromCivil({2024, 5, 20, 9, 0, 0}));
  spat4sim::SimTestSite sim;
  ASSERT_TRUE(sim.Start(3, DateTime::FromDate(2024, 5, 20), clock)) << sim.error;
  // A site address on local port 1, given to AppActions in place of the simulated site only for
  // the unreachable case.
  SiteConfig closed;
  std::string error;
  ASSERT_TRUE(closed.SetSiteUrl("https://127.0.0.1:1/", error)) << error;

  const Cause causes[] = {
      {"no account", 0, false, false, false, "環境設定"},
      {"refused", 1, true, false, false, "加入者番号と利用者ID"},
      {"nine digits", 123456789, true, false, false, "8桁"},
      {"stopped", 12345678, true, true, false, "開催時間外"},
      {"unreachable", 12345678, true, false, true, "ネットワーク"},
  };
  for (const Cause& c : causes) {
    SCOPED_TRACE(c.name);
    // A fresh home folder, scripted UI and mMain for each case, so no message or log line carries
    // over from an earlier cause.
    test::TempDir home;
    ScriptedUserInterface ui;
    Environment env{home.path(), *clock, ui};
    mMain m(env, "");
    m.Settings.ID = c.id;
    m.Settings.Birth = c.birth ? DateTime::FromDate(1970, 1, 1) : DateTime();
    m.InitFolders();
    sim.server->SetServiceStopped(c.stopped);
    AppActions actions(m, c.unreachable ? closed : sim.site);
    frmMain w(m, sim.site, actions);
    // Drawn before the download so the course label holds its placeholder; finding that
    // placeholder afterwards shows the failure left the labels unchanged.
    w.DrawKaisaiInfo();

    w.DownloadKaisaiInfo();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Warning);
    EXPECT_NE(ui.messages[0].text.find("開催情報を取得できませんでした"), std::string::npos);
    EXPECT_NE(ui.messages[0].text.find(c.advice), std::string::npos) << ui.messages[0].text;
    EXPECT_EQ(w.CourseLabel()->text().toStdString(), "開催情報を取得してください");
    EXPECT_NE(LogText(env.programFolder.LogFolder()).find(c.advice), std::string::npos);
  }
  // The stopped flag lives on the shared server and the last case may have set it, so it is put
  // back after the loop.
  sim.server->SetServiceStopped(false);
}

}  // namespace
}  // namespace velmora
