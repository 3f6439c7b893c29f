/*
 * Drives a running X server over one Xlib connection, sending fake key and mouse events through
 * XTEST and reading back what the window manager publishes as properties. Queries about frames,
 * titles, owners and the active window are property reads on a client window or the root, while
 * moving, closing and activating are client messages sent to the root. Input calls end in a sync,
 * so the server has handled an event before the next step begins. The connection and root window
 * are set up once in the constructor and shared by the other calls.
 */
#include "tests/support/x_display.h"

#include <chrono>
#include <initializer_list>
#include <stdexcept>
#include <thread>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace romaflux::testing {

struct XSession::Impl {
  Display* display = nullptr;
  Window root = 0;

  // False creates the atom when the server does not know the name yet, so the result can go
  // straight into a message or a property request.
  Atom Intern(const char* name) { return XInternAtom(display, name, False); }

  // A request about a client window to the window manager, sent to the root
  // as the window-manager hints ask.
  void AskWindowManager(Window window, const char* type, std::initializer_list<long> data) {
    // Zero-initialised, so data items the caller leaves out are sent as 0. Format 32 carries at
    // most five items, which is the limit for the data list.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = Intern(type);
    event.xclient.format = 32;
    int i = 0;
    for (long value : data) event.xclient.data.l[i++] = value;
    // The mask pair makes the server deliver the event to whoever selected substructure
    // redirection on the root, which is the window manager, and not to the client window itself.
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
  }

  // A window property of 32-bit items (returned as longs by Xlib).
  std::vector<unsigned long> Longs(Window window, const char* name, Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    // Reads at most 1024 items. A missing property or one of another type yields an empty vector,
    // so callers test for emptiness instead of an error code.
    if (XGetWindowProperty(display, window, Intern(name), 0, 1024, False, type, &actualType,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
      if (format == 32) {
        // Xlib stores each 32-bit item in a long, even where a long has 64 bits, so the data must
        // be walked as longs and not as 32-bit integers.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
      }
      XFree(data);
    }
    return values;
  }
};

XSession::XSession() : impl_(new Impl) {
  impl_->display = XOpenDisplay(nullptr);
  if (impl_->display == nullptr) {
    // The destructor does not run when a constructor throws, so each failing path here has to
    // release what it has acquired so far.
    delete impl_;
    throw std::runtime_error("no X display: run the test through tools/display.sh");
  }
  impl_->root = DefaultRootWindow(impl_->display);
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(impl_->display, &event, &error, &major, &minor)) {
    XCloseDisplay(impl_->display);
    delete impl_;
    throw std::runtime_error("the X server has no XTEST extension");
  }
}

XSession::~XSession() {
  XCloseDisplay(impl_->display);
  delete impl_;
}

void XSession::Flush() {
  // False keeps events that have already arrived in the queue instead of discarding them.
  XSync(impl_->display, False);
}

void XSession::Key(unsigned long keysym, bool down) {
  const KeyCode code = XKeysymToKeycode(impl_->display, keysym);
  if (code == 0) throw std::runtime_error("no key types keysym " + std::to_string(keysym));
  XTestFakeKeyEvent(impl_->display, code, down ? True : False, CurrentTime);
  Flush();
}

void XSession::Tap(unsigned long keysym, const std::vector<unsigned long>& held) {
  // Held keys go down in the given order and come up in reverse. With Control and Shift held:
  // Control down, Shift down, key down, key up, Shift up, Control up.
  for (unsigned long modifier : held) Key(modifier, true);
  Key(keysym, true);
  Key(keysym, false);
  for (auto it = held.rbegin(); it != held.rend(); ++it) Key(*it, false);
}

void XSession::Type(std::string_view ascii) {
  for (const char c : ascii) {
    // Printable ASCII keysyms equal their character codes.
    const auto keysym = static_cast<KeySym>(static_cast<unsigned char>(c));
    const KeyCode code = XKeysymToKeycode(impl_->display, keysym);
    if (code == 0) throw std::runtime_error(std::string("no key types '") + c + "'");
    // Compares with what the key gives in the first group without Shift. On a US layout 'A' is
    // found on the key whose plain symbol is 'a', so the two differ and Shift is held; 'a' itself
    // matches and is tapped alone.
    const bool shifted = XkbKeycodeToKeysym(impl_->display, code, 0, 0) != keysym;
    if (shifted) {
      Tap(keysym, {XK_Shift_L});
    } else {
      Tap(keysym);
    }
  }
}

