#include "core/number_parse.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace romaflux {

namespace {

bool IsBlank(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}
bool IsDigit(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The value of a well-formed number that a double cannot hold: an infinity
// when it is too large, zero when it is too small.
double OutOfRange(const std::string& number) {
  const bool negative = number[0] == '-';
  const size_t mantissaEnd = std::min(number.find_first_of("eE"), number.size());
  const size_t point = std::min(number.find('.'), mantissaEnd);
  // The decimal order of magnitude of the first significant digit.
  const size_t first = number.find_first_of("123456789");
  long long magnitude = first < point ? static_cast<long long>(point - first)
                                      : -static_cast<long long>(first - point - 1);
  if (mantissaEnd < number.size()) {
    size_t i = mantissaEnd + 1;
    const bool down = number[i] == '-';
    if (number[i] == '-' || number[i] == '+') ++i;
    long long exponent = 0;
    for (; i < number.size(); ++i)
      exponent = std::min(exponent * 10 + (number[i] - '0'), 1000000LL);
    magnitude += down ? -exponent : exponent;
  }
  const double result = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -result : result;
}

}  // namespace

std::optional<double> ParseDecimal(QStringView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;

  // Validate the shape by hand: strtod alone would also take "inf", "nan",
  // hexadecimal and locale-dependent forms.
  qsizetype i = begin;
  if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
  qsizetype digits = 0;
  while (i < end && IsDigit(text[i])) ++i, ++digits;
  if (i < end && text[i] == QLatin1Char('.')) {
    ++i;
    while (i < end && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < end && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
    ++i;
    if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    qsizetype expDigits = 0;
    while (i < end && IsDigit(text[i])) ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != end) return std::nullopt;

  // from_chars, not strtod: the application runs under the user's locale,
  // and strtod would stop at the point where that locale writes a comma.
  const std::string ascii = text.sliced(begin, end - begin).toLatin1().toStdString();
  const char* first = ascii.data();
  if (*first == '+') ++first;  // from_chars takes no plus sign
  double value = 0.0;
  const auto [stop, error] = std::from_chars(first, ascii.data() + ascii.size(), value);
  if (error == std::errc::result_out_of_range) return OutOfRange(ascii);
  if (error != std::errc() || stop != ascii.data() + ascii.size()) return std::nullopt;
  return value;
}

double RoundHalfEven(double value) {
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(value);
  std::fesetround(saved);
  return rounded;
}

}  // namespace romaflux
