// Shared pieces of the real-display tests: the application on the xcb
// platform, services that are the real Qt ones except that the program
// folder is a temporary folder and ending the program is an exception, and
// waiting for what the X server and the window manager do in their own time.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include "core/services.h"
#include "core/session.h"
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
    if (intervalMs == kGameTimerIntervalMs) {
      // Counted, so a test can tell which tick event did what.
      onFire = [this, fire = std::move(onFire)] {
        ++gameTimerEvents_;
        fire();
      };
    }
    if (intervalMs == kCountDownIntervalMs && countDownMs_ > 0) intervalMs = countDownMs_;
    return real_.CreateTimer(intervalMs, std::move(onFire));
  }
  std::uint32_t TickCount() override { return real_.TickCount() + clockAhead_; }
  QDateTime CurrentUtc() override { return real_.CurrentUtc(); }
  void Randomize() override { real_.Randomize(); }
  double Rnd() override { return real_.Rnd(); }
  void Beep() override { ++beeps_; }
  void ProcessEvents() override { real_.ProcessEvents(); }
  void SetBusyCursor(bool on) override { real_.SetBusyCursor(on); }
  QString ProgramFolder() override { return folder_.Path(); }
  QString DataFolder() override { return folder_.Path(); }
  // None: a test never reads the sets of the home folder of whoever runs it.
  QString PlayerFolder() override { return QString(); }
  [[noreturn]] void EndProgram(int status) override { throw ProgramEnded{status}; }

  const TempFolder& Folder() const { return folder_; }
  int Beeps() const { return beeps_; }

  // The window the message boxes belong to, as the program gives it.
  void SetBoxParent(std::function<QWidget*()> parent) { real_.SetBoxParent(std::move(parent)); }
  // The countdown's steps come this often (ms) in play windows made after;
  // only the wait before play is shortened, nothing the player times.
  void ShortenCountDown(int ms) { countDownMs_ = ms; }
  // The clock jumps ahead, as if that much time had passed without events.
  void ClockAhead(std::uint32_t ms) { clockAhead_ += ms; }
  // GameTimer events delivered so far.
  int GameTimerEvents() const { return gameTimerEvents_; }

 private:
  QtServices real_;
  TempFolder folder_;
  int beeps_ = 0;
  int countDownMs_ = 0;
  std::uint32_t clockAhead_ = 0;
  int gameTimerEvents_ = 0;
};

#ifdef ROMAFLUX_CHARTS_MODULE_FILE
// Puts the statistics window's charts module into a test's program folder,
// where the game looks for it.
inline bool CopyChartsModule(const TempFolder& folder) {
  const QString module = QStringLiteral(ROMAFLUX_CHARTS_MODULE_FILE);
  return QDir(folder.Path()).mkpath(QStringLiteral("modules")) &&
         QFile::copy(module,
                     folder.File(QStringLiteral("modules/") + QFileInfo(module).fileName()));
}
#endif

// A question set's text under the given title: comment C, the questions
// 赤 (aka) and 青 (ao).
inline QString TwoQuestionSet(const QString& title) {
  return CrLfLines({title, QStringLiteral("C"), QStringLiteral("2"), QStringLiteral("1"),
                    QStringLiteral(u"赤"), QStringLiteral("aka"), QStringLiteral("2"),
                    QStringLiteral(u"青"), QStringLiteral("ao")});
}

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

// Steps run one after another from a timer, each once its condition holds.
// Timers fire inside the nested event loops of message boxes too, where a
// test waiting in a loop of its own further down the stack could not act.
class Steps final : public QObject {
 public:
  Steps() {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, [this] {
      while (next_ < steps_.size() && steps_[next_].first()) {
        steps_[next_].second();
        ++next_;
      }
      if (next_ == steps_.size()) timer_.stop();
    });
  }
  Steps& Then(std::function<bool()> when, std::function<void()> act) {
    steps_.emplace_back(std::move(when), std::move(act));
    return *this;
  }
  void Start() { timer_.start(); }
  bool Done() const { return next_ == steps_.size(); }
  std::size_t Reached() const { return next_; }

 private:
  QTimer timer_;
  std::vector<std::pair<std::function<bool()>, std::function<void()>>> steps_;
  std::size_t next_ = 0;
};

// Runs an action when a watched object gets an event of one type.
class OnEvent final : public QObject {
 public:
  OnEvent(QObject* watched, QEvent::Type type, std::function<void()> action)
      : type_(type), action_(std::move(action)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_) action_();
    return false;
  }

 private:
  QEvent::Type type_;
  std::function<void()> action_;
};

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
  // A window mapped while openbox is still taking over a just-started
  // server can be managed without the focus; after a while the test asks
  // for it, as a player would click the window.
  bool WaitActive(QWidget& window) {
    const auto active = [&] { return x.ActiveWindow() == IdOf(window) && window.isActiveWindow(); };
    if (WaitUntil(active, kDisplayWaitMs / 4)) return true;
    x.RequestActivate(IdOf(window));
    return WaitUntil(active);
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
