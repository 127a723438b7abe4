// The download window's picture of the screenshot mode: taken during a real
// pass from the simulated site, a third of the way, and never from a site
// that is not on this machine.
#include "ui/DownloadPassPicture.h"

#include <gtest/gtest.h>

#include "core/testsupport/TempDir.h"
#include "program/mMain.h"
#include "program/testsupport/SimOddsDay.h"
#include "spat4/OddsPages.h"
#include "tools/spat4sim/SimTestSite.h"
#include "ui/QtUserInterface.h"
#include "ui/progress/frmProgress.h"
#include "ui/testsupport/QtTestApp.h"

namespace velmora {
namespace {

struct PassPicture : ::testing::Test {
  PassPicture() { test::QtApp(); }
  test::TempDir home;
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(DateTime::FromCivil({2024, 5, 20, 23, 0, 0}));
  spat4sim::SimTestSite sim;
  QtUserInterface ui;
  Environment env{home.path(), *clock, ui};
  mMain m{env, ""};

  void SetUp() override {
    ASSERT_TRUE(sim.Start(9, DateTime::FromDate(2024, 5, 20), clock)) << sim.error;
    ASSERT_TRUE(test::DownloadSimulatedMeetings(m, env, sim.site));
  }
};

TEST_F(PassPicture, TakenAThirdOfTheWayThroughARealPass) {
  constexpr int kRace = 3;
  m.Meetings().Request(0, 1, RaceFileKind::Seiseki);  // another race's request: not part of the pass, kept for later
  const DownloadPassPicture shot = TakeDownloadPassPicture(m, ui, sim.site, 0, kRace);
  ASSERT_FALSE(shot.picture.isNull()) << shot.reason;
  const int field = sim.server->Day().Meetings()[0].races[kRace - 1].FieldSize();
  const int pages = 1 + CountOddsPages(255, field);  // the race card and the odds
  EXPECT_EQ(shot.maximum, pages);
  EXPECT_GE(3 * shot.count, pages);
  EXPECT_LT(3 * (shot.count - 1), pages);  // the first page name past a third
  EXPECT_NE(shot.page.find("03R"), std::string::npos) << shot.page;
  ASSERT_NE(ui.ProgressWindow(), nullptr);
  EXPECT_EQ(shot.picture.size(), ui.ProgressWindow()->size());
  EXPECT_TRUE(shot.clipped.empty()) << shot.clipped.front();
  EXPECT_FALSE(ui.ProgressWindow()->isVisible());
  const KaisaiRecord& after = m.Meetings()[0];
  EXPECT_EQ(after.DownloadRaceform[kRace - 1] + after.DownloadOdds[kRace - 1], 0);
  EXPECT_FALSE(after.OddsTime[kRace - 1].IsEmpty());
  EXPECT_EQ(after.DownloadSeiseki[0], 1);
}

TEST_F(PassPicture, NoneFromASiteElsewhere) {
  SiteConfig elsewhere;  // the real site's address
  const DownloadPassPicture shot = TakeDownloadPassPicture(m, ui, elsewhere, 0, 1);
  EXPECT_TRUE(shot.picture.isNull());
  EXPECT_NE(shot.reason.find("not on this machine"), std::string::npos) << shot.reason;
  EXPECT_EQ(ui.ProgressWindow(), nullptr);        // no pass began
  EXPECT_EQ(m.Meetings()[0].DownloadOdds[0], 0);  // nothing was asked for
  EXPECT_TRUE(IsLocalSite(sim.site));
  std::string error;
  for (const char* url : {"https://localhost:8443/keiba/pc", "https://127.0.0.2/keiba/pc"}) {
    ASSERT_TRUE(elsewhere.SetSiteUrl(url, error)) << error;
    EXPECT_TRUE(IsLocalSite(elsewhere)) << url;
  }
  for (const char* url : {"https://www.spat4.jp/keiba/pc", "https://127.example.com/keiba/pc"}) {
    ASSERT_TRUE(elsewhere.SetSiteUrl(url, error)) << error;
    EXPECT_FALSE(IsLocalSite(elsewhere)) << url;
  }
}

}  // namespace
}  // namespace velmora
