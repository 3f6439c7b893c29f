/*
 * Feeds question sets in code page 932 to the loader and compares the resulting Set of a
 * GameState, or the error number, place and hint of a rejected one. Most tests build their text
 * with Lines; the fixture writes it to a temporary folder and loads it into its single GameState,
 * so a second load in one test runs over the result of the first. Tests that need exact bytes
 * write them unencoded and call LoadQuestion themselves. Where the parser is called directly, no
 * file is named and the keys are not rewritten, as both belong to LoadQuestion.
 */
#include "questions/question_loader.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cp932.h"
#include "core/errors.h"
#include "tests/support/error_of.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

using testing::TempFolder;

// The lines of a set file, each ended by CR LF.
QString Lines(std::initializer_list<const char16_t*> lines) {
  QString text;
  // The last line gets its CR LF as well, so Lines({u"t", u"c"}) is "t\r\nc\r\n". Texts with other
  // line ends, or none at the end, are spelled out in the tests instead.
  for (const char16_t* line : lines) text += QString::fromUtf16(line) + QStringLiteral("\r\n");
  return text;
}

// The layout is title, comment and count, then three lines for each question: number, word and
// keys. The E in 2E marks the second question as one whose keys must not be rewritten.
const QString kExampleSet =
    Lines({u"食べ物", u"食べ物の名前", u"2", u"1", u"すし", u"susi", u"2E", u"しお", u"sio"});

// GoogleTest builds a new fixture for each test, so folder and game start fresh there but carry
// over between the loads within one test. The tests about replaced and failed loads depend on
// that.
class LoadQuestionTest : public ::testing::Test {
 protected:
  // Writes text as a code page 932 file and loads it.
  void Load(const QString& text, const QString& name = QStringLiteral("set.RXW")) {
    folder.WriteCp932(name, text);
    // When this fails it leaves only the helper, not the calling test, whose later checks still
    // run against whatever game holds.
    ASSERT_EQ(LoadQuestion(game, folder.File(name)), 0);
  }

  // The error a load of text fails with.
  std::optional<RuntimeError> LoadFailure(const QString& text) {
    // The places expected in the fault table begin with this fixed file name. Each call writes the
    // file anew, so a loop over cases can reuse it.
    folder.WriteCp932(QStringLiteral("bad.RXW"), text);
    // A load that succeeds falls through to nullopt, after changing game like any other load.
    // Exceptions of other types are not turned into a result.
    try {
      LoadQuestion(game, folder.File(QStringLiteral("bad.RXW")));
    } catch (const RuntimeError& error) {
      return error;
    }
    return std::nullopt;
  }

  // The error number a load of text fails with, or 0.
  int LoadError(const QString& text) {
    const std::optional<RuntimeError> error = LoadFailure(text);
    return error ? NumberOf(error->Number()) : 0;
  }

  TempFolder folder;
  GameState game;
};

TEST_F(LoadQuestionTest, LoadsTheExampleSetAndRewritesOnlyTheUnmarkedQuestion) {
  // Only Shi is switched on. susi becomes sushi, while sio, which holds the same si, stays as it
  // is because its number line is 2E.
  game.Prefs = AllPrefs(kFalse);
  game.Prefs.Shi = kTrue;
  Load(kExampleSet);

  EXPECT_EQ(game.Set.QuestionTitle, QStringLiteral("食べ物"));
  EXPECT_EQ(game.Set.QuestionComment, QStringLiteral("食べ物の名前"));
  // QuestionUpper is the last index, not the count: two questions give 1.
  EXPECT_EQ(game.Set.QuestionUpper(), 1);
  ASSERT_EQ(game.Set.Questions.size(), 2u);
  EXPECT_EQ(game.Set.Questions[0].Word, QStringLiteral("すし"));
  EXPECT_EQ(game.Set.Questions[0].Keys, QStringLiteral("sushi"));
  EXPECT_EQ(game.Set.Questions[0].NoRewrite, kFalse);
  EXPECT_EQ(game.Set.Questions[1].Word, QStringLiteral("しお"));
  EXPECT_EQ(game.Set.Questions[1].Keys, QStringLiteral("sio"));
  EXPECT_EQ(game.Set.Questions[1].NoRewrite, kTrue);
}

