#include "questions/question_loader.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include <QFileInfo>
#include <QStringList>

#include "core/cp932.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/number_parse.h"
#include "questions/key_rewrite.h"

namespace romaflux {

namespace {

// What the report adds when a set fails: the file's name and, from its bytes,
// a hint when they are plainly not a set the game can read.
struct SetFileInfo {
  QString Name;
  std::string_view Bytes;  // empty when only the decoded text is known
};

PlaceText SetFileHint(std::string_view bytes) {
  QStringList hints;
  QStringList japanese;
  if (LooksLikeUtf8(bytes)) {
    hints.append(QStringLiteral(
        "The file looks like UTF-8 text, but a question set is read as code page 932 "
        "(Shift_JIS): make it from a UTF-8 source with \"romaflux-sets make SOURCE -o NAME.RXW\", "
        "or convert it with \"iconv -f UTF-8 -t CP932\"."));
    japanese.append(QStringLiteral(
        u"このファイルは UTF-8 のテキストのようですが、問題集はコードページ 932 (Shift_JIS) "
        u"として読まれます。UTF-8 の原稿から「romaflux-sets make 原稿 -o 名前.RXW」で作るか、"
        u"「iconv -f UTF-8 -t CP932」で変換してください。"));
  }
  if (CountLineEnds(bytes).BareLfs > 0) {
    hints.append(QStringLiteral(
        "The file has lines ending in LF alone, which do not end a line in a question set: "
        "save it with CR LF line ends, or make it with \"romaflux-sets make SOURCE -o "
        "NAME.RXW\"."));
    japanese.append(QStringLiteral(
        u"行末が LF だけの行がありますが、問題集では LF だけでは行が終わりません。"
        u"行末を CR LF にして保存するか、「romaflux-sets make 原稿 -o 名前.RXW」で作って"
        u"ください。"));
  }
  return {hints.join(u'\n'), japanese.join(u'\n')};
}

// Which line of a set is read, with the question it belongs to: the text
// that reports it missing is made only when it is.
enum class SetLine : std::uint8_t { kTitle, kComment, kCount, kNumber, kWord, kKeys };

PlaceText MissingText(SetLine line, int question) {
  switch (line) {
    case SetLine::kTitle:
      return {QStringLiteral("the title is missing"), QStringLiteral(u"題名がありません")};
    case SetLine::kComment:
      return {QStringLiteral("the comment is missing"), QStringLiteral(u"コメントがありません")};
    case SetLine::kCount:
      return {QStringLiteral("the number of questions is missing"),
              QStringLiteral(u"問題数がありません")};
    case SetLine::kNumber:
      return {QStringLiteral("the number of question %1 is missing").arg(question),
              QStringLiteral(u"問題 %1 の番号がありません").arg(question)};
    case SetLine::kWord:
      return {QStringLiteral("the word of question %1 is missing").arg(question),
              QStringLiteral(u"問題 %1 の言葉がありません").arg(question)};
    case SetLine::kKeys:
      return {QStringLiteral("the keys of question %1 are missing").arg(question),
              QStringLiteral(u"問題 %1 のキーがありません").arg(question)};
  }
  return {};
}

// Reads the lines of a set in order; every failure carries its place.
class SetReader {
 public:
  SetReader(QStringView text, const SetFileInfo& info)
      : lines_(text, LineEnds::kCr), info_(info) {}

  // The next line, which should be the given line of question (0 for the
  // set's own lines; the report names them when the file ends first).
  QString Line(SetLine line, int question = 0) {
    if (lines_.AtEnd()) {
      const int read = lines_.LinesRead();
      const PlaceText missing = MissingText(line, question);
      Fail(ErrorNumber::kInputPastEnd, read + 1,
           {missing.English + (read == 0 ? QStringLiteral("; the file is empty")
                                         : QStringLiteral("; the file ends after line %1").arg(read)),
            missing.Japanese +
                (read == 0 ? QStringLiteral(u"。ファイルが空です")
                           : QStringLiteral(u"。ファイルは %1 行目で終わっています").arg(read))});
    }
    return lines_.ReadLine();
  }

  [[noreturn]] void Fail(ErrorNumber number, int line, const PlaceText& what) const {
    ErrorPlace place;
    place.File = info_.Name;
    place.Line = line;
    place.What = what.English;
    place.WhatJapanese = what.Japanese;
    const PlaceText hint = SetFileHint(info_.Bytes);
    place.Hint = hint.English;
    place.HintJapanese = hint.Japanese;
    throw RuntimeError(number, std::move(place));
  }

  // Fails at the line just read.
  [[noreturn]] void FailHere(ErrorNumber number, const PlaceText& what) const {
    Fail(number, lines_.LinesRead(), what);
  }

