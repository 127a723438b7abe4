/*
 * Adapts a window-logic grid source to a Qt table model. The counts and every role of data() come
 * from the source's cells. The last cell asked is kept, so the several roles of one cell cost one
 * At() call. The delegate reads the same cells through CellAt, BackgroundAt and FontOf without
 * QVariants. SetSource and Refresh both drop the kept cell, so the view's next request reads the
 * source again.
 */
#include "ui/oddsbrowser/GridModel.h"

#include <QBrush>
#include <QColor>
#include <QPalette>

#include "ui/UiStyle.h"

namespace velmora::ui {
namespace {

QColor ToColor(const windowlogic::Rgb& c) { return QColor(c.r, c.g, c.b); }

}  // namespace

// Center leaves the switch for the final return, which also catches any value the switch does not
// name.
Qt::Alignment GridModel::AlignmentOf(windowlogic::Align a) {
  switch (a) {
    case windowlogic::Align::Left:
      return Qt::AlignLeft | Qt::AlignVCenter;
    case windowlogic::Align::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case windowlogic::Align::Center:
      break;
  }
  return Qt::AlignCenter;
}

void GridModel::SetFont(const QFont& font) {
  // An equal font is skipped only after a first call; the first call always counts, so the
  // generation is at least 1 once any font is set.
  if (font == font_ && fontGeneration_ > 0) return;
  font_ = font;
  bold_ = font;
  bold_.setBold(true);
  ++fontGeneration_;
}

void GridModel::SetSource(const windowlogic::GridSource* source) {
  beginResetModel();
  source_ = source;
  cachedRow_ = cachedColumn_ = -1;
  endResetModel();
}

void GridModel::Refresh() {
  cachedRow_ = cachedColumn_ = -1;
  // An empty grid sends nothing, since index(rowCount() - 1, ...) would be invalid at zero rows or
  // columns.
  if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int GridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || source_ == nullptr ? 0 : source_->RowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || source_ == nullptr ? 0 : source_->ColumnCount();
}

// Needs a source set and a position inside it; unlike data(), source_ is not checked here.
const windowlogic::Cell& GridModel::CellAt(int row, int column) const {
  if (row != cachedRow_ || column != cachedColumn_) {
    cached_ = source_->At(row, column);
    cachedRow_ = row;
    cachedColumn_ = column;
  }
  return cached_;
}

std::optional<QBrush> GridModel::BackgroundAt(int row, int column) const {
  const auto& back = CellAt(row, column).back;
  if (back) return QBrush(ToColor(*back));
  // Uncoloured cells of fixed rows or columns get the palette's button brush. For example, with
  // one fixed row, row 0 gets the brush and row 1 gets nullopt.
  if (row < source_->FixedRows() || column < source_->FixedColumns()) return QPalette().brush(QPalette::Button);
  return std::nullopt;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || source_ == nullptr) return {};
  const int row = index.row();
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      return Q(CellAt(row, column).text);
    case Qt::ForegroundRole: {
      const auto& fore = CellAt(row, column).fore;
      return fore ? QBrush(ToColor(*fore)) : QVariant();
    }
    case Qt::BackgroundRole: {
      const std::optional<QBrush> back = BackgroundAt(row, column);
      return back ? QVariant(*back) : QVariant();
    }
    case Qt::FontRole:
      return FontOf(CellAt(row, column).bold);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(AlignmentOf(CellAt(row, column).align));
    default:
      return {};
  }
}

}  // namespace velmora::ui
