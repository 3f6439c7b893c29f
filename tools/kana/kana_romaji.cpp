/*
 * Turns a kana reading into the romaji keys that type it, following the player's spelling
 * preferences. KanaToRomaji first folds katakana to hiragana and cuts the reading into units,
 * taking syllable spellings from a table built once. A second pass joins the units, because ん and
 * っ are spelled by what follows them. A reading that can't be converted gives nullopt and, if the
 * caller wants it, an error text.
 */
#include "tools/kana/kana_romaji.h"

#include <map>
#include <vector>

namespace romaflux {
namespace {

// A spelling that follows one preference, or a fixed one (field null).
struct Spelling {
  const char* fixed = nullptr;
  // Points to a member and not to a value, so the shared table holds no player's settings; each
  // call of For reads the preferences it is given.
  Bool16 KeyPrefs::*field = nullptr;
  const char* whenTrue = nullptr;
  const char* whenFalse = nullptr;

  QString For(const KeyPrefs& prefs) const {
    // Fixed spellings set no field, and their text must not be null.
    if (field == nullptr) return QString::fromLatin1(fixed);
    return QString::fromLatin1(IsTrue(prefs.*field) ? whenTrue : whenFalse);
  }
};

Spelling Fixed(const char* text) {
  // Fills the first member alone; the others keep their null defaults, which is what marks the
  // spelling as fixed.
  return {text};
}
Spelling ByPref(Bool16 KeyPrefs::*field, const char* whenTrue, const char* whenFalse) {
  return {nullptr, field, whenTrue, whenFalse};
}

// Keys are hiragana (katakana are folded to hiragana first).
const std::map<QString, Spelling>& SpellingTable() {
  // Built on the first call and kept for the whole run; later calls return the same map.
  static const std::map<QString, Spelling> table = [] {
    std::map<QString, Spelling> t;
    auto add = [&t](const char16_t* kana, Spelling spelling) {
      // emplace keeps an existing entry, so a kana listed twice would silently keep its first
      // spelling.
      t.emplace(QString::fromUtf16(kana), spelling);
    };
    const struct {
      const char16_t* kana;
      const char* romaji;
    } plain[] = {
        {u"あ", "a"},     {u"い", "i"},     {u"う", "u"},     {u"え", "e"},     {u"お", "o"},
        {u"か", "ka"},    {u"き", "ki"},    {u"く", "ku"},    {u"け", "ke"},    {u"こ", "ko"},
        {u"が", "ga"},    {u"ぎ", "gi"},    {u"ぐ", "gu"},    {u"げ", "ge"},    {u"ご", "go"},
        {u"さ", "sa"},    {u"す", "su"},    {u"せ", "se"},    {u"そ", "so"},    {u"ざ", "za"},
        {u"ず", "zu"},    {u"ぜ", "ze"},    {u"ぞ", "zo"},    {u"た", "ta"},    {u"て", "te"},
        {u"と", "to"},    {u"だ", "da"},    {u"ぢ", "di"},    {u"づ", "du"},    {u"で", "de"},
        {u"ど", "do"},    {u"な", "na"},    {u"に", "ni"},    {u"ぬ", "nu"},    {u"ね", "ne"},
        {u"の", "no"},    {u"は", "ha"},    {u"ひ", "hi"},    {u"へ", "he"},    {u"ほ", "ho"},
        {u"ば", "ba"},    {u"び", "bi"},    {u"ぶ", "bu"},    {u"べ", "be"},    {u"ぼ", "bo"},
        {u"ぱ", "pa"},    {u"ぴ", "pi"},    {u"ぷ", "pu"},    {u"ぺ", "pe"},    {u"ぽ", "po"},
        {u"ま", "ma"},    {u"み", "mi"},    {u"む", "mu"},    {u"め", "me"},    {u"も", "mo"},
        {u"や", "ya"},    {u"ゆ", "yu"},    {u"よ", "yo"},    {u"ら", "ra"},    {u"り", "ri"},
        {u"る", "ru"},    {u"れ", "re"},    {u"ろ", "ro"},    {u"わ", "wa"},    {u"を", "wo"},
        {u"ゔ", "vu"},    {u"きゃ", "kya"}, {u"きゅ", "kyu"}, {u"きょ", "kyo"}, {u"ぎゃ", "gya"},
        {u"ぎゅ", "gyu"}, {u"ぎょ", "gyo"}, {u"にゃ", "nya"}, {u"にゅ", "nyu"}, {u"にょ", "nyo"},
        {u"ひゃ", "hya"}, {u"ひゅ", "hyu"}, {u"ひょ", "hyo"}, {u"びゃ", "bya"}, {u"びゅ", "byu"},
        {u"びょ", "byo"}, {u"ぴゃ", "pya"}, {u"ぴゅ", "pyu"}, {u"ぴょ", "pyo"}, {u"みゃ", "mya"},
        {u"みゅ", "myu"}, {u"みょ", "myo"}, {u"りゃ", "rya"}, {u"りゅ", "ryu"}, {u"りょ", "ryo"},
        {u"ぢゃ", "dya"}, {u"ぢゅ", "dyu"}, {u"ぢょ", "dyo"}, {u"ふぁ", "fa"},  {u"ふぉ", "fo"},
        {u"ふゅ", "fyu"}, {u"てぃ", "thi"}, {u"てゅ", "thu"}, {u"でぃ", "dhi"}, {u"でゅ", "dhu"},
        {u"ゔぁ", "va"},  {u"ゔぃ", "vi"},  {u"ゔぇ", "ve"},  {u"ゔぉ", "vo"},
    };
    for (const auto& p : plain) add(p.kana, Fixed(p.romaji));

    // The first text is used when the preference is true: し is "shi" with Shi set and "si"
    // without.
    add(u"し", ByPref(&KeyPrefs::Shi, "shi", "si"));
    add(u"しゃ", ByPref(&KeyPrefs::Sha, "sha", "sya"));
    add(u"しゅ", ByPref(&KeyPrefs::Shu, "shu", "syu"));
    add(u"しぇ", ByPref(&KeyPrefs::She, "she", "sye"));
    add(u"しょ", ByPref(&KeyPrefs::Sho, "sho", "syo"));
    add(u"じ", ByPref(&KeyPrefs::Ji, "ji", "zi"));
    add(u"じゃ", ByPref(&KeyPrefs::Ja, "ja", "zya"));
    add(u"じぃ", ByPref(&KeyPrefs::Jyi, "jyi", "zyi"));
    add(u"じゅ", ByPref(&KeyPrefs::Ju, "ju", "zyu"));
    add(u"じぇ", ByPref(&KeyPrefs::Je, "je", "zye"));
    add(u"じょ", ByPref(&KeyPrefs::Jo, "jo", "zyo"));
    add(u"ち", ByPref(&KeyPrefs::Chi, "chi", "ti"));
    add(u"ちゃ", ByPref(&KeyPrefs::Cha, "cha", "tya"));
    add(u"ちぃ", ByPref(&KeyPrefs::Cyi, "cyi", "tyi"));
    add(u"ちゅ", ByPref(&KeyPrefs::Chu, "chu", "tyu"));
    add(u"ちぇ", ByPref(&KeyPrefs::Che, "che", "tye"));
    add(u"ちょ", ByPref(&KeyPrefs::Cho, "cho", "tyo"));
    add(u"つ", ByPref(&KeyPrefs::Tsu, "tsu", "tu"));
    add(u"ふ", ByPref(&KeyPrefs::Fu, "fu", "hu"));
    add(u"ふぃ", ByPref(&KeyPrefs::Fi, "fi", "fyi"));
    add(u"ふぇ", ByPref(&KeyPrefs::Fe, "fe", "fye"));

    // All small kana share one preference, so they start with x together or with l together.
    add(u"ぁ", ByPref(&KeyPrefs::XSmall, "xa", "la"));
    add(u"ぃ", ByPref(&KeyPrefs::XSmall, "xi", "li"));
    add(u"ぅ", ByPref(&KeyPrefs::XSmall, "xu", "lu"));
    add(u"ぇ", ByPref(&KeyPrefs::XSmall, "xe", "le"));
    add(u"ぉ", ByPref(&KeyPrefs::XSmall, "xo", "lo"));
    add(u"ゃ", ByPref(&KeyPrefs::XSmall, "xya", "lya"));
    add(u"ゅ", ByPref(&KeyPrefs::XSmall, "xyu", "lyu"));
    add(u"ょ", ByPref(&KeyPrefs::XSmall, "xyo", "lyo"));
    return t;
  }();
  return table;
}

// These are handled apart from the table: ん and っ depend on the next unit, and the long mark is a
// plain "-" key.
constexpr char16_t kSmallTsu = u'っ';
constexpr char16_t kN = u'ん';
constexpr char16_t kLongMark = u'ー';

QChar ToHiragana(QChar c) {
  const char16_t u = c.unicode();
  // The two blocks run in parallel, so one fixed distance maps カ to か and ヴ to ゔ. The long mark
  // lies outside the range and stays as it is. ヵ and ヶ are folded too, but the table has no entry
  // for them, so they end as unknown kana.
  if (u >= u'ァ' && u <= u'ヶ') return QChar(static_cast<char16_t>(u - (u'ァ' - u'ぁ')));
  return c;
}

bool IsConsonant(QChar c) {
  // Counts y, n, l and x as consonants as well; the callers rule those out where they matter.
  return c.isLetter() && c.unicode() < 0x80 && !QStringView(u"aiueo").contains(c);
}

enum class Kind { Syllable, SmallTsu, N, LongMark };

struct Unit {
  Kind kind;
  // Empty for the other kinds, so the kind must be checked before its first letter is read.
  QString spelling;  // Syllable only
};

void SetError(QString* error, const QString& text) {
  if (error != nullptr) *error = text;
}

}  // namespace

std::optional<QString> KanaToRomaji(QStringView reading, const KeyPrefs& spelling, QString* error) {
  QString kana;
  kana.reserve(reading.size());
  // Folding maps one character to one, so an index into kana is also valid in reading.
  for (QChar c : reading) kana.append(ToHiragana(c));

  const auto& table = SpellingTable();
  std::vector<Unit> units;
  for (qsizetype i = 0; i < kana.size();) {
    const QChar c = kana.at(i);
    // Checked before the table, which has no entries for these and would report them as unknown.
    if (c == kSmallTsu || c == kN || c == kLongMark) {
      units.push_back({c == kSmallTsu ? Kind::SmallTsu : c == kN ? Kind::N : Kind::LongMark, {}});
      ++i;
      continue;
    }
    // Two characters are tried before one, so きゃ becomes "kya" and not "ki" plus a small ya. A
    // pair the table lacks, such as かき, falls through to the single lookup.
    if (i + 1 < kana.size()) {
      const auto pair = table.find(kana.mid(i, 2));
      if (pair != table.end()) {
        units.push_back({Kind::Syllable, pair->second.For(spelling)});
        i += 2;
        continue;
      }
    }
    const auto single = table.find(kana.mid(i, 1));
    if (single == table.end()) {
      // Quotes the character from the original reading, so a katakana is reported as the caller
      // wrote it and not in its folded form.
      SetError(error, QStringLiteral("%1 is not a kana the converter knows").arg(reading.at(i)));
      return std::nullopt;
    }
    units.push_back({Kind::Syllable, single->second.For(spelling)});
    ++i;
  }

  QString keys;
  for (std::size_t i = 0; i < units.size(); ++i) {
    // Null at the last unit. The pointer stays valid because the list no longer grows.
    const Unit* next = i + 1 < units.size() ? &units[i + 1] : nullptr;
    const bool nextIsSyllable = next != nullptr && next->kind == Kind::Syllable;
    switch (units[i].kind) {
      case Kind::Syllable:
        keys += units[i].spelling;
        break;
      case Kind::LongMark:
        keys += QLatin1Char('-');
        break;
      case Kind::N: {
        // A lone "n" would join a following vowel, y or n into one syllable.
        const bool alone = nextIsSyllable && IsConsonant(next->spelling.at(0)) &&
                           next->spelling.at(0) != QLatin1Char('n') &&
                           next->spelling.at(0) != QLatin1Char('y');
        // さんか gives "sanka", but ほんや gives "honnya", since "honya" would read as ほにゃ. A ん at the
        // end, or before っ or a long mark, is doubled too.
        keys += alone ? QStringLiteral("n") : QStringLiteral("nn");
        break;
      }
      case Kind::SmallTsu: {
        // Doubling is the only spelling of っ that the rewrite table follows;
        // "nn" would read as ん.
        if (!nextIsSyllable || !IsConsonant(next->spelling.at(0)) ||
            next->spelling.at(0) == QLatin1Char('n') || next->spelling.at(0) == QLatin1Char('l') ||
            next->spelling.at(0) == QLatin1Char('x')) {
          // Reached by a っ at the end, before another っ, ん or a long mark, before a vowel or an n
          // syllable, and before a small kana, whose spelling starts with x or l.
          SetError(error, QStringLiteral("small tsu in %1 is not followed by a consonant that "
                                         "can be doubled")
                              .arg(reading));
          return std::nullopt;
        }
        // Adds one letter, and the next unit adds its whole spelling: がっこう is "ga" + "k" + "ko" +
        // "u". The letter follows the preferences, so まっちゃ is "maccha" or "mattya".
        keys += next->spelling.at(0);
        break;
      }
    }
  }
  // Each unit adds at least one key, so this is met by an empty reading alone.
  if (keys.isEmpty()) {
    SetError(error, QStringLiteral("empty reading"));
    return std::nullopt;
  }
  return keys;
}

}  // namespace romaflux
