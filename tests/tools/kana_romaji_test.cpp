/*
 * Checks the conversion between kana and romaji keys in both directions, and that it agrees with
 * the game's own rewriting of keys. Tables of readings go through KanaToRomaji twice, once with
 * every preference False and once with every one True, and the keys are compared as text. Further
 * tests turn on single preferences, expect refusals, and compare RewriteKeys applied to base keys
 * with a direct conversion to the same setting. The last ones read keys back with RomajiToKana,
 * including keys the converter itself has just written.
 */
#include "sets/kana_romaji.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "questions/key_rewrite.h"

namespace romaflux {
namespace {

// Readable in failure messages.
std::string Romaji(const char16_t* reading, const KeyPrefs& prefs) {
  // A refusal turns into text that no table expects, so it shows up as an ordinary mismatch and an
  // empty optional is never dereferenced.
  const auto keys = KanaToRomaji(reading, prefs);
  return keys ? keys->toStdString() : "<refused>";
}

// Walks the list of preference fields instead of naming them, so a preference added to
// kKeyPrefFields is switched on here too.
KeyPrefs AllTrue() {
  KeyPrefs prefs;
  for (auto field : kKeyPrefFields) prefs.*field = kTrue;
  return prefs;
}

// One reading with its keys in the two extreme settings. Both columns are alike when no preference
// touches the reading, and such rows prove that the preferences leave it alone.
struct Case {
  const char* name;
  const char16_t* reading;
  const char* base;     // every preference False
  const char* allTrue;  // every preference True
};

// The rows on ん show when one n is enough: かんじ gives "kanzi", but きんえん needs "kinnenn", because
// "kinen" would read as きねん. In こんにちは the doubled n meets the n of に, which makes three in a row:
// "konnnitiha". A small kana with no syllable to join is spelled alone, with l or x by preference,
// as in "iyala" and "iyaxa".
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

// The doubled letter comes from the spelling the setting picks for the next syllable, not from the
// kana. っふ is "hhu" where ふ is "hu" and "ffu" where it is "fu", so the syllable's spelling must be
// settled before the doubling.
TEST(KanaToRomaji, SmallTsuDoublesTheNextConsonantInEveryGroup) {
  for (const Case& c : kSmallTsuCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Romaji(c.reading, kBaseSpelling), c.base);
    EXPECT_EQ(Romaji(c.reading, AllTrue()), c.allTrue);
  }
}

// Each reading pairs a kana of the chosen group with a close relative outside it. With Shu alone,
// しゅくしゃ must be "shukusya"; "shukusha" would mean that the choice had spread to しゃ.
TEST(KanaToRomaji, EachPreferenceSelectsOnlyItsOwnGroup) {
  KeyPrefs prefs;
  prefs.Shu = kTrue;
  EXPECT_EQ(Romaji(u"しゅくしゃ", prefs), "shukusya");
  // Clears Shu before Fi is set, so that each expectation rests on a single preference.
  prefs = {};
  prefs.Fi = kTrue;
  EXPECT_EQ(Romaji(u"フィフェ", prefs), "fifye");
  // Any non-zero value counts as True.
  prefs = {};
  prefs.Tsu = 1;
  EXPECT_EQ(Romaji(u"つ", prefs), "tsu");
}

// A small っ is typed by doubling a consonant, so it needs one after it. Before な the doubling
// would give "anna", which reads as あんあ, and before a vowel there is no consonant to double. An
// empty reading is refused as well, not turned into empty keys.
TEST(KanaToRomaji, RefusesReadingsThatCannotBeTypedUnambiguously) {
  const struct {
    const char* name;
    const char16_t* reading;
  } kBad[] = {
      {"SmallTsuAtTheEnd", u"あっ"},
      {"SmallTsuBeforeAVowel", u"あっあ"},
      {"SmallTsuBeforeN", u"あっな"},
      {"SmallTsuBeforeSmallKana", u"あっぁ"},
      {"Kanji", u"水"},
      {"Blank", u"あ い"},
      {"Latin", u"abc"},
      {"Empty", u""},
      {"SmallWa", u"ゎ"},
  };
  for (const auto& c : kBad) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop, so a message left by an earlier row cannot stand in for one that
    // is missing.
    QString error;
    EXPECT_FALSE(KanaToRomaji(c.reading, kBaseSpelling, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
  }
}

// The syllables spelled in one go are no text of the game's rewrite table in
// any context its rows look at: loaded in the base spelling and rewritten to
// each setting, every one comes out as the converter spells it there, before
// and after the kana of every preference group.
TEST(KanaToRomaji, DirectSpellingsSurviveTheGamesRewriteInEveryContext) {
  // Each of these begins with a consonant when spelled, which the っ among the preceding contexts
  // relies on. An entry spelled with a leading vowel would be refused after っ and stop the test.
  const char16_t* const kDirect[] = {
      u"うぃ", u"うぇ", u"うぉ", u"とぅ", u"どぅ", u"てぃ", u"でぃ", u"てゅ", u"でゅ", u"つぁ",
      u"つぃ", u"つぇ", u"つぉ", u"いぇ", u"くぁ", u"ぐぁ", u"しぃ", u"すぃ", u"きぇ", u"ひぇ",
      u"ふゅ", u"ゔぁ", u"てぇ", u"とぉ"};
  const char16_t* const kBefore[] = {u"", u"あ", u"い", u"う", u"え", u"お", u"ん", u"っ", u"かー"};
  const char16_t* const kAfter[] = {u"",   u"し", u"しゃ", u"じ", u"じぃ", u"ち", u"ちぃ",
                                    u"つ", u"ふ", u"ふぃ", u"ふぇ", u"ぁ", u"ん"};
  // All preferences on, then for each field that one alone on and that one alone off. This shows a
  // field's effect against both backgrounds with 1 + 2n settings for n fields, where every
  // combination would take 2^n.
  std::vector<KeyPrefs> settings = {AllTrue()};
  for (auto field : kKeyPrefFields) {
    KeyPrefs one;
    one.*field = kTrue;
    settings.push_back(one);
    KeyPrefs allBut = AllTrue();
    allBut.*field = kFalse;
    settings.push_back(allBut);
  }
  int tried = 0;
  for (const char16_t* direct : kDirect) {
    for (const char16_t* before : kBefore) {
      for (const char16_t* after : kAfter) {
        const QString reading =
            QString::fromUtf16(before) + QString::fromUtf16(direct) + QString::fromUtf16(after);
        const auto base = KanaToRomaji(reading, kBaseSpelling);
        ASSERT_TRUE(base.has_value()) << reading.toStdString();
        for (const KeyPrefs& prefs : settings) {
          // RewriteKeys changes the string in place, so each setting starts from a fresh copy of
          // the base keys. Reusing one string would feed it keys already rewritten for the setting
          // before.
          QString keys = *base;
          RewriteKeys(keys, prefs);
          ASSERT_EQ(keys.toStdString(), KanaToRomaji(reading, prefs).value().toStdString())
              << reading.toStdString();
          ++tried;
        }
      }
    }
  }
  // Guards against loops that pass because they ran over next to nothing. The tables give 24 * 9 *
  // 13 = 2808 readings, so the bound needs at least four settings, which two preference fields
  // already provide with their five.
  EXPECT_GT(tried, 10000);
}

// Key strings as an input method reads them.
TEST(RomajiToKana, ReadsEverySpellingTheGameWritesAndTheCommonOthers) {
  // Several keys may lead to one kana, so this table is wider than what the converter writes. A
  // single n is ん before k in "nyanko" but starts にゃ before y, and the apostrophe in "kin'enn"
  // keeps n and e apart. In "ulindou" the う and the small ぃ are typed separately and still join to
  // うぃ.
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
    const auto kana = RomajiToKana(QString::fromLatin1(c.keys));
    ASSERT_TRUE(kana.has_value());
    EXPECT_EQ(*kana, QString::fromUtf16(c.kana));
  }
}

// The stop is the index of the first key not read as part of a kana. In "sakur", "sa" and "ku"
// take keys 0 to 3, so the lone r is reported at 4. Empty keys are refused too, with a stop of 0.
TEST(RomajiToKana, StopsAtTheFirstKeyThatContinuesNoSyllable) {
  const struct {
    const char* keys;
    qsizetype stop;
  } kReadings[] = {
      {"hon", 2},     // an input method still waits for the second n
      {"Apple", 0},   // capitals are no romaji
      {"q", 0},       // no syllable starts with q here
      {"xyz", 0},
      {"sakur", 4},   // a consonant at the end
      {"ka ki", 2},   // a blank
      {"", 0},
  };
  for (const auto& c : kReadings) {
    SCOPED_TRACE(c.keys);
    // Starts at a value no row expects, so a stop that was never written cannot pass for the 0 of
    // some rows.
    qsizetype stop = -1;
    EXPECT_FALSE(RomajiToKana(QString::fromLatin1(c.keys), &stop).has_value());
    EXPECT_EQ(stop, c.stop);
  }
}

TEST(ToHiragana, FoldsKatakanaFromSmallAToSmallKeAndKeepsTheRest) {
  // ァ and ヶ are the ends of the folded range; ヷ past it has no hiragana.
  EXPECT_EQ(ToHiragana(u"ァカタカナヴヵヶ"), QStringLiteral("ぁかたかなゔゕゖ"));
  EXPECT_EQ(ToHiragana(u"ひらがなとカナ"), QStringLiteral("ひらがなとかな"));
  // The long mark, the middle dot, the blank and Latin letters lie outside the folded range and
  // must come through unchanged.
  EXPECT_EQ(ToHiragana(u"ラーメン・ヷ ab"), QStringLiteral("らーめん・ヷ ab"));
  EXPECT_EQ(ToHiragana(u""), QString());
}

// The readings are in hiragana because that is what RomajiToKana returns; a katakana reading would
// not come back equal. ういんどう and うぃんどう stand side by side since their keys, "uindou" and "windou",
// must stay distinct for both to survive the round trip.
TEST(RomajiToKana, ReadsBackEveryReadingTheConverterSpellsInEverySetting) {
  const char16_t* const kReadings[] = {u"しゅくだい", u"ちゃっと", u"じぇっとき", u"ふぃんらんど",
                                       u"ういんどう", u"うぃんどう", u"てぃっしゅ", u"こんやく",
                                       u"きんえん", u"ぎゅうにゅう", u"ゔぁいおりん", u"つぁー"};
  for (const char16_t* reading : kReadings) {
    for (const KeyPrefs& prefs : {kBaseSpelling, AllTrue()}) {
      const auto keys = KanaToRomaji(reading, prefs);
      ASSERT_TRUE(keys.has_value());
      SCOPED_TRACE(keys->toStdString());
      // Compares the optional itself with the reading, so keys that cannot be read back fail the
      // check without a dereference.
      EXPECT_EQ(RomajiToKana(*keys), QString::fromUtf16(reading));
    }
  }
}

}  // namespace
}  // namespace romaflux
