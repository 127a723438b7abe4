#pragma once
// The odds browser's movement view: a window beside the browser with the
// win odds of every running horse over the race's odds snapshots (one line
// a horse, bracket colours, log scale), the pools' table beside the chart
// (also the chart's key),
// a line naming the point under the mouse, and the snapshots that could
// not be read. What it shows is computed by windowlogic/movement; this
// class copies it into Qt Charts and names the point nearest the mouse.
//
// A race switch must stay cheap: the chart's axes and grid are kept (their
// labels rewritten only when they change), and the lines are drawn by one
// item of our own over them (MovementLines) rather than a series a horse.

#include <QWidget>
#include <memory>
#include <vector>

#include "ui/oddsbrowser/MovementLines.h"
#include "windowlogic/movement/MovementChart.h"
#include "windowlogic/movement/OddsMovement.h"
#include "windowlogic/movement/PoolTable.h"

class QLabel;
class QStackedWidget;

class QChart;
class QChartView;
class QCategoryAxis;

namespace velmora::ui {

class OddsGridView;

class MovementView final : public QWidget {
  Q_OBJECT

 public:
  explicit MovementView(QWidget* parent = nullptr);
  ~MovementView() override;

  // Shows a race's movement for the browser's marks; the grid font's size
  // (7, 9 or 11 points) sizes the table.
  void ShowMovement(windowlogic::RaceMovement movement, const windowlogic::PerBrowserHorse<std::int32_t>& marks,
                    const QFont& gridFont, int fontPoints, const QString& title);
  // The marks changed: the same movement, other lines highlighted.
  void SetMarks(const windowlogic::PerBrowserHorse<std::int32_t>& marks);

  // What is shown, for the window and its tests.
  const windowlogic::MovementChart& Chart() const { return chart_; }
  QChart* ChartItem() const { return qchart_; }
  // The line of a horse (1..) while it is drawn, otherwise null.
  const MovementLines::Line* LineOf(int horse) const;
  // The lines drawn.
  int ShownLines() const;
  // Where a point of the chart's lines lies, in the chart's coordinates.
  QPointF PositionOf(const windowlogic::ChartPoint& point) const;
  // The long shots' odds written on the plot's top edge: how many, and where
  // each one is (chart coordinates).
  int EdgeTexts() const { return chart_.Empty() ? 0 : lines_->EdgeTextCount(); }
  QRectF EdgeTextRect(int i) const { return lines_->EdgeTextRect(i); }
  OddsGridView& PoolView() { return *poolView_; }
  QString MessageText() const;
  QString ProblemsText() const;
  QString HoverText() const;
  bool ChartShown() const;

 signals:
  // The user closed the window.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Apply();
  void ApplyAxis(QCategoryAxis* axis, const windowlogic::ChartAxis& model, windowlogic::ChartAxis& shown);
  void OnMouseMoved(const QPointF& at);

  windowlogic::RaceMovement movement_;
  windowlogic::PerBrowserHorse<std::int32_t> marks_{};
  windowlogic::MovementChart chart_;
  std::unique_ptr<windowlogic::PoolTable> pools_;
  int fontPoints_ = 9;

  QStackedWidget* stack_ = nullptr;
  QChartView* chartView_ = nullptr;
  QChart* qchart_ = nullptr;
  QCategoryAxis* timeAxis_ = nullptr;
  QCategoryAxis* oddsAxis_ = nullptr;
  windowlogic::ChartAxis shownTime_;
  windowlogic::ChartAxis shownOdds_;
  MovementLines* lines_ = nullptr;  // owned by the chart
  QLabel* lblMessage_ = nullptr;
  QLabel* lblHover_ = nullptr;
  QLabel* lblProblems_ = nullptr;
  OddsGridView* poolView_ = nullptr;
};

}  // namespace velmora::ui
