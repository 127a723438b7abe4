#include "ui/oddsbrowser/GridDelegate.h"

#include <QBrush>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "ui/oddsbrowser/GridModel.h"

namespace velmora::ui {

namespace {

// Texts kept per font before the list starts over: far more than the
// distinct texts of the largest odds matrix.
constexpr qsizetype kMaxTexts = 8192;

// The left edge of a text `width` wide in `r` as the alignment puts it.
qreal AlignedLeft(const QRectF& r, Qt::Alignment flags, qreal width) {
  if (flags & Qt::AlignRight) return r.right() - width;
  if (flags & Qt::AlignHCenter) return r.left() + (r.width() - width) / 2;
  return r.left();
}

}  // namespace

GridDelegate::GridDelegate(const GridModel* model, QObject* parent) : QAbstractItemDelegate(parent), model_(model) {}

GridDelegate::Prepared& GridDelegate::PreparedText(bool bold, const std::string& text) const {
  if (fontGeneration_ != model_->FontGeneration()) {
    fontGeneration_ = model_->FontGeneration();
    for (bool b : {false, true}) {
      FontTexts& f = fonts_[static_cast<std::size_t>(b)];
      f.Raw = QRawFont::fromFont(model_->FontOf(b));
      f.Texts.clear();
    }
  }
  FontTexts& font = fonts_[static_cast<std::size_t>(bold)];
  const auto size = static_cast<qsizetype>(text.size());
  if (auto it = font.Texts.find(QByteArray::fromRawData(text.data(), size)); it != font.Texts.end()) return *it;
  if (font.Texts.size() >= kMaxTexts) font.Texts.clear();
  Prepared prepared;
  if (font.Raw.isValid()) {
    const QList<quint32> glyphs = font.Raw.glyphIndexesForString(QString::fromUtf8(text.data(), size));
    if (!glyphs.isEmpty() && !glyphs.contains(0)) {
      const QList<QPointF> advances = font.Raw.advancesForGlyphIndexes(glyphs);
      QList<QPointF> positions;
      positions.reserve(advances.size());
      for (const QPointF& a : advances) {
        positions.append(QPointF(prepared.Width, 0));
        prepared.Width += a.x();
      }
      prepared.Run.setRawFont(font.Raw);
      prepared.Run.setGlyphIndexes(glyphs);
      prepared.Run.setPositions(positions);
    }
  }
  return *font.Texts.insert(QByteArray(text.data(), size), std::move(prepared));
}

// Shaped with the font's fallbacks, cut at the cell's edge when too wide.
void GridDelegate::DrawShaped(QPainter* painter, const QRect& cell, const QRectF& r, Qt::Alignment flags, bool bold,
                              const std::string& source, Prepared& text) const {
  const QFont& font = model_->FontOf(bold);
  if (!text.HasShaped) {
    text.HasShaped = true;
    text.Shaped.setText(QString::fromUtf8(source.data(), static_cast<qsizetype>(source.size())));
    text.Shaped.setTextFormat(Qt::PlainText);
    text.Shaped.prepare(QTransform(), font);
  }
  const QSizeF size = text.Shaped.size();
  const QPointF at(std::round(AlignedLeft(r, flags, size.width())),
                   std::round(r.top() + (r.height() - size.height()) / 2));
  painter->save();
  painter->setFont(font);
  painter->setClipRect(cell);
  painter->drawStaticText(at, text.Shaped);
  painter->restore();
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int row = index.row();
  const int column = index.column();
  if (const std::optional<QBrush> back = model_->BackgroundAt(row, column)) painter->fillRect(option.rect, *back);
  const windowlogic::Cell& cell = model_->CellAt(row, column);
  if (cell.text.empty()) return;
  painter->setPen(cell.fore ? QColor(cell.fore->r, cell.fore->g, cell.fore->b) : option.palette.color(QPalette::Text));
  const Qt::Alignment flags = GridModel::AlignmentOf(cell.align);
  const QRectF r = QRectF(option.rect).adjusted(2, 0, -2, 0);
  Prepared& text = PreparedText(cell.bold, cell.text);
  if (text.Run.isEmpty() || text.Width > r.width()) {
    DrawShaped(painter, option.rect, r, flags, cell.bold, cell.text, text);
    return;
  }
  const QRawFont& raw = fonts_[static_cast<std::size_t>(cell.bold)].Raw;
  const qreal height = raw.ascent() + raw.descent();
  const QPointF baseline(std::round(AlignedLeft(r, flags, text.Width)),
                         std::round(r.top() + (r.height() - height) / 2 + raw.ascent()));
  painter->drawGlyphRun(baseline, text.Run);
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QVariant font = index.data(Qt::FontRole);
  const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : option.font);
  return {metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 4, metrics.height() + 2};
}

}  // namespace velmora::ui
