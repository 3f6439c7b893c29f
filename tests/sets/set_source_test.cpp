// romaflux-sets make: sources, the keys worked out from their readings, every
// error with its line, and the made file as the game loads it.
#include "sets/set_source.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cp932.h"
#include "tests/sets/load_set.h"
#include "romaji/kana_romaji.h"

namespace romaflux {
namespace {

using namespace std::string_literals;


std::string Describe(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& f : findings) text += FormatFinding(QStringLiteral("src"), f).toStdString() + "\n";
  return text;
}

SetSource ParseGood(const std::string& utf8) {
  std::vector<Finding> findings;
  SetSource source = ParseSetSource(utf8, &findings);
  EXPECT_FALSE(HasError(findings)) << Describe(findings);
  return source;
}

TEST(SetSource, TakesTitleCommentAndOneQuestionALineSkippingNotes) {
  const SetSource source = ParseGood(
      "\xEF\xBB\xBF果物  \r\n"  // a byte order mark is dropped, blanks are kept
      "\r\n"                     // an empty comment
      "# a note\n"
      "\n"
      "苺\tいちご\r\n"
      "林檎\tringo\n"
      "Apple\tE:Apple");  // no line end after the last line
  EXPECT_EQ(source.title, QStringLiteral("果物  "));
  EXPECT_EQ(source.comment, QString());
  ASSERT_EQ(source.questions.size(), 3u);
  EXPECT_EQ(source.questions[0].line, 5);
  EXPECT_EQ(source.questions[1].line, 6);
  EXPECT_EQ(source.questions[2].line, 7);
  EXPECT_EQ(source.questions[1].word, QStringLiteral("林檎"));
  EXPECT_EQ(source.questions[1].kana, QStringLiteral("りんご"));
}

// Each reading with the keys make writes for it: the base spelling, every
// preference False, or the keys as written after "E:".
TEST(SetSource, SpellsTrickyReadingsInTheBaseSpelling) {
  const struct {
    const char* reading;
    const char* keys;
    bool exact;
  } kCases[] = {
      {"いちご", "itigo", false},
      {"ichigo", "itigo", false},  // romaji in another spelling
      {"chuusha", "tyuusya", false},
      {"まっちゃ", "mattya", false},
      {"みっつ", "mittu", false},
      {"ざっし", "zassi", false},
      {"スタッフ", "sutahhu", false},
      {"きんえん", "kinnenn", false},
      {"こんや", "konnya", false},
      {"こんにちは", "konnnitiha", false},
      {"ほん", "honn", false},
      {"hon'ya", "honnya", false},
      {"pan", "pann", false},  // a lone n at the end of romaji is ん
      {"かんじ", "kanzi", false},
      {"ラーメン", "ra-menn", false},
      {"ぎゅうにゅう", "gyuunyuu", false},
      {"ジェットき", "zyettoki", false},
      {"カタカナ", "katakana", false},
      {"ウィンドウ", "windou", false},
      {"ulindou", "windou", false},  // a kana and a small kana become one syllable
      {"ウォッチ", "whotti", false},
      {"タトゥー", "tatwu-", false},
      {"ディナー", "dhina-", false},
      {"いやぁ", "iyala", false},
      {"ヴァイオリン", "vaiorinn", false},
      {"E:Apple", "Apple", true},
      {"E:a si", "a si", true},  // blanks are keys too
      {"E:shift_JIS ", "shift_JIS ", true},
  };
  std::string text = "t\nc\n";
  for (const auto& c : kCases) text += std::string("w\t") + c.reading + "\n";
  const SetSource source = ParseGood(text);
  ASSERT_EQ(source.questions.size(), std::size(kCases));
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].reading);
    EXPECT_EQ(source.questions[i].keys.toStdString(), kCases[i].keys);
    EXPECT_EQ(source.questions[i].keepSpelling, kCases[i].exact);
  }
}

