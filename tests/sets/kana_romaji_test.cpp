// The converter against the game's record and its spelling rewrite.
#include "romaji/kana_romaji.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "questions/key_rewrite.h"

namespace romaflux {
namespace {

KeyPrefs AllTrue() {
  return AllPrefs(kTrue);
}

TEST(KanaToRomaji, TakesEachFieldOfTheRecordThatIsNotZeroForTrue) {
  KeyPrefs prefs;
  prefs.Shu = kTrue;
  EXPECT_EQ(KanaToRomaji(u"しゅくしゃ", ChosenSpellings(prefs)), QStringLiteral("shukusya"));
  prefs = {};
  prefs.Fi = kTrue;
  EXPECT_EQ(KanaToRomaji(u"フィフェ", ChosenSpellings(prefs)), QStringLiteral("fifye"));
  // Any non-zero value counts as True.
  prefs = {};
  prefs.Tsu = 1;
  EXPECT_EQ(KanaToRomaji(u"つ", ChosenSpellings(prefs)), QStringLiteral("tsu"));
}

// The syllables spelled in one go are no text of the game's rewrite table in
// any context its rows look at: loaded in the base spelling and rewritten to
// each setting, every one comes out as the converter spells it there, before
// and after the kana of every preference group.
TEST(KanaToRomaji, DirectSpellingsSurviveTheGamesRewriteInEveryContext) {
  const char16_t* const kDirect[] = {
      u"うぃ", u"うぇ", u"うぉ", u"とぅ", u"どぅ", u"てぃ", u"でぃ", u"てゅ", u"でゅ", u"つぁ",
      u"つぃ", u"つぇ", u"つぉ", u"いぇ", u"くぁ", u"ぐぁ", u"しぃ", u"すぃ", u"きぇ", u"ひぇ",
      u"ふゅ", u"ゔぁ", u"てぇ", u"とぉ"};
  const char16_t* const kBefore[] = {u"", u"あ", u"い", u"う", u"え", u"お", u"ん", u"っ", u"かー"};
  const char16_t* const kAfter[] = {u"",   u"し", u"しゃ", u"じ", u"じぃ", u"ち", u"ちぃ",
                                    u"つ", u"ふ", u"ふぃ", u"ふぇ", u"ぁ", u"ん"};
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
          QString keys = *base;
          RewriteKeys(keys, prefs);
          ASSERT_EQ(keys.toStdString(), KanaToRomaji(reading, ChosenSpellings(prefs)).value().toStdString())
              << reading.toStdString();
          ++tried;
        }
      }
    }
  }
  EXPECT_GT(tried, 10000);
}

}  // namespace
}  // namespace romaflux
