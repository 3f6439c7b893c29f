/*
 * Builds the file as one Unicode string, with a small helper ending every line, and converts it to
 * bytes once at the end, so an empty title still keeps its line.
 */
#include "questions/question_writer.h"

#include "core/cp932.h"

namespace romaflux {

std::string QuestionFileBytes(const QuestionSet& set) {
  QString text;
  auto line = [&text](const QString& s) { text += s + QStringLiteral("\r\n"); };
  line(set.QuestionTitle);
  line(set.QuestionComment);
  line(QString::number(set.Questions.size()));
  int number = 1;
  for (const QuestionEntry& q : set.Questions) {
    line(QString::number(number++) + (IsTrue(q.NoRewrite) ? QStringLiteral("E") : QString()));
    line(q.Word);
    line(q.Keys);
  }
  return EncodeCp932(text);
}

}  // namespace romaflux
