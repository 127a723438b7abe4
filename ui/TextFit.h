#pragma once
// Texts a window cuts: labels, buttons, check and radio boxes, one-line
// boxes, lines of text boxes that do not wrap, and grid cells narrower
// than their text in their own font. The screenshot mode
// reports them beside each picture, and the window tests expect none at
// any font setting.

#include <string>
#include <vector>

class QWidget;

namespace velmora::ui {

// "name: text (needs N px, has M)" for every visible text of the window
// (its own and its children's) that does not fit; labels that wrap or
// elide on purpose fit by construction.
std::vector<std::string> ClippedTexts(const QWidget& window);

}  // namespace velmora::ui
