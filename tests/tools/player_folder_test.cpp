// The built game run as an ordinary player from a program folder it cannot
// write: its files go to the player's data folder, created on the first run,
// byte for byte as they would be in the program folder, and the program
// folder is left as it was. A writable folder keeps them as before. The
// session played is in the history there.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include "tests/support/game_folder_checks.h"
#include "tests/support/history_checks.h"
#include "tests/support/player_run.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

using testing::PlayerHome;

// Runs built programs from a temporary program folder and compares what lands there with what
// lands in the player's home. The fixture copies the game, its sets and a helper, opens the folder
// for reading and takes a snapshot; each test then starts one program through RunAsPlayer and
// reads the files back. Two tests require the snapshot to be unchanged, while the third first
// makes the folder writable and requires that no data home appears. The helper prints two numbers
// for the ranking it saved, and the expected ranking bytes and history row are built from them.
const QString kName = QStringLiteral(u"たろう");

// Mode, player and score of each recorded session, one line each.
QString SessionsIn(const QString& path) {
  QStringList rows;
  {
    // The connection and the query live in this inner block so that both are destroyed before
    // removeDatabase, which Qt requires of a connection that is no longer in use.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("s"));
    db.setDatabaseName(path);
    QSqlQuery query(db);
    // A history that cannot be opened or queried leaves the rows empty, so the caller's comparison
    // fails instead of this function.
    if (db.open() && query.exec(QStringLiteral("SELECT mode, player, score FROM sessions"))) {
      while (query.next()) {
        rows << QStringLiteral("%1|%2|%3")
                    .arg(query.value(0).toString(), query.value(1).toString(),
                         query.value(2).toString());
      }
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("s"));
  // There is no line end after the last row, so one session equals its bare line and a second one
  // would break the comparison.
  return rows.join(u'\n');
}

class PlayerFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = testing::PlayerRunUnavailable();
    // A skip in SetUp also keeps the test body from running, so no test sees a half-filled program
    // folder.
    if (!why.empty()) GTEST_SKIP() << why;
    const QDir bin(QStringLiteral(ROMAFLUX_BINARY_DIR "/bin"));
    for (const QString& name : bin.entryList({QStringLiteral("romaflux"), QStringLiteral("Words"),
                                              QStringLiteral("*.RXW")},
                                             QDir::Files)) {
      ASSERT_TRUE(QFile::copy(bin.filePath(name), program.File(name))) << name.toStdString();
    }
    // The helper gets a fixed name beside the game, the one the ranking tests start.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ROMAFLUX_GAME_HELPER),
                            program.File(QStringLiteral("game_helper"))));
    testing::OpenForReading(program.Path());
    // The snapshot comes after the last copy and the change of access, so that the fixture's own
    // work does not count as a change by the game.
    before = testing::Snapshot(program.Path());
  }

  // The condition given to RunAsPlayer for the first run. A missing file has size 0 in QFileInfo,
  // so it counts as not yet written, just like a partly written one. Keys.RXC is only asked to
  // exist, since it may rightly be empty.
  bool FirstRunFilesWritten(const QString& folder) const {
    for (const char* name : {"RX1.LK", "RX2.LK", "RX3.LK"}) {
      if (QFileInfo(folder + QLatin1Char('/') + QLatin1String(name)).size() !=
          static_cast<qint64>(testing::kNoEntryBlock.size())) {
        return false;
      }
    }
    return QFileInfo::exists(folder + QStringLiteral("/Keys.RXC"));
  }

  testing::TempFolder program;
  PlayerHome home;
  std::map<QString, QString> before;
};

