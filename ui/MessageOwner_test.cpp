// Message boxes open over the window that asked: the active window, else
// the program's main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "ui/QtUserInterface.h"
#include "ui/testsupport/QtTestApp.h"

namespace velmora {
namespace {

// Shows a box and reports the window it was parented to (closing it).
QWidget* OwnerOfNextBox(QtUserInterface& ui) {
  QWidget* owner = nullptr;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) {
        owner = box->parentWidget();
        box->accept();
      }
    }
  });
  ui.ShowMessage("テスト", "", MessageIcon::Information, MessageButtons::Ok);
  return owner;
}

TEST(MessageOwner, TheActiveWindowOwnsTheBoxElseTheMainWindow) {
  test::QtApp();
  QtUserInterface ui;
  QWidget mainWindow;
  QWidget other;
  ui.SetOwner(&mainWindow);
  mainWindow.show();
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_EQ(OwnerOfNextBox(ui), &other);
  other.hide();
  mainWindow.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
  EXPECT_EQ(OwnerOfNextBox(ui), &mainWindow);
}

}  // namespace
}  // namespace velmora
