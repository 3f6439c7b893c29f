#include "ui/app_icon.h"

#include <gtest/gtest.h>
#include <QPixmap>

#include "core/game_state.h"
#include "tests/support/scripted_services.h"
#include "tests/ui/window_fixture.h"
#include "ui/key_assister.h"
#include "ui/operation.h"

namespace romaflux {
namespace {

struct AppIconTest : testing::WindowTest {};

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

TEST_F(AppIconTest, IsTheIconTheWindowsCarry) {
  GameState game;
  testing::ScriptedServices services;
  KeyAssister chart;
  Operation play(game, services, chart);
  EXPECT_EQ(play.windowIcon().availableSizes(), AppIcon().availableSizes());
  EXPECT_EQ(chart.windowIcon().availableSizes(), AppIcon().availableSizes());
}

}  // namespace
}  // namespace romaflux
