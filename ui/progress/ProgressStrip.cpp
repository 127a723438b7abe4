/*
 * Paints a background with a red part from the left, sized by a fraction clamped to 0..1, and each
 * setter asks for a repaint. Hold freezes the painted look on a snapshot until its single-shot
 * timer fires, and the timeout then repaints with the live values.
 */
#include "ui/progress/ProgressStrip.h"

#include <QPainter>
#include <algorithm>

namespace velmora {

const QColor ProgressStrip::kFill = QColor(255, 0, 0);

ProgressStrip::ProgressStrip(QWidget* parent) : QWidget(parent), background_(palette().color(QPalette::Button)) {
  hold_.setSingleShot(true);
  connect(&hold_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void ProgressStrip::SetFraction(double fraction) {
  fraction_ = std::clamp(fraction, 0.0, 1.0);
  update();
}

void ProgressStrip::SetBackground(const QColor& colour) {
  background_ = colour;
  update();
}

void ProgressStrip::Hold(int ms) {
  // Only the first Hold of a run takes the snapshot; a later one just restarts the timer.
  if (!Holding()) {
    heldFraction_ = fraction_;
    heldBackground_ = background_;
  }
  hold_.start(std::max(ms, 0));
}

int ProgressStrip::FilledWidth() const {
  return static_cast<int>(static_cast<double>(width()) * (Holding() ? heldFraction_ : fraction_));
}

void ProgressStrip::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  p.fillRect(rect(), Holding() ? heldBackground_ : background_);
  const int filled = FilledWidth();
  if (filled > 0) p.fillRect(QRect(0, 0, filled, height()), kFill);
}

}  // namespace velmora
