#include "core/number_parse.h"

#include <cmath>

#include <gtest/gtest.h>
#include <QString>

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
  for (const char16_t* text : {u"", u"   ", u"E", u"2 3", u"abc", u"1e", u"-", u".", u"0x10",
                               u"inf", u"nan", u"1,000", u"２"}) {
    EXPECT_FALSE(ParseDecimal(QStringView(text)).has_value())
        << QString::fromUtf16(text).toStdString();
  }
}

TEST(ParseDecimal, HugeMagnitudesComeBackInfinite) {
  EXPECT_TRUE(std::isinf(*ParseDecimal(u"1e999")));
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
