// The movement view on hand-made movements, offscreen: the lines and their
// points, the marked horse's highlight, the hover text, the pools' table,
// the text for a race without snapshots, and a race change.
#include "ui/oddsbrowser/MovementView.h"

#include <gtest/gtest.h>

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QTest>

#include "ui/UiStyle.h"
#include "ui/oddsbrowser/OddsGridView.h"
#include "ui/testsupport/QtTestApp.h"
#include "windowlogic/movement/testsupport/HandMadeMovement.h"
#include "windowlogic/oddsbrowser/OddsColors.h"

namespace velmora::ui {
namespace {

namespace wl = windowlogic;

// Each test gets a fresh, shown view and no marks.
class MovementViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::QtApp();
    view_ = std::make_unique<MovementView>();
    view_->show();
  }
  void Show(const wl::RaceMovement& movement) {
    view_->ShowMovement(movement, marks_, MakeFont(FontFace::Gothic, 9), 9, QStringLiteral("オッズ推移"));
  }
  // Reads a cell's display text from the pools' table model.
  std::string PoolCell(int row, int column) const {
    return view_->PoolView().model()->index(row, column).data().toString().toStdString();
  }
  // The horses of the table, which is the chart's key.
  QStringList KeyNames() const {
    QStringList names;
    // Row 0 is the header, so horse rows start at 1.
    for (int row = 1; row < view_->PoolView().model()->rowCount(); ++row)
      names << QString::fromStdString(PoolCell(row, wl::kPoolHorse));
    return names;
  }

  std::unique_ptr<MovementView> view_;
  wl::PerBrowserHorse<std::int32_t> marks_{};
};

TEST_F(MovementViewTest, OneLineAHorseWithItsPoints) {
  wl::RaceMovement movement = wl::test::MakeMovement(8, 6);
  // Points[2] is the third snapshot; with Win at kNoOdds, that point is dropped from horse 4's
  // line.
  movement.Horses[3].Points[2].Win = kNoOdds;  // horse 4 has no value at the third snapshot
  movement.Horses[6].Out = true;
  Show(movement);
  ASSERT_TRUE(view_->ChartShown());
  // Eight horses less the one out give seven lines.
  EXPECT_EQ(view_->ShownLines(), 7);
  EXPECT_EQ(view_->LineOf(7), nullptr);
  ASSERT_NE(view_->LineOf(4), nullptr);
  // Six snapshots less the one without odds leave five values.
  EXPECT_EQ(view_->LineOf(4)->Values.size(), 5);
  EXPECT_EQ(view_->LineOf(1)->Values.size(), 6);
  EXPECT_EQ(view_->LineOf(3)->Pen.color(), QColor(255, 0, 0));  // bracket 3
  EXPECT_EQ(KeyNames(), (QStringList{"①━━", "②━━", "③━━", "④━━", "⑤━━", "⑥━━", "⑧━━"}));
  auto* time = qobject_cast<QCategoryAxis*>(view_->ChartItem()->axes(Qt::Horizontal).first());
  ASSERT_NE(time, nullptr);
  // Six snapshots two minutes apart run from 13:00 to 13:10.
  EXPECT_EQ(time->categoriesLabels().first(), QStringLiteral("13:00"));
  EXPECT_EQ(time->categoriesLabels().last(), QStringLiteral("13:10"));
  EXPECT_TRUE(view_->MessageText().isEmpty());
  EXPECT_TRUE(view_->ProblemsText().isEmpty());
}

TEST_F(MovementViewTest, LongShotsRunAlongTheTopWithTheirOddsWritten) {
  wl::RaceMovement movement = wl::test::MakeMovement(12, 6);
  // Win is stored in tenths, so 26000 and 18500 read 2600.0 and 1850.0, both far above the odds
  // axis.
  for (wl::MovementPoint& p : movement.Horses[11].Points) p.Win = 26000;
  for (wl::MovementPoint& p : movement.Horses[10].Points) p.Win = 18500;
  Show(movement);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
  test::Settle();
  const QRectF plot = view_->ChartItem()->plotArea();
  auto* odds = qobject_cast<QCategoryAxis*>(view_->ChartItem()->axes(Qt::Vertical).first());
  ASSERT_NE(odds, nullptr);
  // The axis stops at 100, so the long shots' points lie on the plot's top edge.
  EXPECT_EQ(odds->categoriesLabels().last(), QStringLiteral("100"));
  for (const wl::ChartPoint& p : view_->Chart().Lines[11].Points)
    EXPECT_NEAR(view_->PositionOf(p).y(), plot.top(), 0.5) << "on the top edge";
  // One edge text for each of the two long shots.
  ASSERT_EQ(view_->EdgeTexts(), 2);
  const QRectF first = view_->EdgeTextRect(0);
  const QRectF second = view_->EdgeTextRect(1);
  for (const QRectF& text : {first, second}) {
    EXPECT_TRUE(plot.contains(text)) << "inside the plot";
    // Each box is at least as wide as horse 11's label.
    EXPECT_GE(text.width(),
              QFontMetricsF(MakeFont(FontFace::Arial, 8, true)).horizontalAdvance(QStringLiteral("⑪1850.0")));
  }
  // Separate rows keep the two labels from overlapping.
  EXPECT_FALSE(first.intersects(second));
  // The label sits left of its line's newest point.
  EXPECT_LT(first.right(), view_->PositionOf(view_->Chart().Lines[10].Points.back()).x()) << "beside its point";
}

