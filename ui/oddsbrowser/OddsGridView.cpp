/*
 * Lays a grid source out in a header-less table view that owns its GridModel and GridDelegate.
 * ShowGrid hands the model its font and source, then sets row heights and spans, then fits the
 * columns, measuring texts through a cache that is emptied whenever the model's font generation
 * changes. Painting runs the table's own paint first. While the view keeps the lines itself, it
 * then fills one-pixel lines over the dirty region, outside merged cells, and last draws the focus
 * and cursor frames. Mouse presses, double-clicks and the "+" and "-" keys become the view's
 * signals.
 */
#include "ui/oddsbrowser/OddsGridView.h"

#include "ui/UiStyle.h"
#include "ui/oddsbrowser/GridDelegate.h"
#include "ui/oddsbrowser/GridStyle.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>

namespace velmora::ui {

OddsGridView::OddsGridView(QWidget* parent)
    : QTableView(parent), model_(new GridModel(this)), delegate_(new GridDelegate(model_, this)) {
  setModel(model_);
  setItemDelegate(delegate_);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // With fixed sections and a minimum of 1 px, setColumnWidth and setRowHeight keep exactly the
  // sizes ShowGrid computes, however small.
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
  LeaveLinesToStyle(false);
}

void OddsGridView::LeaveLinesToStyle(bool leave) {
  ownLines_ = !leave;
  // The table keeps room for its lines (showGrid) but draws them with no pen.
  setGridStyle(leave ? Qt::SolidLine : Qt::NoPen);
  // Passing nullptr returns the view to the application's style.
  setStyle(leave ? nullptr : GridStyle::Shared());
}

void OddsGridView::ShowGrid(const windowlogic::GridSource* source, const QFont& font,
                            const std::function<int(int)>& rowHeight, int spanRows) {
  // Updates stay off until the spans, heights and widths are all set, so the old grid is not
  // repainted at each step.
  setUpdatesEnabled(false);
  // Spans and merges of the previous grid are dropped first, also when the new source is null.
  clearSpans();
  merges_.clear();
  model_->SetFont(font);
  model_->SetSource(source);
  if (source != nullptr) {
    const int rows = source->RowCount();
    const int columns = source->ColumnCount();
    for (int r = 0; r < rows; ++r) setRowHeight(r, rowHeight(r));
    // For example, spanRows 3 on a 10-row grid looks for merges in rows 0 to 2. A value of 0 looks
    // nowhere, and a negative value looks at all 10.
    const int scan = spanRows < 0 ? rows : std::min(spanRows, rows);
    MergedCells merged;
    for (int r = 0; r < scan; ++r) {
      for (int c = 0; c < columns; ++c) {
        windowlogic::Cell cell = source->At(r, c);
        if (cell.rowSpan <= 1 && cell.columnSpan <= 1) continue;
        setSpan(r, c, cell.rowSpan, cell.columnSpan);
        merges_.emplace_back(r, c);
        // The spans were read above before the cell is moved. Only cells merged across columns and
        // holding text can need wider columns.
        if (cell.columnSpan > 1 && !cell.text.empty()) merged.emplace_back(c, std::move(cell));
      }
    }
    FitColumns(*source, merged);
  }
  executeDelayedItemsLayout();
  setUpdatesEnabled(true);
}

// The cache is keyed by the text's raw bytes, untrimmed, with one map for regular and one for
// bold. The lookup wraps the bytes without copying them. The width is measured on the trimmed
// text, so blanks at the ends add nothing. Beyond 8192 entries the whole map is emptied. The
// generation starts at -1, so the first call always resets the cache.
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

// Each column starts at the width the source asks for and grows to fit its widest WidthCells text
// plus kCellPadding.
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
    // The span is cut at the grid's last column. For example, a merge over two columns of 30 and
    // 37 px whose text needs 70 + 6 = 76 px widens the second column by 9 px, to 46.
    const int last = std::min(columns, first + cell.columnSpan) - 1;
    int has = 0;
    for (int c = first; c <= last; ++c) has += widths[static_cast<std::size_t>(c)];
    const int needs = TextNeeds(cell) + kCellPadding;
    if (has < needs && last >= first) widths[static_cast<std::size_t>(last)] += needs - has;
  }
  for (int c = 0; c < columns; ++c) setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
}

int OddsGridView::ContentWidth() const {
  // The frame is counted on both sides; scroll bars are not included.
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
  // The base handler is never called, so a click neither selects nor moves the current cell; it
  // only takes the focus and reports the cell. A press outside every cell is accepted silently.
  setFocus(Qt::MouseFocusReason);
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid()) emit CellPressed(index.row(), index.column(), event->button());
  event->accept();
}

void OddsGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  // A double-click outside the cells reports row and column -1.
  emit CellDoubleClicked(index.isValid() ? index.row() : -1, index.isValid() ? index.column() : -1);
  event->accept();
}

void OddsGridView::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  // The key is matched by its text, so any key that types "+" or "-" counts. All other keys,
  // including the arrows, go to the table.
  if (text == QStringLiteral("+") || text == QStringLiteral("-")) {
    emit KeyTyped(text == QStringLiteral("+") ? '+' : '-');
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

namespace {

// Fills four strips of width w inside r. QRect's bottom() and right() are the last pixels inside
// r, hence the +1.
void DrawFrame(QPainter& p, const QRect& r, int w, const QColor& c) {
  p.fillRect(QRect(r.left(), r.top(), r.width(), w), c);
  p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), c);
  p.fillRect(QRect(r.left(), r.top(), w, r.height()), c);
  p.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), c);
}

}  // namespace

QRegion OddsGridView::OutsideMergedCells() const {
  // Lines are clipped to this region, so none crosses a merged block.
  QRegion region(viewport()->rect());
  for (const auto& [row, column] : merges_) {
    QRect cell = visualRect(model_->index(row, column));
    // As the table view clips them: a merged cell of the first row keeps
    // the grid's top and left line.
    if (row == 0) cell.adjust(1, 1, 0, 0);
    region -= cell;
  }
  return region;
}

void OddsGridView::PaintGridLines(QPainter& painter, const QRegion& region) {
  const int rows = model_->rowCount();
  const int columns = model_->columnCount();
  if (rows == 0 || columns == 0) return;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QColor line =
      QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
  if (!merges_.empty()) painter.setClipRegion(OutsideMergedCells());
  const QHeaderView& across = *horizontalHeader();
  const QHeaderView& down = *verticalHeader();
  // These are the last content pixels in viewport coordinates, so no line runs past the grid's end
  // into empty viewport.
  const int lastX = across.length() - across.offset() - 1;
  const int lastY = down.length() - down.offset() - 1;
  for (QRect dirty : region) {
    dirty.setBottom(std::min(dirty.bottom(), lastY));
    dirty.setRight(std::min(dirty.right(), lastX));
    int left = across.visualIndexAt(dirty.left());
    int right = across.visualIndexAt(dirty.right());
    // An index of -1 here means the edge lies outside the grid, so the first or last column or row
    // is taken. A top of -1 means the dirty area starts below the last row and has no lines.
    if (left == -1) left = 0;
    if (right == -1) right = columns - 1;
    int bottom = down.visualIndexAt(dirty.bottom());
    if (bottom == -1) bottom = rows - 1;
    const int top = down.visualIndexAt(dirty.top());
    if (top == -1 || top > bottom) continue;
    for (int r = top; r <= bottom; ++r) {
      // Each row's line is its bottom pixel and each column's line its right pixel, as the table
      // view places them.
      const int y = rowViewportPosition(r) + rowHeight(r) - 1;
      painter.fillRect(QRect(dirty.left(), y, dirty.width(), 1), line);
    }
    for (int c = left; c <= right; ++c) {
      const int x = columnViewportPosition(c) + columnWidth(c) - 1;
      painter.fillRect(QRect(x, dirty.top(), 1, dirty.height()), line);
    }
  }
}

void OddsGridView::paintEvent(QPaintEvent* event) {
  // The cells are painted first, so the lines and frames drawn afterwards lie on top of them.
  QTableView::paintEvent(event);
  if (ownLines_ && showGrid()) {
    QPainter lines(viewport());
    PaintGridLines(lines, event->region());
  }
  if (!hasFocus()) return;
  QPainter p(viewport());
  DrawFrame(p, viewport()->rect(), kFocusFrameWidth, FocusFrameColour());
  const QModelIndex current = currentIndex();
  // For a merged cell, visualRect covers the whole block, so the frame goes round all of it.
  if (cellCursor_ && current.isValid()) DrawFrame(p, visualRect(current), 2, FocusFrameColour());
  if (!rowCursor_ || !current.isValid()) return;
  // The row frame runs from the left edge of the first column to the right edge of the last.
  const QRect row = visualRect(model_->index(current.row(), 0))
                        .united(visualRect(model_->index(current.row(), model_->columnCount() - 1)));
  DrawFrame(p, row, 1, FocusFrameColour());
}

void OddsGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // The viewport is repainted so the frame at the previous cell is erased. This only happens while
  // a cursor is shown.
  if (rowCursor_ || cellCursor_) viewport()->update();
}

void OddsGridView::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  // Repaints the viewport so the focus frame appears on focus in and disappears on focus out.
  viewport()->update();
}

void OddsGridView::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  viewport()->update();
}

}  // namespace velmora::ui
