// The Debian package as built by tools/package.sh (the test fixture builds
// it first): its control fields, where its files go, the desktop and
// AppStream files passing their validators, and the game run from the
// unpacked tree as an ordinary player would run it once installed. Nothing
// is installed on this machine.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "tests/support/game_folder_checks.h"
#include "tests/support/player_run.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

struct Ran {
  int status;
  QString out;
};

Ran RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  if (!process.waitForFinished(60000)) return {-1, QStringLiteral("did not end")};
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
          QString::fromUtf8(process.readAll())};
}

QString PackagePath() {
  const QStringList found = QDir(QStringLiteral(ROMAFLUX_PACKAGE_DIR))
                                .entryList({QStringLiteral("romaflux_*.deb")}, QDir::Files);
  return found.size() == 1 ? QStringLiteral(ROMAFLUX_PACKAGE_DIR "/") + found[0] : QString();
}

// Width and height from a PNG file's header.
std::pair<int, int> PngSize(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {0, 0};
  const QByteArray head = file.read(24);
  if (head.size() < 24 || !head.startsWith("\x89PNG")) return {0, 0};
  const auto word = [&](int at) {
    int value = 0;
    for (int i = 0; i < 4; ++i) value = value * 256 + static_cast<unsigned char>(head[at + i]);
    return value;
  };
  return {word(16), word(20)};
}

class DebianPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    deb = PackagePath();
    ASSERT_FALSE(deb.isEmpty()) << "no single package in " ROMAFLUX_PACKAGE_DIR;
    const Ran unpack = RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root.Path()});
    ASSERT_EQ(unpack.status, 0) << unpack.out.toStdString();
  }
  QString Field(const char* name) {
    return RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QString::fromLatin1(name)})
        .out.trimmed();
  }
  QString In(const char* path) const { return root.File(QString::fromLatin1(path)); }

  QString deb;
  testing::TempFolder root;
};

