#include "ui/oddsbrowser/GridDelegate.h"

#include <QBrush>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QStaticText>
#include <cmath>

namespace velmora::ui {

namespace {

// The left edge of a text `width` wide in `r` as the alignment puts it.
qreal AlignedLeft(const QRectF& r, Qt::Alignment flags, qreal width) {
  if (flags & Qt::AlignRight) return r.right() - width;
  if (flags & Qt::AlignHCenter) return r.left() + (r.width() - width) / 2;
  return r.left();
}

// The font's glyphs straight from its file, one per character: the texts
// of the grids (digits, kana, kanji, circled numbers) need no shaping, and
// skipping it halves the cost of a cell. Fonts are kept by their key.
const QRawFont& RawFont(const QFont& font) {
  static QHash<QString, QRawFont> fonts;
  auto it = fonts.find(font.key());
  if (it == fonts.end()) it = fonts.insert(font.key(), QRawFont::fromFont(font));
  return *it;
}

}  // namespace

// False when the font lacks a glyph of the text (the caller shapes it
// with the fallback fonts) or the text is wider than its cell.
bool GridDelegate::DrawGlyphs(QPainter* painter, const QRectF& r, Qt::Alignment flags, const QString& text) {
  const QRawFont& raw = RawFont(painter->font());
  if (!raw.isValid()) return false;
  const QList<quint32> glyphs = raw.glyphIndexesForString(text);
  if (glyphs.isEmpty() || glyphs.contains(0)) return false;
  const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
  QList<QPointF> positions;
  positions.reserve(advances.size());
  qreal width = 0;
  for (const QPointF& a : advances) {
    positions.append(QPointF(width, 0));
    width += a.x();
  }
  if (width > r.width()) return false;
  QGlyphRun run;
  run.setRawFont(raw);
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  const qreal height = raw.ascent() + raw.descent();
  const QPointF baseline(std::round(AlignedLeft(r, flags, width)),
                         std::round(r.top() + (r.height() - height) / 2 + raw.ascent()));
  painter->drawGlyphRun(baseline, run);
  return true;
}

// Shaped with the font's fallbacks, cut at the cell's edge when too wide.
void GridDelegate::DrawShaped(QPainter* painter, const QRect& cell, const QRectF& r, Qt::Alignment flags,
                              const QString& text) {
  QStaticText shaped(text);
  shaped.setTextFormat(Qt::PlainText);
  shaped.prepare(QTransform(), painter->font());
  const QSizeF size = shaped.size();
  const QPointF at(std::round(AlignedLeft(r, flags, size.width())),
                   std::round(r.top() + (r.height() - size.height()) / 2));
  painter->save();
  painter->setClipRect(cell);
  painter->drawStaticText(at, shaped);
  painter->restore();
}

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
  const QRectF r = QRectF(option.rect).adjusted(2, 0, -2, 0);
  if (!DrawGlyphs(painter, r, flags, text)) DrawShaped(painter, option.rect, r, flags, text);
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QVariant font = index.data(Qt::FontRole);
  const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : option.font);
  return {metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 4, metrics.height() + 2};
}

}  // namespace velmora::ui
