/*
 * Draws each condition icon at run time from a table of glyph and colour pairs. A 16 x 16 picture
 * is filled transparent, then gets a rounded rectangle in the entry's back colour with its glyph
 * centred on it in the fore colour.
 */
#include "ui/oddsbrowser/ConditionIcons.h"

#include <QPainter>
#include <array>

#include "ui/UiStyle.h"

namespace velmora::ui {
namespace {

// One strip entry: a UTF-8 glyph, the ARGB fill of the rounded rectangle and the ARGB colour of
// the glyph.
struct Icon {
  const char* glyph;
  QRgb back;
  QRgb fore;
};

// 良 稍重 重 不良, then 晴れ 曇り 雨 小雨 雪 小雪.
constexpr std::array<Icon, 10> kStrip{{
    {"良", 0xFFC08040, 0xFFFFFFFF},
    {"稍", 0xFF906030, 0xFFFFFFFF},
    {"重", 0xFF604020, 0xFFFFFFFF},
    {"不", 0xFF302010, 0xFFFFFFFF},
    {"晴", 0xFFFF8000, 0xFFFFFFFF},
    {"曇", 0xFF808080, 0xFFFFFFFF},
    {"雨", 0xFF2060C0, 0xFFFFFFFF},
    {"小", 0xFF60A0E0, 0xFFFFFFFF},
    {"雪", 0xFFE0F0FF, 0xFF2060C0},
    {"雪", 0xFFF0F8FF, 0xFF60A0E0},
}};

}  // namespace

QPixmap ConditionIcon(int stripPosition) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  // A position outside the table, such as -1 or 10, gives the blank transparent picture rather
  // than reading past the array.
  if (stripPosition < 0 || stripPosition >= static_cast<int>(kStrip.size())) return pixmap;
  const Icon& icon = kStrip[static_cast<std::size_t>(stripPosition)];
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(icon.back));
  // Inset half a pixel, so the antialiased edge of the 15 x 15 shape stays inside the 16 x 16
  // picture.
  p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  QFont font = MakeFont(FontFace::Gothic, 9, true);
  // The pixel size replaces the point size MakeFont set, so the glyph is 12 pixels whatever the
  // screen resolution.
  font.setPixelSize(12);
  p.setFont(font);
  p.setPen(QColor::fromRgba(icon.fore));
  p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromUtf8(icon.glyph));
  return pixmap;
}

}  // namespace velmora::ui
