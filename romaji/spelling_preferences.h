// The 22 spelling preferences, described once. Each is a field of the key
// preference record (KeyPrefs, core/game_state.h, and Keys.RXC), named after
// the spelling True selects; the key settings window captions its frame with
// the kana and its buttons with the two spellings; the kana table takes a
// syllable's two spellings from here. The question sets are written in the
// False spellings. XSmall chooses the leading letter of every small kana.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <string_view>

// X(field, caption, True spelling, False spelling), in record (and file) order.
#define ROMAFLUX_SPELLING_PREFERENCES(X) \
  X(Shi, u"シ", u"shi", u"si")            \
  X(Sha, u"シャ", u"sha", u"sya")         \
  X(Shu, u"シュ", u"shu", u"syu")         \
  X(She, u"シェ", u"she", u"sye")         \
  X(Sho, u"ショ", u"sho", u"syo")         \
  X(Ji, u"ジ", u"ji", u"zi")              \
  X(Ja, u"ジャ", u"ja", u"zya")           \
  X(Jyi, u"ジィ", u"jyi", u"zyi")         \
  X(Ju, u"ジュ", u"ju", u"zyu")           \
  X(Je, u"ジェ", u"je", u"zye")           \
  X(Jo, u"ジョ", u"jo", u"zyo")           \
  X(Chi, u"チ", u"chi", u"ti")            \
  X(Cha, u"チャ", u"cha", u"tya")         \
  X(Cyi, u"チィ", u"cyi", u"tyi")         \
  X(Chu, u"チュ", u"chu", u"tyu")         \
  X(Che, u"チェ", u"che", u"tye")         \
  X(Cho, u"チョ", u"cho", u"tyo")         \
  X(Tsu, u"ツ", u"tsu", u"tu")            \
  X(Fu, u"フ", u"fu", u"hu")              \
  X(Fi, u"フィ", u"fi", u"fyi")           \
  X(Fe, u"フェ", u"fe", u"fye")           \
  X(XSmall, u"小文字", u"x", u"l")

namespace romaflux {

struct SpellingPreference {
  std::string_view Name;         // the field: "Shi" ... "XSmall"
  std::u16string_view Caption;   // the kana it governs, as the window shows it
  std::u16string_view TrueSpelling;
  std::u16string_view FalseSpelling;
};

#define ROMAFLUX_PREFERENCE_ROW(name, caption, trueSpelling, falseSpelling) \
  SpellingPreference{#name, caption, trueSpelling, falseSpelling},
inline constexpr std::array kSpellingPreferences = {
    ROMAFLUX_SPELLING_PREFERENCES(ROMAFLUX_PREFERENCE_ROW)};
#undef ROMAFLUX_PREFERENCE_ROW

// The preferences by their record index.
#define ROMAFLUX_PREFERENCE_INDEX(name, caption, trueSpelling, falseSpelling) kPref##name,
enum PreferenceIndex : int { ROMAFLUX_SPELLING_PREFERENCES(ROMAFLUX_PREFERENCE_INDEX) };
#undef ROMAFLUX_PREFERENCE_INDEX

inline constexpr int kPreferenceCount = static_cast<int>(kSpellingPreferences.size());
inline constexpr int kXSmallPreference = kPrefXSmall;
static_assert(kXSmallPreference == kPreferenceCount - 1, "the small kana come last");

// Which preferences select their True spelling, by record index: the
// spelling a reading is written in, without the game's record.
using PreferenceChoice = std::bitset<kPreferenceCount>;

// The record's field names, by index: "Shi" ... "Fe", "XSmall".
constexpr std::string_view PreferenceName(int preference) {
  return kSpellingPreferences.at(static_cast<std::size_t>(preference)).Name;
}

}  // namespace romaflux
