/*
 * Wraps a fresh instance of the application's style in a proxy that replaces two costly paints.
 * drawControl fills a shaped frame as four one-pixel rectangles when FrameLine finds that the base
 * style draws it as a single opaque line; FrameLine probes this on an 8 x 8 picture and keeps the
 * answer per palette, state and frame setting. drawPrimitive skips the item-row panel unless the
 * item is selected or alternate. Everything else goes to the base style.
 */
#include "ui/oddsbrowser/GridStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace velmora::ui {
namespace {

// Whether the painter puts a rectangle on whole device pixels, as the style
// does when it strokes one.
bool Unscaled(const QPainter& painter) {
  // Also false without a device, so devicePixelRatio is never read through null.
  return painter.deviceTransform().type() <= QTransform::TxTranslate && painter.device() != nullptr &&
         painter.device()->devicePixelRatio() == 1.0;
}

QString FrameKey(const QStyleOptionFrame& f) {
  // Holds every option field that can change the probe except the rect, which the probe replaces.
  return QStringLiteral("%1/%2/%3/%4/%5/%6")
      .arg(f.palette.cacheKey())
      .arg(static_cast<int>(f.state))
      .arg(static_cast<int>(f.frameShape))
      .arg(f.lineWidth)
      .arg(f.midLineWidth)
      .arg(static_cast<int>(f.features));
}

}  // namespace

GridStyle* GridStyle::Shared() {
  // Made on the first call only; the application instance becomes its parent and deletes it.
  static GridStyle* const style = [] {
    auto* made = new GridStyle(QStyleFactory::create(QApplication::style()->name()));
    made->setParent(QCoreApplication::instance());
    return made;
  }();
  return style;
}

std::optional<QColor> GridStyle::FrameLine(const QStyleOption& option, const QWidget* widget) const {
  const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(&option);
  if (frame == nullptr) return std::nullopt;
  const QString key = FrameKey(*frame);
  if (auto it = frameLines_.constFind(key); it != frameLines_.cend()) return *it;
  // The frame drawn by the style round an 8 x 8 picture: one opaque colour
  // on the edge, nothing inside.
  constexpr int kSide = 8;
  QImage probe(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
  probe.fill(Qt::transparent);
  QStyleOptionFrame copy = *frame;
  copy.rect = QRect(0, 0, kSide, kSide);
  {
    QPainter painter(&probe);
    // The base style's drawing, not this override, so the probe cannot recurse into FrameLine.
    QProxyStyle::drawControl(CE_ShapedFrame, &copy, &painter, widget);
  }
  // The corner must be opaque, every edge pixel equal to it and every inner pixel 0. Any
  // antialiasing, gradient or second line fails the check.
  const QRgb line = probe.pixel(0, 0);
  bool oneLine = qAlpha(line) == 255;
  for (int y = 0; y < kSide && oneLine; ++y) {
    for (int x = 0; x < kSide && oneLine; ++x) {
      const bool edge = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
      oneLine = probe.pixel(x, y) == (edge ? line : 0u);
    }
  }
  const std::optional<QColor> found = oneLine ? std::optional<QColor>(QColor::fromRgba(line)) : std::nullopt;
  // Negative answers are kept too; past 64 keys the whole cache is emptied, and a miss just probes
  // again.
  if (frameLines_.size() > 64) frameLines_.clear();
  frameLines_.insert(key, found);
  return found;
}

void GridStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
  // At least 3 x 3, so the side rectangles (height minus 2) are never empty or negative.
  if (element == CE_ShapedFrame && option->rect.width() >= 3 && option->rect.height() >= 3 && Unscaled(*painter)) {
    if (const std::optional<QColor> line = FrameLine(*option, widget)) {
      const QRect& r = option->rect;
      // The top and bottom rows span the full width, and the sides fill only the rows between, so
      // each pixel is filled once.
      painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), *line);
      painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), *line);
      painter->fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), *line);
      painter->fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), *line);
      return;
    }
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}

void GridStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
  if (element == PE_PanelItemViewRow) {
    const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
    // An unselected, non-alternate row panel is not drawn at all.
    if (item != nullptr && !(item->state & State_Selected) && !(item->features & QStyleOptionViewItem::Alternate))
      return;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

}  // namespace velmora::ui
