#include "ui/window_parent.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace romaflux {

namespace {

// Watches the parent for the window: once the parent hides, the window no
// longer belongs to it.
class ParentWatch final : public QObject {
 public:
  ParentWatch(QWidget& window, QWidget& parent)
      : QObject(&window), window_(&window), parent_(&parent) {
    setObjectName(QStringLiteral("romafluxParentWatch"));
    parent.installEventFilter(this);
  }
  ~ParentWatch() override {
    if (parent_) parent_->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent_ && event->type() == QEvent::Hide && window_ != nullptr &&
        window_->isVisible() && window_->windowHandle() != nullptr &&
        window_->windowHandle()->transientParent() == parent_->windowHandle()) {
      window_->windowHandle()->setTransientParent(nullptr);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> parent_;
};

}  // namespace

void SetParentWindow(QWidget& window, QWidget* parent) {
  delete window.findChild<ParentWatch*>(QStringLiteral("romafluxParentWatch"),
                                        Qt::FindDirectChildrenOnly);
  QWidget* owner = parent != nullptr ? parent->window() : nullptr;
  if (owner == &window) owner = nullptr;
  // The native windows exist from here on; Qt hands the parent to the window
  // system when the window is shown.
  window.winId();
  QWindow* ownerHandle = nullptr;
  if (owner != nullptr) {
    owner->winId();
    ownerHandle = owner->windowHandle();
    new ParentWatch(window, *owner);
  }
  window.windowHandle()->setTransientParent(ownerHandle);
}

}  // namespace romaflux
