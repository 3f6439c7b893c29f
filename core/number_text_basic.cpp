/*
 * Leaves the digits to Qt's locale-independent number conversion; only a zero score is handled
 * apart.
 */
#include "core/number_text.h"

namespace romaflux {

QString ScoreText(float score) {
  if (score == 0.0f) return QStringLiteral("0");  // never "-0"
  return QString::number(static_cast<double>(score), 'f', 0);
}

QString ComboText(std::int32_t value) {
  return QString::number(value);
}

}  // namespace romaflux
