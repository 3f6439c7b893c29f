// A test's own connection to the X display the real-display tests run on
// (tools/display.sh starts one with a window manager): synthetic keyboard and
// mouse input through the XTEST extension, as a real device sends it, and the
// window manager's view of a window (its frame, the active window). Needs no
// Qt, so a test can drive a separate program process with it too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace romaflux::testing {

using XWindowId = unsigned long;

struct XRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int Right() const { return x + width; }         // one past the last column
  int Bottom() const { return y + height; }       // one past the last row
  int CentreX2() const { return 2 * x + width; }  // twice the centre, exact
  friend bool operator==(const XRect&, const XRect&) = default;
};

// The borders the window manager drew around a client window.
struct XFrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

class XSession {
 public:
  XSession();  // connects to $DISPLAY; throws std::runtime_error without one
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // --- synthetic input (XTEST) ---
  // Presses or releases the key that types keysym (XK_Return, XK_a, ...).
  void Key(unsigned long keysym, bool down);
  // Down and up; with Shift, Alt and so on held around it when given.
  void Tap(unsigned long keysym, const std::vector<unsigned long>& held = {});
  // Types printable ASCII, holding Shift where the layout needs it.
  void Type(std::string_view ascii);
  void MoveMouse(int rootX, int rootY);
  void Click(int rootX, int rootY, unsigned button = 1);

  // --- the window manager's view ---
  // The client area in root coordinates.
  XRect ClientRect(XWindowId window);
  // Set once the manager has framed the window.
  std::optional<XFrameExtents> FrameExtents(XWindowId window);
  // The outer rectangle, frame included; empty until framed.
  std::optional<XRect> FrameRect(XWindowId window);
  // _NET_ACTIVE_WINDOW of the root window, 0 when none.
  XWindowId ActiveWindow();
  // Managed top-level windows (_NET_CLIENT_LIST) whose title is utf8Title.
  std::vector<XWindowId> ClientsTitled(const std::string& utf8Title);
  // Every managed top-level window, in the order the manager lists them.
  std::vector<XWindowId> Clients();
  // The process that owns the window (_NET_WM_PID), 0 when it says none.
  long Pid(XWindowId window);
  // The window it is transient for (WM_TRANSIENT_FOR), 0 when none.
  XWindowId TransientFor(XWindowId window);
  std::string Title(XWindowId window);
  // Asks the window manager to move the window's frame to a root position,
  // as it does at the end of a drag of the title bar.
  void MoveFrame(XWindowId window, int rootX, int rootY);
  // Asks the window manager to close the window, as a click on the close
  // box of its frame does (_NET_CLOSE_WINDOW).
  void RequestClose(XWindowId window);
  // Asks the window manager to make the window the active one, as a click on
  // it does (_NET_ACTIVE_WINDOW from a direct user action).
  void RequestActivate(XWindowId window);

  // What the window shows in an area of its own coordinates, read back from
  // the screen: the width from the first to the last column that holds a
  // dark pixel, as text drawn on a light face makes; 0 when none does, or
  // when the area cannot be read (the window is gone, the area lies outside).
  int InkWidth(XWindowId window, const XRect& area);

  // Whether the window's program answers the window manager's ping
  // (_NET_WM_PING) within timeoutMs. Its event loop answers, so a program
  // stuck in one event does not; a nested loop, as under a message box, does.
  bool Ping(XWindowId window, int timeoutMs);

  // Makes some key type keysym if none does, by binding a key that types
  // nothing to it (the yen sign on a layout without a yen key, say).
  void EnsureKeyFor(unsigned long keysym);

  // From now on X errors are ignored in this process instead of ending it,
  // for a program that asks about windows another process may destroy at
  // any moment (a BadWindow would otherwise exit through Xlib's handler).
  static void IgnoreErrors();

  void Flush();

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace romaflux::testing