void XSession::MoveMouse(int rootX, int rootY) {
  // Screen -1 means the screen the pointer is already on.
  XTestFakeMotionEvent(impl_->display, -1, rootX, rootY, CurrentTime);
  Flush();
}

void XSession::Click(int rootX, int rootY, unsigned button) {
  MoveMouse(rootX, rootY);
  XTestFakeButtonEvent(impl_->display, button, True, CurrentTime);
  Flush();
  XTestFakeButtonEvent(impl_->display, button, False, CurrentTime);
  Flush();
}

// The flag bits for width and height stay clear, so the window keeps its size and only its
// position changes.
void XSession::MoveFrame(XWindowId window, int rootX, int rootY) {
  // NorthWest gravity (the frame's corner), x and y given, from the user.
  impl_->AskWindowManager(window, "_NET_MOVERESIZE_WINDOW",
                          {NorthWestGravity | (1L << 8) | (1L << 9) | (2L << 12), rootX, rootY});
}

XRect XSession::ClientRect(XWindowId window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(impl_->display, window, &attributes)) return {};
  int x = 0;
  int y = 0;
  Window child = 0;
  // The attributes give a position relative to the parent, which is the frame once a manager has
  // reparented the window, so the client's origin is translated to the root instead.
  XTranslateCoordinates(impl_->display, window, impl_->root, 0, 0, &x, &y, &child);
  return XRect{x, y, attributes.width, attributes.height};
}

