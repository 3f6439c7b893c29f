// `romaflux-sets check`: a question-set file read exactly as the game reads
// it, with the error the game would raise, and warnings about what loads but
// plays badly.
#pragma once

#include <string_view>
#include <vector>

#include <QString>

#include "tools/kana/finding.h"

namespace romaflux {

// Characters the play window's key line shows at once: the label is 3735
// twips wide and its font is 32.25 pt monospaced, so a half-width key takes
// 322.5 twips. Longer keys are played, but their end shows only as the
// player types.
inline constexpr int kKeyLineChars = 11;

// Every finding for the file's bytes, in line order; fileName names the file
// in the game's messages (as the file list shows it). At most one error: the
// one the game raises when it loads the file.
std::vector<Finding> CheckSetFile(std::string_view bytes, const QString& fileName);

}  // namespace romaflux
