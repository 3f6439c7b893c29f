/*
 * Parses a question-set source into records, writes the records as a code page 932 file, and
 * compares such a file with them. Parsing turns each reading into romaji once and stores the keys;
 * the writer copies the stored keys, while the checker converts the reading again. Writer and
 * checker spell out the same layout separately, three header lines and then three lines a
 * question, so a change to one must be made in the other. Both take the records as they are, so
 * parse problems have to be dealt with first.
 */
#include "tools/kana/set_source.h"

#include "core/cp932.h"
#include "tools/kana/kana_romaji.h"

namespace romaflux {
namespace {

// Text the code page cannot hold would reach the player as "?".
bool FitsCodePage(const QString& text) {
  // A character that does not survive the round trip makes the decoded text differ from the input.
  return DecodeCp932(EncodeCp932(text)) == text;
}

QString Where(int line) {
  return QStringLiteral("line %1: ").arg(line);
}

}  // namespace

SetSource ParseSetSource(QStringView text, QStringList* problems) {
  SetSource source;
  bool haveTitle = false;
  bool haveComment = false;
  const auto lines = text.split(u'\n');
  for (qsizetype n = 0; n < lines.size(); ++n) {
    const int lineNo = static_cast<int>(n + 1);
    QStringView line = lines[n];
    // The split is at LF only; with a CR LF source the CR would stay in the last field, and an E
    // marker would not match.
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const auto fields = line.split(u'\t');
    // Tested before the questions, since a header line also has two fields and would otherwise
    // pass for a word and its reading.
    if (fields[0] == u"@title" || fields[0] == u"@comment") {
      if (fields.size() != 2) {
        problems->append(Where(lineNo) + QStringLiteral("expected one tab"));
        continue;
      }
      const bool title = fields[0] == u"@title";
      (title ? source.title : source.comment) = fields[1].toString();
      (title ? haveTitle : haveComment) = true;
      if (!FitsCodePage(fields[1].toString()))
        problems->append(Where(lineNo) + QStringLiteral("not in code page 932"));
      continue;
    }
    SourceQuestion q;
    q.line = lineNo;
    if (fields.size() == 2) {
      q.word = fields[0].toString();
      q.reading = fields[1].toString();
      QString error;
      const auto keys = KanaToRomaji(q.reading, kBaseSpelling, &error);
      if (!keys) {
        problems->append(Where(lineNo) + error);
        // The question is left out of the list, so when one of only two questions has a bad
        // reading, the count message follows as well.
        continue;
      }
      q.keys = *keys;
    } else if (fields.size() == 3 && fields[2] == u"E") {
      q.word = fields[0].toString();
      q.keys = fields[1].toString();
      q.keepSpelling = true;
      if (q.keys.isEmpty()) problems->append(Where(lineNo) + QStringLiteral("empty keys"));
      for (QChar c : q.keys) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) {
          problems->append(Where(lineNo) + QStringLiteral("keys must be printable ASCII"));
          break;
        }
      }
    } else {
      problems->append(Where(lineNo) + QStringLiteral("expected word<TAB>reading or "
                                                      "word<TAB>keys<TAB>E"));
      continue;
    }
    if (q.word.isEmpty()) problems->append(Where(lineNo) + QStringLiteral("empty word"));
    if (!FitsCodePage(q.word))
      problems->append(Where(lineNo) + QStringLiteral("not in code page 932"));
    source.questions.push_back(q);
  }
  if (!haveTitle) problems->append(QStringLiteral("no @title line"));
  if (!haveComment) problems->append(QStringLiteral("no @comment line"));
  // The loader needs 2 to 32767 questions.
  if (source.questions.size() < 2 || source.questions.size() > 32767)
    problems->append(QStringLiteral("a set holds 2 to 32767 questions"));
  return source;
}

std::string BuildSetFile(const SetSource& source) {
  QString text;
  auto line = [&text](const QString& s) { text += s + QStringLiteral("\r\n"); };
  line(source.title);
  line(source.comment);
  // The count goes before the questions; two of them, the second keeping its spelling, are
  // numbered "1" and "2E" and make a file of nine lines.
  line(QString::number(source.questions.size()));
  int number = 1;
  for (const SourceQuestion& q : source.questions) {
    line(QString::number(number++) + (q.keepSpelling ? QStringLiteral("E") : QString()));
    line(q.word);
    line(q.keys);
  }
  return EncodeCp932(text);
}

QStringList CheckSetFile(const SetSource& source, std::string_view fileBytes) {
  QStringList problems;
  const QString text = DecodeCp932(fileBytes);
  if (!text.endsWith(QStringLiteral("\r\n")))
    problems.append(QStringLiteral("no CR LF at the end"));
  QStringList lines = text.split(QStringLiteral("\r\n"));
  // The split leaves an empty piece after the final CR LF. Only that one is removed, so an extra
  // blank line at the end still upsets the line count.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (lines[i].contains(u'\r') || lines[i].contains(u'\n'))
      problems.append(QStringLiteral("file line %1: a lone CR or LF").arg(i + 1));
  }
  const qsizetype expected = 3 + 3 * static_cast<qsizetype>(source.questions.size());
  if (lines.size() != expected) {
    problems.append(QStringLiteral("%1 lines, expected %2").arg(lines.size()).arg(expected));
    // The comparisons below index the lines without a bounds test, so a file with the wrong number
    // of lines stops here.
    return problems;
  }
  auto expect = [&](qsizetype index, const QString& want, const QString& what) {
    if (lines[index] != want)
      problems.append(QStringLiteral("file line %1: %2 is \"%3\", expected \"%4\"")
                          .arg(index + 1)
                          .arg(what, lines[index], want));
  };
  expect(0, source.title, QStringLiteral("title"));
  expect(1, source.comment, QStringLiteral("comment"));
  expect(2, QString::number(source.questions.size()), QStringLiteral("count"));
  for (std::size_t k = 0; k < source.questions.size(); ++k) {
    const SourceQuestion& q = source.questions[k];
    const qsizetype at = 3 + 3 * static_cast<qsizetype>(k);
    expect(at, QString::number(k + 1) + (q.keepSpelling ? QStringLiteral("E") : QString()),
           QStringLiteral("number"));
    expect(at + 1, q.word, QStringLiteral("word"));
    if (q.keepSpelling) {
      expect(at + 2, q.keys, QStringLiteral("keys"));
      continue;
    }
    // Worked out afresh from the reading, so a key string edited by hand in
    // the file or in memory cannot pass.
    const auto romaji = KanaToRomaji(q.reading, kBaseSpelling);
    if (!romaji || lines[at + 2] != *romaji)
      problems.append(QStringLiteral("file line %1: keys \"%2\" of %3 are not the romaji of %4")
                          .arg(at + 3)
                          .arg(lines[at + 2], q.word, q.reading));
  }
  return problems;
}

}  // namespace romaflux
