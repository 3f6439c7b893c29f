// Keys.RXC: one 44-byte record of 22 little-endian 16-bit Booleans at offset 0.
#pragma once

#include <QString>

namespace romaflux {

struct GameState;

inline constexpr int kKeyPrefsRecordSize = 44;
inline constexpr QStringView kKeyPrefsFileName = u"Keys.RXC";

// Reads the record into game.Prefs, creating an empty file when none exists
// (none when game.SavesNothing); bytes the file lacks read as False. An
// existing file is opened for reading only. A file that cannot be read, or a
// missing one that cannot be created, throws its numbered RuntimeError.
void LoadKeyPrefs(GameState& game, const QString& folder);

// Writes game.Prefs at offset 0, creating the file if missing; bytes after
// offset 43 are kept. Writes nothing when game.SavesNothing.
void SaveKeyPrefs(const GameState& game, const QString& folder);

}  // namespace romaflux
