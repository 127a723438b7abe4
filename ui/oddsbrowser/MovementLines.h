#pragma once
// The movement chart's lines: every horse's win odds drawn by one item in
// the chart's plot area, over the chart's own axes and grid.
//
// A line series of the chart would do the same, sixteen times over: each
// keeps its points, works out its outline (for its own hover, which the view
// does not use) and is laid out and painted on its own, about a millisecond
// at every race change. This item keeps the lines' pens and values and maps
// them to the plot area when it paints. It also writes the long shots'
// odds on the plot's top edge, where their points beyond the odds axis lie.

#include <QFont>
#include <QGraphicsItem>
#include <QList>
#include <QPen>
#include <QPointF>
#include <vector>

#include "windowlogic/movement/MovementChart.h"

class QChart;

namespace velmora::ui {

class MovementLines final : public QGraphicsItem {
 public:
  // A line as drawn: its pen, dots on its points or not, and its points in
  // axis values (minutes, log10 of the odds).
  struct Line {
    int Horse = 0;
    QPen Pen;
    bool Dots = false;
    QList<QPointF> Values;
  };
  // A long shot's odds on the top edge, in its line's colour.
  struct EdgeText {
    QString Text;
    QColor Color;
    double X = 0;  // minutes
    int Row = 0;
  };

  // A child of the chart, above its grid; the chart owns it.
  explicit MovementLines(QChart* chart);

  // The lines of a chart, drawn against its axes' ranges.
  void SetLines(const windowlogic::MovementChart& chart);
  // The plot area moved or changed size.
  void PlotAreaChanged();

  // Where an axis value lies, in the chart's coordinates.
  QPointF ToChart(double x, double y) const;
  // The line of a horse (1..) while it is drawn, otherwise null.
  const Line* LineOf(int horse) const;
  int Count() const { return static_cast<int>(lines_.size()); }
  int EdgeTextCount() const { return static_cast<int>(edgeTexts_.size()); }
  // Where edge text i is written, in the chart's coordinates.
  QRectF EdgeTextRect(int i) const;

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  QPointF Map(const QRectF& plot, double x, double y) const;
  QRectF TextRect(const QRectF& plot, const EdgeText& text) const;

  QChart* chart_;
  std::vector<Line> lines_;
  std::vector<EdgeText> edgeTexts_;
  QFont edgeFont_;
  QRectF plot_;  // the plot area the lines were last laid out for
  double minX_ = 0;
  double maxX_ = 1;
  double minY_ = 0;
  double maxY_ = 1;
};

}  // namespace velmora::ui
