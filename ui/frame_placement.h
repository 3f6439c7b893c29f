// Placing a window by its outer frame. A window manager frames a window only
// after it is shown, and until then the frame's size is unknown (the frame
// equals the client area), so a placement made at opening is off by the title
// bar. FramePlacement runs the placement at once and again as the windows it
// depends on move or get their frames, until every one of them has its frame.
#pragma once

#include <functional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QTimer;

namespace romaflux {

class FramePlacement final : public QObject {
 public:
  using QObject::QObject;

  // Places now; places again on each move of one of windows until a
  // placement was made with all their frames known and after, when given,
  // is no longer pending. Stops too when the first window hides.
  void Start(std::vector<QWidget*> windows, std::function<void()> place,
             const FramePlacement* after = nullptr);
  void Stop();
  bool Pending() const { return pending_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool AllFramed() const;
  void Place();

  std::vector<QPointer<QWidget>> windows_;
  std::function<void()> place_;
  const FramePlacement* after_ = nullptr;
  QTimer* poll_ = nullptr;
  int polls_ = 0;
  bool pending_ = false;
  bool placing_ = false;
};

// Whether the window system lets the program place its top-level windows. A
// Wayland compositor does not: a window placed before it is shown stands at
// the origin. Tried once, on a window that is never shown.
bool CanPlaceWindows();

// Whether the window manager has framed the window (its frame is known).
bool IsFramed(const QWidget& window);

// The frame around the window's client area: the window manager's, else the
// one it had when last framed, else the last one seen on any window.
QMargins FrameMargins(QWidget& window);
// The window's outer rectangle with that frame.
QRect OuterRect(QWidget& window);

// Moves a top-level window so that its outer frame's top-left corner is at
// framePos, by placing its client area inside the frame known (or guessed)
// so far.
void MoveFrameTo(QWidget& window, QPoint framePos);
// Moves a top-level window so that its outer frame is centred on area.
void CentreFrameOn(QWidget& window, const QRect& area);

}  // namespace romaflux
