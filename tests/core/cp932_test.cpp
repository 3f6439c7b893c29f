#include "core/cp932.h"

#include <gtest/gtest.h>

namespace romaflux {
namespace {

TEST(Cp932, BackslashAndTildeStayAscii) {
  // The Shift_JIS table would give the yen sign and the overline here.
  EXPECT_EQ(DecodeCp932("\\~"), QStringLiteral("\\~"));
  EXPECT_EQ(EncodeCp932(u"\\~"), "\\~");
}

TEST(Cp932, KanjiKanaAndWaveDashRoundTrip) {
  const std::string bytes = "\x8a\xbf\x8e\x9a\x82\xa9\x82\xc8\x81\x60";  // 漢字かな～
  const QString text = DecodeCp932(bytes);
  EXPECT_EQ(text, QStringLiteral(u"漢字かな\uFF5E"));
  EXPECT_EQ(EncodeCp932(text), bytes);
}

TEST(Cp932, HalfWidthKatakanaDecodes) {
  EXPECT_EQ(DecodeCp932("\xb1"), QStringLiteral(u"ｱ"));
}

TEST(Cp932, EachBadSequenceBecomesOneReplacement) {
  EXPECT_EQ(DecodeCp932("a\x80"
                        "b"),
            QStringLiteral(u"a\uFFFDb"));
  // A lead byte cut off by the end of the text.
  EXPECT_EQ(DecodeCp932("a\x82"), QStringLiteral(u"a\uFFFD"));
  // A lead byte followed by CR: the CR survives, so line ends stay intact.
  EXPECT_EQ(DecodeCp932("\x82\r\n"), QStringLiteral(u"\uFFFD\r\n"));
}

TEST(Cp932, CharactersWithoutACodeBecomeQuestionMarks) {
  EXPECT_EQ(EncodeCp932(u"a\u00E9b"), "a?b");
  EXPECT_EQ(EncodeCp932(QString::fromUtf8("x\xF0\x9F\x98\x80y")), "x?y");  // one "?" per emoji
  EXPECT_EQ(EncodeCp932(u""), "");
  // Tag characters (U+E0001, U+E0041, U+E007F), which iconv would drop.
  EXPECT_EQ(EncodeCp932(u"a\U000E0001b\U000E0041\U000E007Fc"), "a?b??c");
}

}  // namespace
}  // namespace romaflux
