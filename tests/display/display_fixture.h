// Shared pieces of the real-display tests: the application on the xcb
// platform, services that are the real Qt ones except that the program
// folder is a temporary folder and ending the program is an exception, and
// waiting for what the X server and the window manager do in their own time.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <QKeyEvent>
#include <QPoint>
#include <QWidget>
#include <QtTest/QTest>

#include "core/services.h"
#include "tests/support/scripted_services.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x_display.h"
#include "tests/ui/window_fixture.h"
#include "ui/qt_services.h"

namespace romaflux::testing {

// Real message boxes, timers, clock and random numbers.
class DisplayServices final : public Services {
 public:
  MsgAnswer MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) override {
    return real_.MessageBox(text, buttons, icon);
  }
  std::unique_ptr<Timer> CreateTimer(int intervalMs, std::function<void()> onFire) override {
    return real_.CreateTimer(intervalMs, std::move(onFire));
  }
  std::uint32_t TickCount() override { return real_.TickCount(); }
  void Randomize() override { real_.Randomize(); }
  double Rnd() override { return real_.Rnd(); }
  void Beep() override { ++beeps_; }
  void ProcessEvents() override { real_.ProcessEvents(); }
  void SetBusyCursor(bool on) override { real_.SetBusyCursor(on); }
  QString ProgramFolder() override { return folder_.Path(); }
  QString DataFolder() override { return folder_.Path(); }
  [[noreturn]] void EndProgram(int status) override { throw ProgramEnded{status}; }

  const TempFolder& Folder() const { return folder_; }
  int Beeps() const { return beeps_; }

 private:
  QtServices real_;
  TempFolder folder_;
  int beeps_ = 0;
};

// Things the X server and the window manager do arrive in their own time;
// a test waits for the state it expects and then checks it. Generous, since
// a loaded machine may be slow; never a measure of speed.
inline constexpr int kDisplayWaitMs = 10000;

inline bool WaitUntil(const std::function<bool()>& done, int ms = kDisplayWaitMs) {
  return QTest::qWaitFor(done, ms);
}

// "x,y wxh" for a failure message.
inline std::string Show(const std::optional<XRect>& rect) {
  if (!rect) return "not framed";
  return std::to_string(rect->x) + "," + std::to_string(rect->y) + " " +
         std::to_string(rect->width) + "x" + std::to_string(rect->height);
}

// Counts the key releases of one key that reach the application.
class ReleaseSeen final : public QObject {
 public:
  explicit ReleaseSeen(int key) : key_(key) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~ReleaseSeen() override { QCoreApplication::instance()->removeEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == key_ &&
        !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
      ++count;
    }
    return false;
  }

 private:
  int key_;
};

struct DisplayTest : ::testing::Test {
  DisplayTest() { TestApplication(); }
  ~DisplayTest() override {
    for (QWidget* widget : QApplication::topLevelWidgets()) widget->hide();
  }

  static XWindowId IdOf(QWidget& window) { return static_cast<XWindowId>(window.winId()); }

  // A point of a control in X screen pixels (Qt's are scaled by the
  // device pixel ratio).
  static QPoint ScreenPoint(const QWidget& control, QPoint local) {
    const qreal ratio = control.devicePixelRatioF();
    const QPoint global = control.mapToGlobal(local);
    return QPoint(qRound(global.x() * ratio), qRound(global.y() * ratio));
  }
  void ClickOn(const QWidget& control) {
    const QPoint at = ScreenPoint(control, control.rect().center());
    x.Click(at.x(), at.y());
  }
  // Taps a key and waits until the program has handled it: its release
  // comes after its press has been dealt with.
  bool TapHandled(unsigned long keysym, int qtKey, const std::vector<unsigned long>& held = {}) {
    ReleaseSeen seen(qtKey);
    x.Tap(keysym, held);
    return WaitUntil([&] { return seen.count > 0; });
  }

  // Waits until the window is the active one of the window manager.
  bool WaitActive(QWidget& window) {
    return WaitUntil([&] { return x.ActiveWindow() == IdOf(window) && window.isActiveWindow(); });
  }
  // Moves the window elsewhere through the window manager, as a player's
  // drag of its title bar does.
  void MoveAway(QWidget& window, int dx, int dy) {
    const auto frame = FramedRect(window);
    ASSERT_TRUE(frame);
    const XRect before = x.ClientRect(IdOf(window));
    x.MoveFrame(IdOf(window), frame->x + dx, frame->y + dy);
    ASSERT_TRUE(WaitUntil([&] { return !(x.ClientRect(IdOf(window)) == before); }))
        << "the window did not move from " << Show(before);
    // And the program has heard of it, as it has long before a player
    // closes a window they dragged.
    ASSERT_TRUE(WaitUntil([&] {
      const XRect now = x.ClientRect(IdOf(window));
      return ScreenPoint(window, QPoint(0, 0)) == QPoint(now.x, now.y);
    }));
  }

  // The window's outer rectangle once the window manager has framed it.
  std::optional<XRect> FramedRect(QWidget& window) {
    WaitUntil([&] { return x.FrameRect(IdOf(window)).has_value(); });
    return x.FrameRect(IdOf(window));
  }

  XSession x;
};

}  // namespace romaflux::testing
