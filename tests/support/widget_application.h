// The one QApplication of a window test executable, created on first use on
// the offscreen platform unless another platform was chosen.
#pragma once

#include <QApplication>

namespace romaflux::testing {

inline QApplication& WidgetApplication() {
  if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance())) return *running;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "romaflux_window_tests";
  static char* argv[] = {name, nullptr};
  // Lives to the end of the process: widgets of every test need it.
  static auto* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace romaflux::testing
