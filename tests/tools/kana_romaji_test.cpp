#include "tools/kana/kana_romaji.h"

#include <string>

#include <gtest/gtest.h>

namespace romaflux {
namespace {

// Readable in failure messages.
std::string Romaji(const char16_t* reading, const KeyPrefs& prefs) {
  const auto keys = KanaToRomaji(reading, prefs);
  return keys ? keys->toStdString() : "<refused>";
}

KeyPrefs AllTrue() {
  KeyPrefs prefs;
  for (auto field : kKeyPrefFields) prefs.*field = kTrue;
  return prefs;
}

struct Case {
  const char* name;
  const char16_t* reading;
  const char* base;     // every preference False
  const char* allTrue;  // every preference True
};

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
    {"SmallKanaAloneFollowTheXSmallChoice", u"ウィンドウ", "ulindou", "uxindou"},
    {"SmallYaAlone", u"いゃ", "ilya", "ixya"},
    {"SmallVowelAfterTsu", u"ツァ", "tula", "tsuxa"},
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

TEST(KanaToRomaji, EachPreferenceSelectsOnlyItsOwnGroup) {
  KeyPrefs prefs;
  prefs.Shu = kTrue;
  EXPECT_EQ(Romaji(u"しゅくしゃ", prefs), "shukusya");
  prefs = {};
  prefs.Fi = kTrue;
  EXPECT_EQ(Romaji(u"フィフェ", prefs), "fifye");
  // Any non-zero value counts as True.
  prefs = {};
  prefs.Tsu = 1;
  EXPECT_EQ(Romaji(u"つ", prefs), "tsu");
}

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
    QString error;
    EXPECT_FALSE(KanaToRomaji(c.reading, kBaseSpelling, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
  }
}

}  // namespace
}  // namespace romaflux
