#pragma once
// Fonts, colours and sizes the windows share.
//
// Window layouts are given in twips (1/1440 inch, 15 to a pixel at 96 dpi)
// and turned into Qt's device-independent pixels, which Qt scales on
// high-density screens; font sizes stay in points. Japanese text is set in
// Noto Sans CJK JP (Japanese glyph shapes) when it is installed; the Latin
// faces of the windows fall back to the nearest installed family.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

namespace velmora::ui {

// Twips to device-independent pixels (rounded).
constexpr int Twips(int twips) { return (twips + 7) / 15; }

enum class FontFace {
  Gothic,      // ＭＳ Ｐゴシック: Japanese labels
  Arial,       // Arial
  ArialBlack,  // Arial Black
  Times,       // Times New Roman
  GothicMono,  // ＭＳ ゴシック: fixed pitch, full-width characters two columns wide
};

// A font of the face at the size in points.
QFont MakeFont(FontFace face, double points, bool bold = false);

// The application's default font: the Japanese face at 9 points.
void InstallApplicationFont();

// True when the Japanese face is installed.
bool HasJapaneseFont();

// The program's icon (drawn, so that no image file is needed).
QIcon VelmoraIcon();

// Colours given as the original's BGR numbers (&HC0FFFF is light yellow).
QColor FromBgr(unsigned bgr);

// The frame that shows which grid or button has the keyboard's focus.
inline QColor FocusFrameColour() { return QColor(0, 96, 208); }
constexpr int kFocusFrameWidth = 2;

// The caption of the program's message boxes.
inline const QString& MessageCaption() {
  static const QString caption = QStringLiteral("ベルモラSPAT4");
  return caption;
}

// UTF-8 std::string and QString.
inline QString Q(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
inline std::string S(const QString& text) { return text.toStdString(); }

}  // namespace velmora::ui
