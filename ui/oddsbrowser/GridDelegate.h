#pragma once
// Paints a grid cell the plain way a grid control does: its background, then
// its text in its colour, font and alignment, clipped to the cell. Much
// cheaper than the style's item painting (no elision, no icons, no focus
// frame), which matters for a matrix of hundreds of cells redrawn at every
// race change.

#include <QAbstractItemDelegate>

namespace velmora::ui {

class GridDelegate final : public QAbstractItemDelegate {
  Q_OBJECT

 public:
  using QAbstractItemDelegate::QAbstractItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  static bool DrawGlyphs(QPainter* painter, const QRectF& r, Qt::Alignment flags, const QString& text);
  static void DrawShaped(QPainter* painter, const QRect& cell, const QRectF& r, Qt::Alignment flags,
                         const QString& text);
};

}  // namespace velmora::ui
