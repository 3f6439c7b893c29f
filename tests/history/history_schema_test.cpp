// The history's schema on a real SQLite file: the version, and rows written
// with only the columns players' tools know.
#include <gtest/gtest.h>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include "history/history_schema.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

TEST(HistorySchema, ANewFileGetsTheTablesAndTheVersionAndTakesRowsOfTheListedColumns) {
  testing::TempFolder folder;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("t"));
    db.setDatabaseName(folder.File(QStringLiteral("History.sqlite")));
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(CreateHistorySchema(db));
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA user_version")) && query.next());
    EXPECT_EQ(query.value(0).toInt(), kHistorySchemaVersion);
    EXPECT_TRUE(query.exec(QStringLiteral(
        "INSERT INTO sessions(id, started, mode, set_title, player, score, typed, correct,"
        " max_combo, seconds, gave_up, any_spelling) VALUES"
        " (1, '2026-12-20T10:00:00Z', 'ranking', 'Words', 'a', 5, 10, 9, 4, 120.0, 0, 0)")));
    EXPECT_TRUE(query.exec(QStringLiteral(
        "INSERT INTO key_stats(session_id, key, presses, misses, ms) VALUES (1, 'k', 3, 1, 400)")));
    EXPECT_TRUE(query.exec(QStringLiteral(
        "INSERT INTO kana_stats(session_id, kana, typed, missed, ms) VALUES (1, 'か', 2, 1, 500)")));
    // A second creation on the same file fails and changes nothing.
    EXPECT_FALSE(CreateHistorySchema(db));
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT count(*) FROM sessions")) && query.next());
    EXPECT_EQ(query.value(0).toInt(), 1);
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("t"));
}

}  // namespace
}  // namespace romaflux
