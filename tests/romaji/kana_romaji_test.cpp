// Kana readings to romaji keys in every spelling, and keys read back into kana.
#include "romaji/kana_romaji.h"

#include <string>

#include <gtest/gtest.h>

#include "romaji/kana_reader.h"

namespace romaflux {
namespace {

// Readable in failure messages.
std::string Romaji(const char16_t* reading, const PreferenceChoice& spelling) {
  // With no failure argument passed, a refusal shows up here only as an empty optional.
  const auto keys = KanaToRomaji(reading, spelling);
  return keys ? keys->toStdString() : "<refused>";
}

// The opposite extreme to kBaseSpelling: set() without an argument turns on every preference,
// while set(kPrefShu) further down turns on just one.
PreferenceChoice AllTrue() {
  return PreferenceChoice().set();
}

// One reading with its expected keys at both extremes of the preferences. Equal columns say that
// no preference touches the reading; differing ones, as in "kanzi" and "kanji", say that at least
// one does.
struct Case {
  const char* name;
  const char16_t* reading;
  const char* base;     // every preference False
  const char* allTrue;  // every preference True
};

// ん needs two n's wherever a single one would join the next key: きんえん as "kinenn" would read きねん,
// so it is "kinnenn". Before に this gives three in a row, "konnnitiha": two for ん and one that
// starts the next syllable. Before a consonant such as the z of "kanzi" one n is enough.
const Case kCases[] = {
    {"PlainSyllables", u"さくら", "sakura", "sakura"},
    {"KatakanaLikeHiragana", u"サクラ", "sakura", "sakura"},
    {"NBeforeConsonantIsSingle", u"かんじ", "kanzi", "kanji"},
    {"NBeforeVowelIsDoubled", u"きんえん", "kinnenn", "kinnenn"},
    {"NBeforeYIsDoubled", u"こんや", "konnya", "konnya"},
    {"NBeforeNIsDoubled", u"こんにちは", "konnnitiha", "konnnichiha"},
    {"NAtTheEndIsDoubled", u"ほん", "honn", "honn"},
    {"NBeforeLongMarkIsDoubled", u"ンー", "nn-", "nn-"},
    {"SmallTsuBeforeChDoublesTheC", u"まっちゃ", "mattya", "maccha"},
    {"SmallTsuBeforeTsDoublesTheT", u"みっつ", "mittu", "mittsu"},
    {"SmallTsuBeforeFuDoublesTheFirstLetter", u"スタッフ", "sutahhu", "sutaffu"},
    {"SmallTsuBeforeShi", u"ざっし", "zassi", "zasshi"},
    {"SmallTsuBeforeJi", u"バッジ", "bazzi", "bajji"},
    {"SmallTsuBeforeFe", u"ビュッフェ", "byuffye", "byuffe"},
    {"LongVowelMark", u"コーヒー", "ko-hi-", "ko-hi-"},
    {"LongMarkBeforeChi", u"ビーチ", "bi-ti", "bi-chi"},
    {"SmallKanaAloneFollowTheXSmallChoice", u"いやぁ", "iyala", "iyaxa"},
    {"SmallYaAlone", u"いゃ", "ilya", "ixya"},
    {"SmallKanaAfterALongMarkIsAlone", u"すごーぃ", "sugo-li", "sugo-xi"},
    // Syllables outside the preference groups are one syllable each, spelled
    // as input methods take them, and the same in every setting.
    {"Wi", u"ウィンドウ", "windou", "windou"},
    {"We", u"ウェブ", "webu", "webu"},
    {"Who", u"ウォーキング", "who-kingu", "who-kingu"},
    {"Twu", u"タトゥー", "tatwu-", "tatwu-"},
    {"Dwu", u"ドゥ", "dwu", "dwu"},
    {"Tsa", u"ツァー", "tsa-", "tsa-"},
    {"Tse", u"カンツォーネ", "kantso-ne", "kantso-ne"},
    {"Ye", u"イェール", "ye-ru", "ye-ru"},
    {"Kwa", u"クァルテット", "kwarutetto", "kwarutetto"},
    {"Gwa", u"グァム", "gwamu", "gwamu"},
    {"Syi", u"しぃ", "syi", "syi"},
    {"Thu", u"テューバ", "thu-ba", "thu-ba"},
    {"Dhu", u"デュエット", "dhuetto", "dhuetto"},
    {"Vya", u"ヴャ", "vya", "vya"},
    {"OldWiAndWe", u"ゐヱ", "wyiwye", "wyiwye"},
    {"SmallTsuBeforeWi", u"ウィッウィ", "wiwwi", "wiwwi"},
    {"SmallTsuBeforeThi", u"ペッティ", "petthi", "petthi"},
    {"NBeforeWi", u"ダーウィン", "da-winn", "da-winn"},
    {"NBeforeYe", u"ンイェ", "nnye", "nnye"},
    {"DiAndDu", u"ちぢむつづく", "tidimutuduku", "chidimutsuduku"},
    {"DiAndDuInKatakana", u"ヂヅ", "didu", "didu"},
    {"Vu", u"ヴァイオリン", "vaiorinn", "vaiorinn"},
    {"VuAlone", u"ヴ", "vu", "vu"},
    {"ShiftedGroups", u"しゃしゅしぇしょ", "syasyusyesyo", "shashushesho"},
    {"JGroups", u"じゃじぃじゅじぇじょ", "zyazyizyuzyezyo", "jajyijujejo"},
    {"ChGroups", u"ちゃちぃちゅちぇちょ", "tyatyityutyetyo", "chacyichuchecho"},
    {"FGroups", u"ふぃふぇふぁふぉ", "fyifyefafo", "fifefafo"},
    {"ThiAndDhiAreFixed", u"ティーディー", "thi-dhi-", "thi-dhi-"},
};

// Expectations, not assertions, so one wrong row does not hide the rows after it; the trace names
// the row that failed.
TEST(KanaToRomaji, SpellsTrickyReadingsInBothSpellings) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Romaji(c.reading, kBaseSpelling), c.base);
    EXPECT_EQ(Romaji(c.reading, AllTrue()), c.allTrue);
  }
}

