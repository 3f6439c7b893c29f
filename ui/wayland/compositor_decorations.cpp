// Whether the Wayland compositor that WAYLAND_DISPLAY names decorates
// windows itself, asked on a connection of its own. Built as the module
// romaflux_wayland, which the game loads only where it cannot place its
// windows (a Wayland compositor), so that a start under X11 never loads the
// Wayland client library.
#include <cstring>

#include <wayland-client.h>

// Exported under kCompositorDecoratesSymbol (ui/title_bar.h): 1 where the
// compositor offers server-side decorations (zxdg_decoration_manager_v1
// among its globals) or no compositor answers, else 0.
extern "C" __attribute__((visibility("default"))) int RomafluxCompositorDecoratesWindows() {
  wl_display* display = wl_display_connect(nullptr);
  // No compositor to ask: Qt is not on Wayland, or on a socket handed to it
  // alone. Qt's title bars stay as they are.
  if (display == nullptr) return 1;
  bool offered = false;
  static const wl_registry_listener listener = {
      [](void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
        if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) {
          *static_cast<bool*>(data) = true;
        }
      },
      [](void*, wl_registry*, uint32_t) {}};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, &offered);
  const bool answered = wl_display_roundtrip(display) >= 0;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return offered || !answered ? 1 : 0;
}
