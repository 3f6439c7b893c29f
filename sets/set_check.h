// `romaflux-sets check`: a question-set file read exactly as the game reads
// it, with the error the game would raise, an error for keys that no key
// types, and warnings about what loads but plays badly.
#pragma once

#include <string_view>
#include <vector>

#include <QString>

#include "sets/finding.h"

namespace romaflux {

// The most half-width keys the play window's key line draws at half its
// size or larger. The label is 3735 twips wide and its font is 32.25 pt
// monospaced (a key takes 10 twips a point), so 11 keys show at full size;
// longer keys are shown whole in a font made smaller in quarter points until
// they fit: 22 keys at 16.75 pt, but 23 only at 16 pt, below half of 32.25.
inline constexpr int kKeyLineHalfSizeChars = 22;

// Every finding for the file's bytes, in line order; fileName names the file
// in the game's messages (as the file list shows it). At most one numbered
// error, the one the game raises when it loads the file; the others, with no
// number, are keys holding characters no key types (kana, kanji).
std::vector<Finding> CheckSetFile(std::string_view bytes, const QString& fileName);

}  // namespace romaflux