std::optional<XFrameExtents> XSession::FrameExtents(XWindowId window) {
  const auto values = impl_->Longs(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  if (values.size() != 4) return std::nullopt;
  // The property lists left, right, top, bottom, in the same order as the struct's fields.
  return XFrameExtents{static_cast<int>(values[0]), static_cast<int>(values[1]),
                       static_cast<int>(values[2]), static_cast<int>(values[3])};
}

std::optional<XRect> XSession::FrameRect(XWindowId window) {
  const auto extents = FrameExtents(window);
  if (!extents) return std::nullopt;
  const XRect client = ClientRect(window);
  // A 400x300 client at (105, 130) with borders 5, 5, 30 and 5 gives a frame at (100, 100) of
  // 410x335.
  return XRect{client.x - extents->left, client.y - extents->top,
               client.width + extents->left + extents->right,
               client.height + extents->top + extents->bottom};
}

XWindowId XSession::ActiveWindow() {
  const auto values = impl_->Longs(impl_->root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
  return values.empty() ? 0 : values[0];
}

std::string XSession::Title(XWindowId window) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(impl_->display, window, impl_->Intern("_NET_WM_NAME"), 0, 1024, False,
                         impl_->Intern("UTF8_STRING"), &actualType, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    // The property has 8-bit items, so count is a length in bytes. A window without this property
    // gives an empty title.
    title.assign(reinterpret_cast<const char*>(data), count);
    XFree(data);
  }
  return title;
}

std::vector<XWindowId> XSession::Clients() {
  return impl_->Longs(impl_->root, "_NET_CLIENT_LIST", XA_WINDOW);
}

long XSession::Pid(XWindowId window) {
  const auto values = impl_->Longs(window, "_NET_WM_PID", XA_CARDINAL);
  return values.empty() ? 0 : static_cast<long>(values[0]);
}

XWindowId XSession::TransientFor(XWindowId window) {
  const auto values = impl_->Longs(window, "WM_TRANSIENT_FOR", XA_WINDOW);
  return values.empty() ? 0 : values[0];
}

std::vector<XWindowId> XSession::ClientsTitled(const std::string& utf8Title) {
  std::vector<XWindowId> found;
  for (unsigned long window : impl_->Longs(impl_->root, "_NET_CLIENT_LIST", XA_WINDOW)) {
    if (Title(window) == utf8Title) found.push_back(window);
  }
  return found;
}

void XSession::RequestClose(XWindowId window) {
  // 2: from a pager or other direct user action.
  impl_->AskWindowManager(window, "_NET_CLOSE_WINDOW", {CurrentTime, 2});
}

// Here the source indication comes before the timestamp, the reverse of the close request's order.
void XSession::RequestActivate(XWindowId window) {
  impl_->AskWindowManager(window, "_NET_ACTIVE_WINDOW", {2, CurrentTime});
}

bool XSession::Ping(XWindowId window, int timeoutMs) {
  Display* display = impl_->display;
  // The answer goes to the root window; Qt sends it to those who listen for
  // the root's own structure changes (or redirect its children's).
  XSelectInput(display, impl_->root, StructureNotifyMask);
  const Atom protocols = impl_->Intern("WM_PROTOCOLS");
  const Atom ping = impl_->Intern("_NET_WM_PING");
  static long serial = 0;
  // The program echoes this number back, so a late answer to an earlier ping that timed out is not
  // taken for this one.
  const long stamp = ++serial;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(ping);
  event.xclient.data.l[1] = stamp;
  event.xclient.data.l[2] = static_cast<long>(window);
  XSendEvent(display, window, False, NoEventMask, &event);
  Flush();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Drains the queue before looking at the clock, so an answer already received counts even with
    // a timeout of 0. Other events read here are dropped.
    while (XPending(display) > 0) {
      XEvent got{};
      XNextEvent(display, &got);
      if (got.type == ClientMessage && got.xclient.message_type == protocols &&
          static_cast<Atom>(got.xclient.data.l[0]) == ping && got.xclient.data.l[1] == stamp) {
        return true;
      }
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int XSession::InkWidth(XWindowId window, const XRect& area) {
  Display* display = impl_->display;
  // A window of another program may be gone by now: its error must not end
  // this process through Xlib's default handler.
  XSync(display, False);
  // Static because Xlib takes a plain function pointer, so the handler cannot capture a local
  // variable.
  static bool failed = false;
  failed = false;
  const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) {
    failed = true;
    return 0;
  });
  XImage* image = XGetImage(display, window, area.x, area.y, static_cast<unsigned>(area.width),
                            static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  // Any error still on its way must arrive while the temporary handler is installed.
  XSync(display, False);
  XSetErrorHandler(previous);
  if (image == nullptr) return 0;
  int first = -1;
  int last = -1;
  if (!failed) {
    // For a 16-bit pixel 0x8000 with red mask 0xF800, both shift down to 0x10 and 0x1F, giving 16
    // * 255 / 31 = 131, which is not dark. The early return for an empty mask keeps the shift loop
    // from running forever.
    const auto channel = [](unsigned long pixel, unsigned long mask) {
      if (mask == 0) return 0ul;
      while ((mask & 1ul) == 0) {
        mask >>= 1;
        pixel >>= 1;
      }
      // Scaled to 0..255 whatever the depth of the channel.
      return (pixel & mask) * 255ul / mask;
    };
    for (int x = 0; x < area.width; ++x) {
      for (int y = 0; y < area.height; ++y) {
        const unsigned long pixel = XGetPixel(image, x, y);
        const bool dark = channel(pixel, image->red_mask) < 128 &&
                          channel(pixel, image->green_mask) < 128 &&
                          channel(pixel, image->blue_mask) < 128;
        if (!dark) continue;
        if (first < 0) first = x;
        last = x;
        // One dark pixel settles the column, so the rest of it is skipped.
        break;
      }
    }
  }
  XDestroyImage(image);
  // Both end columns count: first 3 and last 10 give 8.
  return first < 0 ? 0 : last - first + 1;
}

void XSession::IgnoreErrors() {
  // The handler is process-wide and covers every Xlib connection. InkWidth swaps in its own for a
  // moment and then puts this one back.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

void XSession::EnsureKeyFor(unsigned long keysym) {
  Display* display = impl_->display;
  if (XKeysymToKeycode(display, keysym) != 0) return;
  int low = 0;
  int high = 0;
  XDisplayKeycodes(display, &low, &high);
  int perCode = 0;
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perCode);
  int spare = 0;
  // Searches from the highest keycode down for a key with no symbol at any level. The map starts
  // at low, so with low 8 and 7 symbols per key, keycode 10 owns entries 14 to 20.
  for (int code = high; code >= low && spare == 0; --code) {
    bool empty = true;
    for (int i = 0; i < perCode; ++i) empty = empty && map[(code - low) * perCode + i] == NoSymbol;
    if (empty) spare = code;
  }
  XFree(map);
  if (spare == 0) throw std::runtime_error("no spare key to bind keysym " + std::to_string(keysym));
  // The same symbol with and without Shift, so the key types it whichever way it is pressed.
  KeySym symbols[2] = {keysym, keysym};
  // Changes the server's keyboard map, which other clients share and which outlasts this
  // connection.
  XChangeKeyboardMapping(display, spare, 2, symbols, 1);
  XSync(display, False);
}

}  // namespace romaflux::testing