TEST_F(MovementViewTest, MarkedHorseIsDrawnThickerThanTheFadedRest) {
  Show(wl::test::MakeMovement(8, 6));
  EXPECT_EQ(view_->LineOf(3)->Pen.widthF(), wl::chartstyle::kLineWidth);
  // marks_ is zero-based, so index 2 marks horse 3.
  marks_[2] = wl::kAxisMark;
  view_->SetMarks(marks_);
  EXPECT_EQ(view_->LineOf(3)->Pen.widthF(), wl::chartstyle::kMarkedWidth);
  EXPECT_EQ(view_->LineOf(3)->Pen.color().alpha(), 255);
  EXPECT_TRUE(view_->LineOf(3)->Dots);
  // Every unmarked line is faded in width and alpha once one horse is marked.
  EXPECT_EQ(view_->LineOf(4)->Pen.widthF(), wl::chartstyle::kFadedWidth);
  EXPECT_EQ(view_->LineOf(4)->Pen.color().alpha(), wl::chartstyle::kFadedAlpha);
  EXPECT_EQ(view_->Chart().Lines[2].Label, "③ウマ3 ◎");
  // Table row 3 is horse 3, since row 0 is the header.
  EXPECT_TRUE(view_->PoolView().model()->index(3, wl::kPoolHorse).data(Qt::FontRole).value<QFont>().bold());
}

TEST_F(MovementViewTest, HoverNamesThePointNearestTheMouse) {
  wl::RaceMovement movement = wl::test::MakeMovement(8, 6);
  // 56 tenths reads as 5.6.
  movement.Horses[4].Points[2].Win = 56;  // horse 5 at 13:04: 5.6
  Show(movement);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
  test::Settle();
  auto* chartView = view_->findChild<QChartView*>(QStringLiteral("chartMovement"));
  ASSERT_NE(chartView, nullptr);
  // Chart coordinates to scene, then to the viewport's pixels.
  const auto onScreen = [&](const wl::ChartPoint& p) {
    return chartView->mapFromScene(view_->ChartItem()->mapToScene(view_->PositionOf(p)));
  };
  // A window system delivers a move a moment later; offscreen at once.
  const auto hoverAt = [&](const QPoint& at, const QString& expected) {
    QTest::mouseMove(chartView->viewport(), at);
    // Polls for up to a second, 10 ms at a time, until the expected text appears.
    for (int i = 0; i < 100 && !view_->HoverText().startsWith(expected); ++i) QTest::qWait(10);
    return view_->HoverText();
  };
  const wl::ChartLine& five = view_->Chart().Lines[4];
  // Beside the point, not on the line: the point is named all the same.
  const QString third = QStringLiteral("⑤ウマ5  13:04  5.6倍");
  // The offset (3, -4) lies 5 px from the point, within the 12 px hover reach.
  EXPECT_EQ(hoverAt(onScreen(five.Points[2]) + QPoint(3, -4), third), third);
  const QString second = QStringLiteral("⑤ウマ5  13:02  ");
  // About 2.8 px from the second point, so it is named.
  EXPECT_TRUE(hoverAt(onScreen(five.Points[1]) + QPoint(-2, 2), second).startsWith(second));
  // Far from every point the last one stays named.
  QTest::mouseMove(chartView->viewport(), QPoint(2, 2));
  QTest::qWait(20);
  EXPECT_TRUE(view_->HoverText().startsWith(second));
  // Apply clears the hover label at every race shown.
  Show(movement);  // a new race: nothing named yet
  EXPECT_TRUE(view_->HoverText().isEmpty());
}

// The lines are painted over the chart where their points lie, also after
// the window (and with it the plot area) changed size.
TEST_F(MovementViewTest, LinesArePaintedAtTheirPoints) {
  Show(wl::test::MakeMovement(8, 6));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
  auto* chartView = view_->findChild<QChartView*>(QStringLiteral("chartMovement"));
  ASSERT_NE(chartView, nullptr);
  const wl::ChartLine& three = view_->Chart().Lines[2];
  const QColor red(255, 0, 0);  // bracket 3
  // Antialiasing is off, so the line's pixels keep the exact bracket colour; a 3×3 neighbourhood
  // allows for rounding in the mapping.
  const auto redNear = [&](const QImage& image, const wl::ChartPoint& p) {
    const QPoint at = chartView->mapFromScene(view_->ChartItem()->mapToScene(view_->PositionOf(p)));
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        if (image.pixelColor(at + QPoint(dx, dy)) == red) return true;
      }
    }
    return false;
  };
  // The second size moves the plot area, which the lines must follow through PlotAreaChanged.
  for (const QSize size : {QSize(980, 520), QSize(700, 400)}) {
    SCOPED_TRACE(size.width());
    view_->resize(size);
    test::Settle();
    const QImage image = chartView->viewport()->grab().toImage();
    for (const wl::ChartPoint& p : three.Points) EXPECT_TRUE(redNear(image, p)) << p.X;
  }
}

