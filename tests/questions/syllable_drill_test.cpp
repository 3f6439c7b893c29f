// Which questions are the course's syllable drills: hiragana of one row, each
// once, written as their keys read.
#include "questions/syllable_drill.h"

#include <gtest/gtest.h>

namespace romaflux {
namespace {

TEST(SyllableDrill, IsTwoOrMoreDifferentKanaOfOneRowWrittenInHiragana) {
  const struct {
    const char16_t* word;
    const char16_t* keys;
    bool drill;
  } kCases[] = {
      {u"あいう", u"aiu", true},
      {u"うあ", u"ua", true},
      {u"かきくけこ", u"kakikukeko", true},
      {u"はひふへほ", u"hahihuheho", true},
      {u"わをん", u"wawonn", true},  // ん goes with わ行
      {u"やゆよ", u"yayuyo", true},
      {u"ばびぶ", u"babibu", true},
      {u"あ", u"a", false},     // one kana
      {u"いい", u"ii", false},  // a kana twice: a word
      {u"いいえ", u"iie", false},
      {u"おいおい", u"oioi", false},
      {u"そこ", u"soko", false},    // two rows
      {u"かが", u"kaga", false},    // voiced and plain are rows of their own
      {u"愛", u"ai", false},        // a word in kanji
      {u"アイ", u"ai", false},      // in katakana
      {u"あいう", u"aiue", false},  // the keys read as other kana
      {u"しゃしゅ", u"syasyu", false},
  };
  for (const auto& c : kCases) {
    const QString word = QString::fromUtf16(c.word);
    SCOPED_TRACE(word.toStdString());
    const auto units = ReadKanaUnits(QString::fromUtf16(c.keys));
    ASSERT_TRUE(units.has_value());
    EXPECT_EQ(IsSyllableDrill(word, *units), c.drill);
  }
}

}  // namespace
}  // namespace romaflux
