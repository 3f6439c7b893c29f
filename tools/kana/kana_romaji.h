// Kana readings to romaji key strings, in any of the spellings the key
// settings offer. The question sets are generated with every preference False
// ("si", "sya", "zi", "ti", "tu", "hu", "fyi", "fye", small kana with "l"),
// the spelling a first run starts from.
//
// Rules the key strings keep so that the spelling rewrite works on them:
// ん is "n" before a consonant other than n and y, and "nn" before a vowel,
// y, n, "-", and at the end; small っ doubles the first letter of the next
// syllable and must be followed by one that starts with a consonant other than
// n; ー is "-"; a small kana that does not form a syllable with the kana
// before it (ウィ, ツァ, いやぁ) is written alone, "li" or "xi".
#pragma once

#include <optional>

#include <QString>
#include <QStringView>

#include "core/game_state.h"

namespace romaflux {

// The spelling the shipped question sets are written in: every preference False.
inline constexpr KeyPrefs kBaseSpelling{};

// The romaji of a reading in hiragana and/or katakana with ー; nullopt with a
// reason in *error when the reading holds anything else or cannot be typed
// unambiguously (a small っ at the end, before a vowel or before n).
std::optional<QString> KanaToRomaji(QStringView reading, const KeyPrefs& spelling,
                                    QString* error = nullptr);

}  // namespace romaflux
