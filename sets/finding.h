// One problem found in a question set or its source, for FILE:LINE reports.
#pragma once

#include <vector>

#include <QString>

#include "sets/messages.h"

namespace romaflux {

struct Finding {
  enum class Kind { Error, Warning };
  int line = 0;  // 0 when no line applies
  Kind kind = Kind::Error;
  QString message;
  int number = 0;  // the game's error number, for an error the game raises
};

inline bool HasError(const std::vector<Finding>& findings) {
  for (const Finding& f : findings) {
    if (f.kind == Finding::Kind::Error) return true;
  }
  return false;
}

// "NAME:LINE: error 62: message", "NAME:LINE: warning: message", or
// "NAME: ..." when no line applies; control characters escaped.
inline QString FormatFinding(const QString& name, const Finding& f) {
  QString text = Escaped(name);
  if (f.line > 0) text += QLatin1Char(':') + QString::number(f.line);
  if (f.kind == Finding::Kind::Warning) {
    return text + QStringLiteral(": warning: ") + Escaped(f.message);
  }
  text += QStringLiteral(": error");
  if (f.number > 0) text += QLatin1Char(' ') + QString::number(f.number);
  return text + QStringLiteral(": ") + Escaped(f.message);
}

}  // namespace romaflux
