// Installing makes a program folder that holds everything the game reads,
// and building the game alone makes the whole program folder.
#include <gtest/gtest.h>
#include <QFileInfo>
#include <QProcess>

#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

// Runs CMake's own install step on the build tree into an empty prefix and looks only at what
// arrives there. The tree must be built beforehand, since --install copies files and builds
// nothing.
TEST(Install, MakesASelfContainedProgramFolder) {
  testing::TempFolder folder;
  QProcess install;
  install.start(QStringLiteral(ROMAFLUX_CMAKE),
                {QStringLiteral("--install"), QStringLiteral(ROMAFLUX_BINARY_DIR),
                 QStringLiteral("--prefix"), folder.Path()});
  // False here means that CMake did not start or ran past 60 seconds. The exit code means
  // something only after a normal end, so the test stops before reading it.
  ASSERT_TRUE(install.waitForFinished(60000));
  ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

  for (const char* name : {"romaflux", "romaflux-sets", "Words", "Food.RXW", "Travel.RXW",
                           "Computer.RXW", "01-あ行.RXW", "20-短い文.RXW", "romaflux.desktop",
                           "romaflux.svg", "romaflux-256.png", "modules/romaflux_charts.so"}) {
    EXPECT_TRUE(folder.Exists(QString::fromUtf8(name))) << name;
  }
  EXPECT_TRUE(QFileInfo(folder.File(QStringLiteral("romaflux"))).isExecutable());
  EXPECT_TRUE(QFileInfo(folder.File(QStringLiteral("romaflux-sets"))).isExecutable());
  const QString entry = QString::fromUtf8(folder.Read(QStringLiteral("romaflux.desktop")));
  // The entry must carry the prefix chosen at install time: for a prefix /tmp/x the text is
  // Exec="/tmp/x/romaflux". The quotes keep a folder name with blanks in one piece.
  EXPECT_TRUE(entry.contains(QStringLiteral("Exec=\"%1/romaflux\"").arg(folder.Path())));
  EXPECT_TRUE(entry.contains(QStringLiteral("Path=%1\n").arg(folder.Path())));
  EXPECT_TRUE(entry.contains(QStringLiteral("Icon=%1/romaflux.svg").arg(folder.Path())));
}

TEST(Install, BuildingTheGameAloneBuildsTheWholeProgramFolder) {
  // Asks Ninja what the game's target needs, without building anything.
  if (QStringLiteral(ROMAFLUX_GENERATOR) != QStringLiteral("Ninja")) {
    GTEST_SKIP() << "reads Ninja's build graph";
  }
  // The inputs tool prints one path per line, relative to the build folder. After the split,
  // contains compares whole lines, so a longer path that merely ends in the name does not count.
  QProcess query;
  query.start(QStringLiteral(ROMAFLUX_MAKE_PROGRAM),
              {QStringLiteral("-C"), QStringLiteral(ROMAFLUX_BINARY_DIR), QStringLiteral("-t"),
               QStringLiteral("inputs"), QStringLiteral("romaflux")});
  ASSERT_TRUE(query.waitForFinished(60000));
  ASSERT_EQ(query.exitCode(), 0) << query.readAllStandardError().toStdString();
  const QStringList inputs = QString::fromUtf8(query.readAllStandardOutput()).split(u'\n');
  EXPECT_TRUE(inputs.contains(QStringLiteral("bin/romaflux-sets")))
      << inputs.join(u' ').toStdString();
}

}  // namespace
}  // namespace romaflux