// A small っ doubles the first letter of whatever follows, in each group.
const Case kSmallTsuCases[] = {
    {"K", u"がっこう", "gakkou", "gakkou"},       {"G", u"バッグ", "baggu", "baggu"},
    {"S", u"あっさり", "assari", "assari"},       {"Shi", u"ざっし", "zassi", "zasshi"},
    {"Sho", u"いっしょ", "issyo", "issho"},       {"Z", u"ぐっず", "guzzu", "guzzu"},
    {"Ji", u"ジャッジ", "zyazzi", "jajji"},        {"T", u"ずっと", "zutto", "zutto"},
    {"Chi", u"ぼっち", "botti", "bocchi"},        {"Cha", u"まっちゃ", "mattya", "maccha"},
    {"Tsu", u"みっつ", "mittu", "mittsu"},        {"D", u"ベッド", "beddo", "beddo"},
    {"H", u"やっほー", "yahho-", "yahho-"},       {"Fu", u"スタッフ", "sutahhu", "sutaffu"},
    {"Fe", u"カッフェ", "kaffye", "kaffe"},       {"B", u"ばっば", "babba", "babba"},
    {"P", u"きっぷ", "kippu", "kippu"},           {"M", u"うっま", "umma", "umma"},
    {"Y", u"あっよ", "ayyo", "ayyo"},             {"R", u"あっら", "arra", "arra"},
    {"W", u"あっわ", "awwa", "awwa"},             {"V", u"バッヴ", "bavvu", "bavvu"},
    {"Kya", u"ひゃっきゃ", "hyakkya", "hyakkya"}, {"Thi", u"ペッティ", "petthi", "petthi"},
};

