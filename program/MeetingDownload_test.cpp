/*
 * Tests the meeting download against a simulated site that runs on a manual clock. A good download
 * fills the meeting table with the simulated day's meetings, moves LastDate and writes the day's
 * file, and a new mMain loads that file back. A refused login leaves the table as it was. Without
 * an account the download stops before any login step, and each MeetingFailure value gets its own
 * message, all sharing one first line.
 */
#include "program/MeetingDownload.h"

#include <gtest/gtest.h>

#include <set>

#include "core/ScriptedUserInterface.h"
#include "core/testsupport/TempDir.h"
#include "tools/spat4sim/SimTestSite.h"

namespace velmora {
namespace {

TEST(MeetingDownload, FillsTheTableSavesTheDayAndMovesLastDate) {
  test::TempDir dir;
  auto clock = std::make_shared<ManualClock>(DateTime::FromCivil({2024, 5, 20, 12, 0, 0}));
  ScriptedUserInterface ui;
  Environment env{dir.path(), *clock, ui};
  spat4sim::SimTestSite sim;
  // The simulated day and the clock's date are both 2024/05/20, so the expected LastDate and the
  // day folder path below follow from that date.
  ASSERT_TRUE(sim.Start(3, DateTime::FromDate(2024, 5, 20), clock)) << sim.error;
  const SiteConfig& site = sim.site;

  mMain m(env, "");
  m.Settings.ID = 12345678;
  m.Settings.Birth = DateTime::FromDate(1970, 1, 1);
  m.InitFolders();
  clsSPAT4 session(env, site);
  ASSERT_TRUE(DownloadMeetings(m, session));
  EXPECT_EQ(m.Meetings().Count(), static_cast<int>(sim.server->Day().Meetings().size()));
  EXPECT_EQ(m.Settings.LastDate, DateTime::FromDate(2024, 5, 20));
  EXPECT_TRUE(std::filesystem::exists(dir / "data/2024/05月20日/KaisaiInfo.KAI"));
  // The day loads back from the file without the site.
  mMain later(env, "");
  // Copying the settings gives the second object the same data folder, so LoadKaisaiTable reads
  // the file the first download wrote, not the site.
  later.Settings = m.Settings;
  later.LoadKaisaiTable(DateTime::FromDate(2024, 5, 20));
  EXPECT_EQ(later.Meetings().Count(), m.Meetings().Count());
  for (int s = 0; s < m.Meetings()[0].RaceNo; ++s)
    EXPECT_EQ(later.Meetings()[0].StartTime[s], m.Meetings()[0].StartTime[s]);

  // A refused login changes nothing.
  m.Settings.ID = 1;
  clsSPAT4 refused(env, site);
  // The first meeting is copied before the refused call, so comparing afterwards shows the table
  // was neither refilled nor cleared.
  KaisaiRecord before = m.Meetings()[0];
  EXPECT_FALSE(DownloadMeetings(m, refused));
  EXPECT_EQ(m.Meetings()[0].Course, before.Course);
}

// Without an account nothing is sent; every failure is logged and explained.
TEST(MeetingDownload, WithoutAnAccountNothingIsSentAndTheReasonIsLogged) {
  test::TempDir dir;
  auto clock = std::make_shared<ManualClock>(DateTime::FromCivil({2024, 5, 20, 12, 0, 0}));
  ScriptedUserInterface ui;
  Environment env{dir.path(), *clock, ui};
  SiteConfig site;
  std::string error;
  // The address must parse for the session to be built, but NoAccount is expected before any
  // connection is tried, so no server has to listen there.
  ASSERT_TRUE(site.SetSiteUrl("https://127.0.0.1:1/", error)) << error;
  mMain m(env, "");
  m.InitFolders();
  clsSPAT4 session(env, site);
  const MeetingDownloadResult result = DownloadMeetingsOf(m, session);
  EXPECT_EQ(result.failure, MeetingFailure::NoAccount);
  EXPECT_EQ(ui.loginSteps, 0);  // no login was started
  EXPECT_NE(MeetingFailureText(result).find("環境設定"), std::string::npos);
}

TEST(MeetingDownload, EveryFailureHasItsOwnMessage) {
  const MeetingFailure all[] = {MeetingFailure::NoAccount,   MeetingFailure::BadMemberID,
                                MeetingFailure::Unreachable, MeetingFailure::ServiceStopped,
                                MeetingFailure::NoAnswer,    MeetingFailure::Refused,
                                MeetingFailure::Redirected};
  std::set<std::string> texts;
  for (MeetingFailure f : all) {
    // Every failure gets the same detail, so the set of texts stays at full size only if each text
    // differs by the failure itself.
    const std::string text = MeetingFailureText({f, "timed out"});
    // rfind from position 0 can only match at the start, so this checks that the shared line is a
    // prefix of the text.
    EXPECT_EQ(text.rfind("開催情報を取得できませんでした。\n", 0), 0u) << text;
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), std::size(all));
  EXPECT_NE(MeetingFailureText({MeetingFailure::Unreachable, "timed out"}).find("（timed out）"), std::string::npos);
}

}  // namespace
}  // namespace velmora
