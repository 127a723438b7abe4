// A download pass on the window thread against the simulated site: the
// progress window shows the pages, stays live, and its cancel button stops
// the pass between pages with every file whole and the request kept.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include "automation/clsVelmora.h"
#include "core/ScriptedUserInterface.h"
#include "core/testsupport/TempDir.h"
#include "program/mMain.h"
#include "program/testsupport/SimOddsDay.h"
#include "tools/spat4sim/SimTestSite.h"
#include "ui/QtUserInterface.h"
#include "ui/progress/frmProgress.h"
#include "ui/testsupport/QtTestApp.h"

namespace velmora {
namespace {

TEST(WindowDownload, ProgressWindowShowsThePassAndItsCancelStopsIt) {
  test::QtApp();
  test::TempDir home;
  auto clock = std::make_shared<ManualClock>(DateTime::FromCivil({2024, 5, 20, 23, 0, 0}));
  spat4sim::SimTestSite sim;
  ASSERT_TRUE(sim.Start(9, DateTime::FromDate(2024, 5, 20), clock)) << sim.error;
  const SiteConfig& site = sim.site;

  QtUserInterface ui;
  Environment env{home.path(), *clock, ui};
  mMain m(env, "");
  ASSERT_TRUE(test::DownloadSimulatedMeetings(m, env, site));
  // Race 1 first (race card, results, odds), then the odds of race 2, which
  // the cancel interrupts.
  for (RaceFileKind kind : {RaceFileKind::Raceform, RaceFileKind::Seiseki, RaceFileKind::Odds})
    m.Meetings().Request(0, 1, kind);
  m.Meetings().Request(0, 2, RaceFileKind::Odds);
  clsVelmora velmora(env, site, ProgramState{m.Settings, m.Meetings()});

  int labelsSeen = 0;
  bool clicked = false;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    frmProgress* p = ui.ProgressWindow();
    if (!p || !p->isVisible()) return;
    ++labelsSeen;
    // Once race 2's odds pages are coming, press キャンセル.
    if (!clicked && p->FileName().contains(QStringLiteral("02R"))) {
      clicked = true;
      p->CancelButton()->click();
    }
  });
  watcher.start(1);
  DownloadSummary summary;
  summary = velmora.DownloadData(255);
  ASSERT_TRUE(summary.Ran());
  watcher.stop();

  EXPECT_TRUE(clicked);
  EXPECT_GT(labelsSeen, 0);  // the window was live during the pass
  EXPECT_TRUE(summary.cancelled);
  ASSERT_EQ(summary.failures.size(), 1u);  // race 2's odds, broken off by the cancel
  EXPECT_EQ(summary.failures[0].race, 2);
  EXPECT_EQ(summary.failures[0].result.outcome, FetchOutcome::Cancelled);
  const KaisaiRecord& k = m.Meetings()[0];
  EXPECT_EQ(k.DownloadRaceform[0] + k.DownloadSeiseki[0] + k.DownloadOdds[0], 0);  // race 1 done
  EXPECT_EQ(k.DownloadOdds[1], 1);                                                 // race 2 kept for the next pass
  EXPECT_FALSE(k.OddsTime[0].IsEmpty());
  EXPECT_TRUE(k.OddsTime[1].IsEmpty());  // no half-converted odds file
  EXPECT_FALSE(ui.ProgressWindow() && ui.ProgressWindow()->isVisible());
}

}  // namespace
}  // namespace velmora
