#include "ui/frame_placement.h"

#include <QEvent>
#include <QWindow>

namespace romaflux {

namespace {

// The frame margins seen the last time the window was framed; a hidden
// window's own are reset, yet its frame comes back the same when shown.
constexpr const char* kLastFrame = "romafluxLastFrameMargins";

}  // namespace

bool IsFramed(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  return handle != nullptr && window.isVisible() && !handle->frameMargins().isNull();
}

QMargins FrameMargins(QWidget& window) {
  if (IsFramed(window)) {
    const QMargins margins = window.windowHandle()->frameMargins();
    window.setProperty(kLastFrame, QVariant::fromValue(margins));
    return margins;
  }
  return window.property(kLastFrame).value<QMargins>();
}

QRect OuterRect(QWidget& window) {
  return window.geometry().marginsAdded(FrameMargins(window));
}

void MoveFrameTo(QWidget& window, QPoint framePos) {
  const QMargins margins = FrameMargins(window);
  if (margins.isNull()) {
    // Never framed. Before it is shown: a frame position, which the window
    // manager honours when it frames the window; the window moves then and
    // is placed again. Shown and not yet framed: wait for that move, since
    // a move now would be read as the client area's position.
    if (!window.isVisible()) window.move(framePos);
    return;
  }
  // By the client area inside the known frame: exact, whatever the window
  // manager makes of frame positions of windows it is about to frame.
  window.setGeometry(framePos.x() + margins.left(), framePos.y() + margins.top(), window.width(),
                     window.height());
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
  Place();
}

void FramePlacement::Stop() {
  for (const QPointer<QWidget>& window : windows_) {
    if (window) window->removeEventFilter(this);
  }
  windows_.clear();
  pending_ = false;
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
