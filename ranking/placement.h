// Placing a finished ranking session in the top three.
#pragma once

#include <cstdint>

namespace romaflux {

struct GameState;

// Returns the place taken (1, 2, 3) or 0, and moves the table accordingly.
std::uint8_t PlaceResult(GameState& game);

}  // namespace romaflux