 private:
  LineReader lines_;
  const SetFileInfo& info_;
};

// "... was expected, found "x"", and in Japanese, whose text has the line as
// its last place marker.
PlaceText Found(const QString& what, const QString& japanese, QStringView line) {
  return {what + QStringLiteral(", found \"%1\"").arg(line), japanese.arg(line)};
}

std::int16_t ReadUpper(SetReader& reader) {
  const QString line = reader.Line(SetLine::kCount);
  const std::optional<double> count = ParseDecimal(line);
  if (!count) {
    reader.FailHere(ErrorNumber::kTypeMismatch,
                    Found(QStringLiteral("the number of questions was expected"),
                          QStringLiteral(u"問題数があるはずの所に「%1」があります"), line));
  }
  const double whole = std::floor(*count);
  // More than 32767 questions would overrun the 16-bit question index, so a
  // larger count is an overflow at once rather than after reading them all.
  if (!(whole <= 32767.0)) {
    reader.FailHere(ErrorNumber::kOverflow,
                    Found(QStringLiteral("a set holds at most 32767 questions"),
                          QStringLiteral(u"問題は 32767 問までですが、「%1」とあります"), line));
  }
  if (!(whole >= 2.0)) {
    // Below the 16-bit range the count is an overflow before it is too small.
    reader.FailHere(whole - 1.0 >= -32768.0 ? ErrorNumber::kTypeMismatch : ErrorNumber::kOverflow,
                    Found(QStringLiteral("a set needs at least 2 questions"),
                          QStringLiteral(u"問題は 2 問以上要りますが、「%1」とあります"), line));
  }
  return CheckedNarrow<std::int16_t>(whole - 1.0);
}

struct NumberLine {
  std::int16_t Number = 0;
  bool Marked = false;
};

[[noreturn]] void FailNumberLine(const SetReader& reader, ErrorNumber number, int position,
                                 QStringView line) {
  // "2e": the mark of a question typed as written is a capital E.
  const QString mark = line.endsWith(u'e') ? QStringLiteral(u"（そのまま打つ問題の印は大文字の E です）")
                                           : QString();
  reader.FailHere(
      number, Found(QStringLiteral("the question number %1 was expected").arg(position),
                    QStringLiteral(u"問題の番号 %1 があるはずの所に「%2」があります").arg(position) +
                        mark,
                    line));
}

NumberLine ReadNumberLine(SetReader& reader, int position) {
  const QString whole = reader.Line(SetLine::kNumber, position);
  QStringView line = whole;
  NumberLine result;
  if (!line.isEmpty() && line.back() == QLatin1Char('E')) {
    result.Marked = true;
    line.chop(1);
  }
  const std::optional<double> value = ParseDecimal(line);
  if (!value) FailNumberLine(reader, ErrorNumber::kTypeMismatch, position, whole);
  const double rounded = RoundHalfEven(*value);
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) {
    FailNumberLine(reader, ErrorNumber::kOverflow, position, whole);
  }
  result.Number = CheckedNarrow<std::int16_t>(rounded);
  if (result.Number != position) {
    FailNumberLine(reader, ErrorNumber::kInputPastEnd, position, whole);
  }
  return result;
}

QuestionSet Parse(QStringView text, const SetFileInfo& info) {
  SetReader reader(text, info);
  QuestionSet set;
  set.QuestionTitle = reader.Line(SetLine::kTitle);
  set.QuestionComment = reader.Line(SetLine::kComment);
  const std::int16_t upper = ReadUpper(reader);
  set.Questions.resize(static_cast<size_t>(upper) + 1);
  for (int i = 0; i <= upper; ++i) {
    QuestionEntry& question = set.Questions[static_cast<size_t>(i)];
    const NumberLine number = ReadNumberLine(reader, i + 1);
    if (number.Marked) question.NoRewrite = kTrue;
    question.Word = reader.Line(SetLine::kWord, i + 1);
    question.Keys = reader.Line(SetLine::kKeys, i + 1);
  }
  return set;
}

}  // namespace

QuestionSet ParseQuestionSet(QStringView text) {
  return Parse(text, SetFileInfo{});
}

QuestionSet ParseQuestionFile(std::string_view bytes, QStringView fileName) {
  return Parse(DecodeCp932(bytes), SetFileInfo{fileName.toString(), bytes});
}

std::int16_t LoadQuestion(GameState& game, const QString& setPath,
                          const std::function<void()>& fileRead) {
  const std::string bytes = ReadFileBytes(setPath);
  if (fileRead) fileRead();
  // Parsed aside and put in place whole: a failed load leaves the previous
  // set intact.
  QuestionSet set = ParseQuestionFile(bytes, QFileInfo(setPath).fileName());
  set.FileName = QFileInfo(setPath).fileName();
  game.Set = std::move(set);
  ApplyKeyPrefs(game);
  return 0;
}

}  // namespace romaflux
