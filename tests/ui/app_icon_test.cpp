#include "ui/app_icon.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPixmap>

#include "core/game_state.h"
#include "tests/support/scripted_services.h"
#include "tests/ui/window_fixture.h"
#include "ui/end_dialog.h"
#include "ui/game_windows.h"
#include "ui/key_assister.h"
#include "ui/operation.h"
#include "ui/option_key.h"
#include "ui/option_set.h"
#include "ui/sel_mode.h"

namespace romaflux {
namespace {

struct AppIconTest : testing::WindowTest {};

QByteArray Pixels(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return QByteArray(reinterpret_cast<const char*>(argb.constBits()), argb.sizeInBytes());
}

TEST_F(AppIconTest, IsCompiledInAtBothSizes) {
  const QIcon icon = AppIcon();
  ASSERT_FALSE(icon.isNull());
  const QList<QSize> sizes = icon.availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(64, 64)));
  EXPECT_TRUE(sizes.contains(QSize(256, 256)));
  // Not a blank image: the key cap's light red is in the middle.
  const QImage image = icon.pixmap(QSize(256, 256)).toImage();
  EXPECT_EQ(image.pixelColor(110, 60).rgb(), QColor(0xff, 0x80, 0x80).rgb());
}

TEST_F(AppIconTest, ItsPixelsAreThoseOfTheIconFiles) {
  // The compiled-in pixels are made from data/icons at build time.
  for (int size : {64, 256}) {
    const QImage file = QImage(QStringLiteral(ROMAFLUX_ICON_DIR "/romaflux-%1.png").arg(size));
    ASSERT_EQ(file.size(), QSize(size, size));
    // Both through a pixmap, which multiplies alpha in the same way; the
    // pixels are compared, not the colour space the file names.
    EXPECT_EQ(Pixels(AppIcon().pixmap(QSize(size, size)).toImage()),
              Pixels(QPixmap::fromImage(file.convertToFormat(QImage::Format_ARGB32)).toImage()))
        << size;
  }
}

TEST_F(AppIconTest, IsTheIconEveryWindowCarries) {
  GameState game;
  testing::ScriptedServices services;
  GameWindows windows(game, services);
  const std::pair<const char*, QWidget*> carriers[] = {
      {"SelMode", &windows.ModeSelection()}, {"OptionSet", &windows.StartOptions()},
      {"OptionKey", &windows.KeySettings()}, {"Operation", &windows.Play()},
      {"KeyAssister", &windows.Chart()},     {"EndDialog", &windows.Result()},
  };
  for (const auto& [name, window] : carriers) {
    // The pixels at each size, not only the sizes: any icon of the same
    // sizes (the toolkit's default one included) would match those.
    for (int size : {64, 256}) {
      EXPECT_EQ(Pixels(window->windowIcon().pixmap(QSize(size, size)).toImage()),
                Pixels(AppIcon().pixmap(QSize(size, size)).toImage()))
          << name << " at " << size;
    }
  }
}

}  // namespace
}  // namespace romaflux
