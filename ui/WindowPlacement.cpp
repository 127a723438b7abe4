/*
 * Works out where a dialog opens. CentredInside centres a size on an owner rectangle and then
 * clamps it into the screen's work area; PlaceOverOwner picks the owner and screen and moves the
 * window there.
 */
#include "ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace velmora::ui {

QPoint CentredInside(const QRect& owner, const QSize& size, const QRect& available) {
  QPoint at = owner.center() - QPoint(size.width() / 2, size.height() / 2);
  // right() is inclusive, so right()+1-width is the last left edge that fits; max comes last, so a
  // window wider than the area sits at its left edge. E.g. area 0 to 1023, width 300, centred at
  // 850: min(850, 724) gives 724.
  at.setX(std::max(available.left(), std::min(at.x(), available.right() + 1 - size.width())));
  at.setY(std::max(available.top(), std::min(at.y(), available.bottom() + 1 - size.height())));
  return at;
}

void PlaceOverOwner(QWidget& window) {
  QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
  const bool over = owner != nullptr && owner->isVisible();
  QScreen* screen = over ? owner->screen() : window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  // With no screen at all the window stays where it is.
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  const QRect around = over ? owner->frameGeometry() : available;
  // The frame (title bar and borders) counts once the window has one.
  const QSize size = window.frameGeometry().size().expandedTo(window.size());
  window.move(CentredInside(around, size, available));
}

}  // namespace velmora::ui
