/*
 * Formats a number by working on decimal digit strings, so that no binary arithmetic disturbs the
 * rounding. The magnitude is split into two strings around the point, shifted two places for a
 * percent picture and only then rounded, because the picture's decimals count after the shift.
 * Leading zeros go and the picture's own zeros are filled in after the rounding, which can add a
 * digit in front. The sign is kept apart and put on last.
 */
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "core/number_text.h"

namespace romaflux {

namespace {

// A non-negative decimal number as digit strings either side of the point.
struct Decimal {
  std::string whole;
  std::string fraction;
};

template <typename T>
Decimal ShortestDecimal(T magnitude) {
  // The widest shortest fixed text of a double is a little over 320 characters.
  char buffer[400];
  // T stays float for a float: 0.1f gives "0.1", where the same value widened to double would give
  // "0.10000000149011612".
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed);
  if (error != std::errc()) return {};
  const std::string text(buffer, end);
  const auto point = text.find('.');
  if (point == std::string::npos) return {text, {}};
  return {text.substr(0, point), text.substr(point + 1)};
}

void TimesHundred(Decimal& number) {
  // Padded first, so that two digits are there to move: 0.5 becomes whole "050" with an empty
  // fraction, and Format strips the leading zero later.
  number.fraction.resize(std::max<std::size_t>(number.fraction.size(), 2), '0');
  number.whole += number.fraction.substr(0, 2);
  number.fraction.erase(0, 2);
}

// Halves away from zero: on the magnitude, a first dropped digit of 5 or
// more always rounds up.
void RoundTo(Decimal& number, std::size_t decimals) {
  if (number.fraction.size() <= decimals) return;
  const bool up = number.fraction[decimals] >= '5';
  number.fraction.resize(decimals);
  if (!up) return;
  std::string digits = number.whole + number.fraction;
  // The carry runs through fraction and whole as one string: 9.996 to two decimals turns "999"
  // into "000", gains a leading 1 and splits into "10" and "00".
  std::size_t i = digits.size();
  while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
  if (i > 0) {
    ++digits[i - 1];
  } else {
    digits = '1' + digits;
  }
  number.whole = digits.substr(0, digits.size() - decimals);
  number.fraction = digits.substr(digits.size() - decimals);
}

bool IsDigitPosition(QChar c) {
  return c == u'#' || c == u'0' || c == u'.';
}

template <typename T>
QString Format(T value, QStringView pattern) {
  if (!std::isfinite(value)) value = 0;

  qsizetype first = 0;
  while (first < pattern.size() && !IsDigitPosition(pattern[first])) ++first;
  qsizetype last = first;
  bool seenPoint = false;
  while (last < pattern.size() && IsDigitPosition(pattern[last])) {
    if (pattern[last] == u'.') {
      if (seenPoint) break;
      seenPoint = true;
    }
    ++last;
  }
  const QStringView picture = pattern.mid(first, last - first);
  const qsizetype point = picture.indexOf(u'.');
  const QStringView wholePicture = point < 0 ? picture : picture.left(point);
  const QStringView fractionPicture = point < 0 ? QStringView() : picture.mid(point + 1);

  Decimal number = ShortestDecimal(std::fabs(value));
  if (pattern.contains(u'%')) TimesHundred(number);
  RoundTo(number, static_cast<std::size_t>(fractionPicture.size()));

  const auto nonZero = number.whole.find_first_not_of('0');
  number.whole.erase(0, nonZero == std::string::npos ? number.whole.size() : nonZero);
  const bool isZero =
      number.whole.empty() && number.fraction.find_first_not_of('0') == std::string::npos;
  const auto minWhole = static_cast<std::size_t>(wholePicture.count(u'0'));
  if (number.whole.size() < minWhole) {
    number.whole = std::string(minWhole - number.whole.size(), '0') + number.whole;
  }

  number.fraction.resize(static_cast<std::size_t>(fractionPicture.size()), '0');
  std::size_t shown = number.fraction.size();
  // Zeros are dropped from the right only under "#", up to the first "0" of the picture or nonzero
  // digit. The point itself stays: 1.0 in kRatePicture is "100. %".
  while (shown > 0 && fractionPicture[static_cast<qsizetype>(shown - 1)] == u'#' &&
         number.fraction[shown - 1] == '0') {
    --shown;
  }
  number.fraction.resize(shown);

  QString digits = QString::fromLatin1(number.whole);
  if (point >= 0) digits += u'.' + QString::fromLatin1(number.fraction);
  if (std::signbit(value) && !isZero) digits.prepend(u'-');
  return pattern.left(first).toString() + digits + pattern.mid(last).toString();
}

}  // namespace

QString FormatPicture(double value, QStringView pattern) {
  return Format(value, pattern);
}
QString FormatPicture(float value, QStringView pattern) {
  return Format(value, pattern);
}

}  // namespace romaflux
