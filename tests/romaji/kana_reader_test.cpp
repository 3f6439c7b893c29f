// The one reader of romaji keys: the spellings an input method takes that
// the game's readers once missed, and where a reading stops.
#include "romaji/kana_reader.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace romaflux {
namespace {

// Units as "kana/written" joined by blanks; literal units as "[c]";
// "stops at N" when the keys do not read.
QString Describe(const QString& keys) {
  qsizetype stop = -1;
  const auto units = ReadKanaUnits(keys, &stop);
  if (!units) return QStringLiteral("stops at %1").arg(stop);
  QStringList parts;
  for (const KanaUnit& u : *units) {
    parts << (u.Literal ? QStringLiteral("[%1]").arg(u.Written)
                        : QStringLiteral("%1/%2").arg(u.Kana, u.Written));
  }
  return parts.join(u' ');
}

TEST(KanaReader, ReadsTheSpellingsOfTheInputMethod) {
  const struct {
    const char* name;
    const char16_t* keys;
    const char16_t* units;
  } kCases[] = {
      {"t'i", u"pa-t'i-", u"ぱ/pa ー/- てぃ/t'i ー/-"},
      {"d'i", u"d'ina-", u"でぃ/d'i な/na ー/-"},
      {"t'u", u"tat'u-", u"た/ta とぅ/t'u ー/-"},
      {"d'u", u"d'u", u"どぅ/d'u"},
      {"t'yu and d'yu", u"t'yud'yuetto", u"てゅ/t'yu でゅ/d'yu え/e っ/t と/to"},
      {"kwu, gwu, swu", u"kwugwuswu", u"くぅ/kwu ぐぅ/gwu すぅ/swu"},
      {"zwa to zwo", u"zwazwizwuzwezwo", u"ずぁ/zwa ずぃ/zwi ずぅ/zwu ずぇ/zwe ずぉ/zwo"},
      {"hwyu", u"hwyu", u"ふゅ/hwyu"},
      {"tch is small tsu before ch", u"matcha", u"ま/ma っ/t ちゃ/cha"},
      {"ww is small tsu", u"awwa", u"あ/a っ/w わ/wa"},
      {"xn", u"xn", u"ん/xn"},
      {"whu", u"whu", u"う/whu"},
      {"qa to qo", u"qaqiquqeqo", u"くぁ/qa くぃ/qi く/qu くぇ/qe くぉ/qo"},
      {"hwa to hwo", u"hwahwihwehwo", u"ふぁ/hwa ふぃ/hwi ふぇ/hwe ふぉ/hwo"},
      {"xyi, lyi, xye, lye", u"xyilyixyelye", u"ぃ/xyi ぃ/lyi ぇ/xye ぇ/lye"},
      {"vyi and vye", u"vyivye", u"ゔぃ/vyi ゔぇ/vye"},
      {"n before the long mark", u"pan-", u"ぱ/pa ん/n ー/-"},
      {"lone n before a sign", u"hon.", u"ほ/ho ん/n [.]"},
      {"kana and small kana that now combine", u"kulugulusulu", u"くぅ/kulu ぐぅ/gulu すぅ/sulu"},
      {"an apostrophe after anything but n, t and d stands alone", u"a'i", u"あ/a ['] い/i"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Describe(QString::fromUtf16(c.keys)), QString::fromUtf16(c.units));
  }
}

TEST(KanaReader, StopsAtTheFirstKeyThatBeginsNoKana) {
  const struct {
    const char16_t* keys;
    qsizetype stop;
  } kCases[] = {
      {u"www", 0},     {u"awwwa", 1},  {u"kaq", 2},   {u"t'a", 0},
      {u"Apple", 2},   // "pp" is っ, then "pl" begins nothing
      {u"nya nyk", 4}, // "ny" waits for a vowel
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(QString::fromUtf16(c.keys).toStdString());
    EXPECT_EQ(Describe(QString::fromUtf16(c.keys)), QStringLiteral("stops at %1").arg(c.stop));
  }
}

// Only ん written as one n, as the last unit, waits for a second n.
TEST(KanaReader, TellsKeysThatEndInALoneN) {
  const struct {
    const char16_t* keys;
    bool endsInLoneN;
  } kCases[] = {
      {u"pan", true},    {u"nihon", true},  {u"honn", false}, {u"hon'", false},
      {u"kanji", false}, {u"pan.", false},  {u"pan-", false}, {u"xn", false},
      {u"n", true},      {u"Japan", true},  // marked questions are the engine's matter
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(QString::fromUtf16(c.keys).toStdString());
    const auto units = ReadKanaUnits(QString::fromUtf16(c.keys));
    ASSERT_TRUE(units.has_value());
    EXPECT_EQ(EndsInLoneN(*units), c.endsInLoneN);
  }
  EXPECT_TRUE(CompletesLoneN(u'n'));
  EXPECT_FALSE(CompletesLoneN(u'N'));
  EXPECT_FALSE(CompletesLoneN(u'\''));
}

}  // namespace
}  // namespace romaflux
