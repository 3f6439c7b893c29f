// The top three on disk: RX1.LK, RX2.LK, RX3.LK, three CR LF lines each (name,
// score, max combo), code page 932.
#pragma once

#include <QString>

namespace romaflux {

struct GameState;

// Creates missing files (appending the default block to all three), then
// reads the three places into game.Ranking. Damaged files throw their
// numbered RuntimeError.
void LoadRanking(GameState& game, const QString& folder);

// Replaces the three files with game.Ranking; a failed save leaves the old
// files whole and throws.
void SaveRanking(const GameState& game, const QString& folder);

}  // namespace romaflux