// The doubled letter comes from the spelling chosen for the next syllable, not from its kana. For
// まっちゃ, "tya" gives "mattya" and "cha" gives "maccha"; for スタッフ, "hu" gives "sutahhu" and "fu"
// gives "sutaffu".
TEST(KanaToRomaji, SmallTsuDoublesTheNextConsonantInEveryGroup) {
  for (const Case& c : kSmallTsuCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Romaji(c.reading, kBaseSpelling), c.base);
    EXPECT_EQ(Romaji(c.reading, AllTrue()), c.allTrue);
  }
}

// With one preference on, its neighbours must stay at their base spelling: しゅ becomes "shu" while
// しゃ in the same word remains "sya", and フィ becomes "fi" while フェ remains "fye".
TEST(KanaToRomaji, EachPreferenceSelectsOnlyItsOwnGroup) {
  EXPECT_EQ(Romaji(u"しゅくしゃ", PreferenceChoice().set(kPrefShu)), "shukusya");
  EXPECT_EQ(Romaji(u"フィフェ", PreferenceChoice().set(kPrefFi)), "fifye");
  EXPECT_EQ(Romaji(u"ぁ", PreferenceChoice().set(kPrefXSmall)), "xa");
}

// A small っ is written by doubling the next consonant, so it is refused where there is none to
// double. Before な a doubled n would be taken for ん: "anna" reads あんあ, not あっな.
TEST(KanaToRomaji, RefusesReadingsThatCannotBeTypedUnambiguously) {
  using Kind = SpellingFailure::Kind;
  const struct {
    const char* name;
    const char16_t* reading;
    Kind what;
    // Index into the reading of the character that stopped the conversion: for あっな it is 1, the っ,
    // not the な after it. An empty reading reports 0.
    qsizetype at;
  } kBad[] = {
      {"SmallTsuAtTheEnd", u"あっ", Kind::kSmallTsuUndoubled, 1},
      {"SmallTsuBeforeAVowel", u"あっあ", Kind::kSmallTsuUndoubled, 1},
      {"SmallTsuBeforeN", u"あっな", Kind::kSmallTsuUndoubled, 1},
      {"SmallTsuBeforeSmallKana", u"あっぁ", Kind::kSmallTsuUndoubled, 1},
      {"Kanji", u"水", Kind::kUnspellable, 0},
      {"Blank", u"あ い", Kind::kUnspellable, 1},
      {"Latin", u"abc", Kind::kUnspellable, 0},
      {"Empty", u"", Kind::kEmpty, 0},
      {"SmallWa", u"ゎ", Kind::kUnspellable, 0},
  };
  for (const auto& c : kBad) {
    SCOPED_TRACE(c.name);
    SpellingFailure failure;
    // A known starting value, so rows expecting another kind pass only if the call really writes
    // the failure.
    failure.What = Kind::kEmpty;
    EXPECT_FALSE(KanaToRomaji(c.reading, kBaseSpelling, &failure).has_value());
    EXPECT_EQ(failure.What, c.what);
    EXPECT_EQ(failure.At, c.at);
    // Run carries the whole reading, not just the character at At.
    EXPECT_EQ(failure.Run, QString::fromUtf16(c.reading));
  }
}

