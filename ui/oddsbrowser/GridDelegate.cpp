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
// Texts kept drawn before all start over: some 2 KB each.
constexpr qsizetype kMaxDrawn = 4096;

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
    drawnCount_ = 0;
  }
  FontTexts& font = fonts_[static_cast<std::size_t>(bold)];
  const auto size = static_cast<qsizetype>(text.size());
  if (auto it = font.Texts.find(QByteArray::fromRawData(text.data(), size)); it != font.Texts.end()) return *it;
  if (font.Texts.size() >= kMaxTexts || drawnCount_ >= kMaxDrawn) {
    for (FontTexts& f : fonts_) f.Texts.clear();
    drawnCount_ = 0;
  }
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
      // A pixel around the glyphs for their smoothed edges.
      prepared.DrawnBox = prepared.Run.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    }
  }
  return *font.Texts.insert(QByteArray(text.data(), size), std::move(prepared));
}

const QImage& GridDelegate::DrawnText(Prepared& text, const QColor& fore, const QColor& back) const {
  const QRgb f = fore.rgba();
  const QRgb b = back.rgba();
  for (const Drawn& d : text.Colours) {
    if (d.Fore == f && d.Back == b) return d.Pixels;
  }
  QImage pixels(text.DrawnBox.size(), QImage::Format_ARGB32_Premultiplied);
  pixels.fill(back);
  QPainter painter(&pixels);
  painter.setPen(fore);
  painter.drawGlyphRun(-QPointF(text.DrawnBox.topLeft()), text.Run);
  painter.end();
  ++drawnCount_;
  // Opaque (the cell's colour is), so kept without alpha: copied, not blended.
  return text.Colours.emplace_back(Drawn{f, b, std::move(pixels).convertToFormat(QImage::Format_RGB32)}).Pixels;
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
  const windowlogic::Cell& cell = model_->CellAt(row, column);
  // The cell's colour, or the button face on fixed rows and columns (as
  // BackgroundAt gives them), filled with a colour where it is one.
  QColor backColor = option.palette.color(QPalette::Base);
  bool solid = true;
  if (cell.back) {
    backColor = QColor(cell.back->r, cell.back->g, cell.back->b);
    painter->fillRect(option.rect, backColor);
  } else if (const std::optional<QBrush> face = model_->BackgroundAt(row, column)) {
    solid = face->style() == Qt::SolidPattern;
    backColor = face->color();
    if (solid) {
      painter->fillRect(option.rect, backColor);
    } else {
      painter->fillRect(option.rect, *face);
    }
  }
  if (cell.text.empty()) return;
  const QColor color =
      cell.fore ? QColor(cell.fore->r, cell.fore->g, cell.fore->b) : option.palette.color(QPalette::Text);
  const Qt::Alignment flags = GridModel::AlignmentOf(cell.align);
  const QRectF r = QRectF(option.rect).adjusted(2, 0, -2, 0);
  Prepared& text = PreparedText(cell.bold, cell.text);
  if (text.Run.isEmpty() || text.Width > r.width()) {
    painter->setPen(color);
    DrawShaped(painter, option.rect, r, flags, cell.bold, cell.text, text);
    return;
  }
  const QRawFont& raw = fonts_[static_cast<std::size_t>(cell.bold)].Raw;
  const qreal height = raw.ascent() + raw.descent();
  const QPointF baseline(std::round(AlignedLeft(r, flags, text.Width)),
                         std::round(r.top() + (r.height() - height) / 2 + raw.ascent()));
  // Kept pixels only where they land on whole device pixels and the cell is
  // of one opaque colour; otherwise the glyphs are drawn.
  const bool plain = keepDrawn_ && solid && backColor.alpha() == 255 &&
                     painter->deviceTransform().type() <= QTransform::TxTranslate &&
                     painter->device()->devicePixelRatio() == 1.0;
  if (plain) {
    const QImage& pixels = DrawnText(text, color, backColor);
    const QPoint at = baseline.toPoint() + text.DrawnBox.topLeft();
    const QRect target = QRect(at, pixels.size()).intersected(option.rect);
    if (!target.isEmpty()) painter->drawImage(target.topLeft(), pixels, target.translated(-at));
    return;
  }
  painter->setPen(color);
  painter->drawGlyphRun(baseline, text.Run);
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QVariant font = index.data(Qt::FontRole);
  const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : option.font);
  return {metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 4, metrics.height() + 2};
}

}  // namespace velmora::ui
