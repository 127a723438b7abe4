#pragma once
// The one QApplication of the window tests, made on first use (the test
// runner sets QT_QPA_PLATFORM=offscreen; a run by hand gets it here too).

#include <QApplication>
#include <QCoreApplication>

#include "ui/UiStyle.h"

namespace velmora::test {

inline QApplication& QtApp() {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    auto* made = new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ui::InstallApplicationFont();
    return made;
  }();
  return *app;
}

// Lets posted events and zero-time timers run.
inline void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

}  // namespace velmora::test
