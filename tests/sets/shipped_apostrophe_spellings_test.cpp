// The shipped questions that hold てぃ, でぃ, とぅ, でゅ, typed with the
// apostrophe spellings an input method takes (t'i, d'i, t'u, d'yu): every key
// is right, and the line after each key is the rest of that spelling.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QStringList>

#include "core/spelling_follower.h"
#include "sets/set_source.h"

namespace romaflux {
namespace {

// The keys of a shipped question, as its source makes them.
QString ShippedKeys(const std::string& source, const QString& word) {
  std::ifstream in(std::string(ROMAFLUX_DATA_DIR) + "/" + source, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<Finding> findings;
  for (const SourceQuestion& q : ParseSetSource(bytes, &findings).questions) {
    if (q.word == word) return q.keys;
  }
  return {};
}

TEST(ShippedApostropheSpellings, EveryKeyIsRightAndTheLineFollowsIt) {
  const struct {
    const char* source;
    const char16_t* word;
    const char* shown;  // the keys in the set's own spelling
    const char* typed;
    // The line after each typed key, joined by "|".
    const char* lines;
  } kCases[] = {
      {"words.txt", u"パーティー", "pa-thi-", "pa-t'i-", "a-thi-|-thi-|thi-|hi-|i-|-|"},
      {"words.txt", u"ディナー", "dhina-", "d'ina-", "hina-|ina-|na-|a-|-|"},
      {"words.txt", u"タトゥー", "tatwu-", "tat'u-", "atwu-|twu-|wu-|u-|-|"},
      {"words.txt", u"ウェディング", "wedhingu", "wed'ingu",
       "edhingu|dhingu|hingu|ingu|ngu|gu|u|"},
      {"food.txt", u"ミルクティー", "mirukuthi-", "mirukut'i-",
       "irukuthi-|rukuthi-|ukuthi-|kuthi-|uthi-|thi-|hi-|i-|-|"},
      {"course/16-いろいろな音.txt", u"デュエット", "dhuetto", "d'yuetto",
       "huetto|yuetto|uetto|etto|tto|to|o|"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    const QString keys = ShippedKeys(c.source, QString::fromUtf16(c.word));
    ASSERT_EQ(keys.toStdString(), c.shown);
    SpellingFollower follower;
    ASSERT_TRUE(follower.Start(keys));
    QStringList lines;
    for (const char key : std::string(c.typed)) {
      EXPECT_TRUE(follower.Accept(static_cast<char16_t>(key))) << "key " << key;
      lines << follower.Remaining();
    }
    EXPECT_EQ(lines.join(u'|').toStdString(), c.lines);
    EXPECT_TRUE(follower.Finished());
  }
}

}  // namespace
}  // namespace romaflux