// Key strings as an input method reads them.
TEST(KanaOf, ReadsEverySpellingTheGameWritesAndTheCommonOthers) {
  // Different keys may share one kana: "windou", "ulindou" and "uxindou" all give うぃんどう, the last
  // two by typing the small ぃ separately. Near spellings may also differ: "jisho" is じしょ, but
  // "jyisho" is じぃしょ.
  const struct {
    const char* keys;
    const char16_t* kana;
  } kReadings[] = {
      {"sushi", u"すし"},         {"susi", u"すし"},           {"tyuusya", u"ちゅうしゃ"},
      {"chuusha", u"ちゅうしゃ"}, {"cyuusya", u"ちゅうしゃ"},  {"jisho", u"じしょ"},
      {"zisyo", u"じしょ"},       {"jyisho", u"じぃしょ"},     {"kanji", u"かんじ"},
      {"konnnichiha", u"こんにちは"}, {"kinnenn", u"きんえん"}, {"kin'enn", u"きんえん"},
      {"konnya", u"こんや"},      {"nyanko", u"にゃんこ"},     {"maccha", u"まっちゃ"},
      {"mattya", u"まっちゃ"},    {"ko-hi-", u"こーひー"},     {"windou", u"うぃんどう"},
      {"who-kingu", u"うぉーきんぐ"}, {"tatwu-", u"たとぅー"}, {"thi-", u"てぃー"},
      {"ulindou", u"うぃんどう"}, {"uxindou", u"うぃんどう"},  {"xtu", u"っ"},
      {"ltsu", u"っ"},            {"caco", u"かこ"},           {"fairu", u"ふぁいる"},
      {"huxairu", u"ふぁいる"},   {"fyi", u"ふぃ"},            {"fi", u"ふぃ"},
  };
  for (const auto& c : kReadings) {
    SCOPED_TRACE(c.keys);
    const auto units = ReadKanaUnits(QString::fromLatin1(c.keys));
    // Must be an assertion, since the next line dereferences the optional; a failure here ends the
    // test and skips the remaining rows.
    ASSERT_TRUE(units.has_value());
    EXPECT_EQ(KanaOf(*units), QString::fromUtf16(c.kana));
  }
}

// Unicode places each katakana of the folded range 0x60 above its hiragana, so ァ (U+30A1) pairs
// with ぁ (U+3041).
TEST(ToHiragana, FoldsKatakanaFromSmallAToSmallKeAndKeepsTheRest) {
  // ァ and ヶ are the ends of the folded range; ヷ past it has no hiragana.
  EXPECT_EQ(ToHiragana(u"ァカタカナヴヵヶ"), QStringLiteral("ぁかたかなゔゕゖ"));
  EXPECT_EQ(ToHiragana(u"ひらがなとカナ"), QStringLiteral("ひらがなとかな"));
  EXPECT_EQ(ToHiragana(u"ラーメン・ヷ ab"), QStringLiteral("らーめん・ヷ ab"));
  // Qt compares a null and an empty QString as equal, so either result passes.
  EXPECT_EQ(ToHiragana(u""), QString());
}

// The readings are all hiragana because the reader returns hiragana; a katakana reading would not
// compare equal after the round trip. ういんどう and うぃんどう stand side by side since they must get
// different keys, and こんやく since "konyaku" would read こにゃく.
TEST(KanaOf, ReadsBackEveryReadingTheConverterSpellsInEverySetting) {
  const char16_t* const kReadings[] = {u"しゅくだい", u"ちゃっと", u"じぇっとき", u"ふぃんらんど",
                                       u"ういんどう", u"うぃんどう", u"てぃっしゅ", u"こんやく",
                                       u"きんえん", u"ぎゅうにゅう", u"ゔぁいおりん", u"つぁー"};
  for (const char16_t* reading : kReadings) {
    // The keys may differ between the two settings, as with "tya" and "cha" for ちゃ, yet both must
    // read back to the same kana.
    for (const PreferenceChoice& prefs : {kBaseSpelling, AllTrue()}) {
      const auto keys = KanaToRomaji(reading, prefs);
      ASSERT_TRUE(keys.has_value());
      SCOPED_TRACE(keys->toStdString());
      const auto units = ReadKanaUnits(*keys);
      ASSERT_TRUE(units.has_value());
      EXPECT_EQ(KanaOf(*units), QString::fromUtf16(reading));
    }
  }
}

}  // namespace
}  // namespace romaflux
