#include "ui/oddsbrowser/MovementView.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include "ui/UiStyle.h"
#include "ui/oddsbrowser/OddsGridView.h"

namespace velmora::ui {
namespace {

namespace wl = windowlogic;

constexpr int kDefaultWidth = 980;
constexpr int kDefaultHeight = 520;
constexpr double kHoverReach = 12;  // pixels from the mouse to a point it names

}  // namespace

MovementView::MovementView(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("MovementView"));
  setWindowTitle(QStringLiteral("オッズ推移"));
  setWindowIcon(VelmoraIcon());
  resize(kDefaultWidth, kDefaultHeight);
  setMinimumSize(640, 360);

  qchart_ = new QChart;
  qchart_->setAnimationOptions(QChart::NoAnimation);
  qchart_->setMargins(QMargins(4, 4, 20, 4));  // room for the last time label
  qchart_->setBackgroundRoundness(0);
  // A plain white: the theme's background is a gradient (white to white),
  // filled pixel by pixel under the lines at every race change.
  qchart_->setBackgroundBrush(QBrush(Qt::white));
  // The pools' table is the key: a legend of sixteen names would be laid
  // out again at every race change, adding a third to the browser's cost.
  qchart_->legend()->hide();
  timeAxis_ = new QCategoryAxis;
  oddsAxis_ = new QCategoryAxis;
  for (QCategoryAxis* axis : {timeAxis_, oddsAxis_}) {
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setLabelsFont(MakeFont(FontFace::Arial, 8));
    axis->setTitleFont(MakeFont(FontFace::Gothic, 9));
    axis->setGridLineColor(QColor(220, 220, 220));
  }
  timeAxis_->setGridLineVisible(false);  // the hover names the time; each line costs
  qchart_->addAxis(timeAxis_, Qt::AlignBottom);
  qchart_->addAxis(oddsAxis_, Qt::AlignLeft);
  lines_ = new MovementLines(qchart_);
  connect(qchart_, &QChart::plotAreaChanged, this, [this] { lines_->PlotAreaChanged(); });
  chartView_ = new QChartView(qchart_);
  chartView_->setObjectName(QStringLiteral("chartMovement"));
  chartView_->setFrameShape(QFrame::NoFrame);
  chartView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chartView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Without antialiasing: smoothed lines add a fifth to the browser's own
  // race change.
  chartView_->setRenderHint(QPainter::Antialiasing, false);
  // The hover: the point nearest the mouse (a series reports a hover only on
  // its line itself, 1.4 pixels wide here).
  chartView_->viewport()->setMouseTracking(true);
  chartView_->viewport()->installEventFilter(this);

  lblMessage_ = new QLabel;
  lblMessage_->setObjectName(QStringLiteral("lblMovementMessage"));
  lblMessage_->setAlignment(Qt::AlignCenter);
  lblMessage_->setFont(MakeFont(FontFace::Gothic, 11));
  lblMessage_->setStyleSheet(QStringLiteral("color: gray; background: white;"));
  stack_ = new QStackedWidget;
  stack_->addWidget(chartView_);
  stack_->addWidget(lblMessage_);

  poolView_ = new OddsGridView;
  poolView_->setObjectName(QStringLiteral("fPools"));
  poolView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  poolView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lblHover_ = new QLabel;
  lblHover_->setObjectName(QStringLiteral("lblHover"));
  lblHover_->setFont(MakeFont(FontFace::Gothic, 10, true));
  lblHover_->setMinimumHeight(22);
  lblHover_->setWordWrap(true);  // as wide as the table, never wider
  lblProblems_ = new QLabel;
  lblProblems_->setObjectName(QStringLiteral("lblProblems"));
  lblProblems_->setWordWrap(true);
  lblProblems_->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
  lblProblems_->hide();

  // The table as tall as its rows, the point under the mouse right below it.
  auto* right = new QVBoxLayout;
  right->addWidget(poolView_);
  right->addWidget(lblHover_);
  right->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(stack_, 1);
  top->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addLayout(top, 1);
  layout->addWidget(lblProblems_);
}

MovementView::~MovementView() = default;

