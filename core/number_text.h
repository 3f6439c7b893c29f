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
inline constexpr QStringView kSpeedPicture = u"##.000 Key / s";
inline constexpr QStringView kSpeedMinPicture = u"####.0 Key / min";
inline constexpr QStringView kRatePicture = u"###.## %";
QString FormatPicture(double value, QStringView pattern);

}  // namespace romaflux
