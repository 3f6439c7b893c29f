// The window a dialog or secondary window belongs to: on X its
// WM_TRANSIENT_FOR, on Wayland its xdg_toplevel parent, so that the window
// manager or compositor keeps it with the game window it came from.
#pragma once

class QWidget;

namespace romaflux {

// Makes parent's window the one window belongs to from its next showing; null
// makes it stand alone. The game's windows are kept by their owner, so this
// is no QWidget parent: nothing changes in who deletes whom. When parent
// hides while window is shown, window stands alone from then on: Qt ends the
// program when the last window that has no parent closes, and a window that
// leads on to this one closes right after opening it.
void SetParentWindow(QWidget& window, QWidget* parent);

}  // namespace romaflux
