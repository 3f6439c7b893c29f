// Romaflux.ini: the game's own settings, lines "Key=Value" ending in CR LF,
// beside Keys.RXC. Keys.RXC keeps the spelling preferences alone, so its 44
// bytes never change for a setting added later. The file is UTF-8, not code
// page 932: every line is ASCII except the value of LastName. AnySpelling is
// always written; every later key only when its value is not the default, so
// a file written before that key existed keeps its bytes.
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

// The file's bytes for settings, and settings read from bytes. A LastName
// holding CR or LF is not written (the line would end inside it); one that
// is not valid UTF-8 reads as empty.
std::string GameSettingsText(const GameSettings& settings);
GameSettings ParseGameSettings(std::string_view bytes);

}  // namespace romaflux
