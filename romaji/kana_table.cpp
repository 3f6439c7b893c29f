/*
 * Holds the kana table as constant data and answers lookups on it: the row of a kana, the
 * spellings of a row, the rows a preference governs. A row whose spelling a key setting chooses
 * takes both spellings from kSpellingPreferences through Chosen, so they are written in one place;
 * the small kana pass theirs to Small, because their preference holds only a leading letter. Two
 * checks walk the table at compile time, and a row that breaks their rules stops the build. Rows
 * and strings have static storage, so the pointers, spans and views handed out stay valid for the
 * whole run.
 */
#include "romaji/kana_table.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace romaflux {

namespace {

// A syllable that a preference chooses the spelling of: its two spellings
// are the preference's.
constexpr KanaRow Chosen(std::u16string_view kana, PreferenceIndex preference,
                         std::u16string_view more = {}) {
  // Chosen(u"し", kPrefShi, u"ci") gives Base "si", Preference 0, Other "shi" and More "ci". The
  // False spelling must go to Base, the one the question sets are written in.
  const SpellingPreference& p = kSpellingPreferences[static_cast<std::size_t>(preference)];
  return {kana, p.FalseSpelling, static_cast<std::int8_t>(preference), p.TrueSpelling, more};
}

// A small kana, whose leading letter XSmall chooses.
constexpr KanaRow Small(std::u16string_view kana, std::u16string_view withL,
                        std::u16string_view withX, std::u16string_view more = {}) {
  // withL is the False spelling and withX the True one; swapping them fails the check of the first
  // letters below.
  return {kana, withL, static_cast<std::int8_t>(kPrefXSmall), withX, more};
}

// A row that has further spellings but no preference fills the fields between with -1 and {},
// since 0 would mean Shi. PreferenceRows returns rows in the order they stand here.
constexpr KanaRow kRows[] = {
    // kana, base, preference, other, more
    {u"あ", u"a"},
    {u"い", u"i", -1, {}, u"yi"},
    {u"う", u"u", -1, {}, u"wu|whu"},
    {u"え", u"e"},
    {u"お", u"o"},
    {u"か", u"ka", -1, {}, u"ca"},
    {u"き", u"ki"},
    {u"く", u"ku", -1, {}, u"cu|qu"},
    {u"け", u"ke"},
    {u"こ", u"ko", -1, {}, u"co"},
    {u"が", u"ga"},
    {u"ぎ", u"gi"},
    {u"ぐ", u"gu"},
    {u"げ", u"ge"},
    {u"ご", u"go"},
    {u"さ", u"sa"},
    Chosen(u"し", kPrefShi, u"ci"),
    {u"す", u"su"},
    {u"せ", u"se", -1, {}, u"ce"},
    {u"そ", u"so"},
    {u"ざ", u"za"},
    Chosen(u"じ", kPrefJi),
    {u"ず", u"zu"},
    {u"ぜ", u"ze"},
    {u"ぞ", u"zo"},
    {u"た", u"ta"},
    Chosen(u"ち", kPrefChi),
    Chosen(u"つ", kPrefTsu),
    {u"て", u"te"},
    {u"と", u"to"},
    {u"だ", u"da"},
    {u"ぢ", u"di"},
    {u"づ", u"du"},
    {u"で", u"de"},
    {u"ど", u"do"},
    {u"な", u"na"},
    {u"に", u"ni"},
    {u"ぬ", u"nu"},
    {u"ね", u"ne"},
    {u"の", u"no"},
    {u"は", u"ha"},
    {u"ひ", u"hi"},
    Chosen(u"ふ", kPrefFu),
    {u"へ", u"he"},
    {u"ほ", u"ho"},
    {u"ば", u"ba"},
    {u"び", u"bi"},
    {u"ぶ", u"bu"},
    {u"べ", u"be"},
    {u"ぼ", u"bo"},
    {u"ぱ", u"pa"},
    {u"ぴ", u"pi"},
    {u"ぷ", u"pu"},
    {u"ぺ", u"pe"},
    {u"ぽ", u"po"},
    {u"ま", u"ma"},
    {u"み", u"mi"},
    {u"む", u"mu"},
    {u"め", u"me"},
    {u"も", u"mo"},
    {u"や", u"ya"},
    {u"ゆ", u"yu"},
    {u"よ", u"yo"},
    {u"ら", u"ra"},
    {u"り", u"ri"},
    {u"る", u"ru"},
    {u"れ", u"re"},
    {u"ろ", u"ro"},
    {u"わ", u"wa"},
    {u"ゐ", u"wyi"},
    {u"ゑ", u"wye"},
    {u"を", u"wo"},
    {u"ゔ", u"vu"},
    {u"ん", u"nn", -1, {}, u"xn|n'"},
    {u"っ", u"xtu", -1, {}, u"ltu|xtsu|ltsu"},
    // Small kana.
    Small(u"ぁ", u"la", u"xa"),
    Small(u"ぃ", u"li", u"xi", u"xyi|lyi"),
    Small(u"ぅ", u"lu", u"xu"),
    Small(u"ぇ", u"le", u"xe", u"xye|lye"),
    Small(u"ぉ", u"lo", u"xo"),
    Small(u"ゃ", u"lya", u"xya"),
    Small(u"ゅ", u"lyu", u"xyu"),
    Small(u"ょ", u"lyo", u"xyo"),
    {u"ゎ", {}, -1, {}, u"xwa|lwa"},
    {u"ゕ", {}, -1, {}, u"xka|lka"},
    {u"ゖ", {}, -1, {}, u"xke|lke"},
    // Composed with ゃぃゅぇょ.
    {u"きゃ", u"kya"},
    {u"きぃ", u"kyi"},
    {u"きゅ", u"kyu"},
    {u"きぇ", u"kye"},
    {u"きょ", u"kyo"},
    {u"ぎゃ", u"gya"},
    {u"ぎぃ", u"gyi"},
    {u"ぎゅ", u"gyu"},
    {u"ぎぇ", u"gye"},
    {u"ぎょ", u"gyo"},
    Chosen(u"しゃ", kPrefSha),
    {u"しぃ", u"syi"},
    Chosen(u"しゅ", kPrefShu),
    Chosen(u"しぇ", kPrefShe),
    Chosen(u"しょ", kPrefSho),
    Chosen(u"じゃ", kPrefJa, u"jya"),
    Chosen(u"じぃ", kPrefJyi),
    Chosen(u"じゅ", kPrefJu, u"jyu"),
    Chosen(u"じぇ", kPrefJe, u"jye"),
    Chosen(u"じょ", kPrefJo, u"jyo"),
    Chosen(u"ちゃ", kPrefCha, u"cya"),
    Chosen(u"ちぃ", kPrefCyi),
    Chosen(u"ちゅ", kPrefChu, u"cyu"),
    Chosen(u"ちぇ", kPrefChe, u"cye"),
    Chosen(u"ちょ", kPrefCho, u"cyo"),
    {u"ぢゃ", u"dya"},
    {u"ぢぃ", u"dyi"},
    {u"ぢゅ", u"dyu"},
    {u"ぢぇ", u"dye"},
    {u"ぢょ", u"dyo"},
    {u"にゃ", u"nya"},
    {u"にぃ", u"nyi"},
    {u"にゅ", u"nyu"},
    {u"にぇ", u"nye"},
    {u"にょ", u"nyo"},
    {u"ひゃ", u"hya"},
    {u"ひぃ", u"hyi"},
    {u"ひゅ", u"hyu"},
    {u"ひぇ", u"hye"},
    {u"ひょ", u"hyo"},
    {u"びゃ", u"bya"},
    {u"びぃ", u"byi"},
    {u"びゅ", u"byu"},
    {u"びぇ", u"bye"},
    {u"びょ", u"byo"},
    {u"ぴゃ", u"pya"},
    {u"ぴぃ", u"pyi"},
    {u"ぴゅ", u"pyu"},
    {u"ぴぇ", u"pye"},
    {u"ぴょ", u"pyo"},
    {u"みゃ", u"mya"},
    {u"みぃ", u"myi"},
    {u"みゅ", u"myu"},
    {u"みぇ", u"mye"},
    {u"みょ", u"myo"},
    {u"りゃ", u"rya"},
    {u"りぃ", u"ryi"},
    {u"りゅ", u"ryu"},
    {u"りぇ", u"rye"},
    {u"りょ", u"ryo"},
    {u"ふゃ", u"fya"},
    {u"ふゅ", u"fyu", -1, {}, u"hwyu"},
    {u"ふょ", u"fyo"},
    {u"ゔゃ", u"vya"},
    {u"ゔゅ", u"vyu"},
    {u"ゔょ", u"vyo"},
    {u"てゃ", u"tha"},
    {u"てゅ", u"thu", -1, {}, u"t'yu"},
    {u"てょ", u"tho"},
    {u"でゃ", u"dha"},
    {u"でゅ", u"dhu", -1, {}, u"d'yu"},
    {u"でょ", u"dho"},
    {u"いぇ", u"ye"},
    // Composed with ぁぃぅぇぉ.
    {u"ふぁ", u"fa", -1, {}, u"hwa"},
    Chosen(u"ふぃ", kPrefFi, u"hwi"),
    Chosen(u"ふぇ", kPrefFe, u"hwe"),
    {u"ふぉ", u"fo", -1, {}, u"hwo"},
    {u"ゔぁ", u"va"},
    {u"ゔぃ", u"vi", -1, {}, u"vyi"},
    {u"ゔぇ", u"ve", -1, {}, u"vye"},
    {u"ゔぉ", u"vo"},
    {u"うぁ", u"wha"},
    {u"うぃ", u"wi", -1, {}, u"whi"},
    {u"うぇ", u"we", -1, {}, u"whe"},
    {u"うぉ", u"who"},
    {u"くぁ", u"kwa", -1, {}, u"qa"},
    {u"くぃ", u"kwi", -1, {}, u"qi"},
    {u"くぅ", u"kwu"},
    {u"くぇ", u"kwe", -1, {}, u"qe"},
    {u"くぉ", u"kwo", -1, {}, u"qo"},
    {u"ぐぁ", u"gwa"},
    {u"ぐぃ", u"gwi"},
    {u"ぐぅ", u"gwu"},
    {u"ぐぇ", u"gwe"},
    {u"ぐぉ", u"gwo"},
    {u"すぁ", u"swa"},
    {u"すぃ", u"swi"},
    {u"すぅ", u"swu"},
    {u"すぇ", u"swe"},
    {u"すぉ", u"swo"},
    {u"ずぁ", u"zwa"},
    {u"ずぃ", u"zwi"},
    {u"ずぅ", u"zwu"},
    {u"ずぇ", u"zwe"},
    {u"ずぉ", u"zwo"},
    {u"とぁ", u"twa"},
    {u"とぃ", u"twi"},
    {u"とぅ", u"twu", -1, {}, u"t'u"},
    {u"とぇ", u"twe"},
    {u"とぉ", u"two"},
    {u"どぁ", u"dwa"},
    {u"どぃ", u"dwi"},
    {u"どぅ", u"dwu", -1, {}, u"d'u"},
    {u"どぇ", u"dwe"},
    {u"どぉ", u"dwo"},
    {u"つぁ", u"tsa"},
    {u"つぃ", u"tsi"},
    {u"つぇ", u"tse"},
    {u"つぉ", u"tso"},
    {u"てぃ", u"thi", -1, {}, u"t'i"},
    {u"てぇ", u"the"},
    {u"でぃ", u"dhi", -1, {}, u"d'i"},
    {u"でぇ", u"dhe"},
};

constexpr bool EverySpellingFitsTheReader() {
  for (const KanaRow& row : kRows) {
    for (std::u16string_view all : {row.Base, row.Other, row.More}) {
      std::size_t length = 0;
      for (char16_t c : all) {
        if (c == u'|') {
          // A bar starts the next alternative, so "ltu|xtsu|ltsu" is measured as 3, 4 and 4 keys,
          // not as one long string.
          length = 0;
          continue;
        }
        // Only the first key must be a letter; later ones may be an apostrophe, as in "t'yu".
        if (length == 0 && !(c >= u'a' && c <= u'z')) return false;
        if (++length > kLongestSpelling) return false;
      }
    }
  }
  return true;
}
static_assert(EverySpellingFitsTheReader());

// Each syllable preference chooses for one row, and each small kana's two
// spellings begin with XSmall's two letters.
constexpr bool EveryRowAgreesWithItsPreference() {
  std::array<int, kPreferenceCount> rows{};
  for (const KanaRow& row : kRows) {
    // -1 must not reach the casts below, where it would become a huge index.
    if (row.Preference < 0) continue;
    ++rows[static_cast<std::size_t>(row.Preference)];
    const SpellingPreference& p = kSpellingPreferences[static_cast<std::size_t>(row.Preference)];
    // Only the small kana need their spellings compared, since Chosen copies the others from the
    // preference itself.
    if (row.Preference == kPrefXSmall &&
        (!row.Base.starts_with(p.FalseSpelling) || !row.Other.starts_with(p.TrueSpelling))) {
      return false;
    }
  }
  // Runs over 0 to 20 and leaves out XSmall, the last index, which has eight rows. A count of 0
  // means a preference without a kana, 2 a row entered twice or under the wrong preference.
  for (int i = 0; i < kXSmallPreference; ++i) {
    if (rows[static_cast<std::size_t>(i)] != 1) return false;
  }
  return true;
}
static_assert(EveryRowAgreesWithItsPreference());

}  // namespace

