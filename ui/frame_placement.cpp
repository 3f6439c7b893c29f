#include "ui/frame_placement.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace romaflux {

namespace {

// The frame margins seen the last time the window was framed; a hidden
// window's own are reset, yet its frame comes back the same when shown.
constexpr const char* kLastFrame = "romafluxLastFrameMargins";

// How often, and how long, a placement looks whether the frames are known.
constexpr int kPollMs = 20;
constexpr int kPollLimit = 100;

// The frame the window manager last drew around any window: the best guess
// for a window it has not framed yet.
QMargins& AnyWindowsFrame() {
  static QMargins margins;
  return margins;
}

}  // namespace

bool CanPlaceWindows() {
  static const bool can = [] {
    QWindow probe;
    probe.create();
    const QPoint asked(37, 41);
    probe.setPosition(asked);
    return probe.position() == asked;
  }();
  return can;
}

bool IsFramed(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  if (handle == nullptr || !window.isVisible()) return false;
  // While the window manager frames a window anew, the frame Qt reads can be
  // a fresh 1 x 1 window: margins that shrink the window are no frame.
  const QMargins margins = handle->frameMargins();
  return !margins.isNull() && margins.left() >= 0 && margins.top() >= 0 &&
         margins.right() >= 0 && margins.bottom() >= 0;
}

QMargins FrameMargins(QWidget& window) {
  if (IsFramed(window)) {
    const QMargins margins = window.windowHandle()->frameMargins();
    window.setProperty(kLastFrame, QVariant::fromValue(margins));
    AnyWindowsFrame() = margins;
    return margins;
  }
  const QVariant last = window.property(kLastFrame);
  return last.isValid() ? last.value<QMargins>() : AnyWindowsFrame();
}

QRect OuterRect(QWidget& window) {
  return window.geometry().marginsAdded(FrameMargins(window));
}

void MoveFrameTo(QWidget& window, QPoint framePos) {
  // Always by the client area inside the frame known or guessed so far: a
  // frame position would be read by the window manager against a frame it
  // may not have drawn yet.
  const QMargins margins = FrameMargins(window);
  window.setGeometry(framePos.x() + margins.left(), framePos.y() + margins.top(), window.width(),
                     window.height());
}

void CentreFrameOn(QWidget& window, const QRect& area) {
  const QRect frame = OuterRect(window);
  MoveFrameTo(window, QPoint(area.x() + (area.width() - frame.width()) / 2,
                             area.y() + (area.height() - frame.height()) / 2));
}

void FramePlacement::Start(std::vector<QWidget*> windows, std::function<void()> place,
                           const FramePlacement* after) {
  Stop();
  after_ = after;
  for (QWidget* window : windows) {
    windows_.emplace_back(window);
    window->installEventFilter(this);
  }
  place_ = std::move(place);
  pending_ = true;
  polls_ = 0;
  if (poll_ == nullptr) {
    // Nothing tells a window that it was framed, unless the frame moved it.
    poll_ = new QTimer(this);
    poll_->setInterval(kPollMs);
    connect(poll_, &QTimer::timeout, this, [this] {
      if (++polls_ > kPollLimit) {
        Stop();
      } else {
        Place();
      }
    });
  }
  poll_->start();
  Place();
}

void FramePlacement::Stop() {
  for (const QPointer<QWidget>& window : windows_) {
    if (window) window->removeEventFilter(this);
  }
  windows_.clear();
  pending_ = false;
  if (poll_ != nullptr) poll_->stop();
}

bool FramePlacement::AllFramed() const {
  for (const QPointer<QWidget>& window : windows_) {
    if (!window || !IsFramed(*window)) return false;
  }
  return true;
}

void FramePlacement::Place() {
  if (placing_) return;
  // Done once a placement was made from known frames, and nothing it
  // depends on is still being placed.
  const bool final = AllFramed() && (after_ == nullptr || !after_->Pending());
  placing_ = true;
  place_();
  placing_ = false;
  if (final) Stop();
}

bool FramePlacement::eventFilter(QObject* watched, QEvent* event) {
  if (pending_) {
    if (event->type() == QEvent::Move) {
      Place();
    } else if (event->type() == QEvent::Hide && !windows_.empty() && watched == windows_[0]) {
      Stop();
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace romaflux
