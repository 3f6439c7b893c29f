/*
 * Pins the question file format from both sides. One test compares the writer's output with exact
 * code page 932 bytes, and the other feeds that output to the loader and compares the result field
 * by field.
 */
#include "questions/question_writer.h"

#include <gtest/gtest.h>

#include "core/cp932.h"
#include "questions/question_loader.h"

namespace romaflux {
namespace {

QuestionSet ExampleSet() {
  return {QStringLiteral(u"食べ物"),
          QStringLiteral(u"食べ物の名前"),
          {{QStringLiteral(u"すし"), QStringLiteral("susi"), kFalse},
           {QStringLiteral(u"しお"), QStringLiteral("sio"), kTrue}}};
}

TEST(QuestionWriter, WritesTheExampleSetByteForByte) {
  // After title, comment and count come three lines for each question: its number, the word and
  // the keys. A true NoRewrite adds E to the number, so the second question starts with "2E".
  EXPECT_EQ(
      QuestionFileBytes(ExampleSet()),
      EncodeCp932(u"食べ物\r\n食べ物の名前\r\n2\r\n1\r\nすし\r\nsusi\r\n2E\r\nしお\r\nsio\r\n"));
}

TEST(QuestionWriter, AWrittenSetLoadsAsTheSameSet) {
  QuestionSet set = ExampleSet();
  // Blanks at either end of a line are part of it and must survive.
  set.QuestionComment = QStringLiteral(" 前後に空白 ");
  set.Questions.push_back({QStringLiteral("ABC"), QStringLiteral("abc "), kFalse});
  const QuestionSet again = ParseQuestionFile(QuestionFileBytes(set));
  EXPECT_EQ(again.QuestionTitle, set.QuestionTitle);
  EXPECT_EQ(again.QuestionComment, set.QuestionComment);
  // Fatal on purpose, since the loop indexes both lists.
  ASSERT_EQ(again.Questions.size(), set.Questions.size());
  for (std::size_t i = 0; i < set.Questions.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(again.Questions[i].Word, set.Questions[i].Word);
    EXPECT_EQ(again.Questions[i].Keys, set.Questions[i].Keys);
    EXPECT_EQ(again.Questions[i].NoRewrite, set.Questions[i].NoRewrite);
  }
}

}  // namespace
}  // namespace romaflux