TEST_F(PlayerFolder, FirstRunCreatesTheFilesInTheDataFolderOnly) {
  const auto outcome = testing::RunAsPlayer(program.File(QStringLiteral("romaflux")), {}, home,
                                            [&] { return FirstRunFilesWritten(home.GameFolder()); });
  ASSERT_EQ(outcome.status, 0) << outcome.error.toStdString();
  // The whole list is compared, so a history or settings file appearing on a mere first run fails
  // here.
  EXPECT_EQ(home.GameFiles(), (QStringList{QStringLiteral("Keys.RXC"), QStringLiteral("RX1.LK"),
                                           QStringLiteral("RX2.LK"), QStringLiteral("RX3.LK")}));
  for (const auto& [name, bytes] : testing::FirstRunFiles()) {
    EXPECT_EQ(home.Read(name), bytes) << name.toStdString();
  }
  EXPECT_EQ(testing::Snapshot(program.Path()), before);
}

TEST_F(PlayerFolder, ASavedRankingGoesToTheDataFolderOnly) {
  const auto outcome =
      testing::RunAsPlayer(program.File(QStringLiteral("game_helper")), {kName}, home);
  ASSERT_EQ(outcome.status, 0) << outcome.error.toStdString();
  // Output such as "1200 3" splits into "1200" and "3"; the first must then stand in the history
  // row as "ranking|たろう|1200".
  const QStringList saved = outcome.out.trimmed().split(QLatin1Char(' '));
  ASSERT_EQ(saved.size(), 2) << outcome.out.toStdString();
  // toLong gives 0 for text that is not a number, so this refuses unreadable output as well as a
  // zero score.
  EXPECT_GT(saved[0].toLong(), 0);

  // The settings file remembers the name of the game started.
  EXPECT_EQ(home.GameFiles(), (QStringList{QStringLiteral("History.sqlite"),
                                           QStringLiteral("Keys.RXC"), QStringLiteral("RX1.LK"),
                                           QStringLiteral("RX2.LK"), QStringLiteral("RX3.LK"),
                                           QStringLiteral("Romaflux.ini")}));
  EXPECT_EQ(home.Read(QStringLiteral("Romaflux.ini")),
            "AnySpelling=0\r\nLastName=" + kName.toStdString() + "\r\n");
  EXPECT_EQ(home.Read(QStringLiteral("Keys.RXC")), std::string());
  const QString history = home.GameFolder() + QStringLiteral("/History.sqlite");
  EXPECT_TRUE(testing::HistoryProblems(history).empty());
  EXPECT_EQ(SessionsIn(history), QStringLiteral(u"ranking|たろう|%1").arg(saved[0]));
  EXPECT_EQ(home.Read(QStringLiteral("RX1.LK")),
            testing::RankingFileBytes(kName, saved[0].toLong(), saved[1].toLong()));
  // One saved ranking fills RX1.LK alone; the other two keep the block of a file without entries.
  EXPECT_EQ(home.Read(QStringLiteral("RX2.LK")), testing::kNoEntryBlock);
  EXPECT_EQ(home.Read(QStringLiteral("RX3.LK")), testing::kNoEntryBlock);
  EXPECT_EQ(testing::Snapshot(program.Path()), before);
}

TEST_F(PlayerFolder, AWritableProgramFolderKeepsTheFilesBesideTheGame) {
  // This undoes the fixture's read-only state for the player. The snapshot is not compared in this
  // test, since new files are expected in the program folder.
  testing::GiveToNobody(program.Path());
  const auto outcome =
      testing::RunAsPlayer(program.File(QStringLiteral("game_helper")), {kName}, home);
  ASSERT_EQ(outcome.status, 0) << outcome.error.toStdString();
  const QStringList saved = outcome.out.trimmed().split(QLatin1Char(' '));
  ASSERT_EQ(saved.size(), 2) << outcome.out.toStdString();
  EXPECT_EQ(program.Read(QStringLiteral("Keys.RXC")), std::string());
  EXPECT_EQ(program.Read(QStringLiteral("RX1.LK")),
            testing::RankingFileBytes(kName, saved[0].toLong(), saved[1].toLong()));
  EXPECT_EQ(program.Read(QStringLiteral("RX3.LK")), testing::kNoEntryBlock);
  // The data home itself is checked, not the game's folder in it, so even an empty one left behind
  // fails.
  EXPECT_FALSE(QFileInfo::exists(home.DataHome())) << "no data folder is made";
}

}  // namespace
}  // namespace romaflux
