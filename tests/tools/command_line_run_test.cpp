// The built game answers its command line before it needs a display: run
// with no display at all, anything that tried to open a window would fail.
#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace romaflux {
namespace {

struct GameRun {
  int status;
  QString out;
  QString error;
};

GameRun RunGame(const QStringList& arguments) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  // Qt, once it runs, would warn of a missing runtime folder.
  static const QTemporaryDir runtime;
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  QProcess game;
  game.setProcessEnvironment(env);
  game.start(QStringLiteral(ROMAFLUX_BINARY_DIR "/bin/romaflux"), arguments);
  if (!game.waitForFinished(30000)) {
    game.kill();
    game.waitForFinished();
    return {-1, {}, QStringLiteral("did not end")};
  }
  return {game.exitStatus() == QProcess::NormalExit ? game.exitCode() : -2,
          QString::fromUtf8(game.readAllStandardOutput()),
          QString::fromUtf8(game.readAllStandardError())};
}

const QString kUsage = QStringLiteral("usage: romaflux [QT-OPTION...] [--help | --version]\n");

TEST(CommandLineRun, EachArgumentListEndsWithoutAWindow) {
  struct Case {
    QStringList arguments;
    int status;
    QString out;    // how stdout begins; nothing at all when empty
    QString error;  // exact
  };
  const Case cases[] = {
      {{QStringLiteral("--version")}, 0, QStringLiteral("romaflux " ROMAFLUX_VERSION "\n"), {}},
      {{QStringLiteral("--help")}, 0, kUsage, {}},
      {{QStringLiteral("-h")}, 0, kUsage, {}},
      {{QStringLiteral("--play")}, 2, {},
       QStringLiteral("romaflux: unexpected argument '--play'\n") + kUsage},
      {{QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("--help")}, 0, kUsage,
       {}},
      {{QStringLiteral("-platform")}, 2, {},
       QStringLiteral("romaflux: option '-platform' needs a value\n") + kUsage},
      // Qt takes the platform (on xcb without a display it would fail) and
      // leaves an X11 option, which is then unexpected.
      {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-geometry"),
        QStringLiteral("1x1")},
       2,
       {},
       QStringLiteral("romaflux: unexpected argument '-geometry'\n") + kUsage},
      {{QStringLiteral("--version"), QStringLiteral("--help")}, 2, {},
       QStringLiteral("romaflux: unexpected argument '--help'\n") + kUsage},
  };
  for (const Case& c : cases) {
    const GameRun run = RunGame(c.arguments);
    const std::string shown = c.arguments.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(run.status, c.status) << shown << "\n" << run.error.toStdString();
    EXPECT_TRUE(run.out.startsWith(c.out)) << shown << "\n" << run.out.toStdString();
    if (c.out.isEmpty()) {
      EXPECT_EQ(run.out, QString()) << shown;
    }
    EXPECT_EQ(run.error, c.error) << shown;
  }
}

TEST(CommandLineRun, WithoutArgumentsTheGameNeedsADisplay) {
  // The counterpart of the table: the same environment does stop a game that
  // goes on to open its windows, so the table's clean ends mean something.
  const GameRun run = RunGame({});
  EXPECT_NE(run.status, 0);
  EXPECT_TRUE(run.error.contains(QStringLiteral("display"), Qt::CaseInsensitive))
      << run.error.toStdString();
}

}  // namespace
}  // namespace romaflux
