#pragma once
// Where a small window opens over the window that asked for it: centred on
// its owner, yet wholly inside the owner's screen (the work area, without
// panels), so that a wide box over the small main window at the screen's
// edge is not pushed off the screen.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace velmora::ui {

// The top-left corner for a window of `size` centred on `owner` and moved
// inside `available` (to its top-left when it is larger).
QPoint CentredInside(const QRect& owner, const QSize& size, const QRect& available);

// Moves `window` so: over its parent window when that is visible, else in
// the middle of its own screen.
void PlaceOverOwner(QWidget& window);

}  // namespace velmora::ui
