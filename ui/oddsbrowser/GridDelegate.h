#pragma once
// Paints a grid cell the plain way a grid control does: its background, then
// its text in its colour, font and alignment, clipped to the cell. Much
// cheaper than the style's item painting (no elision, no icons, no focus
// frame), which matters for a matrix of hundreds of cells redrawn at every
// race change.
//
// The cells are read from the grid's model directly, and each text's glyphs
// are looked up once per font and kept: the same few hundred texts (odds,
// shares, horse numbers) come back at every paint. A text is kept drawn,
// too, on its cell's colour: copying those pixels costs a fifth of drawing
// the glyphs again, and the cell looks the same to the pixel.

#include <QAbstractItemDelegate>
#include <QByteArray>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QStaticText>
#include <array>
#include <string>

namespace velmora::ui {

class GridModel;

class GridDelegate final : public QAbstractItemDelegate {
  Q_OBJECT

 public:
  // Paints the cells of `model` (which outlives the delegate).
  GridDelegate(const GridModel* model, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Whether texts are kept drawn (on by default); off, every text's glyphs
  // are drawn at every paint, the same pixels more slowly.
  void KeepDrawnTexts(bool keep) { keepDrawn_ = keep; }

 private:
  // A text as drawn in one font: its glyphs straight from the font file
  // when the font has them all (no shaping needed for digits, kana, kanji
  // and circled numbers), else shaped with the font's fallbacks.
  struct Drawn {
    QRgb Fore = 0;
    QRgb Back = 0;
    QImage Pixels;  // the text drawn in Fore on Back
  };
  struct Prepared {
    QGlyphRun Run;  // empty when the font lacks a glyph of the text
    qreal Width = 0;
    QStaticText Shaped;  // made when first needed
    bool HasShaped = false;
    QRect DrawnBox;              // where the drawn pixels lie, from the baseline
    std::vector<Drawn> Colours;  // the text drawn, per pair of colours met
  };
  // The texts met in one of the model's two fonts (regular, bold).
  struct FontTexts {
    QRawFont Raw;
    QHash<QByteArray, Prepared> Texts;
  };

  Prepared& PreparedText(bool bold, const std::string& text) const;
  const QImage& DrawnText(Prepared& text, const QColor& fore, const QColor& back) const;
  void DrawShaped(QPainter* painter, const QRect& cell, const QRectF& r, Qt::Alignment flags, bool bold,
                  const std::string& source, Prepared& text) const;

  const GridModel* model_;
  mutable int fontGeneration_ = -1;
  mutable std::array<FontTexts, 2> fonts_;
  mutable qsizetype drawnCount_ = 0;
  bool keepDrawn_ = true;
};

}  // namespace velmora::ui
