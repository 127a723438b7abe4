#include "ui/oddsbrowser/GridDelegate.h"

#include <QBrush>
#include <QFontMetrics>
#include <QPainter>
#include <QStaticText>
#include <cmath>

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
  // Shaped once: the same glyphs give the width for the alignment and are drawn.
  QStaticText shaped(text);
  shaped.setTextFormat(Qt::PlainText);
  shaped.prepare(QTransform(), painter->font());
  const QSizeF size = shaped.size();
  const QRectF r = QRectF(option.rect).adjusted(2, 0, -2, 0);
  qreal x = r.left();
  if (flags & Qt::AlignRight) {
    x = r.right() - size.width();
  } else if (flags & Qt::AlignHCenter) {
    x = r.left() + (r.width() - size.width()) / 2;
  }
  const qreal y = r.top() + (r.height() - size.height()) / 2;
  const QPointF at(std::round(x), std::round(y));
  if (size.width() <= r.width()) {
    painter->drawStaticText(at, shaped);
    return;
  }
  // Wider than its cell (a long name at a large font): cut at the cell's edge.
  painter->save();
  painter->setClipRect(option.rect);
  painter->drawStaticText(at, shaped);
  painter->restore();
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QVariant font = index.data(Qt::FontRole);
  const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : option.font);
  return {metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 4, metrics.height() + 2};
}

}  // namespace velmora::ui
