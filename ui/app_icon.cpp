#include "ui/app_icon.h"

#include <QImage>
#include <QPixmap>

#include "ui/app_icon_pixels.h"

namespace romaflux {

QIcon AppIcon() {
  // From pixels compiled in: reading an image file (even from resources)
  // makes Qt load every image format plugin first, and a file name alone
  // makes QIcon search the icon engine plugins too; either cost more than
  // building the whole first window.
  QIcon icon;
  for (int i = 0; i < kAppIconPixelsCount; ++i) {
    const IconPixels& image = kAppIconPixels[i];
    icon.addPixmap(QPixmap::fromImage(
        QImage(reinterpret_cast<const uchar*>(image.pixels), image.width, image.height,
               image.width * 4, QImage::Format_ARGB32)));
  }
  return icon;
}

}  // namespace romaflux
