/*
 * Holds the constant table that pairs kana units with their romaji spellings, and the lookups over
 * it. A row gives a base spelling, in some rows another that a key preference switches to, and
 * further spellings joined by '|', which SpellingsOf flattens into one list. The rows are checked
 * at compile time for spelling length and first letter. FindKanaRow uses a hash map built on its
 * first call, while PreferenceRows scans the table in order. The pointers and views handed out
 * refer to static data, so callers free nothing.
 */
#include "romaji/kana_table.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace romaflux {

namespace {

// A name's position is its preference index, so this order must match the enum below: "Ji" stands
// at 5 as kJi does. Too few names would still compile and leave empty ones at the end.
constexpr std::array<std::string_view, kPreferenceCount> kPreferenceNames = {
    "Shi", "Sha", "Shu", "She", "Sho", "Ji",  "Ja",  "Jyi", "Ju", "Je", "Jo",
    "Chi", "Cha", "Cyi", "Chu", "Che", "Cho", "Tsu", "Fu",  "Fi", "Fe", "XSmall"};

// Preference indices, in record order.
enum : std::int8_t {
  // The values count up from 0, which puts kXSmall at 21. Rows store them in an int8_t, and
  // callers use them to index the preference record.
  kShi, kSha, kShu, kShe, kSho, kJi, kJa, kJyi, kJu, kJe, kJo,
  kChi, kCha, kCyi, kChu, kChe, kCho, kTsu, kFu, kFi, kFe, kXSmall,
};
// A name added or dropped ahead of kXSmall stops the build here; the order among the names is kept
// by hand.
static_assert(kXSmall == kXSmallPreference);

// Fields left out at the end of a row take the KanaRow defaults: no preference and no spelling.
// The row of し reads: "si" while kShi is false, "shi" when it is true, and "ci" as a further
// spelling that no preference picks. Each kana needs a single row, because the lookup map keeps
// the first one it meets.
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
    {u"し", u"si", kShi, u"shi", u"ci"},
    {u"す", u"su"},
    {u"せ", u"se", -1, {}, u"ce"},
    {u"そ", u"so"},
    {u"ざ", u"za"},
    {u"じ", u"zi", kJi, u"ji"},
    {u"ず", u"zu"},
    {u"ぜ", u"ze"},
    {u"ぞ", u"zo"},
    {u"た", u"ta"},
    {u"ち", u"ti", kChi, u"chi"},
    {u"つ", u"tu", kTsu, u"tsu"},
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
    {u"ふ", u"hu", kFu, u"fu"},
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
    {u"ぁ", u"la", kXSmall, u"xa"},
    {u"ぃ", u"li", kXSmall, u"xi", u"xyi|lyi"},
    {u"ぅ", u"lu", kXSmall, u"xu"},
    {u"ぇ", u"le", kXSmall, u"xe", u"xye|lye"},
    {u"ぉ", u"lo", kXSmall, u"xo"},
    {u"ゃ", u"lya", kXSmall, u"xya"},
    {u"ゅ", u"lyu", kXSmall, u"xyu"},
    {u"ょ", u"lyo", kXSmall, u"xyo"},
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
    {u"しゃ", u"sya", kSha, u"sha"},
    {u"しぃ", u"syi"},
    {u"しゅ", u"syu", kShu, u"shu"},
    {u"しぇ", u"sye", kShe, u"she"},
    {u"しょ", u"syo", kSho, u"sho"},
    {u"じゃ", u"zya", kJa, u"ja", u"jya"},
    {u"じぃ", u"zyi", kJyi, u"jyi"},
    {u"じゅ", u"zyu", kJu, u"ju", u"jyu"},
    {u"じぇ", u"zye", kJe, u"je", u"jye"},
    {u"じょ", u"zyo", kJo, u"jo", u"jyo"},
    {u"ちゃ", u"tya", kCha, u"cha", u"cya"},
    {u"ちぃ", u"tyi", kCyi, u"cyi"},
    {u"ちゅ", u"tyu", kChu, u"chu", u"cyu"},
    {u"ちぇ", u"tye", kChe, u"che", u"cye"},
    {u"ちょ", u"tyo", kCho, u"cho", u"cyo"},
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
    {u"ふぃ", u"fyi", kFi, u"fi", u"hwi"},
    {u"ふぇ", u"fye", kFe, u"fe", u"hwe"},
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

// Walks the three spelling fields of each row, counting keys and starting again at every '|':
// "ltu|xtsu|ltsu" counts 3, 4 and 4. An empty field passes, since there is nothing to walk.
constexpr bool EverySpellingFitsTheReader() {
  for (const KanaRow& row : kRows) {
    for (std::u16string_view all : {row.Base, row.Other, row.More}) {
      std::size_t length = 0;
      for (char16_t c : all) {
        if (c == u'|') {
          length = 0;
          continue;
        }
        // Only the first key must be a letter, so that "t'yu" and "n'" may hold an apostrophe
        // further on.
        if (length == 0 && !(c >= u'a' && c <= u'z')) return false;
        if (++length > kLongestSpelling) return false;
      }
    }
  }
  return true;
}
static_assert(EverySpellingFitsTheReader());

}  // namespace

// at() throws std::out_of_range for an index outside the table; a negative one turns into a huge
// unsigned value and throws as well.
std::string_view PreferenceName(int preference) {
  return kPreferenceNames.at(static_cast<std::size_t>(preference));
}

std::span<const KanaRow> KanaRows() {
  return kRows;
}

const KanaRow* FindKanaRow(std::u16string_view kana) {
  // Built once, on the first call. The keys are views of the rows' own literals, which live as
  // long as the program, so no kana is copied.
  static const std::unordered_map<std::u16string_view, const KanaRow*> byKana = [] {
    std::unordered_map<std::u16string_view, const KanaRow*> map;
    for (const KanaRow& row : kRows) map.emplace(row.Kana, &row);
    return map;
  }();
  // The whole unit has to match: きゃ finds its own row and not that of き, and katakana finds none,
  // so callers fold to hiragana first.
  const auto found = byKana.find(kana);
  return found == byKana.end() ? nullptr : found->second;
}

// For っ this gives xtu, ltu, xtsu, ltsu; for ゎ, which has no base, just xwa and lwa.
std::vector<std::u16string_view> SpellingsOf(const KanaRow& row) {
  std::vector<std::u16string_view> spellings;
  if (!row.Base.empty()) spellings.push_back(row.Base);
  if (!row.Other.empty()) spellings.push_back(row.Other);
  for (std::u16string_view rest = row.More; !rest.empty();) {
    // find returns npos when no bar is left; min turns that into the length of the rest, so the
    // last spelling is taken whole.
    const std::size_t bar = std::min(rest.find(u'|'), rest.size());
    spellings.push_back(rest.substr(0, bar));
    // Skips the spelling and its bar. With "xn|n'" the first step removes 3 and leaves "n'"; the
    // second would remove 3 of 2, which remove_prefix does not allow, so min caps it and the loop
    // ends.
    rest.remove_prefix(std::min(bar + 1, rest.size()));
  }
  return spellings;
}

// A number that no row carries gives an empty list, and -1 gives the rows without a preference.
std::vector<const KanaRow*> PreferenceRows(int preference) {
  std::vector<const KanaRow*> rows;
  for (const KanaRow& row : kRows) {
    if (row.Preference == preference) rows.push_back(&row);
  }
  return rows;
}

}  // namespace romaflux
