// The application icon's images as ARGB32 pixels, made at build time from
// data/icons by tools/icon_pixels.
#pragma once

#include <cstdint>

namespace romaflux {

struct IconPixels {
  int width;
  int height;
  const std::uint32_t* pixels;  // width * height values, row by row
};

extern const IconPixels kAppIconPixels[];
extern const int kAppIconPixelsCount;

}  // namespace romaflux
