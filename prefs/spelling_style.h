// The two spelling styles a player thinks in, each a whole KeyPrefs record:
// Hepburn (shi, chi, tsu, fu, ji, sha, cha, ja...) selects every spelling a
// field is named after; Kunrei (si, ti, tu, hu, zi, sya, tya, zya...) every
// other one, with fyi and fye as the y-spellings of the f row. Small kana are
// typed with "x" in both.
#pragma once

#include "core/game_state.h"

namespace romaflux {

enum class SpellingStyle { kHepburn, kKunrei };

constexpr KeyPrefs StylePrefs(SpellingStyle style) {
  KeyPrefs prefs = AllPrefs(style == SpellingStyle::kHepburn ? kTrue : kFalse);
  prefs.*kKeyPrefFields[kXSmallPreference] = kTrue;
  return prefs;
}

}  // namespace romaflux
