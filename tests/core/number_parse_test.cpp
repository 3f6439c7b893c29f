/*
 * Fixes which texts ParseDecimal takes as numbers, what it returns at the limits of a double, and
 * how RoundHalfEven treats halves. A text that is not a number gives an empty optional, while one
 * too large for a double still gives a value, namely infinity.
 */
#include "core/number_parse.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <QProcess>
#include <QString>

#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

TEST(ParseDecimal, AcceptsDecimalNumbersWithBlanksAround) {
  const struct {
    const char16_t* text;
    double value;
  } cases[] = {
      {u"2", 2},     {u"  3  ", 3}, {u"\t12\t", 12}, {u" 0 ", 0},      {u"-5 ", -5},    {u"+7", 7},
      {u"2.9", 2.9}, {u".5", 0.5},  {u"5.", 5},      {u"1.5E3", 1500}, {u"1e-2", 0.01},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseDecimal(QStringView(c.text));
    ASSERT_TRUE(parsed.has_value()) << QString::fromUtf16(c.text).toStdString();
    EXPECT_DOUBLE_EQ(*parsed, c.value);
  }
}

TEST(ParseDecimal, RejectsWhatIsNotANumber) {
  // The whole text has to be one number, so a valid start such as "2" in "2 3" or "1" in "1e" is
  // not enough. Names and hexadecimal forms that strtod would accept are refused too.
  for (const char16_t* text : {u"", u"   ", u"E", u"2 3", u"abc", u"1e", u"-", u".", u"0x10",
                               u"inf", u"nan", u"1,000", u"２"}) {
    EXPECT_FALSE(ParseDecimal(QStringView(text)).has_value())
        << QString::fromUtf16(text).toStdString();
  }
}

TEST(ParseDecimal, HugeMagnitudesComeBackInfinite) {
  EXPECT_TRUE(std::isinf(*ParseDecimal(u"1e999")));
}

TEST(ParseDecimal, HugeAndTinyMagnitudesWithoutAnExponent) {
  EXPECT_TRUE(std::isinf(*ParseDecimal(QString(400, QLatin1Char('9')))));
  EXPECT_LT(*ParseDecimal(u"-1e400"), 0);
  EXPECT_EQ(*ParseDecimal(QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QLatin1Char('1')),
            0);
  EXPECT_EQ(*ParseDecimal(u"1e-400"), 0);
  // The exponent itself overflows an integer here, yet a zero mantissa keeps the result 0.
  EXPECT_EQ(*ParseDecimal(u"0e99999999999999999999"), 0);
}

// The Qt application takes the user's locale for the C library, and a
// German one reads "2.5" as 2 with strtod; the data files always use a point.
TEST(ParseDecimal, ReadsThePointWhateverTheUsersLocale) {
  testing::TempFolder locales;
  const int built =
      QProcess::execute(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                         QStringLiteral("UTF-8"), locales.File(QStringLiteral("de_DE.UTF-8"))});
  // Copied into a string because a later setlocale call may overwrite the returned buffer.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  ::setenv("LOCPATH", locales.Path().toLocal8Bit().constData(), 1);
  const bool german = built == 0 && std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  ::unsetenv("LOCPATH");
  if (!german) GTEST_SKIP() << "no German locale can be built here";

  const auto half = ParseDecimal(u" 2.5 ");
  const auto small = ParseDecimal(u"1.5E-1");
  // Restored before the assertions: ASSERT_TRUE returns on failure and would leave the German
  // locale set for the tests that follow.
  std::setlocale(LC_NUMERIC, saved.c_str());
  ASSERT_TRUE(half && small);
  EXPECT_DOUBLE_EQ(*half, 2.5);
  EXPECT_DOUBLE_EQ(*small, 0.15);
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(0.5), 0);
  EXPECT_EQ(RoundHalfEven(1.5), 2);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(2.6), 3);
}

}  // namespace
}  // namespace romaflux