TEST_F(MovementViewTest, PoolTableRowsAndDisagreement) {
  wl::RaceMovement movement = wl::test::MakeMovement(8, 6);
  for (wl::HorseMovement& h : movement.Horses) h.Pools.Disagrees = false;
  // 26.04 and 11.04 show as 26.0 and 11.0 with one decimal; the last field marks horse 2 as
  // disagreeing.
  movement.Horses[1].Pools = wl::PoolShares{20.0, 26.04, 15.0, 11.04, true};
  movement.Horses[5].SharpFall = true;
  Show(movement);
  QAbstractItemModel* model = view_->PoolView().model();
  // Eight horses plus the header row.
  EXPECT_EQ(model->rowCount(), 9);
  EXPECT_EQ(PoolCell(0, wl::kPoolTrifecta), "3連単%");
  EXPECT_EQ(PoolCell(2, wl::kPoolHorse), "②━━");
  EXPECT_EQ(PoolCell(2, wl::kPoolWin) + " " + PoolCell(2, wl::kPoolQuinella) + " " + PoolCell(2, wl::kPoolTrifecta) +
                " " + PoolCell(2, wl::kPoolSpread),
            "20.0 26.0 15.0 11.0");
  const auto back = [&](int row, int column) {
    return model->index(row, column).data(Qt::BackgroundRole).value<QBrush>().color();
  };
  const wl::Rgb d = wl::colors::kDisagree;
  // The disagreeing horse's quinella cell is tinted; the next row, without disagreement, is not.
  EXPECT_EQ(back(2, wl::kPoolQuinella), QColor(d.r, d.g, d.b));
  EXPECT_NE(back(3, wl::kPoolQuinella), QColor(d.r, d.g, d.b));
  const wl::Rgb f = wl::colors::kSharpFall;
  // Horse 6 (index 5) falls sharply, so its horse cell in row 6 takes the sharp-fall colour.
  EXPECT_EQ(back(6, wl::kPoolHorse), QColor(f.r, f.g, f.b));
}

TEST_F(MovementViewTest, RaceWithoutSnapshotsSaysSoAndNamesUnreadSnapshots) {
  // A race with a chart comes first, so the empty race must switch the stack over to the message.
  Show(wl::test::MakeMovement(8, 6));
  wl::RaceMovement none;
  none.Problems = {"大井05R03オッズ.ODD: 途中で切れています", "大井05R04オッズ.ODD: 読めません"};
  Show(none);
  EXPECT_FALSE(view_->ChartShown());
  EXPECT_EQ(view_->MessageText(), QStringLiteral("オッズ推移はまだありません"));
  EXPECT_EQ(view_->ShownLines(), 0);
  EXPECT_TRUE(KeyNames().isEmpty());
  // Each unread snapshot is on its own line, in the order given.
  EXPECT_EQ(view_->ProblemsText(),
            QStringLiteral("大井05R03オッズ.ODD: 途中で切れています\n大井05R04オッズ.ODD: 読めません"));
  Show(wl::test::MakeMovement(3, 2));
  EXPECT_TRUE(view_->ChartShown());
  // The next race has no problems, so the label is hidden again.
  EXPECT_TRUE(view_->ProblemsText().isEmpty());
}

TEST_F(MovementViewTest, RaceChangeReplacesTheLines) {
  // Twelve horses over thirty snapshots, replaced next by a smaller race.
  Show(wl::test::MakeMovement(12, 30));
  EXPECT_EQ(view_->ShownLines(), 12);

  wl::RaceMovement next = wl::test::MakeMovement(5, 8);
  next.Horses[0].Name = "ツギノウマ";
  Show(next);
  EXPECT_EQ(view_->Chart().Lines[0].Label, "①ツギノウマ");
  EXPECT_EQ(view_->LineOf(1)->Values.size(), 8);
  EXPECT_EQ(view_->ShownLines(), 5);
  // Horse 6 belonged only to the previous race.
  EXPECT_EQ(view_->LineOf(6), nullptr);
  EXPECT_TRUE(view_->ChartItem()->series().isEmpty()) << "the lines are drawn by one item, not by series";
  EXPECT_EQ(KeyNames().size(), 5);
  auto* odds = qobject_cast<QCategoryAxis*>(view_->ChartItem()->axes(Qt::Vertical).first());
  // ApplyAxis drops the old labels and writes the new race's log-scale ticks.
  EXPECT_EQ(odds->categoriesLabels(), (QStringList{"1", "2", "5", "10", "20", "50", "100"}));
}

}  // namespace
}  // namespace velmora::ui