void MovementView::ShowMovement(wl::RaceMovement movement, const wl::PerBrowserHorse<std::int32_t>& marks,
                                const QFont& gridFont, int fontPoints, const QString& title) {
  movement_ = std::move(movement);
  marks_ = marks;
  fontPoints_ = fontPoints;
  setWindowTitle(title);
  poolView_->setFont(gridFont);
  Apply();
  QStringList problems;
  for (const std::string& p : chart_.Problems) problems << Q(p);
  lblProblems_->setText(problems.join(QLatin1Char('\n')));
  lblProblems_->setVisible(!problems.isEmpty());
}

void MovementView::SetMarks(const wl::PerBrowserHorse<std::int32_t>& marks) {
  if (marks == marks_) return;
  marks_ = marks;
  Apply();
}

void MovementView::Apply() {
  chart_ = wl::BuildMovementChart(movement_, marks_);
  pools_ = std::make_unique<wl::PoolTable>(movement_, chart_, marks_, fontPoints_);
  const int rowHeight = pools_->RowHeight();
  poolView_->ShowGrid(
      pools_.get(), poolView_->font(), [rowHeight](int) { return rowHeight; }, 0);
  // As large as its rows: at most 17 of them fit the window at any font.
  poolView_->setFixedSize(pools_->GridWidth() + 2 * poolView_->frameWidth(), poolView_->ContentHeight());
  lblHover_->setFixedWidth(poolView_->width());
  lblHover_->clear();
  if (chart_.Empty()) {
    lblMessage_->setText(Q(chart_.Message));
    stack_->setCurrentWidget(lblMessage_);
  }
  lines_->SetLines(chart_);
  if (chart_.Empty()) return;
  ApplyAxis(timeAxis_, chart_.Time, shownTime_);
  ApplyAxis(oddsAxis_, chart_.Odds, shownOdds_);
  stack_->setCurrentWidget(chartView_);
}

void MovementView::ApplyAxis(QCategoryAxis* axis, const wl::ChartAxis& model, wl::ChartAxis& shown) {
  if (model == shown) return;
  for (const QString& label : axis->categoriesLabels()) axis->remove(label);
  axis->setStartValue(model.Min);
  for (const wl::ChartTick& tick : model.Ticks) axis->append(Q(tick.Label), tick.Value);
  axis->setRange(model.Min, model.Max);
  axis->setTitleText(Q(model.Title));
  shown = model;
}

bool MovementView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == chartView_->viewport() && event->type() == QEvent::MouseMove)
    OnMouseMoved(static_cast<QMouseEvent*>(event)->position());
  return QWidget::eventFilter(watched, event);
}

void MovementView::OnMouseMoved(const QPointF& at) {
  if (chart_.Empty()) return;
  const QPointF mouse = qchart_->mapFromScene(chartView_->mapToScene(at.toPoint()));
  const auto hit = wl::PointNear(chart_, mouse.x(), mouse.y(), kHoverReach, [this](double x, double y) {
    const QPointF p = lines_->ToChart(x, y);
    return std::pair{p.x(), p.y()};
  });
  if (!hit) {
    QToolTip::hideText();
    return;
  }
  const wl::ChartLine& line = chart_.Lines[hit->Line];
  const QString text = Q(wl::HoverText(line, line.Points[hit->Point]));
  lblHover_->setText(text);
  QToolTip::showText(chartView_->viewport()->mapToGlobal(at.toPoint()), text, chartView_);
}

const MovementLines::Line* MovementView::LineOf(int horse) const { return lines_->LineOf(horse); }
int MovementView::ShownLines() const { return chart_.Empty() ? 0 : lines_->Count(); }
QPointF MovementView::PositionOf(const wl::ChartPoint& point) const { return lines_->ToChart(point.X, point.Y); }

QString MovementView::MessageText() const {
  return stack_->currentWidget() == lblMessage_ ? lblMessage_->text() : QString();
}
QString MovementView::ProblemsText() const { return lblProblems_->isHidden() ? QString() : lblProblems_->text(); }
QString MovementView::HoverText() const { return lblHover_->text(); }
bool MovementView::ChartShown() const { return stack_->currentWidget() == chartView_; }

void MovementView::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit Closed();
}

}  // namespace velmora::ui
