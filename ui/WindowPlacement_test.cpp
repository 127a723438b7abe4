#include "ui/WindowPlacement.h"

#include <gtest/gtest.h>

namespace velmora::ui {
namespace {

TEST(WindowPlacement, CentredOnTheOwnerYetInsideTheScreen) {
  const QRect screen(0, 0, 1024, 768);
  struct Case {
    QRect owner;
    QSize size;
    QPoint at;
  } const cases[] = {
      {QRect(400, 300, 200, 100), QSize(100, 50), QPoint(449, 324)},  // room all round: centred
      {QRect(2, 2, 260, 120), QSize(320, 100), QPoint(0, 11)},       // the main window's corner: pushed in
      {QRect(900, 700, 200, 100), QSize(300, 200), QPoint(724, 568)},  // off the right and bottom
      {QRect(0, 0, 100, 100), QSize(2000, 1000), QPoint(0, 0)},       // larger than the screen: its top-left
  };
  for (const Case& c : cases) EXPECT_EQ(CentredInside(c.owner, c.size, screen), c.at) << c.at.x() << "," << c.at.y();
  // A second screen to the right keeps its own bounds.
  EXPECT_EQ(CentredInside(QRect(1030, 5, 100, 60), QSize(200, 100), QRect(1024, 0, 800, 600)), QPoint(1024, 0));
}

}  // namespace
}  // namespace velmora::ui
