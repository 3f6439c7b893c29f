// The course's syllable drills (あいう, かきくけこ, わをん...): lines that
// practise the kana of one row rather than a word, which the drill of weak
// kana leaves out. The set files hold no mark for them, so the game tells
// them by what they are; a course source marks each such line, and
// `romaflux-sets make` warns where the mark and this rule disagree.
#pragma once

#include <vector>

#include <QStringView>

#include "romaji/kana_reader.h"

namespace romaflux {

// Whether a question is a syllable drill: its word is written in the
// hiragana its keys read as, and those are two or more different kana of one
// row of the kana table (ん going with わ行). いい, ここ or おいおい repeat a
// kana and are words; a word in kanji or katakana is always a word.
bool IsSyllableDrill(QStringView word, const std::vector<KanaUnit>& units);

}  // namespace romaflux