TEST(SetSource, ReportsEveryErrorAtItsLine) {
  const struct {
    const char* name;
    std::string text;
    int line;
    const char* says;
  } kCases[] = {
      {"Empty", "", 1, "the source is empty"},
      {"NoComment", "t", 2, "the comment line is missing"},
      {"EmptyTitle", "\nc\na\tあ\ni\tい\n", 1, "the title is empty"},
      {"TitleOutsideTheCodePage", "caf\xC3\xA9\nc\na\tあ\ni\tい\n", 1,
       "\"\xC3\xA9\" cannot be written in code page 932"},
      {"NoTab", "t\nc\na\tあ\nいい\n", 4, "no tab between the word and its reading"},
      {"TwoTabs", "t\nc\na\tあ\ti\ni\tい\n", 3, "more than one tab"},
      {"EmptyWord", "t\nc\n\tあ\ni\tい\n", 3, "the word before the tab is empty"},
      {"WordOutsideTheCodePage", "t\nc\na\tあ\n\xE2\x82\xAC\tゆーろ\n", 4,
       "\"\xE2\x82\xAC\" cannot be written in code page 932"},
      // A character beyond U+FFFF is named whole, not by half its surrogate pair.
      {"WordBeyondTheBmp", "t\nc\na\tあ\n𠮷野家\tよしのや\n", 4,
       "\"𠮷\" cannot be written in code page 932"},
      {"TitleBeyondTheBmp", "🍣\nc\na\tあ\ni\tい\n", 1, "\"🍣\" cannot be written in code page 932"},
      // The wave dash an input method types is named with the one to use.
      {"WaveDashInAWord", "t\nc\na\tあ\nあ〜\tあー\n", 4,
       "\"〜\" cannot be written in code page 932; use \"～\" (U+FF5E) instead"},
      {"EmptyReading", "t\nc\na\tあ\ni\t\n", 4, "the reading after the tab is empty"},
      {"KanjiInTheReading", "t\nc\n水\t水\ni\tい\n", 3, "\"水\" in the reading cannot be spelled"},
      {"KanaAndLatin", "t\nc\na\tあa\ni\tい\n", 3, "\"a\" in the reading cannot be spelled"},
      {"SmallWa", "t\nc\na\tゎ\ni\tい\n", 3, "\"ゎ\" in the reading cannot be spelled"},
      {"Capitals", "t\nc\na\tApple\ni\tい\n", 3, "neither kana nor lowercase romaji"},
      {"RomajiThatDoesNotRead", "t\nc\na\tあ\ni\tsakur\n", 4,
       "the romaji \"sakur\" do not read as kana from \"r\" on"},
      {"SmallTsuAtTheEnd", "t\nc\na\tあっ\ni\tい\n", 3, "the small っ in \"あっ\" must come"},
      {"SmallTsuBeforeAVowel", "t\nc\na\tあ\ni\tあっあ\n", 4, "the small っ"},
      {"SmallTsuBeforeN", "t\nc\na\tあっな\ni\tい\n", 3, "the small っ"},
      {"NothingAfterE", "t\nc\na\tE:\ni\tい\n", 3, "nothing follows \"E:\""},
      {"ExactKeysNotOnTheKeyboard", "t\nc\na\tE:あ\ni\tい\n", 3, "not a key on the keyboard"},
      {"OneQuestion", "t\nc\na\tあ\n# note\n", 4, "at least 2 questions, this source has 1"},
      {"NotUtf8", "t\nc\n\x82\xA0\t\x82\xA0\ni\tい\n", 3, "not UTF-8 text"},
      {"LoneCr", "t\nc\na\tあ\ri\tい\n", 3, "a carriage return in the middle of the line"},
      {"NoMarkAfterASecondTab", "t\nc\nあい\tあい\tおと\ni\tい\n", 3, "more than one tab"},
      {"ThreeTabs", "t\nc\nあい\tあい\t音\t\ni\tい\n", 3, "more than one tab"},
      // Control characters, named escaped, with their place.
      {"NulInAWord", "t\nc\na\0b\tあ\ni\tい\n"s, 3,
       "the word \"a\\0b\" holds the control character \"\\0\" (U+0000) at character 2"},
      {"ControlInAWord", "t\nc\na\tあ\ni\x01\tい\n", 4,
       "the word \"i\\x01\" holds the control character \"\\x01\" (U+0001) at character 2"},
      {"NulInAReading", "t\nc\na\tあ\0\ni\tい\n"s, 3,
       "the reading \"あ\\0\" holds the control character \"\\0\" (U+0000) at character 2"},
      {"NulInExactKeys", "t\nc\na\tE:ab\0\ni\tい\n"s, 3,
       "the reading \"E:ab\\0\" holds the control character \"\\0\" (U+0000) at character 5"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<Finding> findings;
    ParseSetSource(c.text, &findings);
    ASSERT_TRUE(HasError(findings)) << Describe(findings);
    bool found = false;
    for (const Finding& f : findings) {
      found = found || (f.kind == Finding::Kind::Error && f.line == c.line &&
                        f.message.contains(QString::fromUtf8(c.says)));
    }
    EXPECT_TRUE(found) << "wanted line " << c.line << ": " << c.says << "\n" << Describe(findings);
  }
}

TEST(SetFile, IsCodePage932WithCrLfAndMarkedNumbers) {
  const SetSource source = ParseGood("果物\n甘い\n苺\tいちご\nWi-Fi\tE:Wi-Fi\n抹茶\tmaccha\n");
  EXPECT_EQ(BuildSetFile(source), EncodeCp932(QStringLiteral(u"果物\r\n甘い\r\n3\r\n"
                                                             u"1\r\n苺\r\nitigo\r\n"
                                                             u"2E\r\nWi-Fi\r\nWi-Fi\r\n"
                                                             u"3\r\n抹茶\r\nmattya\r\n")));
}

// A made set, loaded by the game in the two extreme settings, shows each
// question in exactly the spelling the converter gives for that setting.
TEST(SetFile, LoadsWithEveryPreferenceTrueOrFalseInThatSpelling) {
  const SetSource source = ParseGood(
      "読み\nいろいろな読み\n"
      "宿題\tしゅくだい\n抹茶\tまっちゃ\n三つ\tみっつ\n禁煙\tきんえん\n今夜\tこんや\n"
      "本\tほん\nコーヒー\tこーひー\nウェブ\tうぇぶ\nフィルム\tふぃるむ\nカフェ\tcafe\n"
      "ジャム\tじゃむ\n小さい\tちいさい\nいやぁ\tいやぁ\nチェック\tchekku\nPC\tE:PC\n");
  const std::string bytes = BuildSetFile(source);
  for (Bool16 value : {kTrue, kFalse}) {
    SCOPED_TRACE(value ? "all True" : "all False");
    const GameState game = testing::LoadSetBytes(bytes, AllPrefs(value));
    ASSERT_EQ(game.Set.Questions.size(), source.questions.size());
    for (std::size_t i = 0; i < source.questions.size(); ++i) {
      const SourceQuestion& q = source.questions[i];
      const QString wanted = q.keepSpelling ? q.keys : KanaToRomaji(q.kana, ChosenSpellings(AllPrefs(value))).value();
      EXPECT_EQ(game.Set.Questions[i].Keys, wanted) << q.word.toStdString();
      EXPECT_EQ(IsTrue(game.Set.Questions[i].NoRewrite), q.keepSpelling);
    }
  }
}

// A syllable drill (kana of one row, no word) is marked 音 in its source, and
// the mark must agree with the rule the game reads the unmarked set file by;
// the set file is the same with or without it.
TEST(SetSource, MarksSyllableDrillsAsTheGameTellsThem) {
  const struct {
    const char* line;
    bool marked;
    const char* warning;  // empty for none
  } kCases[] = {
      {"あいう\tあいう\t音", true, ""},
      {"わをん\twawonn\t音", true, ""},  // a romaji reading, ん with わ行
      {"かけ\tかけ\t音", true, ""},
      {"がぎぐ\tがぎぐ\t音", true, ""},
      {"あいう\tあいう", false, "\"あいう\" is kana of one row"},
      {"いい\tいい", false, ""},  // a kana repeated: a word
      {"おいおい\tおいおい", false, ""},
      {"そこ\tそこ", false, ""},  // two rows
      {"愛\tあい", false, ""},
      {"アイ\tあい", false, ""},
      {"いい\tいい\t音", true, "\"いい\" is marked 音, yet the game takes it for a word"},
      {"愛\tあい\t音", true, "yet the game takes it for a word"},
      {"AI\tE:ai\t音", true, "keys typed exactly as written are never drilled"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    std::vector<Finding> findings;
    const SetSource source =
        ParseSetSource(std::string("t\nc\n") + c.line + "\n寿司\tすし\n", &findings);
    ASSERT_FALSE(HasError(findings)) << Describe(findings);
    ASSERT_EQ(source.questions.size(), 2u);
    EXPECT_EQ(source.questions[0].syllableDrill, c.marked);
    if (*c.warning == '\0') {
      EXPECT_TRUE(findings.empty()) << Describe(findings);
    } else {
      ASSERT_EQ(findings.size(), 1u) << Describe(findings);
      EXPECT_EQ(findings[0].line, 3);
      EXPECT_TRUE(findings[0].message.contains(QString::fromUtf8(c.warning))) << Describe(findings);
    }
  }
  const std::string plain = BuildSetFile(ParseGood("t\nc\nあいう\tあいう\n寿司\tすし\n"));
  EXPECT_EQ(BuildSetFile(ParseGood("t\nc\nあいう\tあいう\t音\n寿司\tすし\n")), plain);
}

TEST(SetSource, WarnsWhereTheGamesRewriteCannotFollowTheReading) {
  // いしし: the rewrite turns "isisi" into "ishisi" with Shi True, since the
  // second し follows the い that the first one's row consumed.
  const SetSource source = ParseGood("t\nc\n獅子\tいしし\n寿司\tすし\n");
  const std::vector<Finding> warnings = RewriteWarnings(source);
  ASSERT_EQ(warnings.size(), 1u) << Describe(warnings);
  EXPECT_EQ(warnings[0].line, 3);
  EXPECT_TRUE(warnings[0].message.contains(QStringLiteral("\"ishisi\", not \"ishishi\"")))
      << warnings[0].message.toStdString();
}

}  // namespace
}  // namespace romaflux
