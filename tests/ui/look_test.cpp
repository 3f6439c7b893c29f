#include "ui/look.h"

#include <gtest/gtest.h>
#include <QFontDatabase>
#include <QFontInfo>

#include "tests/ui/window_fixture.h"

namespace romaflux {
namespace {

struct LookTest : testing::WindowTest {};

// A font naming an absent face sends Qt to fontconfig for every script of
// every text it draws; the windows' fonts name the face that is drawn.
TEST_F(LookTest, TheWindowsFontsNameTheInstalledFaceThatIsDrawn) {
  for (const QFont& font : {MsPGothic(9), MsPGothic(9, true), MsGothic(12), DefaultWindowFont()}) {
    SCOPED_TRACE(font.family().toStdString());
    EXPECT_TRUE(QFontDatabase::hasFamily(font.family()));
    EXPECT_EQ(QFontInfo(font).family(), font.family());
  }
  EXPECT_TRUE(MsPGothic(9, true).bold());
  EXPECT_DOUBLE_EQ(MsGothic(12).pointSizeF(), 12.0);
}

// Where the faces themselves are missing (the machines the game is built
// for here), the proportional face stands in for the proportional one and the
// fixed-width for the fixed-width.
TEST_F(LookTest, EachFaceHasItsOwnKindOfStandIn) {
  const auto installed = [](const char16_t* japanese, const char* english) {
    return QFontDatabase::hasFamily(QString::fromUtf16(japanese)) ||
           QFontDatabase::hasFamily(QString::fromLatin1(english));
  };
  if (installed(u"ＭＳ Ｐゴシック", "MS PGothic") || installed(u"ＭＳ ゴシック", "MS Gothic") ||
      !QFontDatabase::hasFamily(QStringLiteral("IPAPGothic")) ||
      !QFontDatabase::hasFamily(QStringLiteral("IPAGothic"))) {
    GTEST_SKIP() << "needs the IPA fonts and no MS fonts";
  }
  EXPECT_EQ(MsPGothic(9).family(), QStringLiteral("IPAPGothic"));
  EXPECT_EQ(MsGothic(9).family(), QStringLiteral("IPAGothic"));
}

}  // namespace
}  // namespace romaflux