std::span<const KanaRow> KanaRows() {
  return kRows;
}

const KanaRow* FindKanaRow(std::u16string_view kana) {
  // Built on the first call, once even when several threads make it, and never changed after. The
  // keys are views of the literals in kRows, so no text is copied.
  static const std::unordered_map<std::u16string_view, const KanaRow*> byKana = [] {
    std::unordered_map<std::u16string_view, const KanaRow*> map;
    // emplace keeps the first entry for a key, so of two rows with one kana the second would never
    // be found.
    for (const KanaRow& row : kRows) map.emplace(row.Kana, &row);
    return map;
  }();
  // The whole unit has to match: きゃ finds its own row and not き's, and katakana finds none.
  const auto found = byKana.find(kana);
  return found == byKana.end() ? nullptr : found->second;
}

std::vector<std::u16string_view> SpellingsOf(const KanaRow& row) {
  std::vector<std::u16string_view> spellings;
  // ゎ has neither Base nor Other, so its list starts with "xwa" from More.
  if (!row.Base.empty()) spellings.push_back(row.Base);
  if (!row.Other.empty()) spellings.push_back(row.Other);
  for (std::u16string_view rest = row.More; !rest.empty();) {
    // Without a further bar find returns npos, which min turns into the length of what is left.
    const std::size_t bar = std::min(rest.find(u'|'), rest.size());
    spellings.push_back(rest.substr(0, bar));
    // For "wu|whu" the first turn takes "wu" and drops 3 characters; the second takes "whu", where
    // bar + 1 is 4 but only 3 remain. The cap matters because remove_prefix past the end is
    // undefined.
    rest.remove_prefix(std::min(bar + 1, rest.size()));
  }
  return spellings;
}

std::vector<const KanaRow*> PreferenceRows(int preference) {
  std::vector<const KanaRow*> rows;
  for (const KanaRow& row : kRows) {
    // -1 would collect the rows that no preference governs; an index that no row carries gives an
    // empty list.
    if (row.Preference == preference) rows.push_back(&row);
  }
  return rows;
}

}  // namespace romaflux
