#include "ui/fixed_window.h"

#include <QKeyEvent>

#include "ui/app_icon.h"
#include "ui/look.h"
#include "ui/title_bar.h"

namespace romaflux {

FixedWindow::FixedWindow(const QString& caption, int clientWidthTwips, int clientHeightTwips,
                         Border border) {
  Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
  flags |= border == Border::Tool ? Qt::Tool : Qt::Dialog;
  setWindowFlags(flags);
  setWindowTitle(caption);
  setWindowIcon(AppIcon());
  setFont(DefaultWindowFont());
  GiveOwnTitleBar(*this);
  setFixedSize(TwipsToPixelsX(clientWidthTwips),
               TwipsToPixelsY(clientHeightTwips) + OwnTitleBarHeight(*this));
  setSizeGripEnabled(false);
}

bool FixedWindow::event(QEvent* event) {
  // Polished once built, before it is first shown: every control is there.
  if (event->type() == QEvent::Polish) LowerControlsBelowTitleBar(*this);
  return QDialog::event(event);
}

void FixedWindow::MoveToTwips(int left, int top) {
  move(TwipsToPixelsX(left), TwipsToPixelsY(top));
}

void FixedWindow::MoveClientToTwips(int left, int top) {
  // A top-level window's geometry is its client area; move() would place
  // the frame there instead.
  setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), width(), height());
}

void FixedWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // QDialog would answer this key by rejecting the dialog, which hides it; accepting the event
    // also keeps it from going on to a parent widget.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace romaflux
