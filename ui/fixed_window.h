// The frame every game window shares: a fixed-size dialog window with a close
// box only, its client area and screen position given in twips. Where Qt
// would draw its title bar (ui/title_bar.h) it carries the game's own, and
// the controls lie below it.
#pragma once

#include <QDialog>

class QEvent;
class QKeyEvent;

namespace romaflux {

class FixedWindow : public QDialog {
 public:
  enum class Border { Dialog, Tool };

  FixedWindow(const QString& caption, int clientWidthTwips, int clientHeightTwips,
              Border border = Border::Dialog);

  // Places the window's outer top-left corner at a screen position in twips.
  void MoveToTwips(int left, int top);
  // Places the top-left corner of the client area, inside the title bar and
  // border, at a screen position in twips.
  void MoveClientToTwips(int left, int top);

 protected:
  bool event(QEvent* event) override;
  // The windows have no cancel button: Escape neither closes nor hides them.
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace romaflux
