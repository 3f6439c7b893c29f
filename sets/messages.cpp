#include "sets/messages.h"

namespace romaflux {

QString NamedCharacter(QChar c) {
  if (c == QLatin1Char(' ')) return QStringLiteral("a blank (\" \")");
  if (c.isSpace()) {
    return QStringLiteral("a blank \"%1\" (U+%2)")
        .arg(c)
        .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
  }
  return QLatin1Char('"') + c + QLatin1Char('"');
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
  return QStringLiteral("the reading is empty");
}

}  // namespace romaflux
