// The game's own title bar. Where a Wayland compositor draws no title bars,
// Qt's Wayland plugin draws its own, and that one always has a maximise
// button, whatever the window's flags. There the game's fixed-size windows are
// frameless and carry this slim bar at their top instead: the window's title
// and a close button, no maximise. Everywhere else (X11, XWayland, a
// compositor that decorates windows itself) nothing changes.
#pragma once

#include <QWidget>

class QLabel;

namespace romaflux {

// Whether Qt would draw the title bars of the game's windows itself: not on
// X11; elsewhere, where the window system does not let the game place windows
// (a Wayland compositor), the compositor offers no decorations of its own (no
// zxdg_decoration_manager_v1 among its globals) and Qt's are not turned off
// (QT_WAYLAND_DISABLE_WINDOWDECORATION). Found once per run, asking the
// compositor through the module UseWaylandModule names.
bool QtDrawsTitleBars();
// The module romaflux_wayland that asks the compositor: by default the one
// in the program folder (WaylandModulePath); another if named before the
// first QtDrawsTitleBars. A module of its own, so that a start under X11
// never loads the Wayland client library.
QString WaylandModulePath(const QString& programFolder);
void UseWaylandModule(const QString& modulePath);
// Whether the Wayland compositor that WAYLAND_DISPLAY names offers
// server-side decorations (zxdg_decoration_manager_v1 among its globals),
// asked by the module at modulePath on a connection of its own. True where
// no compositor answers or the module cannot be loaded, so that Qt's title
// bars stay as they are.
bool CompositorDecoratesWindows(const QString& modulePath);
// What the module exports under kCompositorDecoratesSymbol: 1 or 0.
using CompositorDecoratesFunction = int (*)();
inline constexpr char kCompositorDecoratesSymbol[] = "RomafluxCompositorDecoratesWindows";

// Where QtDrawsTitleBars(), makes window frameless and gives it a TitleBar at
// its top; the window's top contents margin is the bar's height, so that a
// layout lies below the bar. Call before the window is first shown.
// Elsewhere it does nothing.
void GiveOwnTitleBar(QWidget& window);
// The height of window's own title bar at the window's scale; 0 for a window
// without one.
int OwnTitleBarHeight(const QWidget& window);
// Moves the window's controls, placed from its top-left corner, into a body
// below its own title bar, keeping their places, visibility and focus; for
// windows that place their controls themselves. Nothing without a bar.
void LowerControlsBelowTitleBar(QWidget& window);

// The bar: the window's title, and a close button that closes the window
// exactly as the compositor's close does. A press on the bar lets the
// compositor move the window; a double click does nothing. It follows the
// window's width, title, scale (表示の大きさ) and palette, and takes no focus.
class TitleBar final : public QWidget {
 public:
  explicit TitleBar(QWidget& window);

  QWidget& CloseButton() const { return *close_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void Fit();
  void Colour();

  QWidget& window_;
  QLabel* caption_ = nullptr;
  QWidget* close_ = nullptr;
};

}  // namespace romaflux
