// How numbers are written in the labels, messages and result window.
#pragma once

#include <cstdint>

#include <QString>
#include <QStringView>

namespace romaflux {

// The score: decimal, a minus sign when negative, no group separators and,
// since the score changes only by whole amounts, no decimal point.
QString ScoreText(float score);

// A combo (or any whole number): plain decimal, minus sign when negative.
QString ComboText(std::int32_t value);

// The result pictures. "#" shows a digit only when needed, "0" always, "."
// is the point, "%" multiplies by 100; the whole part shows all its digits
// without a leading zero, halves round away from zero, other characters are
// copied. FormatPicture(0.25, kSpeedPicture) is ".250 Key / s".
// The digits are the first run of "#", "0" and "." in the pattern; a "%"
// anywhere multiplies once. Rounding works on the shortest decimal text of
// the value, so 0.955 in "###.## %" is "95.5 %" although the double lies
// just below 0.955; the float overload uses the float's own shortest text.
// A value that rounds to zero shows no minus sign; NaN and infinities, which
// the game never produces, are written as 0.
inline constexpr QStringView kSpeedPicture = u"##.000 Key / s";
inline constexpr QStringView kSpeedMinPicture = u"####.0 Key / min";
inline constexpr QStringView kRatePicture = u"###.## %";
QString FormatPicture(double value, QStringView pattern);
QString FormatPicture(float value, QStringView pattern);

}  // namespace romaflux
