// The question-set loader: reads a Words or *.RXW file (code page 932, CR LF)
// into GameState and rewrites its keys to the player's spellings.
#pragma once

#include <cstdint>

#include <QString>

namespace romaflux {

class Services;
struct GameState;

inline constexpr QStringView kSelModeCaption = u"Romaflux - モード選択";
inline constexpr QStringView kLoadingSuffix = u" - Now Loading...";

// The window whose caption shows the loading state (the mode selection window).
class LoadWindow {
 public:
  virtual ~LoadWindow() = default;
  virtual QString Caption() const = 0;
  virtual void SetCaption(const QString& caption) = 0;
};

// Replaces the loaded set with the file at setPath and runs ApplyKeyPrefs.
// Returns 0; every failure throws its numbered RuntimeError (13, 6, 62 or the
// failed open's own). A call made while a load is running (from an event
// processed during the load's yields) does not interleave with it.
std::int16_t LoadQuestion(GameState& game, const QString& setPath, Services& services,
                          LoadWindow& window);

}  // namespace romaflux
