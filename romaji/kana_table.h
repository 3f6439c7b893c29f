// The one kana <-> romaji table: a row per kana unit (one kana, or a kana and
// the small kana it combines with), with every spelling an input method
// types it with. Its spellings agree with the romaji table of a widely used
// input method (tests/romaji/), plus the spellings the key settings offer
// (fyi, fye) and "yi", which the other common input methods take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "romaji/spelling_preferences.h"

namespace romaflux {

// The longest spelling in the table, in keys; every spelling begins with a
// lower-case letter.
inline constexpr std::size_t kLongestSpelling = 4;

struct KanaRow {
  std::u16string_view Kana = {};  // hiragana
  // The spelling the question sets are written in (every preference False);
  // empty for a kana that sets do not spell (ゎ, ゕ, ゖ). っ and ん take theirs
  // from what follows them.
  std::u16string_view Base = {};
  // The preference (by record index, romaji/spelling_preferences.h) that
  // chooses between Base (False) and Other (True), or -1.
  std::int8_t Preference = -1;
  std::u16string_view Other = {};
  // The further spellings an input method takes, separated by '|'.
  std::u16string_view More = {};
};

// Every row; a kana appears once.
std::span<const KanaRow> KanaRows();

// The row of a kana unit in hiragana, or nullptr.
const KanaRow* FindKanaRow(std::u16string_view kana);

// Every spelling of a row: Base, Other, then More, the empty ones left out.
std::vector<std::u16string_view> SpellingsOf(const KanaRow& row);

// The rows a preference chooses between, in table order: one for each of the
// 21 syllable preferences, the eight small kana ぁぃぅぇぉゃゅょ for XSmall.
std::vector<const KanaRow*> PreferenceRows(int preference);

}  // namespace romaflux
