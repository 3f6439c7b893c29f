// The game's 16-bit Boolean: True is -1, False is 0, and any non-zero value
// counts as True wherever one is tested (stored files may hold other values).
#pragma once

#include <cstdint>

namespace romaflux {

using Bool16 = std::int16_t;

inline constexpr Bool16 kTrue = -1;
inline constexpr Bool16 kFalse = 0;

constexpr Bool16 ToBool16(bool value) {
  return value ? kTrue : kFalse;
}
constexpr bool IsTrue(Bool16 value) {
  return value != 0;
}

}  // namespace romaflux