// Three numbers cover the table. 13 is for a line that is not the number wanted, or a count below
// 2; 6 for a number outside 16 bits; 62 for a missing line or a question number out of sequence.
// The range decides first: -5 gives 13 but -40000 gives 6, although both are reported as too few
// questions.
TEST_F(LoadQuestionTest, FailsWithTheNumberOfEachFaultAndSaysWhere) {
  const char* const lf =
      "The file has lines ending in LF alone, which do not end a line in a question set: save "
      "it with CR LF line ends, or make it with \"romaflux-sets make SOURCE -o NAME.RXW\".";
  const struct {
    const char* name;
    QString text;
    int error;
    QString place;  // the line the report adds
  } cases[] = {
      {"count of 1", Lines({u"t", u"c", u"1", u"1", u"w", u"k", u"2", u"w", u"k"}), 13,
       "bad.RXW, line 3: a set needs at least 2 questions, found \"1\""},
      {"count of 1.9", Lines({u"t", u"c", u"1.9", u"1", u"w", u"k", u"2", u"w", u"k"}), 13,
       "bad.RXW, line 3: a set needs at least 2 questions, found \"1.9\""},
      {"count of 0", Lines({u"t", u"c", u"0"}), 13,
       "bad.RXW, line 3: a set needs at least 2 questions, found \"0\""},
      {"negative count", Lines({u"t", u"c", u"-5"}), 13,
       "bad.RXW, line 3: a set needs at least 2 questions, found \"-5\""},
      {"count not a number", Lines({u"t", u"c", u"two"}), 13,
       "bad.RXW, line 3: the number of questions was expected, found \"two\""},
      {"empty count", Lines({u"t", u"c", u""}), 13,
       "bad.RXW, line 3: the number of questions was expected, found \"\""},
      {"count above 32767", Lines({u"t", u"c", u"32768"}), 6,
       "bad.RXW, line 3: a set holds at most 32767 questions, found \"32768\""},
      {"huge count", Lines({u"t", u"c", u"1e300"}), 6,
       "bad.RXW, line 3: a set holds at most 32767 questions, found \"1e300\""},
      {"count far below zero", Lines({u"t", u"c", u"-40000"}), 6,
       "bad.RXW, line 3: a set needs at least 2 questions, found \"-40000\""},
      {"lone E", Lines({u"t", u"c", u"2", u"E", u"w", u"k"}), 13,
       "bad.RXW, line 4: the question number 1 was expected, found \"E\""},
      {"empty number line", Lines({u"t", u"c", u"2", u"", u"w", u"k"}), 13,
       "bad.RXW, line 4: the question number 1 was expected, found \"\""},
      {"lowercase e is no marker", Lines({u"t", u"c", u"2", u"1", u"w", u"k", u"2e"}), 13,
       "bad.RXW, line 7: the question number 2 was expected, found \"2e\""},
      {"E that is not last", Lines({u"t", u"c", u"2", u"1", u"w", u"k", u"2E "}), 13,
       "bad.RXW, line 7: the question number 2 was expected, found \"2E \""},
      {"number out of 16 bits", Lines({u"t", u"c", u"2", u"40000", u"w", u"k"}), 6,
       "bad.RXW, line 4: the question number 1 was expected, found \"40000\""},
      {"wrong position", Lines({u"t", u"c", u"2", u"1", u"w", u"k", u"3", u"w", u"k"}), 62,
       "bad.RXW, line 7: the question number 2 was expected, found \"3\""},
      {"1.5 rounds to 2", Lines({u"t", u"c", u"2", u"1.5", u"w", u"k"}), 62,
       "bad.RXW, line 4: the question number 1 was expected, found \"1.5\""},
      {"count 5 with three questions",
       Lines({u"t", u"c", u"5", u"1", u"w", u"k", u"2", u"w", u"k", u"3", u"w", u"k"}), 62,
       "bad.RXW, line 13: the number of question 4 is missing; the file ends after line 12"},
      {"word line of the last question missing", Lines({u"t", u"c", u"2", u"1", u"w", u"k", u"2"}),
       62, "bad.RXW, line 8: the word of question 2 is missing; the file ends after line 7"},
      {"keys line of the last question missing",
       Lines({u"t", u"c", u"2", u"1", u"w", u"k", u"2", u"w"}), 62,
       "bad.RXW, line 9: the keys of question 2 are missing; the file ends after line 8"},
      {"title only", QStringLiteral("t"), 62,
       "bad.RXW, line 2: the comment is missing; the file ends after line 1"},
      {"no count", QStringLiteral("t\r\nc\r\n"), 62,
       "bad.RXW, line 3: the number of questions is missing; the file ends after line 2"},
      {"empty file", QString(), 62, "bad.RXW, line 1: the title is missing; the file is empty"},
      {"LF-only line ends", QStringLiteral("t\nc\n2\n1\nw\nk\n2\nw\nk\n"), 62,
       QStringLiteral("bad.RXW, line 2: the comment is missing; the file ends after line 1\n") +
           QString::fromLatin1(lf)},
      // The word takes the keys line, and everything after moves up a line.
      {"one line end LF alone", QStringLiteral("t\r\nc\r\n2\r\n1\r\nw\nk\r\n2\r\nw\r\nk\r\n"),
       13,
       QStringLiteral("bad.RXW, line 7: the question number 2 was expected, found \"w\"\n") +
           QString::fromLatin1(lf)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<RuntimeError> error = LoadFailure(c.text);
    // Without an error there is nothing to dereference below, so the test ends here and the
    // remaining cases are not run.
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(NumberOf(error->Number()), c.error);
    // The report is the general message for the number, then the place on a line of its own, then
    // a hint if there is one; c.place holds all that follows the general message.
    EXPECT_EQ(RuntimeErrorReport(*error).toStdString(),
              (RuntimeErrorReport(error->Number()) + QLatin1Char('\n') + c.place).toStdString());
  }
}

TEST_F(LoadQuestionTest, TheReportExplainsASetSavedAsUtf8) {
  const QString utf8 = QStringLiteral(
      "The file looks like UTF-8 text, but a question set is read as code page 932 (Shift_JIS): "
      "make it from a UTF-8 source with \"romaflux-sets make SOURCE -o NAME.RXW\", or convert "
      "it with \"iconv -f UTF-8 -t CP932\".");
  // The bytes are UTF-8. The ASCII 2 reads the same in both encodings, so the count passes in the
  // CR LF case; the full-width １ does not, and its expected garbling comes from decoding the same
  // bytes. With LF line ends both hints apply, the one about UTF-8 first.
  const struct {
    const char* name;
    std::string bytes;
    QString place;
  } cases[] = {
      // CR LF line ends: the count is read, the number line is garbled.
      {"CrLf", "果物\r\n甘い\r\n2\r\n１\r\n苺\r\nitigo\r\n",
       QStringLiteral("Food.RXW, line 4: the question number 1 was expected, found \"%1\"\n")
               .arg(DecodeCp932("１")) +
           utf8},
      {"Lf", "果物\n甘い\n2\n",
       QStringLiteral("Food.RXW, line 2: the comment is missing; the file ends after line 1\n") +
           utf8 + QStringLiteral("\nThe file has lines ending in LF alone, which do not end a "
                                 "line in a question set: save it with CR LF line ends, or make "
                                 "it with \"romaflux-sets make SOURCE -o NAME.RXW\".")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // LoadFailure does not fit here: it would encode the text as code page 932 and so remove the
    // fault under test.
    folder.Write(QStringLiteral("Food.RXW"), c.bytes);
    std::optional<RuntimeError> error;
    try {
      LoadQuestion(game, folder.File(QStringLiteral("Food.RXW")));
    } catch (const RuntimeError& e) {
      error = e;
    }
    ASSERT_TRUE(error.has_value());
    // The place names the file without its folder, so the report does not vary with the temporary
    // path.
    EXPECT_EQ(error->Place().File, QStringLiteral("Food.RXW"));
    EXPECT_EQ(RuntimeErrorReport(*error).toStdString(),
              (RuntimeErrorReport(error->Number()) + QLatin1Char('\n') + c.place).toStdString());
  }
}

TEST_F(LoadQuestionTest, ASetThatLoadsNeedsNoHintAndAParsedTextNamesNoFile) {
  try {
    ParseQuestionSet(u"t\r\nc\r\n");
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(ErrorPlaceLine(error.Place()),
              QStringLiteral("line 3: the number of questions is missing; the file ends after "
                             "line 2"));
    EXPECT_TRUE(error.Place().Hint.isEmpty());
  }
}

TEST_F(LoadQuestionTest, AMissingFileFailsWithTheOpensOwnNumber) {
  EXPECT_EQ(testing::ErrorOf([&] {
              LoadQuestion(game, folder.File(QStringLiteral("none.RXW")));
            }),
            ErrorNumber::kFileNotFound);
}

TEST_F(LoadQuestionTest, ReadsCountsAndNumberLinesLeniently) {
  // 2.9 counts as 2. Rounded to 3 it would ask for a third question and fail at the end of the
  // file with 62.
  Load(Lines({u"t", u"c", u"2.9", u"1", u"w", u"k", u"2", u"w", u"k"}));
  EXPECT_EQ(game.Set.QuestionUpper(), 1);

  // Blanks around the numbers; 2.5 rounds to the even 2, 2.6 to 3.
  Load(
      Lines({u"t", u"c", u"  3\t", u" 1 ", u"w", u"k", u"\t2.5 ", u"w", u"k", u"2.6", u"w", u"k"}));
  EXPECT_EQ(game.Set.QuestionUpper(), 2);
  ASSERT_EQ(game.Set.Questions.size(), 3u);

  // 1e0 is a number by itself, so it loads but is not marked; 2 E is marked.
  Load(Lines({u"t", u"c", u"2", u"1e0", u"w", u"si", u"2 E", u"w", u"si"}));
  EXPECT_EQ(game.Set.Questions[0].NoRewrite, kFalse);
  // The marker is a capital E as the very last character, and what stands before it, here 2 and a
  // blank, is read as the number. The fault table has 2e and "2E " refused.
  EXPECT_EQ(game.Set.Questions[1].NoRewrite, kTrue);
}

TEST_F(LoadQuestionTest, IgnoresEverythingAfterTheLastQuestion) {
  // The count of 3 ends the reading. Questions 4 and 5 are well formed and the last line is not,
  // yet they neither add a question nor raise an error.
  Load(Lines({u"t", u"c", u"3", u"1", u"a", u"ka", u"2", u"b", u"ki", u"3", u"c", u"ku", u"4", u"d",
              u"ke", u"5", u"e", u"ko", u"not a number"}));
  EXPECT_EQ(game.Set.QuestionUpper(), 2);
  ASSERT_EQ(game.Set.Questions.size(), 3u);
  EXPECT_EQ(game.Set.Questions[2].Word, QStringLiteral("c"));
  EXPECT_EQ(game.Set.Questions[2].Keys, QStringLiteral("ku"));
}

TEST_F(LoadQuestionTest, TakesTitleWordAndKeysLinesWhole) {
  game.Prefs = AllPrefs(kTrue);
  // An empty title, a lone CR line end, an LF inside a word, trailing blanks
  // in the keys and no line end after the last line.
  Load(QStringLiteral("\r  comment \r\n2\r\n1\r\n a\nb \r\nsusi  \r\n2\r\nw\r\n k "));
  // The leading CR alone ended an empty first line. LF alone does not end a line, which is why it
  // stays inside the word below.
  EXPECT_EQ(game.Set.QuestionTitle, QString());
  EXPECT_EQ(game.Set.QuestionComment, QStringLiteral("  comment "));
  EXPECT_EQ(game.Set.Questions[0].Word, QStringLiteral(" a\nb "));
  // The rewriting changes si within the line and keeps the two trailing blanks, so the keys must
  // not be trimmed before or after it.
  EXPECT_EQ(game.Set.Questions[0].Keys, QStringLiteral("sushi  "));
  EXPECT_EQ(game.Set.Questions[1].Keys, QStringLiteral(" k "));
}

TEST_F(LoadQuestionTest, DecodesCodePage932WithBackslashAndTilde) {
  // ソ (83 5C) and 表 (95 5C) carry a backslash byte as their second byte.
  const std::string bytes =
      "\x83\x5C\x95\x5C\\~\r\n"
      "\x8A\xBF\x8E\x9A\r\n"
      "2\r\n1\r\n\x8A\xBF\r\na\\~\r\n2\r\n\x8E\x9A\r\nb\r\n";
  folder.Write(QStringLiteral("cp.RXW"), bytes);
  ASSERT_EQ(LoadQuestion(game, folder.File(QStringLiteral("cp.RXW"))), 0);
  // The 5C inside a two-byte character must not come out as a backslash, while the single 5C and
  // 7E must stay backslash and tilde. Some Shift_JIS decoders give a yen sign and an overline for
  // those two.
  EXPECT_EQ(game.Set.QuestionTitle, QStringLiteral(u"ソ表\\~"));
  EXPECT_EQ(game.Set.QuestionComment, QStringLiteral(u"漢字"));
  EXPECT_EQ(game.Set.Questions[0].Word, QStringLiteral(u"漢"));
  EXPECT_EQ(game.Set.Questions[0].Keys, QStringLiteral(u"a\\~"));
  EXPECT_EQ(game.Set.Questions[1].Word, QStringLiteral(u"字"));
}

TEST_F(LoadQuestionTest, ASecondLoadLeavesNothingOfTheFirst) {
  // The first set is longer and marks its second question, so a left-over third entry or a stale
  // mark would show in the checks after the second load.
  Load(Lines({u"first", u"one", u"3", u"1", u"a", u"ka", u"2E", u"b", u"ki", u"3", u"c", u"ku"}),
       QStringLiteral("a.RXW"));
  Load(Lines({u"second", u"two", u"2", u"1", u"x", u"sa", u"2", u"y", u"so"}),
       QStringLiteral("b.RXW"));
  EXPECT_EQ(game.Set.QuestionTitle, QStringLiteral("second"));
  EXPECT_EQ(game.Set.QuestionComment, QStringLiteral("two"));
  EXPECT_EQ(game.Set.QuestionUpper(), 1);
  ASSERT_EQ(game.Set.Questions.size(), 2u);
  EXPECT_EQ(game.Set.Questions[1].Word, QStringLiteral("y"));
  EXPECT_EQ(game.Set.Questions[1].NoRewrite, kFalse);
}

TEST_F(LoadQuestionTest, AFailedLoadLeavesThePreviousSetWhole) {
  Load(kExampleSet);
  const GameState before = game;
  // The fault is the 9 where question 2 was due, after the title, the comment and question 1 have
  // been read. Storing those as they are parsed would already have damaged the old set.
  EXPECT_EQ(LoadError(Lines({u"other", u"x", u"3", u"1", u"w", u"k", u"9", u"w", u"k"})), 62);
  EXPECT_EQ(game.Set.QuestionTitle, before.Set.QuestionTitle);
  EXPECT_EQ(game.Set.QuestionComment, before.Set.QuestionComment);
  EXPECT_EQ(game.Set.QuestionUpper(), before.Set.QuestionUpper());
  ASSERT_EQ(game.Set.Questions.size(), before.Set.Questions.size());
  EXPECT_EQ(game.Set.Questions[0].Keys, before.Set.Questions[0].Keys);
}

// The loader knows no window: it tells its caller once the file is read, so
// that the caller can show the load, and calls nothing while it parses.
TEST_F(LoadQuestionTest, TellsTheCallerOnceTheFileIsReadAndNothingWhileItParses) {
  Load(kExampleSet);
  folder.WriteCp932(QStringLiteral("b.RXW"),
                    Lines({u"second", u"two", u"2", u"1", u"x", u"si", u"2", u"y", u"so"}));
  std::vector<QString> titlesWhenRead;
  const auto load = [&](const QString& name) {
    // Recording the title at the time of the call shows both how often the callback ran and which
    // set game held then.
    LoadQuestion(game, folder.File(name), [&] { titlesWhenRead.push_back(game.Set.QuestionTitle); });
  };
  load(QStringLiteral("b.RXW"));
  // One entry with the old title means one call, made before the new set was stored.
  EXPECT_EQ(titlesWhenRead, std::vector<QString>{QStringLiteral(u"食べ物")}) << "before the parse";
  EXPECT_EQ(game.Set.QuestionTitle, QStringLiteral("second"));

  titlesWhenRead.clear();
  EXPECT_EQ(testing::ErrorOf([&] { load(QStringLiteral("none.RXW")); }), ErrorNumber::kFileNotFound);
  EXPECT_TRUE(titlesWhenRead.empty()) << "a file that cannot be read is never loading";
  // This file can be read but its count is too low, so the callback runs once and the error
  // follows. The list was still empty before this load, which makes the expected size 1.
  folder.WriteCp932(QStringLiteral("bad.RXW"), Lines({u"t", u"c", u"1"}));
  EXPECT_EQ(testing::ErrorOf([&] { load(QStringLiteral("bad.RXW")); }), ErrorNumber::kTypeMismatch);
  EXPECT_EQ(titlesWhenRead.size(), 1u);
}

TEST(ParseQuestionSet, ParsesTextWithoutAnyWindowOrServices) {
  const QuestionSet set = ParseQuestionSet(kExampleSet);
  EXPECT_EQ(set.QuestionTitle, QStringLiteral("食べ物"));
  EXPECT_EQ(set.QuestionUpper(), 1);
  ASSERT_EQ(set.Questions.size(), 2u);
  EXPECT_EQ(set.Questions[0].Keys, QStringLiteral("susi"));  // not rewritten here
  EXPECT_EQ(set.Questions[1].NoRewrite, kTrue);

  // Starting from bytes adds the decoding step, so the comment must come back as the same Japanese
  // text.
  const QuestionSet fromBytes = ParseQuestionFile(EncodeCp932(kExampleSet));
  EXPECT_EQ(fromBytes.QuestionComment, QStringLiteral("食べ物の名前"));
  EXPECT_THROW(ParseQuestionSet(u"t\r\nc\r\n1\r\n"), RuntimeError);
}

}  // namespace
}  // namespace romaflux
