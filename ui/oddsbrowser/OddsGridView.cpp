#include "ui/oddsbrowser/OddsGridView.h"

#include "ui/UiStyle.h"
#include "ui/oddsbrowser/GridDelegate.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>

namespace velmora::ui {

OddsGridView::OddsGridView(QWidget* parent)
    : QTableView(parent), model_(new GridModel(this)), delegate_(new GridDelegate(model_, this)) {
  setModel(model_);
  setItemDelegate(delegate_);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFocusPolicy(Qt::StrongFocus);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  setCornerButtonEnabled(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Plain scroll bars: the default style's shaded ones cost more to paint
  // than all the matrix's text at a race change.
  static QStyle* const plain = [] {
    QStyle* style = QStyleFactory::create(QStringLiteral("Windows"));
    if (style != nullptr) style->setParent(QCoreApplication::instance());
    return style;
  }();
  if (plain != nullptr) {
    horizontalScrollBar()->setStyle(plain);
    verticalScrollBar()->setStyle(plain);
  }
}

void OddsGridView::ShowGrid(const windowlogic::GridSource* source, const QFont& font,
                            const std::function<int(int)>& rowHeight, int spanRows) {
  setUpdatesEnabled(false);
  clearSpans();
  model_->SetFont(font);
  model_->SetSource(source);
  if (source != nullptr) {
    const int rows = source->RowCount();
    const int columns = source->ColumnCount();
    for (int r = 0; r < rows; ++r) setRowHeight(r, rowHeight(r));
    const int scan = spanRows < 0 ? rows : std::min(spanRows, rows);
    MergedCells merged;
    for (int r = 0; r < scan; ++r) {
      for (int c = 0; c < columns; ++c) {
        windowlogic::Cell cell = source->At(r, c);
        if (cell.rowSpan <= 1 && cell.columnSpan <= 1) continue;
        setSpan(r, c, cell.rowSpan, cell.columnSpan);
        if (cell.columnSpan > 1 && !cell.text.empty()) merged.emplace_back(c, std::move(cell));
      }
    }
    FitColumns(*source, merged);
  }
  executeDelayedItemsLayout();
  setUpdatesEnabled(true);
}

int OddsGridView::TextNeeds(const windowlogic::Cell& cell) {
  if (measuredGeneration_ != model_->FontGeneration()) {
    measuredGeneration_ = model_->FontGeneration();
    for (auto& m : measured_) m.clear();
  }
  QHash<QByteArray, int>& kept = measured_[cell.bold ? 1 : 0];
  const auto size = static_cast<qsizetype>(cell.text.size());
  if (auto it = kept.find(QByteArray::fromRawData(cell.text.data(), size)); it != kept.end()) return *it;
  const QString text = QString::fromUtf8(cell.text.data(), size).trimmed();
  const int needs = text.isEmpty() ? 0 : QFontMetrics(model_->FontOf(cell.bold)).horizontalAdvance(text);
  if (kept.size() > 8192) kept.clear();
  kept.insert(QByteArray(cell.text.data(), size), needs);
  return needs;
}

void OddsGridView::FitColumns(const windowlogic::GridSource& source, const MergedCells& merged) {
  const int columns = source.ColumnCount();
  std::vector<int> widths(static_cast<std::size_t>(columns));
  std::vector<windowlogic::Cell> cells;
  for (int c = 0; c < columns; ++c) {
    cells.clear();
    source.WidthCells(c, cells);
    int width = source.ColumnWidth(c);
    for (const windowlogic::Cell& cell : cells) width = std::max(width, TextNeeds(cell) + kCellPadding);
    widths[static_cast<std::size_t>(c)] = width;
  }
  // A merged cell short of room widens the last of its columns.
  for (const auto& [first, cell] : merged) {
    const int last = std::min(columns, first + cell.columnSpan) - 1;
    int has = 0;
    for (int c = first; c <= last; ++c) has += widths[static_cast<std::size_t>(c)];
    const int needs = TextNeeds(cell) + kCellPadding;
    if (has < needs && last >= first) widths[static_cast<std::size_t>(last)] += needs - has;
  }
  for (int c = 0; c < columns; ++c) setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
}

int OddsGridView::ContentWidth() const {
  int width = 2 * frameWidth();
  for (int c = 0; c < model_->columnCount(); ++c) width += columnWidth(c);
  return width;
}

int OddsGridView::ContentHeight() const {
  int height = 2 * frameWidth();
  for (int r = 0; r < model_->rowCount(); ++r) height += rowHeight(r);
  return height;
}

void OddsGridView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid()) emit CellPressed(index.row(), index.column(), event->button());
  event->accept();
}

void OddsGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  emit CellDoubleClicked(index.isValid() ? index.row() : -1, index.isValid() ? index.column() : -1);
  event->accept();
}

void OddsGridView::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  if (text == QStringLiteral("+") || text == QStringLiteral("-")) {
    emit KeyTyped(text == QStringLiteral("+") ? '+' : '-');
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

namespace {

void DrawFrame(QPainter& p, const QRect& r, int w, const QColor& c) {
  p.fillRect(QRect(r.left(), r.top(), r.width(), w), c);
  p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), c);
  p.fillRect(QRect(r.left(), r.top(), w, r.height()), c);
  p.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), c);
}

}  // namespace

void OddsGridView::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  if (!hasFocus()) return;
  QPainter p(viewport());
  DrawFrame(p, viewport()->rect(), kFocusFrameWidth, FocusFrameColour());
  const QModelIndex current = currentIndex();
  if (cellCursor_ && current.isValid()) DrawFrame(p, visualRect(current), 2, FocusFrameColour());
  if (!rowCursor_ || !current.isValid()) return;
  const QRect row = visualRect(model_->index(current.row(), 0))
                        .united(visualRect(model_->index(current.row(), model_->columnCount() - 1)));
  DrawFrame(p, row, 1, FocusFrameColour());
}

void OddsGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (rowCursor_ || cellCursor_) viewport()->update();
}

void OddsGridView::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  viewport()->update();
}

void OddsGridView::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  viewport()->update();
}

}  // namespace velmora::ui
