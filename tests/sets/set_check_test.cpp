// romaflux-sets check: the error the game raises with its line, and the
// warnings about sets that load but play badly.
#include "sets/set_check.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cp932.h"

namespace romaflux {
namespace {

using namespace std::string_literals;

// Feeds the bytes of small set files to CheckSetFile and compares the findings with the ones
// expected. Most tests build their bytes with Cp932 and turn the findings into text with Describe,
// one line for each finding, so an empty string stands for no finding, and the number and order of
// findings are compared along with their wording. The UTF-8 tests pass their bytes in unconverted
// and look at single fields of the findings instead. The last test needs no set file: it checks
// how a finding is escaped for printing.
std::string Describe(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& f : findings) text += FormatFinding(QStringLiteral("F.RXW"), f).toStdString() + "\n";
  return text;
}

// Code page 932 bytes of lines each ended by CR LF.
std::string Cp932(const char16_t* text) {
  // Without a length, fromUtf16 stops at the first NUL, so the cases with a NUL in a line are
  // written as byte strings with the s suffix instead of going through here.
  return EncodeCp932(QString::fromUtf16(text));
}

const char16_t* const kGood = u"果物\r\n甘い\r\n2\r\n1\r\n苺\r\nitigo\r\n2E\r\nApple\r\nApple\r\n";

// Guards against false alarms, with one question in romaji and one with marked keys.
TEST(CheckSetFile, FindsNothingInAGoodSet) {
  EXPECT_EQ(Describe(CheckSetFile(Cp932(kGood), QStringLiteral("F.RXW"))), "");
}

// Each problem alone, as the line check prints it.
TEST(CheckSetFile, ReportsEachProblemAtItsLine) {
  // Apart from its one problem each file is kept valid, because the whole report is compared and a
  // second slip would add a line to it. A bad count or number ends the reading: CountTooLarge has
  // no questions at all, yet only the count is reported.
  const struct {
    const char* name;
    // A std::string keeps its length, so the cases with a NUL reach the check whole; a plain C
    // string would end there.
    std::string bytes;
    // Covers the complete output, line ends included; "" means that the case must pass without a
    // finding, as 22 exact keys do.
    const char* report;
  } kCases[] = {
      {"CountNotANumber", Cp932(u"t\r\nc\r\nzwei\r\n"),
       "F.RXW:3: error 13: the number of questions was expected, found \"zwei\"\n"},
      {"CountTooSmall", Cp932(u"t\r\nc\r\n1\r\n1\r\na\r\na\r\n"),
       "F.RXW:3: error 13: a set needs at least 2 questions, found \"1\"\n"},
      {"CountTooLarge", Cp932(u"t\r\nc\r\n40000\r\n"),
       "F.RXW:3: error 6: a set holds at most 32767 questions, found \"40000\"\n"},
      {"NumberOutOfOrder", Cp932(u"t\r\nc\r\n2\r\n1\r\na\r\na\r\n3\r\ni\r\ni\r\n"),
       "F.RXW:7: error 62: the question number 2 was expected, found \"3\"\n"},
      {"NumberOutOfRange", Cp932(u"t\r\nc\r\n2\r\n1\r\na\r\na\r\n99999\r\ni\r\ni\r\n"),
       "F.RXW:7: error 6: the question number 2 was expected, found \"99999\"\n"},
      {"LoneE", Cp932(u"t\r\nc\r\n2\r\nE\r\na\r\na\r\n"),
       "F.RXW:4: error 13: the question number 1 was expected, found \"E\"\n"},
      {"KeysMissing", Cp932(u"t\r\nc\r\n2\r\n1\r\na\r\na\r\n2\r\ni"),
       "F.RXW:9: error 62: the keys of question 2 are missing; the file ends after line 8\n"},
      {"CountTooLargeForTheQuestions", Cp932(u"t\r\nc\r\n3\r\n1\r\na\r\na\r\n2\r\ni\r\ni\r\n"),
       "F.RXW:10: error 62: the number of question 3 is missing; the file ends after line 9\n"},
      {"EmptyFile", "", "F.RXW:1: error 62: the title is missing; the file is empty\n"},
      {"KeysNotRomaji", Cp932(u"t\r\nc\r\n2\r\n1\r\na\r\nApple\r\n2\r\ni\r\ni\r\n"),
       "F.RXW:6: warning: the keys \"Apple\" do not read as romaji from \"Apple\" on; if they "
       "are to be typed as written, put \"E\" after the number on line 4\n"},
      {"KeysTooLong",
       Cp932(u"t\r\nc\r\n2\r\n1\r\na\r\nsiturei\r\n2\r\ni\r\nyorosikuonegaiitasimasu\r\n"),
       "F.RXW:9: warning: the keys take 25 characters in some spellings "
       "(\"yoroshikuonegaiitashimasu\"), so the key line draws them below half size; it shows "
       "up to 22 at half size or larger\n"},
      // 22 keys still show at half size or larger, 23 do not.
      {"ExactKeysAtHalfSize", Cp932(u"t\r\nc\r\n2\r\n1E\r\na\r\nABCDEFGHIJKLMNOPQRSTUV\r\n2\r\ni\r\ni\r\n"),
       ""},
      {"ExactKeysTooLong", Cp932(u"t\r\nc\r\n2\r\n1E\r\na\r\nABCDEFGHIJKLMNOPQRSTUVW\r\n2\r\ni\r\ni\r\n"),
       "F.RXW:6: warning: the keys take 23 characters, so the key line draws them below half "
       "size; it shows up to 22 at half size or larger\n"},
      {"Repeated", Cp932(u"t\r\nc\r\n3\r\n1\r\na\r\na\r\n2\r\ni\r\ni\r\n3\r\na\r\na\r\n"),
       "F.RXW:10: warning: question 3 repeats question 1 (a)\n"},
      {"EmptyTitle", Cp932(u"\r\nc\r\n2\r\n1\r\na\r\na\r\n2\r\ni\r\ni\r\n"),
       "F.RXW:1: warning: the title is empty: the game then takes the set for no set chosen "
       "and will not start it\n"},
      {"EmptyKeys", Cp932(u"t\r\nc\r\n2\r\n1\r\na\r\n\r\n2\r\ni\r\ni\r\n"),
       "F.RXW:6: warning: the keys line is empty, so the question cannot be typed\n"},
      {"TextAfterTheLastQuestion", Cp932(u"t\r\nc\r\n2\r\n1\r\na\r\na\r\n2\r\ni\r\ni\r\n3\r\nu\r\n"),
       "F.RXW:10: warning: the file goes on after question 2, the last one that line 3 counts; "
       "the game never reads this line or the ones after it\n"},
      {"LoneCr", Cp932(u"t\rc\r\n2\r\n1\r\na\r\na\r\n2\r\ni\r\ni\r\n"),
       "F.RXW:1: warning: a CR without an LF after it ends this line in the game, though most "
       "editors do not show a line end there (1 in the file, the first here); end every line "
       "with CR LF\n"},
      {"SomeLfAlone", Cp932(u"t\r\nc\r\n2\r\n1\r\na\r\na\n\r\n2\r\ni\r\ni\r\n"),
       "F.RXW:6: warning: an LF without a CR before it does not end a line in the game but "
       "becomes part of this line (1 in the file, the first here); end every line with CR LF\n"
       "F.RXW:6: error: the keys \"a\\n\" hold the control character \"\\n\" (U+000A) at "
       "character 2; take it out\n"},
      // Control characters are errors, named escaped with their place; a NUL
      // ends nothing.
      {"NulInTheKeys", "t\r\nc\r\n2\r\n1\r\na\r\na\0b\r\n2\r\ni\r\ni\r\n"s,
       "F.RXW:6: error: the keys \"a\\0b\" hold the control character \"\\0\" (U+0000) at "
       "character 2; take it out\n"},
      {"ControlInExactKeys", "t\r\nc\r\n2\r\n1E\r\na\r\nAB\x01\r\n2\r\ni\r\ni\r\n"s,
       "F.RXW:6: error: the keys \"AB\\x01\" hold the control character \"\\x01\" (U+0001) at "
       "character 3; take it out\n"},
      {"NulInAWord", "t\r\nc\r\n2\r\n1\r\n\0a\r\na\r\n2\r\ni\r\ni\r\n"s,
       "F.RXW:5: error: the word \"\\0a\" holds the control character \"\\0\" (U+0000) at "
       "character 1; take it out\n"},
      {"NotCodePage932", std::string("t\r\nc\r\n2\r\n1\r\na\xFF\r\na\r\n2\r\ni\r\ni\r\n"),
       "F.RXW:5: warning: the line holds bytes that are not code page 932 text; the game shows "
       "them as \"\xEF\xBF\xBD\"\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // One byte can give two findings: in SomeLfAlone the LF ends no line, so it is reported once
    // as a line end that does not work and once as a control character in the keys "a\n".
    EXPECT_EQ(Describe(CheckSetFile(c.bytes, QStringLiteral("F.RXW"))), c.report);
  }
}

// With no CR LF anywhere, the nine lines count as a single one. It is taken for the title, so the
// comment is what the reader misses first.
TEST(CheckSetFile, ExplainsASetSavedAsUtf8WithLfLineEnds) {
  const std::string utf8 = "果物\n甘い\n2\n1\n苺\nitigo\n2\nりんご\nringo\n";
  const std::vector<Finding> findings = CheckSetFile(utf8, QStringLiteral("F.RXW"));
  // ASSERT and not EXPECT, since the lines below index the findings and must not run with fewer
  // than three. The count also shows that the nine LFs are gathered into one finding.
  ASSERT_EQ(findings.size(), 3u) << Describe(findings);
  EXPECT_EQ(findings[0].line, 1);
  EXPECT_TRUE(findings[0].message.startsWith(QStringLiteral("the lines end with LF alone (9 of them)")));
  // Both explanations come before the error they cause, so the author reads the reason first.
  EXPECT_EQ(findings[1].line, 1);
  EXPECT_TRUE(findings[1].message.startsWith(QStringLiteral("the file looks like UTF-8 text")));
  EXPECT_EQ(findings[2].kind, Finding::Kind::Error);
  EXPECT_EQ(findings[2].number, 62);
  EXPECT_EQ(findings[2].line, 2);
  EXPECT_EQ(findings[2].message, QStringLiteral("the comment is missing; the file ends after line 1"));
}

// Here the CR LF ends are right, and the count, numbers and keys are ASCII, which has the same
// bytes in UTF-8 as in code page 932. The set therefore loads, and only the words and the title
// would come out garbled.
TEST(CheckSetFile, WarnsOfUtf8EvenWhenTheSetLoads) {
  const std::string utf8 = "果物\r\n甘い\r\n2\r\n1\r\n苺\r\nitigo\r\n2\r\nりんご\r\nringo\r\n";
  const std::vector<Finding> findings = CheckSetFile(utf8, QStringLiteral("F.RXW"));
  // A single finding: the encoding is reported once for the file and not again for each line with
  // Japanese text.
  ASSERT_EQ(findings.size(), 1u) << Describe(findings);
  EXPECT_EQ(findings[0].kind, Finding::Kind::Warning);
  EXPECT_TRUE(findings[0].message.contains(QStringLiteral("looks like UTF-8")));
}

// Tries both sides of the limit of 22. What counts is the longest spelling a player's settings can
// give, not the length in the file: each "si" may grow by one to "shi", so four of them add four
// characters.
TEST(CheckSetFile, CountsTheLongestSpellingOfEachKeyString) {
  // 22 keys in every spelling fit; "tyuusyazyou" is 11 as written but
  // "chuushajou" is shorter, so the string as written stays the longest.
  const std::string fits =
      Cp932(u"t\r\nc\r\n2\r\n1\r\na\r\ntyuusyazyoutyuusyazyou\r\n2\r\ni\r\nsitasitasitasitaaa\r\n");
  // Both strings reach exactly 22, the first as written and the second, 18 characters long in the
  // file, only when respelled.
  EXPECT_EQ(Describe(CheckSetFile(fits, QStringLiteral("F.RXW"))), "");
  // "sitasitasitasitaaaa" is 19 keys as written, 23 as "shitashitashitashitaaaa";
  // "sitasitasitasitaaa" above is 22 at its longest.
  const std::string grows =
      Cp932(u"t\r\nc\r\n2\r\n1\r\na\r\ni\r\n2\r\ni\r\nsitasitasitasitaaaa\r\n");
  const std::vector<Finding> findings = CheckSetFile(grows, QStringLiteral("F.RXW"));
  ASSERT_EQ(findings.size(), 1u) << Describe(findings);
  EXPECT_EQ(findings[0].line, 9);
  EXPECT_TRUE(findings[0].message.startsWith(QStringLiteral("the keys take 23 characters")))
      << findings[0].message.toStdString();
}

// Printed lines hold no control character, so none is cut at a NUL or split
// by a line end; other text, backslashes included, stays as it is.
TEST(FormatFinding, EscapesEveryControlCharacterAndNothingElse) {
  // Mixes controls that have a short escape, controls that do not, and two above the ASCII blanks
  // and letters, 0x7f and 0x85, with printable characters that must come through untouched.
  const QString text = QStringLiteral(u"a") + QChar(0) + QStringLiteral(u"b\x01\t\r\n") + QChar(0x7f) +
                       QChar(0x85) + QStringLiteral(u"é\\苺");
  // NUL, tab, CR and LF take their short forms, the other controls "\x" and two hex digits. The
  // backslash before 苺 is not doubled.
  EXPECT_EQ(Escaped(text), QStringLiteral(u"a\\0b\\x01\\t\\r\\n\\x7f\\x85é\\苺"));
  // The file name is escaped as well as the message, since either could break the printed line. No
  // error number is given, and none is printed.
  EXPECT_EQ(FormatFinding(QStringLiteral("F") + QChar(1), {2, Finding::Kind::Warning, text}),
            QStringLiteral(u"F\\x01:2: warning: a\\0b\\x01\\t\\r\\n\\x7f\\x85é\\苺"));
}

}  // namespace
}  // namespace romaflux
