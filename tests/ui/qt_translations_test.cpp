#include "ui/qt_translations.h"

#include <gtest/gtest.h>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>

#include "tests/ui/window_fixture.h"

namespace romaflux {
namespace {

using QtTranslations = testing::WindowTest;

// Qt's standard buttons speak Japanese while the catalogue is installed, and
// English again once it is gone.
TEST_F(QtTranslations, StandardButtonsSpeakJapaneseWhileInstalled) {
  const auto caption = [] {
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    return buttons.button(QDialogButtonBox::Cancel)->text();
  };
  ASSERT_EQ(caption(), QStringLiteral("Cancel"));
  {
    const std::unique_ptr<QTranslator> installed = InstallQtTranslations();
    ASSERT_NE(installed, nullptr) << "Debian's qt6-translations-l10n is missing";
    EXPECT_EQ(caption(), QStringLiteral(u"キャンセル"));
  }
  EXPECT_EQ(caption(), QStringLiteral("Cancel"));
}

}  // namespace
}  // namespace romaflux
