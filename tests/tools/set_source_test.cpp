/*
 * Takes question sources through the set tools: ParseSetSource reads tab-separated rows and lists
 * problems, BuildSetFile makes the file's bytes, and CheckSetFile compares such bytes with the
 * source. The shipped sources are held to their committed files and to some content rules. A tiny
 * source in the code then pins the exact output, and damaged files and bad rows must be reported.
 */
#include "tools/kana/set_source.h"

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "core/cp932.h"
#include "tools/kana/kana_romaji.h"
#include "tools/kana/spelling_coverage.h"

namespace romaflux {
namespace {

// Binary mode keeps the line ends and code page 932 bytes as they are on disk for the exact
// comparison. A file that can't be opened fails the test and gives an empty string.
std::string ReadData(const std::string& name) {
  std::ifstream in(std::string(ROMAFLUX_DATA_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// For sources that must be good. ASSERT can't be used in a function that returns a value, so after
// a listed problem the caller goes on with whatever was parsed.
SetSource Parse(const QString& text) {
  QStringList problems;
  SetSource source = ParseSetSource(text, &problems);
  EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
  return source;
}

struct ShippedSet {
  const char* source;
  const char* file;
  std::size_t minQuestions;
};

const ShippedSet kShipped[] = {
    {"words.tsv", "Words", 400},
    {"food.tsv", "Food.RXW", 30},
    {"travel.tsv", "Travel.RXW", 30},
    {"computer.tsv", "Computer.RXW", 30},
};

TEST(ShippedSets, CommittedFilesAreExactlyWhatTheirSourcesGenerate) {
  for (const ShippedSet& set : kShipped) {
    SCOPED_TRACE(set.file);
    const SetSource source = Parse(QString::fromStdString(ReadData(set.source)));
    const std::string committed = ReadData(set.file);
    EXPECT_EQ(committed, BuildSetFile(source))
        << "run: cmake --build build --target romaflux_regenerate_sets";
    EXPECT_EQ(CheckSetFile(source, committed), QStringList());
    EXPECT_GE(source.questions.size(), set.minQuestions);
  }
}

TEST(ShippedSets, WordsStaysShortEnoughForThePlayWindow) {
  const SetSource words = Parse(QString::fromStdString(ReadData("words.tsv")));
  for (const SourceQuestion& q : words.questions) {
    EXPECT_LE(q.word.size(), 20) << q.word.toStdString();
    EXPECT_FALSE(q.keepSpelling) << "ranking mode plays every question in the player's spelling";
  }
}

TEST(ShippedSets, WordsExercisesEverySpellingGroup) {
  const SetSource words = Parse(QString::fromStdString(ReadData("words.tsv")));
  for (const GroupCoverage& g : SpellingCoverage(words)) {
    SCOPED_TRACE(g.name);
    // ジィ and チィ hardly occur in Japanese words; the rest occur often.
    const std::string name = g.name;
    // Jyi and Cyi need 2 questions, the other groups 4. XSmall has only this count to meet; Jyi
    // and Cyi are spared just the afterVowel check.
    EXPECT_GE(g.questions, name == "Jyi" || name == "Cyi" ? 2 : 4);
    if (name == "XSmall") continue;
    EXPECT_GE(g.atStart, 1);
    if (name != "Jyi" && name != "Cyi") {
      EXPECT_GE(g.afterVowel, 1);
    }
  }
}

TEST(ShippedSets, OneSampleSetKeepsSomeSpellings) {
  const SetSource set = Parse(QString::fromStdString(ReadData("computer.tsv")));
  int kept = 0;
  for (const SourceQuestion& q : set.questions) kept += q.keepSpelling;
  EXPECT_GE(kept, 5);
}

// The second question is marked E to keep its spelling. The note and the blank line must leave no
// trace in the file, which counts 3 questions.
const char* const kTinySource =
    "@title\t果物\n"
    "@comment\t甘い\n"
    "# a note\n"
    "\n"
    "苺\tいちご\n"
    "Wi-Fi\tWi-Fi\tE\n"
    "抹茶\tまっちゃ\n";

TEST(SetFile, IsCodePage932WithCrLfAndMarkedNumbers) {
  const SetSource source = Parse(QString::fromUtf8(kTinySource));
  EXPECT_EQ(DecodeCp932(BuildSetFile(source)), QStringLiteral(u"果物\r\n甘い\r\n3\r\n"
                                                              u"1\r\n苺\r\nitigo\r\n"
                                                              u"2E\r\nWi-Fi\r\nWi-Fi\r\n"
                                                              u"3\r\n抹茶\r\nmattya\r\n"));
}

TEST(SetFile, CheckRejectsEveryKindOfDifference) {
  const SetSource source = Parse(QString::fromUtf8(kTinySource));
  const QString good = DecodeCp932(BuildSetFile(source));
  // The undamaged text must pass after the same decoding and encoding, so that a rejection below
  // comes from the damage.
  ASSERT_TRUE(CheckSetFile(source, EncodeCp932(good)).isEmpty());
  // The replacement hits every place where the first text occurs. A bare 3 and line end would also
  // change the count line, so NumberWrong includes the word after it.
  const struct {
    const char* name;
    QString from;
    QString to;
  } kDamage[] = {
      {"KeysNotTheRomajiOfTheReading", "itigo", "ichigo"},
      {"KeysOfAKeptQuestionChanged", "Wi-Fi\r\nWi-Fi", "Wi-Fi\r\nwi-fi"},
      {"MarkerMissing", "2E\r\n", "2\r\n"},
      {"NumberWrong", "3\r\n抹茶", "4\r\n抹茶"},
      {"WordChanged", "抹茶", "お茶"},
      {"TitleChanged", "果物\r\n", "野菜\r\n"},
      {"LfLineEnd", "甘い\r\n", "甘い\n"},
      {"QuestionMissing", "3\r\n抹茶\r\nmattya\r\n", ""},
      {"TrailingBlankInKeys", "mattya", "mattya "},
  };
  for (const auto& d : kDamage) {
    SCOPED_TRACE(d.name);
    QString bad = good;
    bad.replace(d.from, d.to);
    // Stops if an entry's text no longer occurs in the good file, which would leave nothing
    // damaged to check.
    ASSERT_NE(bad, good);
    EXPECT_FALSE(CheckSetFile(source, EncodeCp932(bad)).isEmpty());
  }
}

TEST(SetSource, ListsEveryBadRow) {
  // One flaw per text. All but the last have two question rows, so only that one has too few rows
  // to begin with.
  const struct {
    const char* name;
    const char16_t* text;
  } kBad[] = {
      {"KanjiInTheReading", u"@title\tt\n@comment\tc\n水\t水\n空\tそら\n"},
      {"SmallTsuAtTheEnd", u"@title\tt\n@comment\tc\nあっ\tあっ\n空\tそら\n"},
      {"NoReading", u"@title\tt\n@comment\tc\n水\n空\tそら\n"},
      {"KeptKeysNotAscii", u"@title\tt\n@comment\tc\n水\tみず\tE\n空\tそら\n"},
      {"WordOutsideTheCodePage", u"@title\tt\n@comment\tc\n\u00e9\tえ\n空\tそら\n"},
      {"NoTitle", u"@comment\tc\n水\tみず\n空\tそら\n"},
      {"OneQuestionOnly", u"@title\tt\n@comment\tc\n空\tそら\n"},
  };
  for (const auto& c : kBad) {
    SCOPED_TRACE(c.name);
    QStringList problems;
    ParseSetSource(QString::fromUtf16(c.text), &problems);
    EXPECT_FALSE(problems.isEmpty());
  }
}

}  // namespace
}  // namespace romaflux
