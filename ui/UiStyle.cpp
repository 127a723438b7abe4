/*
 * Builds the fonts, icon and colours the windows share. MakeFont gives each face an ordered list
 * of families, so Qt uses the first one installed, plus a style hint for when none of them is. The
 * icon is painted with those fonts at three sizes, and FromBgr unpacks colours stored as
 * blue-green-red numbers.
 */
#include "ui/UiStyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QPixmap>
#include <QStringList>

namespace velmora::ui {
namespace {

const QString kJapanese = QStringLiteral("Noto Sans CJK JP");

// Qt takes the first installed family; the Latin faces end with the Japanese face, so Japanese
// characters still have glyphs.
QStringList Families(FontFace face) {
  switch (face) {
    case FontFace::Gothic:
      return {kJapanese, QStringLiteral("MS PGothic"), QStringLiteral("Sans Serif")};
    case FontFace::Arial:
      return {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), kJapanese};
    case FontFace::ArialBlack:
      return {QStringLiteral("Arial Black"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
              kJapanese};
    case FontFace::GothicMono:
      return {QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("MS Gothic"), QStringLiteral("Monospace")};
    case FontFace::Times:
      return {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif"),
              QStringLiteral("Noto Serif CJK JP")};
  }
  // Reached only for a value outside the enumerators.
  return {kJapanese};
}

}  // namespace

QFont MakeFont(FontFace face, double points, bool bold) {
  QFont font;
  font.setFamilies(Families(face));
  // The hint picks a generic family when none of the named ones is installed.
  font.setStyleHint(face == FontFace::Times        ? QFont::Serif
                    : face == FontFace::GothicMono ? QFont::Monospace
                                                   : QFont::SansSerif);
  font.setFixedPitch(face == FontFace::GothicMono);
  font.setPointSizeF(points);
  // Arial Black is always Black weight, whatever `bold` says.
  if (face == FontFace::ArialBlack) {
    font.setWeight(QFont::Black);
  } else if (bold) {
    font.setWeight(QFont::Bold);
  }
  return font;
}

// Matches only the exact family name.
bool HasJapaneseFont() { return QFontDatabase::families().contains(kJapanese); }

void InstallApplicationFont() { QApplication::setFont(MakeFont(FontFace::Gothic, 9)); }

QIcon VelmoraIcon() {
  QIcon icon;
  // Three sizes, so QIcon can pick the nearest one for each use.
  for (int size : {16, 32, 64}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(FromBgr(0x404040));
    // Corner radius is a sixth of the side: about 10.7 px on the 64 px square.
    p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
    p.setPen(QColor(255, 0, 0));
    QFont font = MakeFont(FontFace::ArialBlack, 10);
    // The pixel size replaces the 10 points: three quarters of the square, e.g. 48 px on 64.
    font.setPixelSize(size * 3 / 4);
    p.setFont(font);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("V"));
    // The painter is ended before the pixmap is added to the icon.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

// The low byte is red, the next green, the third blue: 0x0000FF gives red 255, green 0, blue 0.
QColor FromBgr(unsigned bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

}  // namespace velmora::ui
