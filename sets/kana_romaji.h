// Kana readings to romaji key strings, in any of the spellings the key
// settings offer. The question sets are generated with every preference False
// ("si", "sya", "zi", "ti", "tu", "hu", "fyi", "fye", small kana with "l"),
// the spelling a first run starts from.
//
// Rules the key strings keep so that the spelling rewrite works on them:
// ん is "n" before a consonant other than n and y, and "nn" before a vowel,
// y, n, "-", and at the end; small っ doubles the first letter of the next
// syllable and must be followed by one that starts with a consonant other than
// n; ー is "-"; a small kana that forms a syllable with the kana before it
// is spelled as one, the way input methods take it (ウィ "wi", ウォ "who",
// ティ "thi", トゥ "twu"), and one that does not (いやぁ) is written alone,
// "la" or "xa".
#pragma once

#include <optional>

#include <QString>
#include <QStringView>

#include "core/game_state.h"
#include "romaji/kana_reader.h"

namespace romaflux {

// The spelling the shipped question sets are written in: every preference False.
inline constexpr KeyPrefs kBaseSpelling{};

// The romaji of a reading in hiragana and/or katakana with ー; nullopt with a
// reason in *error when the reading holds anything else or cannot be typed
// unambiguously (a small っ at the end, before a vowel or before n).
std::optional<QString> KanaToRomaji(QStringView reading, const KeyPrefs& spelling,
                                    QString* error = nullptr);

// The keys that a reading's punctuation, digits and blanks are typed with,
// as an input method takes them: 、。？！「」・ are ", . ? ! [ ] /", full-width
// digits and blanks their ASCII forms, which stand for themselves; '\0' for
// any other character.
char16_t LiteralKey(QChar c);

// KanaToRomaji for a reading that may also hold the characters LiteralKey
// types: each becomes its key, and the kana between them are spelled as
// KanaToRomaji spells them, so ん before one is "nn".
std::optional<QString> ReadingToKeys(QStringView reading, const KeyPrefs& spelling,
                                     QString* error = nullptr);

// Reads a key string with the game's reader (romaji/kana_reader.h): the
// hiragana it types, or nullopt with *stoppedAt at the first key that is no
// romaji: one that continues no syllable, a capital, digit, blank or other
// sign, or a lone n at the end, for which an input method still waits.
std::optional<QString> RomajiToKana(QStringView keys, qsizetype* stoppedAt = nullptr);

// A character as messages name it: "x", or a blank said to be one.
QString NamedCharacter(QChar c);

}  // namespace romaflux
