// The frame every game window shares: a fixed-size dialog window with a close
// box only, its client area and screen position given in twips.
#pragma once

#include <QDialog>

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
  // The windows have no cancel button: Escape neither closes nor hides them.
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace romaflux
