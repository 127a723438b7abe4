#pragma once
// The odds grids' style: the application's own, with two costs of every
// paint taken out, the pixels unchanged.
//
// The frame round a grid is, in the usual styles, a one-pixel line of one
// colour, which the painter strokes pixel by pixel (a tenth of a
// millisecond for the matrix alone at every race change); here it is
// filled as four thin rectangles. Whether a frame is such a line is found
// once per palette and state by letting the style draw it in a small
// picture; any other frame (and any painter that scales) is left to the
// style. The item row's panel paints nothing in a grid without selection or
// alternating rows, so it is not asked for then.

#include <QHash>
#include <QProxyStyle>
#include <optional>

namespace velmora::ui {

class GridStyle final : public QProxyStyle {
 public:
  // One instance for every grid of the program, over the application's style.
  static GridStyle* Shared();

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

 private:
  explicit GridStyle(QStyle* base) : QProxyStyle(base) {}
  // The colour of the frame's one-pixel line; nullopt when the style draws
  // it otherwise.
  std::optional<QColor> FrameLine(const QStyleOption& frame, const QWidget* widget) const;

  mutable QHash<QString, std::optional<QColor>> frameLines_;
};

}  // namespace velmora::ui
