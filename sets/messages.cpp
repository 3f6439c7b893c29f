/*
 * Words the tool's messages: it escapes control characters, names single characters, and explains
 * why a reading has no keys. Naming a control character and quoting a text that holds one both go
 * through Escaped. Escaped can be applied again to its own result without change, since that holds
 * no control characters and backslashes pass as they are.
 */
#include "sets/messages.h"

namespace romaflux {

namespace {

bool IsControl(QChar c) {
  return c.category() == QChar::Other_Control;
}

QString CodeOf(QChar c) {
  return QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

}  // namespace

QString Escaped(QStringView text) {
  if (FirstControl(text) < 0) return text.toString();
  QString shown;
  shown.reserve(text.size() + 8);
  for (const QChar c : text) {
    if (!IsControl(c)) {
      shown += c;
    } else if (c == u'\0') {
      shown += QStringLiteral("\\0");
    } else if (c == u'\t') {
      shown += QStringLiteral("\\t");
    } else if (c == u'\r') {
      shown += QStringLiteral("\\r");
    } else if (c == u'\n') {
      shown += QStringLiteral("\\n");
    } else {
      // Control characters end at U+009F, so two hex digits are enough: U+001B becomes "\x1b".
      shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    }
  }
  return shown;
}

qsizetype FirstControl(QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (IsControl(text.at(i))) return i;
  }
  return -1;
}

QString NamedCharacter(QChar c) {
  if (IsControl(c)) {
    return QStringLiteral("the control character \"%1\" (U+%2)")
        .arg(Escaped(QStringView(&c, 1)), CodeOf(c));
  }
  if (c == QLatin1Char(' ')) return QStringLiteral("a blank (\" \")");
  if (c.isSpace()) {
    // Blanks other than U+0020 are hard to tell apart in print, so the code is added: the
    // full-width one is given as U+3000.
    return QStringLiteral("a blank \"%1\" (U+%2)").arg(c).arg(CodeOf(c));
  }
  return QLatin1Char('"') + c + QLatin1Char('"');
}

// at must be an index into text; it counts from 0, and the message from 1.
QString HoldsControlText(const QString& what, bool plural, QStringView text, qsizetype at) {
  return QStringLiteral("%1 \"%2\" %3 %4 at character %5; take it out")
      .arg(what, Escaped(text), plural ? QStringLiteral("hold") : QStringLiteral("holds"),
           NamedCharacter(text.at(at)))
      .arg(at + 1);
}

QString SpellingFailureText(const SpellingFailure& failure) {
  switch (failure.What) {
    case SpellingFailure::Kind::kUnspellable:
      return QStringLiteral("%1 in the reading cannot be spelled in romaji keys; "
                            "write the reading in kana, or \"E:\" and the keys")
          .arg(NamedCharacter(failure.Run.at(failure.At)));
    case SpellingFailure::Kind::kSmallTsuUndoubled:
      return QStringLiteral("the small っ in \"%1\" must come before a syllable "
                            "that starts with a consonant other than n, which it "
                            "doubles; write \"E:\" and the keys to type it another "
                            "way")
          .arg(failure.Run);
    case SpellingFailure::Kind::kEmpty:
      break;
  }
  // Reached by kEmpty, the Kind a SpellingFailure starts with.
  return QStringLiteral("the reading is empty");
}

}  // namespace romaflux
