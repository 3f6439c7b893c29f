// Reading numbers from the text lines of the data files.
#pragma once

#include <optional>

#include <QStringView>

namespace romaflux {

// A decimal number with blanks (spaces, tabs) before and after it: an
// optional sign, digits with an optional point and fraction, an optional
// exponent ("1.5E3"). Empty or anything else is nullopt (a type mismatch for
// the callers). Too large a magnitude comes back as an infinity, which the
// callers' range checks turn into an overflow.
std::optional<double> ParseDecimal(QStringView text);

// Rounds to the nearest whole number, halves to the even neighbour.
double RoundHalfEven(double value);

}  // namespace romaflux
