// The movement view on a day whose odds moved: the simulated site's odds
// downloaded thirteen times before the races, with timeline copies, and read
// back by the window from the program folder as a user would see them.

#include <gtest/gtest.h>

#include <QByteArray>

#include "core/VbNumber.h"
#include "program/testsupport/SimOddsDay.h"
#include "tools/spat4sim/SimRaceModel.h"
#include "ui/main/AppActions.h"
#include "ui/oddsbrowser/MovementView.h"
#include "ui/oddsbrowser/frmView.h"
#include "ui/testsupport/QtTestApp.h"
#include "windowlogic/movement/MovementChart.h"

namespace velmora {
namespace {

namespace wl = windowlogic;

TEST(MovementDay, TheViewDrawsTheSnapshotsOfTheShownRaceAndFollowsARaceChange) {
  test::QtApp();
  test::SimOddsDay day;
  test::SimOddsDayOptions o;
  o.seed = 53;  // race 1: a horse backed heavily late (4) and one deserted (6)
  o.races = {1, 2};
  o.snapshots = 13;  // every two minutes over the last half hour before race 1
  o.mask = 5;        // win, place and 馬連 before the last pass
  ASSERT_TRUE(day.Make(o)) << day.Error();

  AppActions actions(day.Main(), day.Site().site);
  auto* view = new frmView(day.Main(), actions);
  view->setAttribute(Qt::WA_DeleteOnClose, false);
  const std::unique_ptr<frmView> owner(view);
  view->ShowRaceOf(0, 1);
  view->ShowMovementView(true);
  ui::MovementView* movement = view->MovementWindow();
  ASSERT_NE(movement, nullptr);
  EXPECT_TRUE(movement->ProblemsText().isEmpty()) << movement->ProblemsText().toStdString();
  EXPECT_TRUE(movement->MessageText().isEmpty()) << movement->MessageText().toStdString();

  const auto checkRace = [&](int race) {
    SCOPED_TRACE(race);
    const wl::MovementChart& chart = movement->Chart();
    ASSERT_FALSE(chart.Empty());
    EXPECT_TRUE(movement->windowTitle().contains(QString::number(race) + QStringLiteral("R")));
    int linesDrawn = 0;
    for (const wl::ChartLine& line : chart.Lines) {
      if (line.Points.empty()) continue;  // a horse out of the race
      ++linesDrawn;
      ASSERT_EQ(line.Points.size(), day.PassTimes().size()) << "horse " << line.Horse;
      for (std::size_t i = 0; i < line.Points.size(); ++i) {
        // Each point carries the time its snapshot was written: the pass's.
        EXPECT_NEAR(line.Points[i].Time.Serial(), day.PassTimes()[i].Serial(), 1.0 / 1440) << line.Horse;
        EXPECT_GT(line.Points[i].Odds, 0);
      }
      const ui::MovementLines::Line* drawn = movement->LineOf(line.Horse);
      ASSERT_NE(drawn, nullptr);
      EXPECT_EQ(drawn->Values.size(), static_cast<qsizetype>(line.Points.size()));
    }
    EXPECT_GE(linesDrawn, 5);
    EXPECT_EQ(movement->ShownLines(), linesDrawn);
  };
  checkRace(1);
  if (const QByteArray folder = qgetenv("VELMORA_SCREENSHOT_DIR"); !folder.isEmpty()) {
    // The README's picture: VELMORA_SCREENSHOT_DIR=... ui_tests --gtest_filter=MovementDay.*
    view->ClickHorseGrid(4, 0);  // 軸 on the fourth row's horse, the one backed late: its line stands out
    movement->show();
    movement->grab().save(QString::fromUtf8(folder) + QStringLiteral("/frmView-movement.png"));
  }
  view->SelectRace(2);
  checkRace(2);
}

// A race of the simulated site with a long shot above 1000倍: the odds axis
// stays with the field, and the long shot runs along the top edge with its
// odds written there.
TEST(MovementDay, ALongShotRunsAlongTheTopEdgeWithItsOdds) {
  test::QtApp();
  test::SimOddsDayOptions o;
  o.snapshots = 4;
  o.mask = 5;
  int longShot = 0;
  for (std::uint64_t seed = 1; seed <= 60 && longShot == 0; ++seed) {
    const spat4sim::SimDay sim = spat4sim::SimDay::Generate(seed, o.date);
    for (const spat4sim::SimRace& r : sim.Meetings()[0].races) {
      const spat4sim::SimOdds odds = spat4sim::SimRaceModel::At(sim, 0, r.number)->FinalOdds();
      for (int h = 1; h <= r.FieldSize() && longShot == 0; ++h) {
        if (odds.Win(h) > 10000) longShot = h;
      }
      if (longShot == 0) continue;
      o.seed = seed;
      o.races = {r.number};
      break;
    }
  }
  ASSERT_NE(longShot, 0) << "no simulated race with a long shot";
  test::SimOddsDay day;
  ASSERT_TRUE(day.Make(o)) << day.Error();

  AppActions actions(day.Main(), day.Site().site);
  auto* view = new frmView(day.Main(), actions);
  view->setAttribute(Qt::WA_DeleteOnClose, false);
  const std::unique_ptr<frmView> owner(view);
  view->ShowRaceOf(0, o.races[0]);
  view->ShowMovementView(true);
  ui::MovementView* movement = view->MovementWindow();
  ASSERT_NE(movement, nullptr);
  const wl::MovementChart& chart = movement->Chart();
  ASSERT_FALSE(chart.Empty());
  EXPECT_LE(chart.Odds.Max, 3.0) << "the axis ends with the field, below the long shot";
  ASSERT_EQ(chart.EdgeLabels.size(), 1U);
  const wl::ChartLine& line = chart.Lines[chart.EdgeLabels[0].Line];
  EXPECT_EQ(line.Horse, longShot);
  EXPECT_EQ(chart.EdgeLabels[0].Text, wl::GetCircledNumber(longShot) + FormatFixed(line.Points.back().Odds / 10.0, 1));
  EXPECT_EQ(movement->EdgeTexts(), 1);
  if (const QByteArray folder = qgetenv("VELMORA_SCREENSHOT_DIR"); !folder.isEmpty()) {
    movement->show();
    movement->grab().save(QString::fromUtf8(folder) + QStringLiteral("/frmView-movement-longshot.png"));
  }
}

}  // namespace
}  // namespace velmora
