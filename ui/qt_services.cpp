#include "ui/qt_services.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include "ui/frame_placement.h"
#include "ui/handler.h"
#include "ui/look.h"
#include "ui/title_bar.h"

namespace romaflux {

namespace {

class QtTimer final : public Timer {
 public:
  QtTimer(Services& services, int intervalMs, std::function<void()> onFire) {
    timer_.setInterval(intervalMs);
    timer_.setTimerType(Qt::PreciseTimer);
    // The engine's timers run the session and its finish.
    QObject::connect(&timer_, &QTimer::timeout, Guarded(services, std::move(onFire)));
  }
  void Start() override {
    if (!timer_.isActive()) timer_.start();
  }
  void Stop() override { timer_.stop(); }
  bool IsRunning() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
};

// A message box that a Yes/No question can keep open against Escape and the
// window manager's close box.
class ButtonsOnlyBox final : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;
  bool answeredByButtonsOnly = false;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (answeredByButtonsOnly && event->key() == Qt::Key_Escape) {
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    if (answeredByButtonsOnly) {
      event->ignore();
      return;
    }
    QMessageBox::closeEvent(event);
  }
};

// Centres the box on its parent once it is shown, when its size is known,
// and again as the window manager frames it.
class CentreOnShow final : public QObject {
 public:
  CentreOnShow(QWidget& box, FramePlacement& placement, QPointer<QWidget> over)
      : QObject(&box), box_(box), placement_(placement), over_(std::move(over)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &box_ && event->type() == QEvent::Show && over_ != nullptr) {
      placement_.Start({&box_, over_.data()}, [this] {
        if (over_ != nullptr) CentreFrameOn(box_, OuterRect(*over_));
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget& box_;
  FramePlacement& placement_;
  QPointer<QWidget> over_;
};

QMessageBox::Icon ToQtIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Critical:
      return QMessageBox::Critical;
    case MsgIcon::Question:
      return QMessageBox::Question;
    case MsgIcon::Warning:
      return QMessageBox::Warning;
    case MsgIcon::Information:
      return QMessageBox::Information;
    case MsgIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

MsgAnswer QtServices::MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) {
  // Messages are written with CR LF line ends; a label breaks on LF alone.
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QWidget* parent = BoxParent();
  ButtonsOnlyBox box(ToQtIcon(icon), QStringLiteral("RX"), shown, QMessageBox::NoButton, parent);
  GiveOwnTitleBar(box);
  // Frame centred on the parent's frame: Qt centres the box by a guess of
  // frames the window manager has not drawn yet, a title bar too high.
  FramePlacement placement(&box);
  if (parent != nullptr && CanPlaceWindows()) {
    QPointer<QWidget> over(parent);
    box.installEventFilter(new CentreOnShow(box, placement, over));
  }
  box.setTextFormat(Qt::PlainText);
  // One Japanese face for the whole text: digits drawn in a Latin font
  // beside kana in another would mix two faces in one line.
  box.setFont(DefaultWindowFont());
  // Every visible text is Japanese, whatever the system locale says.
  if (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoDefaultNo) {
    QPushButton* yes = box.addButton(QStringLiteral(u"はい"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral(u"いいえ"), QMessageBox::NoRole);
    if (buttons == MsgButtons::YesNo) {
      box.setDefaultButton(yes);
      // Only the buttons answer: Escape or the close box would answer No,
      // which throws a placed result away or ends the program.
      box.answeredByButtonsOnly = true;
    } else {
      // Here No keeps everything as it is, so every way out is a No.
      box.setDefaultButton(no);
      box.setEscapeButton(no);
    }
    box.exec();
    return box.clickedButton() == yes ? MsgAnswer::Yes : MsgAnswer::No;
  }
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
  return MsgAnswer::Ok;
}

QWidget* QtServices::BoxParent() const {
  if (boxParent_) {
    if (QWidget* parent = boxParent_()) return parent->window();
  }
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

std::unique_ptr<Timer> QtServices::CreateTimer(int intervalMs, std::function<void()> onFire) {
  return std::make_unique<QtTimer>(*this, intervalMs, std::move(onFire));
}

std::uint32_t QtServices::TickCount() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

QDateTime QtServices::CurrentUtc() {
  return QDateTime::currentDateTimeUtc();
}

void QtServices::Randomize() {
  random_.seed(TickCount());
}

double QtServices::Rnd() {
  // 53 random bits: strictly below 1.
  const std::uint64_t high = random_() >> 5;
  const std::uint64_t low = random_() >> 6;
  return static_cast<double>((high << 26) | low) / 9007199254740992.0;
}

void QtServices::Beep() {
  QApplication::beep();
}

void QtServices::ProcessEvents() {
  // Paints what changed (the loading caption) and runs what is due, but the
  // player's input waits for the task's end: no click starts another load
  // inside this one.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtServices::SetBusyCursor(bool on) {
  if (on == busy_) return;
  busy_ = on;
  if (on) {
    // The built-in set loads before the first window opens: with nothing
    // shown there is nothing to put the cursor on, and skipping it spares
    // loading the cursor theme at start-up.
    const QWidgetList windows = QApplication::topLevelWidgets();
    overrideSet_ = std::any_of(windows.begin(), windows.end(),
                               [](const QWidget* window) { return window->isVisible(); });
    if (overrideSet_) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (overrideSet_) {
    overrideSet_ = false;
    QApplication::restoreOverrideCursor();
  }
}

QString QtServices::ProgramFolder() {
  return QCoreApplication::applicationDirPath();
}

QString QtServices::DataFolder() {
  if (!dataFolder_) dataFolder_ = ResolveDataFolder();
  return *dataFolder_;
}

QString QtServices::PlayerFolder() {
  // ~/.local/share/romaflux (after XDG_DATA_HOME) on Linux, %APPDATA%/romaflux
  // on Windows.
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString QtServices::ResolveDataFolder() {
  const QString program = ProgramFolder();
  if (QFileInfo(program).isWritable()) return program;
  // Installed for all users: the player's own folder. A folder that cannot
  // be made shows up as the file error of the first file opened in it.
  const QString own = PlayerFolder();
  if (own.isEmpty()) return program;
  QDir().mkpath(own);
  return own;
}

void QtServices::EndProgram(int status) {
  // At once: no window gets another event, and no destructor runs that could
  // raise one. Files are closed by the procedures that open them.
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace romaflux
