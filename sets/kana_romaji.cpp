#include "sets/kana_romaji.h"

#include <map>
#include <vector>

namespace romaflux {
namespace {

// A spelling that follows one preference, or a fixed one (field null).
struct Spelling {
  const char* fixed = nullptr;
  Bool16 KeyPrefs::*field = nullptr;
  const char* whenTrue = nullptr;
  const char* whenFalse = nullptr;

  QString For(const KeyPrefs& prefs) const {
    if (field == nullptr) return QString::fromLatin1(fixed);
    return QString::fromLatin1(IsTrue(prefs.*field) ? whenTrue : whenFalse);
  }
};

Spelling Fixed(const char* text) {
  return {text};
}
Spelling ByPref(Bool16 KeyPrefs::*field, const char* whenTrue, const char* whenFalse) {
  return {nullptr, field, whenTrue, whenFalse};
}

// Keys are hiragana (katakana are folded to hiragana first).
const std::map<QString, Spelling>& SpellingTable() {
  static const std::map<QString, Spelling> table = [] {
    std::map<QString, Spelling> t;
    auto add = [&t](const char16_t* kana, Spelling spelling) {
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
        {u"ゐ", "wyi"},   {u"ゑ", "wye"},
        {u"ゔ", "vu"},    {u"きゃ", "kya"}, {u"きゅ", "kyu"}, {u"きょ", "kyo"}, {u"ぎゃ", "gya"},
        {u"ぎゅ", "gyu"}, {u"ぎょ", "gyo"}, {u"にゃ", "nya"}, {u"にゅ", "nyu"}, {u"にょ", "nyo"},
        {u"ひゃ", "hya"}, {u"ひゅ", "hyu"}, {u"ひょ", "hyo"}, {u"びゃ", "bya"}, {u"びゅ", "byu"},
        {u"びょ", "byo"}, {u"ぴゃ", "pya"}, {u"ぴゅ", "pyu"}, {u"ぴょ", "pyo"}, {u"みゃ", "mya"},
        {u"みゅ", "myu"}, {u"みょ", "myo"}, {u"りゃ", "rya"}, {u"りゅ", "ryu"}, {u"りょ", "ryo"},
        {u"ぢゃ", "dya"}, {u"ぢゅ", "dyu"}, {u"ぢょ", "dyo"},
        // Syllables outside the 22 preference groups, spelled as input methods
        // take them in one go rather than as a kana and a small kana.
        {u"いぇ", "ye"},  {u"うぃ", "wi"},  {u"うぇ", "we"},  {u"うぉ", "who"}, {u"きぃ", "kyi"},
        {u"きぇ", "kye"}, {u"ぎぃ", "gyi"}, {u"ぎぇ", "gye"}, {u"くぁ", "kwa"}, {u"くぃ", "kwi"},
        {u"くぇ", "kwe"}, {u"くぉ", "kwo"}, {u"ぐぁ", "gwa"}, {u"ぐぃ", "gwi"}, {u"ぐぇ", "gwe"},
        {u"ぐぉ", "gwo"}, {u"しぃ", "syi"}, {u"すぁ", "swa"}, {u"すぃ", "swi"}, {u"すぇ", "swe"},
        {u"すぉ", "swo"}, {u"つぁ", "tsa"}, {u"つぃ", "tsi"}, {u"つぇ", "tse"}, {u"つぉ", "tso"},
        {u"てゃ", "tha"}, {u"てぃ", "thi"}, {u"てゅ", "thu"}, {u"てぇ", "the"}, {u"てょ", "tho"},
        {u"でゃ", "dha"}, {u"でぃ", "dhi"}, {u"でゅ", "dhu"}, {u"でぇ", "dhe"}, {u"でょ", "dho"},
        {u"とぁ", "twa"}, {u"とぃ", "twi"}, {u"とぅ", "twu"}, {u"とぇ", "twe"}, {u"とぉ", "two"},
        {u"どぁ", "dwa"}, {u"どぃ", "dwi"}, {u"どぅ", "dwu"}, {u"どぇ", "dwe"}, {u"どぉ", "dwo"},
        {u"にぃ", "nyi"}, {u"にぇ", "nye"}, {u"ひぃ", "hyi"}, {u"ひぇ", "hye"}, {u"びぃ", "byi"},
        {u"びぇ", "bye"}, {u"ぴぃ", "pyi"}, {u"ぴぇ", "pye"}, {u"みぃ", "myi"}, {u"みぇ", "mye"},
        {u"りぃ", "ryi"}, {u"りぇ", "rye"}, {u"ぢぃ", "dyi"}, {u"ぢぇ", "dye"}, {u"ふぁ", "fa"},
        {u"ふぉ", "fo"},  {u"ふゃ", "fya"}, {u"ふゅ", "fyu"}, {u"ふょ", "fyo"}, {u"ゔぁ", "va"},
        {u"ゔぃ", "vi"},  {u"ゔぇ", "ve"},  {u"ゔぉ", "vo"},  {u"ゔゃ", "vya"}, {u"ゔゅ", "vyu"},
        {u"ゔょ", "vyo"},
    };
    for (const auto& p : plain) add(p.kana, Fixed(p.romaji));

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

constexpr char16_t kSmallTsu = u'っ';
constexpr char16_t kN = u'ん';
constexpr char16_t kLongMark = u'ー';

QChar HiraganaOf(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'ァ' && u <= u'ヶ') return QChar(static_cast<char16_t>(u - (u'ァ' - u'ぁ')));
  return c;
}

bool IsConsonant(QChar c) {
  return c.isLetter() && c.unicode() < 0x80 && !QStringView(u"aiueo").contains(c);
}

enum class Kind { Syllable, SmallTsu, N, LongMark };

struct Unit {
  Kind kind;
  QString spelling;  // Syllable only
};

void SetError(QString* error, const QString& text) {
  if (error != nullptr) *error = text;
}

// Romaji to hiragana: every spelling of the table above in both settings,
// and the other common spellings an input method takes.
const std::map<QString, QString>& ReadingTable() {
  static const std::map<QString, QString> table = [] {
    std::map<QString, QString> t;
    for (const auto& [kana, spelling] : SpellingTable()) {
      for (const char* text : {spelling.fixed, spelling.whenTrue, spelling.whenFalse}) {
        if (text != nullptr) t.emplace(QString::fromLatin1(text), kana);
      }
    }
    const struct {
      const char* romaji;
      const char16_t* kana;
    } extra[] = {
        {"ca", u"か"},    {"ci", u"し"},    {"cu", u"く"},    {"ce", u"せ"},    {"co", u"こ"},
        {"jya", u"じゃ"}, {"jyu", u"じゅ"}, {"jye", u"じぇ"}, {"jyo", u"じょ"}, {"cya", u"ちゃ"},
        {"cyu", u"ちゅ"}, {"cye", u"ちぇ"}, {"cyo", u"ちょ"}, {"fi", u"ふぃ"},  {"fe", u"ふぇ"},
        {"wu", u"う"},    {"yi", u"い"},    {"whi", u"うぃ"}, {"whe", u"うぇ"}, {"wha", u"うぁ"},
        {"xtu", u"っ"},   {"ltu", u"っ"},   {"xtsu", u"っ"},  {"ltsu", u"っ"},  {"xwa", u"ゎ"},
        {"lwa", u"ゎ"},   {"xka", u"ヵ"},   {"lka", u"ヵ"},   {"xke", u"ヶ"},   {"lke", u"ヶ"},
    };
    for (const auto& e : extra) t.emplace(QString::fromLatin1(e.romaji), QString::fromUtf16(e.kana));
    return t;
  }();
  return table;
}

}  // namespace

std::optional<QString> RomajiToKana(QStringView keys, qsizetype* stoppedAt) {
  const auto& table = ReadingTable();
  QString kana;
  auto fail = [&](qsizetype at) -> std::optional<QString> {
    if (stoppedAt != nullptr) *stoppedAt = at;
    return std::nullopt;
  };
  for (qsizetype i = 0; i < keys.size();) {
    const QChar c = keys.at(i);
    const QChar next = i + 1 < keys.size() ? keys.at(i + 1) : QChar();
    if (c == QLatin1Char('-')) {
      kana += kLongMark;
      ++i;
      continue;
    }
    if (c == QLatin1Char('n')) {
      if (next == QLatin1Char('n') || next == QLatin1Char('\'')) {
        kana += kN;
        i += 2;
        continue;
      }
      // A lone n is ん before a consonant; at the end an input method still
      // waits for the second n.
      if (!next.isNull() && IsConsonant(next) && next != QLatin1Char('y')) {
        kana += kN;
        ++i;
        continue;
      }
      if (next.isNull()) return fail(i);
    }
    if (IsConsonant(c) && next == c) {
      kana += kSmallTsu;
      ++i;
      continue;
    }
    bool found = false;
    for (qsizetype length = 4; length >= 1 && !found; --length) {
      if (i + length > keys.size()) continue;
      const auto hit = table.find(keys.mid(i, length).toString());
      if (hit == table.end()) continue;
      kana += hit->second;
      i += length;
      found = true;
    }
    if (!found) return fail(i);
  }
  if (kana.isEmpty()) return fail(0);
  return kana;
}

QString ToHiragana(QStringView kana) {
  QString hiragana;
  hiragana.reserve(kana.size());
  for (QChar c : kana) hiragana.append(HiraganaOf(c));
  return hiragana;
}

std::optional<QString> KanaToRomaji(QStringView reading, const KeyPrefs& spelling, QString* error) {
  const QString kana = ToHiragana(reading);

  const auto& table = SpellingTable();
  std::vector<Unit> units;
  for (qsizetype i = 0; i < kana.size();) {
    const QChar c = kana.at(i);
    if (c == kSmallTsu || c == kN || c == kLongMark) {
      units.push_back({c == kSmallTsu ? Kind::SmallTsu : c == kN ? Kind::N : Kind::LongMark, {}});
      ++i;
      continue;
    }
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
      SetError(error, QStringLiteral("\"%1\" in the reading cannot be spelled in romaji keys; "
                                     "write the reading in kana, or \"E:\" and the keys")
                          .arg(reading.at(i)));
      return std::nullopt;
    }
    units.push_back({Kind::Syllable, single->second.For(spelling)});
    ++i;
  }

  QString keys;
  for (std::size_t i = 0; i < units.size(); ++i) {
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
        keys += alone ? QStringLiteral("n") : QStringLiteral("nn");
        break;
      }
      case Kind::SmallTsu: {
        // Doubling is the only spelling of っ that the rewrite table follows;
        // "nn" would read as ん.
        if (!nextIsSyllable || !IsConsonant(next->spelling.at(0)) ||
            next->spelling.at(0) == QLatin1Char('n') || next->spelling.at(0) == QLatin1Char('l') ||
            next->spelling.at(0) == QLatin1Char('x')) {
          SetError(error, QStringLiteral("the small っ in \"%1\" must come before a syllable "
                                         "that starts with a consonant other than n, which it "
                                         "doubles; write \"E:\" and the keys to type it another "
                                         "way")
                              .arg(reading));
          return std::nullopt;
        }
        keys += next->spelling.at(0);
        break;
      }
    }
  }
  if (keys.isEmpty()) {
    SetError(error, QStringLiteral("the reading is empty"));
    return std::nullopt;
  }
  return keys;
}

}  // namespace romaflux
