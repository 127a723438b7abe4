#include "ui/oddsbrowser/GridDelegate.h"

#include <QBrush>
#include <QFontMetrics>
#include <QPainter>

namespace velmora::ui {

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QVariant back = index.data(Qt::BackgroundRole);
  if (back.isValid()) painter->fillRect(option.rect, back.value<QBrush>());
  const QString text = index.data(Qt::DisplayRole).toString();
  if (text.isEmpty()) return;
  const QVariant fore = index.data(Qt::ForegroundRole);
  const QVariant font = index.data(Qt::FontRole);
  const QVariant align = index.data(Qt::TextAlignmentRole);
  painter->setPen(fore.isValid() ? fore.value<QBrush>().color() : option.palette.color(QPalette::Text));
  painter->setFont(font.isValid() ? font.value<QFont>() : option.font);
  const auto flags = align.isValid() ? align.value<Qt::Alignment>() : Qt::Alignment(Qt::AlignCenter);
  const QFontMetrics metrics(painter->font());
  const QRect r = option.rect.adjusted(2, 0, -2, 0);
  const int width = metrics.horizontalAdvance(text);
  int x = r.left();
  if (flags & Qt::AlignRight)
    x = r.right() - width;
  else if (flags & Qt::AlignHCenter)
    x = r.left() + (r.width() - width) / 2;
  const int y = r.top() + (r.height() - metrics.height()) / 2 + metrics.ascent();
  painter->drawText(QPoint(x, y), text);
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QVariant font = index.data(Qt::FontRole);
  const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : option.font);
  return {metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 4, metrics.height() + 2};
}

}  // namespace velmora::ui
