// Romaflux.ini: the game's own settings, ASCII lines "Key=Value" ending in
// CR LF, beside Keys.RXC. "AnySpelling" is always written; the settings added
// after it only when they differ from their defaults. Keys.RXC keeps the spelling preferences
// alone, so its 44 bytes never change for a setting added later.
#pragma once

#include <string>
#include <string_view>

#include <QString>
#include <QStringView>

#include "core/game_state.h"

namespace romaflux {

inline constexpr QStringView kGameSettingsFileName = u"Romaflux.ini";

// The settings in folder. A missing, unreadable or damaged file, and any key
// or value not understood, give the defaults for what they would have set,
// without an error.
GameSettings LoadGameSettings(const QString& folder);

// Writes the whole file anew through a temporary file renamed over it, so a
// failure leaves the old file; the failure throws its numbered RuntimeError.
void SaveGameSettings(const GameSettings& settings, const QString& folder);

// The file's bytes for settings, and settings read from bytes.
std::string GameSettingsText(const GameSettings& settings);
GameSettings ParseGameSettings(std::string_view bytes);

}  // namespace romaflux
