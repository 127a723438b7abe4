#include "ui/oddsbrowser/OddsGridView.h"

#include "ui/oddsbrowser/GridDelegate.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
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
    for (int c = 0; c < columns; ++c) setColumnWidth(c, source->ColumnWidth(c));
    for (int r = 0; r < rows; ++r) setRowHeight(r, rowHeight(r));
    const int scan = spanRows < 0 ? rows : std::min(spanRows, rows);
    for (int r = 0; r < scan; ++r) {
      for (int c = 0; c < columns; ++c) {
        const windowlogic::Cell cell = source->At(r, c);
        if (cell.rowSpan > 1 || cell.columnSpan > 1) setSpan(r, c, cell.rowSpan, cell.columnSpan);
      }
    }
  }
  executeDelayedItemsLayout();
  setUpdatesEnabled(true);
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

}  // namespace velmora::ui
