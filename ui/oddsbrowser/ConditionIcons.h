#pragma once
// The strip of 16 x 16 icons behind the weather and going picture: going
// 1..4 at positions 0..3, weather 1..6 from position 4, drawn so that no
// image file is needed.

#include <QPixmap>

namespace velmora::ui {

QPixmap ConditionIcon(int stripPosition);

}  // namespace velmora::ui
