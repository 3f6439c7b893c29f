// Shared pieces of the window tests: the application object on the offscreen
// platform, finding a window's controls by their names, and a window flow
// that records what a window asked for.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QWidget>

#include "ui/option_set.h"
#include "ui/window_flow.h"

namespace romaflux::testing {

// One application for the whole test program. The last window closing must
// not quit it: a quit would make every later modal loop return at once.
inline QApplication& TestApplication() {
  static int argc = 1;
  static char name[] = "ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* created = new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return created;
  }();
  return *app;
}

// Base of window fixtures: the application exists before any member window.
struct WindowTest : ::testing::Test {
  WindowTest() { TestApplication(); }
};

// The named control of a window; fails the test when it is missing.
template <typename Control>
Control* Find(const QWidget& window, const QString& name) {
  auto* control = window.findChild<Control*>(name);
  EXPECT_NE(control, nullptr) << "no control " << name.toStdString();
  return control;
}

// The visible top-level windows, by object name, sorted.
inline std::vector<std::string> OpenWindows() {
  std::vector<std::string> names;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && !widget->objectName().isEmpty()) {
      names.push_back(widget->objectName().toStdString());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Records each step a window asks of the flow.
class RecordingFlow final : public WindowFlow {
 public:
  void ShowKeySettings(QWidget&) override { steps.push_back("ShowKeySettings"); }
  void StartPlay() override { steps.push_back("StartPlay"); }
  OptionSet& ShowStartOptions() override;
  void ReturnToModeSelection() override { steps.push_back("ReturnToModeSelection"); }
  void ShowStats(QWidget&) override { steps.push_back("ShowStats"); }
  std::vector<std::string> steps;
  OptionSet* startOptions = nullptr;  // opened and returned by ShowStartOptions
};

inline OptionSet& RecordingFlow::ShowStartOptions() {
  steps.push_back("ShowStartOptions");
  if (startOptions == nullptr) throw std::logic_error("no start options window in this test");
  startOptions->Open();
  return *startOptions;
}

}  // namespace romaflux::testing
