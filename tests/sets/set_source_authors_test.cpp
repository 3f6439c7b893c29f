// Sources as new authors write them: each line make keeps, with the keys it
// writes and the warning it gives, and each line it refuses, with why.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sets/set_source.h"

namespace romaflux {
namespace {

// Runs ParseSetSource on short sources and compares the keys of the first question and the text of
// the findings. A source is a title line, a comment line and then one question a line, with a tab
// between word and reading. The first test passes single lines through MakeLine, which builds the
// source around them; the second gives whole sources, as some of its cases concern the title or
// the number of questions. In both, "<refused>" stands in for the keys when the source is not
// accepted.
struct Made {
  std::string keys;  // of the one question, or "<refused>"
  std::string findings;
};

// One question after the title and comment lines, and a second plain one.
Made MakeLine(const char* line) {
  std::vector<Finding> findings;
  const SetSource source =
      ParseSetSource(std::string("t\nc\n") + line + "\n二\tに\n", &findings);
  Made made;
  // The first question is surely the line under test only when both were kept; with fewer, it
  // could be the plain one or not exist.
  made.keys = source.questions.size() == 2 ? source.questions[0].keys.toStdString() : "<refused>";
  for (const Finding& f : findings) made.findings += FormatFinding(QStringLiteral("s"), f).toStdString();
  return made;
}

// The keys are spelled anew from the kana that the reading stands for, not copied: "matcha" is
// read as まっちゃ and comes out as "mattya", and "whu" is read as う and comes out as "u".
TEST(SetSourceAuthors, KeepsEachLineWithTheKeysAnInputMethodTypes) {
  const struct {
    const char* name;
    const char* line;
    const char* keys;
  } kKept[] = {
      {"a final lone n is ん", "写真\tsyasin", "syasinn"},
      {"final n before a sign", "本。\thon.", "honn."},
      {"kana with 。", "こんにちは。\tこんにちは。", "konnnitiha."},
      {"、 and ！", "はい、そうです！\tはい、そうです！", "hai,soudesu!"},
      {"？", "本当？\tほんとう？", "hontou?"},
      {"「」", "「苺」\t「いちご」", "[itigo]"},
      {"・", "ナイフ・フォーク\tナイフ・フォーク", "naihu/fo-ku"},
      {"full-width digits and blank", "林檎　３個\tりんご　３こ", "ringo 3ko"},
      {"ASCII digits and blank in romaji", "林檎 3個\tringo 3ko", "ringo 3ko"},
      {"ASCII signs in romaji", "です。\tdesu.", "desu."},
      // Spellings the set tool once refused, each as the kana it types.
      {"t'i", "パーティー\tpa-t'i-", "pa-thi-"},
      {"d'yu", "デュエット\td'yuetto", "dhuetto"},
      {"kwu", "クゥ\tkwu", "kwu"},
      {"zwa", "ズァ\tzwa", "zwa"},
      {"hwyu", "フュ\thwyu", "fyu"},
      {"tch", "抹茶\tmatcha", "mattya"},
      {"ww", "あっわ\tawwa", "awwa"},
      {"xn", "簡単\tkaxntaxn", "kantann"},
      {"whu", "ウ\twhu", "u"},
      {"qa", "クァ\tqa", "kwa"},
      {"hwa", "ファ\thwa", "fa"},
      {"xyi", "ぃ\txyi", "li"},
      {"lye", "ぇ\tlye", "le"},
      {"vyi", "ヴィ\tvyi", "vi"},
      {"n before the long mark", "パンー\tpan-", "pann-"},
  };
  for (const auto& c : kKept) {
    SCOPED_TRACE(c.name);
    const Made made = MakeLine(c.line);
    EXPECT_EQ(made.keys, c.keys);
    // Respelling alone must not warn, and neither must a lone n at the end or before a sign, where
    // it can only be ん.
    EXPECT_EQ(made.findings, "");
  }
}

// A warning keeps the question, an error refuses the source. The message quotes the reading as the
// author typed it, while the keys are respelled: "funiki" is named in the warning, but the keys
// kept are "huniki".
TEST(SetSourceAuthors, WarnsOrRefusesWithWhatANewAuthorNeeds) {
  const struct {
    const char* name;
    const char* source;
    const char* keys;  // of the first question, or "<refused>"
    const char* findings;
  } kCases[] = {
      {"n before y", "t\nc\n本屋\thonya\n二\tに\n", "honya",
       "s:3: warning: the single \"n\" of \"nya\" in \"honya\" begins a syllable with the \"y\" "
       "after it, so the reading is \"ほにゃ\"; for ん there write \"honnya\" or \"hon'ya\""},
      {"n before a vowel", "t\nc\n雰囲気\tfuniki\n二\tに\n", "huniki",
       "s:3: warning: the single \"n\" of \"ni\" in \"funiki\" begins a syllable with the vowel "
       "after it, so the reading is \"ふにき\"; for ん there write \"funniki\" or \"fun'iki\""},
      {"not at the start, where no ん stands", "t\nc\n何\tnani\n二\tに\n", "nani",
       "s:3: warning: the single \"n\" of \"ni\" in \"nani\" begins a syllable with the vowel "
       "after it, so the reading is \"なに\"; for ん there write \"nanni\" or \"nan'i\""},
      {"ん written out", "t\nc\n本屋\thon'ya\n二\tに\n", "honnya", ""},
      {"a small e", "t\nc\nApple\te:Apple\n二\tに\n", "<refused>",
       "s:3: error: keys to be typed exactly as written follow a capital \"E:\", not \"e:\"; "
       "write \"E:Apple\""},
      {"www", "t\nc\nw\twwwa\n二\tに\n", "<refused>",
       "s:3: error: the romaji \"wwwa\" do not read as kana from \"wwwa\" on; check the "
       "spelling, or write \"E:\" before keys to be typed exactly"},
      {"a stray apostrophe", "t\nc\nw\ta'i\n二\tに\n", "<refused>",
       "s:3: error: the romaji \"a'i\" do not read as kana from \"'i\" on; check the "
       "spelling, or write \"E:\" before keys to be typed exactly"},
      {"a full-width blank after E:", "t\nc\nw\tE:a\u3000b\n二\tに\n", "<refused>",
       "s:3: error: the keys after \"E:\" hold a blank \"\u3000\" (U+3000), which is not a key "
       "on the keyboard; only ASCII letters, digits, blanks and punctuation can be typed"},
      {"a question on the title line", "苺\tいちご\nc\nw\tあ\n二\tに\n", "a",
       "s:1: warning: line 1 holds a tab, yet it is the set's title: the first two lines are "
       "the title and the comment, and the questions begin on line 3"},
      {"an empty title", "\nc\nw\tあ\n二\tに\n", "<refused>",
       "s:1: error: the title is empty; the game takes a set with an empty title for no set "
       "chosen (line 1 is the title, line 2 the comment, then the questions)"},
      {"one question", "t\nc\nw\tあ\n", "<refused>",
       "s:3: error: a set needs at least 2 questions, this source has 1"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Made afresh for each case, so that no finding carries over into the next.
    std::vector<Finding> findings;
    const SetSource source = ParseSetSource(c.source, &findings);
    std::string shown;
    // Nothing is put between findings, so each expected text is that of a single finding, or
    // empty.
    for (const Finding& f : findings) shown += FormatFinding(QStringLiteral("s"), f).toStdString();
    EXPECT_EQ(shown, c.findings);
    // Any error refuses the whole source, even if some questions were read. The test for an empty
    // list protects the index on the next line.
    const bool kept = !HasError(findings) && !source.questions.empty();
    EXPECT_EQ(kept ? source.questions[0].keys.toStdString() : "<refused>", c.keys);
  }
}

}  // namespace
}  // namespace romaflux
