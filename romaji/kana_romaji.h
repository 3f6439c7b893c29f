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

#include "romaji/spelling_preferences.h"

namespace romaflux {

// The spelling the shipped question sets are written in: every preference False.
inline constexpr PreferenceChoice kBaseSpelling{};

// Why a reading has no keys, for the caller to word: a character that no
// romaji spells (Run.at(At)), a small っ with no consonant after it to double
// (the one at At), or nothing to spell. Run is the kana the converter was
// given: the whole reading, or for ReadingToKeys the kana between two signs.
struct SpellingFailure {
  enum class Kind { kUnspellable, kSmallTsuUndoubled, kEmpty };
  Kind What = Kind::kEmpty;
  QString Run;
  qsizetype At = 0;
};

// The romaji of a reading in hiragana and/or katakana with ー, each
// preference of spelling choosing its True spelling; nullopt with *failure
// when the reading holds anything else or cannot be typed unambiguously (a
// small っ at the end, before a vowel or before n).
std::optional<QString> KanaToRomaji(QStringView reading, const PreferenceChoice& spelling,
                                    SpellingFailure* failure = nullptr);

// The keys that a reading's punctuation, digits and blanks are typed with,
// as an input method takes them: 、。？！「」・ are ", . ? ! [ ] /", full-width
// digits and blanks their ASCII forms, which stand for themselves; '\0' for
// any other character.
char16_t LiteralKey(QChar c);

// KanaToRomaji for a reading that may also hold the characters LiteralKey
// types: each becomes its key, and the kana between them are spelled as
// KanaToRomaji spells them, so ん before one is "nn".
std::optional<QString> ReadingToKeys(QStringView reading, const PreferenceChoice& spelling,
                                     SpellingFailure* failure = nullptr);

}  // namespace romaflux
