/*
 * Draws every horse's odds line, its optional dots and the long shots' edge labels as one graphics
 * item inside a chart's plot area. SetLines copies a built chart into pens and axis-value points
 * and keeps the axis ranges. paint maps those values into the plot rectangle cached by
 * PlotAreaChanged, so a resize needs only that call. ToChart and EdgeTextRect answer from the
 * chart's live plot area for callers outside painting.
 */
#include "ui/oddsbrowser/MovementLines.h"

#include <QChart>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>

#include "ui/UiStyle.h"

namespace velmora::ui {
namespace {

namespace wl = windowlogic;

// Thick lines and dots reach this far past the plot area's edge.
constexpr double kOverhang = 4;

// One-pixel lines take the painter's fast path; wider ones are stroked.
QPen LinePen(const wl::ChartLine& line) {
  QPen pen(QColor(line.Color.r, line.Color.g, line.Color.b, line.Alpha), line.Width);
  // Cosmetic keeps the width in device pixels whatever transform the view applies.
  pen.setCosmetic(true);
  pen.setStyle(line.Dashed ? Qt::DashLine : Qt::SolidLine);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// Dots are at least 2.5 px in radius and half a pixel wider than the pen: a 1.4 px pen gives
// max(2.5, 1.9) = 2.5, a 3 px pen gives 3.5.
double DotRadius(const QPen& pen) { return std::max(2.5, pen.widthF() + 0.5); }

constexpr double kEdgeTextGap = 3;  // from the point and the plot's edge

}  // namespace

MovementLines::MovementLines(QChart* chart)
    : QGraphicsItem(chart), chart_(chart), edgeFont_(MakeFont(FontFace::Arial, 8, true)) {
  // Above the grid and the axes' lines; the labels lie outside the plot area.
  setZValue(10);
  setAcceptedMouseButtons(Qt::NoButton);
}

void MovementLines::SetLines(const wl::MovementChart& chart) {
  lines_.clear();
  lines_.reserve(chart.Lines.size());
  for (const wl::ChartLine& line : chart.Lines) {
    // A line without points is not kept, so LineOf returns null for that horse and Count leaves it
    // out.
    if (line.Points.empty()) continue;
    Line& drawn = lines_.emplace_back();
    drawn.Horse = line.Horse;
    drawn.Pen = LinePen(line);
    drawn.Dots = line.Dots;
    drawn.Values.reserve(static_cast<qsizetype>(line.Points.size()));
    for (const wl::ChartPoint& p : line.Points) drawn.Values.append(QPointF(p.X, p.Y));
  }
  edgeTexts_.clear();
  for (const wl::EdgeLabel& label : chart.EdgeLabels) {
    // label.Line indexes chart.Lines, not lines_, which can be shorter once empty lines are
    // skipped; the text takes the line's colour at full opacity.
    const wl::Rgb& c = chart.Lines[label.Line].Color;
    edgeTexts_.push_back(EdgeText{QString::fromStdString(label.Text), QColor(c.r, c.g, c.b), label.X, label.Row});
  }
  minX_ = chart.Time.Min;
  maxX_ = chart.Time.Max;
  minY_ = chart.Odds.Min;
  maxY_ = chart.Odds.Max;
  // Re-reads the plot area before repainting, so a layout that changed since the last call is
  // picked up.
  PlotAreaChanged();
  update();
}

void MovementLines::PlotAreaChanged() {
  const QRectF plot = chart_->plotArea();
  if (plot == plot_) return;
  // Must come before plot_ changes, because boundingRect is derived from plot_.
  prepareGeometryChange();
  plot_ = plot;
}

QPointF MovementLines::ToChart(double x, double y) const { return Map(chart_->plotArea(), x, y); }

QPointF MovementLines::Map(const QRectF& plot, double x, double y) const {
  // An empty or inverted range falls back to a span of 1 so nothing divides by zero. Example: with
  // x in 0..10 and a plot at left 50 and width 400, x = 5 maps to 50 + 0.5 * 400 = 250. y is
  // flipped so larger values rise.
  const double spanX = maxX_ > minX_ ? maxX_ - minX_ : 1;
  const double spanY = maxY_ > minY_ ? maxY_ - minY_ : 1;
  return {plot.left() + (x - minX_) / spanX * plot.width(), plot.bottom() - (y - minY_) / spanY * plot.height()};
}

const MovementLines::Line* MovementLines::LineOf(int horse) const {
  for (const Line& line : lines_) {
    if (line.Horse == horse) return &line;
  }
  return nullptr;
}

// Left of its point (the newest points stand at the right), inside the plot.
QRectF MovementLines::TextRect(const QRectF& plot, const EdgeText& text) const {
  const QFontMetricsF metrics(edgeFont_);
  const double width = metrics.horizontalAdvance(text.Text) + 4;
  const double height = metrics.height();
  // maxY_ is passed only because Map needs a y; just the point's x is used.
  const double right = Map(plot, text.X, maxY_).x() - kEdgeTextGap;
  const double lowest = plot.left() + kEdgeTextGap;
  // The outer std::max keeps the upper bound at or above lowest when the plot is narrower than the
  // text, as std::clamp requires. Example: plot 50..450, width 60, right 80 gives 20, clamped to
  // 53.
  const double left = std::clamp(right - width, lowest, std::max(lowest, plot.right() - kEdgeTextGap - width));
  // Rows stack down from the top edge, one text height plus a pixel apart.
  return {left, plot.top() + kEdgeTextGap + text.Row * (height + 1), width, height};
}

QRectF MovementLines::EdgeTextRect(int i) const {
  // at() throws std::out_of_range for an index outside the labels.
  return TextRect(chart_->plotArea(), edgeTexts_.at(static_cast<std::size_t>(i)));
}

// Reaches kOverhang past plot_ so thick strokes and dots on the edge are repainted and not
// clipped.
QRectF MovementLines::boundingRect() const { return plot_.adjusted(-kOverhang, -kOverhang, kOverhang, kOverhang); }

void MovementLines::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  if (lines_.empty() || plot_.isEmpty()) return;
  painter->save();
  painter->setClipRect(boundingRect());
  QPolygonF polyline;
  for (const Line& line : lines_) {
    polyline.resize(line.Values.size());
    // polyline is reused for every line, resized to each one's point count.
    for (qsizetype i = 0; i < line.Values.size(); ++i) polyline[i] = Map(plot_, line.Values[i].x(), line.Values[i].y());
    painter->setPen(line.Pen);
    painter->setBrush(Qt::NoBrush);
    // A single point draws no segment, only its dot when Dots is set.
    if (polyline.size() > 1) painter->drawPolyline(polyline);
    if (!line.Dots) continue;
    const double r = DotRadius(line.Pen);
    painter->setPen(Qt::NoPen);
    painter->setBrush(line.Pen.color());
    for (const QPointF& p : polyline) painter->drawEllipse(p, r, r);
  }
  painter->setFont(edgeFont_);
  for (const EdgeText& text : edgeTexts_) {
    const QRectF box = TextRect(plot_, text);
    painter->fillRect(box, QColor(255, 255, 255, 220));
    painter->setPen(text.Color);
    painter->drawText(box, Qt::AlignCenter, text.Text);
  }
  painter->restore();
}

}  // namespace velmora::ui
