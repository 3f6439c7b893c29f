// Whether a Wayland compositor decorates windows itself, asked of a small
// compositor of the test's own that offers the globals a row names.
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wayland-server-core.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

#include "ui/title_bar.h"

namespace romaflux {
namespace {

// The interfaces by name alone: a client that only reads the registry never
// binds them.
const wl_interface kDecorationManager = {"zxdg_decoration_manager_v1", 1, 0, nullptr, 0, nullptr};
const wl_interface kCompositor = {"wl_compositor", 4, 0, nullptr, 0, nullptr};
const wl_interface kShell = {"xdg_wm_base", 2, 0, nullptr, 0, nullptr};

// Serves the globals on a socket of its own folder until destroyed.
class Compositor {
 public:
  Compositor(const QString& runtimeDir, const std::vector<const wl_interface*>& globals)
      : display_(wl_display_create()) {
    qputenv("XDG_RUNTIME_DIR", runtimeDir.toLocal8Bit());
    added_ = wl_display_add_socket(display_, "wayland-title-bar-test") == 0;
    for (const wl_interface* global : globals) {
      wl_global_create(display_, global, global->version, nullptr,
                       [](wl_client*, void*, uint32_t, uint32_t) {});
    }
    serving_ = std::thread([this] { wl_display_run(display_); });
  }
  // The loop sees the end only at its next event: every use has connected a
  // client by then, else the join would wait for ever.
  ~Compositor() {
    wl_display_terminate(display_);
    serving_.join();
    wl_display_destroy(display_);
  }
  bool Listening() const { return added_; }

 private:
  wl_display* display_;
  bool added_ = false;
  std::thread serving_;
};

struct DecorationCase {
  const char* name;
  std::vector<const wl_interface*> globals;
  bool decorates;
};

TEST(CompositorDecoratesWindows, IsTheDecorationManagerAmongTheCompositorsGlobals) {
  const QByteArray savedDir = qgetenv("XDG_RUNTIME_DIR");
  const QByteArray savedDisplay = qgetenv("WAYLAND_DISPLAY");
  qputenv("WAYLAND_DISPLAY", "wayland-title-bar-test");
  const DecorationCase cases[] = {
      {"KDE's kwin, sway", {&kCompositor, &kShell, &kDecorationManager}, true},
      {"GNOME's mutter, weston", {&kCompositor, &kShell}, false},
  };
  for (const DecorationCase& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    Compositor compositor(runtime.path(), c.globals);
    ASSERT_TRUE(compositor.Listening());
    // Without the module to ask with, Qt's title bars stay as they are.
    EXPECT_TRUE(CompositorDecoratesWindows(runtime.filePath(QStringLiteral("romaflux_wayland"))));
    EXPECT_EQ(CompositorDecoratesWindows(ROMAFLUX_WAYLAND_MODULE_FILE), c.decorates);
  }
  // Nobody to ask: Qt's title bars stay as they are.
  QTemporaryDir empty;
  qputenv("XDG_RUNTIME_DIR", empty.path().toLocal8Bit());
  EXPECT_TRUE(CompositorDecoratesWindows(ROMAFLUX_WAYLAND_MODULE_FILE));
  const auto restore = [](const char* name, const QByteArray& value) {
    if (value.isNull()) {
      qunsetenv(name);
    } else {
      qputenv(name, value);
    }
  };
  restore("XDG_RUNTIME_DIR", savedDir);
  restore("WAYLAND_DISPLAY", savedDisplay);
}

}  // namespace
}  // namespace romaflux
