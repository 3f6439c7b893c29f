/*
 * Tests FormatPicture, which writes a number through a pattern of digit positions and literal
 * text. Most tests list rows of value, pattern and expected text and pass them to one shared loop;
 * floats and non-finite values are passed directly.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <QString>

#include "core/number_text.h"

namespace romaflux {
namespace {

struct PictureCase {
  // A float put here would be widened to double, so the float test calls FormatPicture itself.
  double value;
  const char16_t* pattern;
  const char16_t* text;
};

void ExpectPictures(const PictureCase* begin, const PictureCase* end) {
  for (const PictureCase* c = begin; c != end; ++c) {
    // A failed row does not stop the loop, and the message names the value and pattern because the
    // rows have no names.
    EXPECT_EQ(FormatPicture(c->value, QStringView(c->pattern)), QString::fromUtf16(c->text))
        << c->value << " in " << QString::fromUtf16(c->pattern).toStdString();
  }
}

TEST(FormatPicture, WritesTheResultPatternsAsShownToThePlayer) {
  // A percent sign in the pattern multiplies by 100, so 0.9523 becomes 95.23. Unused # positions
  // vanish but the point stays, as in "100. %".
  const PictureCase cases[] = {
      {5.8333, kSpeedPicture.utf16(), u"5.833 Key / s"},
      {0.25, kSpeedPicture.utf16(), u".250 Key / s"},
      {123.4567, kSpeedPicture.utf16(), u"123.457 Key / s"},
      {350, kSpeedMinPicture.utf16(), u"350.0 Key / min"},
      {0, kSpeedMinPicture.utf16(), u".0 Key / min"},
      {0.9523, kRatePicture.utf16(), u"95.23 %"},
      {0.955, kRatePicture.utf16(), u"95.5 %"},
      {1, kRatePicture.utf16(), u"100. %"},
      {0, kSpeedPicture.utf16(), u".000 Key / s"},
      {0, kRatePicture.utf16(), u". %"},
  };
  ExpectPictures(std::begin(cases), std::end(cases));
}

TEST(FormatPicture, RoundsHalvesAwayFromZeroOnTheDecimalValue) {
  // Rounding may carry into new whole digits: 9.9995 becomes 10.000. For percentages it comes
  // after the scaling, so 0.12345 is first 12.345 and then 12.35.
  const PictureCase cases[] = {
      {0.0625, u"##.000", u".063"},
      {0.0005, u"##.000", u".001"},
      {0.0004999, u"##.000", u".000"},
      {9.9995, u"##.000", u"10.000"},
      {0.9995, u"##.000", u"1.000"},
      {2.5, u"#", u"3"},
      {-2.5, u"#", u"-3"},
      {1.005, u"#.##", u"1.01"},  // 1.00499999... as a double
      {0.99999, u"###.## %", u"100. %"},
      {0.12345, u"###.## %", u"12.35 %"},
      {0.555, u"###.## %", u"55.5 %"},
  };
  ExpectPictures(std::begin(cases), std::end(cases));
}

TEST(FormatPicture, FloatsRoundFromTheirOwnShortestValue) {
  EXPECT_EQ(FormatPicture(0.955f, kRatePicture), QStringLiteral("95.5 %"));
  // 1 / 800 is 0.125 percent, a half at the second decimal, which goes up to .13.
  EXPECT_EQ(FormatPicture(1.0f / 800.0f, kRatePicture), QStringLiteral(".13 %"));
  EXPECT_EQ(FormatPicture(700.0f / 720.0f, kRatePicture), QStringLiteral("97.22 %"));
  EXPECT_EQ(FormatPicture(static_cast<float>(14000.0 / 2400.0), kSpeedPicture),
            QStringLiteral("5.833 Key / s"));
}

TEST(FormatPicture, NegativeAndLargeValuesKeepEveryWholeDigit) {
  // Whole digits beyond the pattern's positions are kept. 1e20 is also larger than a 64-bit
  // integer can hold.
  const PictureCase cases[] = {
      {-5.8333, kSpeedPicture.utf16(), u"-5.833 Key / s"},
      {-0.25, kSpeedPicture.utf16(), u"-.250 Key / s"},
      {-0.0001, kSpeedPicture.utf16(), u".000 Key / s"},  // rounds to zero: no sign
      {123456789.46, kSpeedMinPicture.utf16(), u"123456789.5 Key / min"},
      {1e20, kSpeedMinPicture.utf16(), u"100000000000000000000.0 Key / min"},
      {-12.5, kRatePicture.utf16(), u"-1250. %"},
  };
  ExpectPictures(std::begin(cases), std::end(cases));
}

TEST(FormatPicture, ZeroPositionsAlwaysShowAndOtherCharactersAreCopied) {
  // A 0 position pads, so 5 in "00.0" gives "05.0", while # alone writes nothing for a zero.
  const PictureCase cases[] = {
      {5, u"00.0", u"05.0"}, {0.5, u"#0.0#", u"0.5"},  {0.5, u".0#", u".5"},
      {0, u".0#", u".0"},    {0.25, u"0.##", u"0.25"}, {3, u"Speed ##.0 /s", u"Speed 3.0 /s"},
      {7, u"###", u"7"},     {0, u"###", u""},         {1234.5, u"# Keys", u"1235 Keys"},
  };
  ExpectPictures(std::begin(cases), std::end(cases));
}

TEST(FormatPicture, ValuesWithoutAFiniteValueAreWrittenAsZero) {
  for (double value :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(FormatPicture(value, kSpeedPicture), QStringLiteral(".000 Key / s")) << value;
  }
}

}  // namespace
}  // namespace romaflux
