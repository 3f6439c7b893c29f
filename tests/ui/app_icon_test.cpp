#include "ui/app_icon.h"

#include <gtest/gtest.h>
#include <QPixmap>

#include "tests/ui/window_fixture.h"
#include "ui/program_icon.h"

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
  EXPECT_EQ(ProgramIcon().availableSizes(), AppIcon().availableSizes());
}

}  // namespace
}  // namespace romaflux
