#include "history/history_schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace romaflux {

namespace {

// Key and kana rows belong to their session and go with it.
constexpr const char* kStatements[] = {
    "CREATE TABLE sessions("
    "id INTEGER PRIMARY KEY,"
    "started TEXT NOT NULL DEFAULT '',"
    "mode TEXT NOT NULL DEFAULT 'custom',"
    "set_title TEXT NOT NULL DEFAULT '',"
    "player TEXT NOT NULL DEFAULT '',"
    "score INTEGER NOT NULL DEFAULT 0,"
    "typed INTEGER NOT NULL DEFAULT 0,"
    "correct INTEGER NOT NULL DEFAULT 0,"
    "max_combo INTEGER NOT NULL DEFAULT 0,"
    "seconds REAL NOT NULL DEFAULT 0,"
    "gave_up INTEGER NOT NULL DEFAULT 0,"
    "any_spelling INTEGER NOT NULL DEFAULT 0,"
    "set_file TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE key_stats("
    "session_id INTEGER NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,"
    "key TEXT NOT NULL DEFAULT '',"
    "presses INTEGER NOT NULL DEFAULT 0,"
    "misses INTEGER NOT NULL DEFAULT 0,"
    "ms INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE kana_stats("
    "session_id INTEGER NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,"
    "kana TEXT NOT NULL DEFAULT '',"
    "typed INTEGER NOT NULL DEFAULT 0,"
    "missed INTEGER NOT NULL DEFAULT 0,"
    "ms INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX key_stats_session ON key_stats(session_id)",
    "CREATE INDEX kana_stats_session ON kana_stats(session_id)",
};

}  // namespace

// The statements have no IF NOT EXISTS, so a database that already holds one of these tables fails
// here and keeps what it had.
bool CreateHistorySchema(QSqlDatabase& db) {
  // When no transaction can be started nothing has run yet, so there is nothing to roll back.
  if (!db.transaction()) return false;
  QSqlQuery query(db);
  for (const char* statement : kStatements) {
    if (!query.exec(QString::fromLatin1(statement))) {
      db.rollback();
      return false;
    }
  }
  // SQLite takes user_version inside the transaction, so it commits with the tables.
  if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(kHistorySchemaVersion))) {
    db.rollback();
    return false;
  }
  // A write error can first show at the commit, so its result decides the return value.
  return db.commit();
}

}  // namespace romaflux