TEST_F(DebianPackage, ControlFieldsNameTheGameAndItsComputedDependencies) {
  const Ran arch = RunTool(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
  EXPECT_EQ(Field("Package"), QStringLiteral("romaflux"));
  EXPECT_EQ(Field("Version"), QStringLiteral(ROMAFLUX_VERSION));
  EXPECT_EQ(Field("Architecture"), arch.out.trimmed());
  EXPECT_EQ(Field("Section"), QStringLiteral("games"));
  EXPECT_EQ(Field("Priority"), QStringLiteral("optional"));
  EXPECT_FALSE(Field("Maintainer").isEmpty());
  EXPECT_TRUE(Field("Description").startsWith(QStringLiteral("typing practice")));

  // From dpkg-shlibdeps: the libraries the binary links, with versions.
  const QStringList depends = Field("Depends").split(QStringLiteral(", "));
  EXPECT_TRUE(depends.contains(QStringLiteral("fonts-ipafont-gothic"))) << Field("Depends").toStdString();
  // Qt Charts comes from the statistics window's module, which only it loads.
  for (const char* library : {"libqt6widgets6 (", "libqt6gui6 (", "libqt6core6 (", "libc6 (",
                              "libstdc++6 (", "libqt6charts6 ("}) {
    EXPECT_EQ(depends.filter(QString::fromLatin1(library)).size(), 1)
        << library << " in " << Field("Depends").toStdString();
  }
  EXPECT_TRUE(depends.filter(QStringLiteral("libgtest")).isEmpty());
  EXPECT_TRUE(depends.filter(QStringLiteral("libqt6test")).isEmpty());
}

TEST_F(DebianPackage, FilesGoWhereASystemLooksForThem) {
  const QFileInfo command(In("usr/bin/romaflux"));
  ASSERT_TRUE(command.isSymLink());
  EXPECT_EQ(command.symLinkTarget(), QFileInfo(In("usr/lib/romaflux/romaflux")).absoluteFilePath());
  EXPECT_TRUE(QFileInfo(In("usr/lib/romaflux/romaflux")).isExecutable());
  for (const char* path : {"usr/lib/romaflux/Words", "usr/lib/romaflux/Food.RXW",
                           "usr/lib/romaflux/romaflux_charts.so",
                           "usr/share/applications/romaflux.desktop",
                           "usr/share/metainfo/org.romaflux.romaflux.metainfo.xml",
                           "usr/share/icons/hicolor/scalable/apps/romaflux.svg",
                           "usr/share/doc/romaflux/README.md"}) {
    EXPECT_TRUE(QFileInfo(In(path)).isFile()) << path;
  }
  for (int size : {64, 256}) {
    const QString icon = root.File(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/romaflux.png").arg(size));
    EXPECT_EQ(PngSize(icon), std::make_pair(size, size)) << icon.toStdString();
  }
  EXPECT_EQ(QDir(In("usr")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
            (QStringList{QStringLiteral("bin"), QStringLiteral("lib"), QStringLiteral("share")}));
  EXPECT_EQ(QDir(root.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("usr")});
  // Nothing of the build's tests or tools rides along.
  const QStringList bin = QDir(In("usr/bin")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  for (const QString& name : bin) {
    EXPECT_TRUE(name == QStringLiteral("romaflux") || name == QStringLiteral("romaflux-sets"))
        << name.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(In("usr/lib/romaflux/romaflux.desktop")));

  // The set tool is a command of its own; the course's Japanese file names
  // arrive intact.
  EXPECT_TRUE(QFileInfo(In("usr/bin/romaflux-sets")).isExecutable());
  EXPECT_FALSE(QFileInfo(In("usr/bin/romaflux-sets")).isSymLink());
  EXPECT_TRUE(QFileInfo(root.File(QStringLiteral(u"usr/lib/romaflux/01-あ行.RXW"))).isFile());
}

TEST_F(DebianPackage, TheUnpackedSetToolChecksThePackagedSets) {
  const QStringList sets = QDir(In("usr/lib/romaflux")).entryList({QStringLiteral("*.RXW")});
  ASSERT_GE(sets.size(), 4);
  QStringList arguments{QStringLiteral("check")};
  for (const QString& name : sets) arguments << In("usr/lib/romaflux") + QLatin1Char('/') + name;
  arguments << In("usr/lib/romaflux/Words");
  const Ran check = RunTool(In("usr/bin/romaflux-sets"), arguments);
  EXPECT_EQ(check.status, 0) << check.out.toStdString();
}

TEST_F(DebianPackage, DesktopEntryAndMetainfoPassTheirValidators) {
  for (const char* tool : {"desktop-file-validate", "appstreamcli"}) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) << tool;
  }
  const QString desktop = In("usr/share/applications/romaflux.desktop");
  const Ran entry = RunTool(QStringLiteral("desktop-file-validate"), {desktop});
  EXPECT_EQ(entry.status, 0) << entry.out.toStdString();
  EXPECT_FALSE(entry.out.contains(QStringLiteral("error:"))) << entry.out.toStdString();
  EXPECT_FALSE(entry.out.contains(QStringLiteral("warning:"))) << entry.out.toStdString();
  const Ran meta =
      RunTool(QStringLiteral("appstreamcli"),
          {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--strict"),
           In("usr/share/metainfo/org.romaflux.romaflux.metainfo.xml")});
  EXPECT_EQ(meta.status, 0) << meta.out.toStdString();

  QFile entryFile(desktop);
  ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
  const QString entryText = QString::fromUtf8(entryFile.readAll());
  EXPECT_TRUE(entryText.contains(QStringLiteral("\nExec=romaflux\n")));
  EXPECT_TRUE(entryText.contains(QStringLiteral("\nIcon=romaflux\n")));
  QFile metaFile(In("usr/share/metainfo/org.romaflux.romaflux.metainfo.xml"));
  ASSERT_TRUE(metaFile.open(QIODevice::ReadOnly));
  const QString metaText = QString::fromUtf8(metaFile.readAll());
  for (const char* part : {"<launchable type=\"desktop-id\">romaflux.desktop</launchable>",
                           "<binary>romaflux</binary>", "<content_rating type=\"oars-1.1\"",
                           "<screenshot type=\"default\">", "/screenshots/mode-selection.png</image>",
                           "<release version=\"" ROMAFLUX_VERSION "\""}) {
    EXPECT_TRUE(metaText.contains(QString::fromLatin1(part))) << part;
  }
}

TEST_F(DebianPackage, TheUnpackedGameKeepsEachPlayersFilesInTheirDataFolder) {
  const std::string why = testing::PlayerRunUnavailable();
  if (!why.empty()) GTEST_SKIP() << why;
  testing::OpenForReading(root.Path());
  testing::PlayerHome home;
  const QString game = In("usr/bin/romaflux");

  const auto version = testing::RunAsPlayer(game, {QStringLiteral("--version")}, home);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, QStringLiteral("romaflux " ROMAFLUX_VERSION "\n"));
  EXPECT_FALSE(QFileInfo::exists(home.DataHome())) << "--version writes nothing";

  // First run: the player's folder is made and holds the fresh files.
  auto before = testing::Snapshot(root.Path());
  const auto first = testing::RunAsPlayer(game, {}, home, [&] {
    return QFileInfo(home.GameFolder() + QStringLiteral("/RX3.LK")).size() ==
           static_cast<qint64>(testing::kNoEntryBlock.size());
  });
  ASSERT_EQ(first.status, 0) << first.error.toStdString();
  for (const auto& [name, bytes] : testing::FirstRunFiles()) {
    EXPECT_EQ(home.Read(name), bytes) << name.toStdString();
  }
  EXPECT_EQ(testing::Snapshot(root.Path()), before);

  // A saved ranking game on the packaged program folder and its Words.
  ASSERT_TRUE(QFile::copy(QStringLiteral(ROMAFLUX_GAME_HELPER), In("usr/lib/romaflux/game_helper")));
  before = testing::Snapshot(root.Path());
  const auto played =
      testing::RunAsPlayer(In("usr/lib/romaflux/game_helper"), {QStringLiteral("P")}, home);
  ASSERT_EQ(played.status, 0) << played.error.toStdString();
  const QStringList saved = played.out.trimmed().split(QLatin1Char(' '));
  ASSERT_EQ(saved.size(), 2) << played.out.toStdString();
  const std::string firstPlace =
      testing::RankingFileBytes(QStringLiteral("P"), saved[0].toLong(), saved[1].toLong());
  EXPECT_EQ(home.Read(QStringLiteral("RX1.LK")), firstPlace);
  EXPECT_EQ(home.Read(QStringLiteral("RX2.LK")), testing::kNoEntryBlock);
  EXPECT_EQ(testing::Snapshot(root.Path()), before);
}

}  // namespace
}  // namespace romaflux
