#include "tests/support/history_file.h"

#include <stdexcept>
#include <string>

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>

#include "core/files.h"
#include "history/history_schema.h"

namespace romaflux::testing {

namespace {

// Null strings would be NULLs, which the schema refuses.
QString NotNull(const QString& text) {
  return text.isNull() ? QStringLiteral("") : text;
}

[[noreturn]] void Fail(const QString& what, const QSqlError& error) {
  throw std::runtime_error((what + QStringLiteral(": ") + error.text()).toStdString());
}

}  // namespace

HistoryFile::HistoryFile(const QString& folder)
    : path_(JoinPath(folder, QString::fromUtf16(kHistoryFileName))) {
  static QAtomicInt made;
  connection_ = QStringLiteral("test-history-%1").arg(made.fetchAndAddRelaxed(1));
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
  db.setDatabaseName(path_);
  if (!db.open()) Fail(QStringLiteral("open ") + path_, db.lastError());
  if (!CreateHistorySchema(db)) Fail(QStringLiteral("schema"), db.lastError());
}

HistoryFile::~HistoryFile() {
  Close();
}

void HistoryFile::Close() {
  if (connection_.isEmpty()) return;
  QSqlDatabase::database(connection_, false).close();
  QSqlDatabase::removeDatabase(connection_);
  connection_.clear();
}

QSqlDatabase HistoryFile::Db() const {
  return QSqlDatabase::database(connection_, false);
}

void HistoryFile::Exec(const QString& sql, const QVariantList& values) {
  QSqlQuery query(Db());
  if (!query.prepare(sql)) Fail(sql, query.lastError());
  for (const QVariant& value : values) query.addBindValue(value);
  if (!query.exec()) Fail(sql, query.lastError());
}

std::int64_t HistoryFile::AddSession(const SessionRow& row) {
  QSqlQuery query(Db());
  query.prepare(QStringLiteral(
      "INSERT INTO sessions(started, mode, set_title, player, score, typed, correct, max_combo,"
      " seconds, gave_up, any_spelling) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  for (const QVariant& value : QVariantList{
           NotNull(row.Started), NotNull(row.Mode), NotNull(row.SetTitle), NotNull(row.Player),
           qint64(row.Score), qint64(row.Typed), qint64(row.Correct), qint64(row.MaxCombo),
           row.Seconds, row.GaveUp ? 1 : 0, row.AnySpelling ? 1 : 0}) {
    query.addBindValue(value);
  }
  if (!query.exec()) Fail(QStringLiteral("insert session"), query.lastError());
  return query.lastInsertId().toLongLong();
}

void HistoryFile::AddKey(std::int64_t session, const QString& key, std::int64_t presses,
                         std::int64_t misses, std::int64_t ms) {
  Exec(QStringLiteral("INSERT INTO key_stats(session_id, key, presses, misses, ms)"
                      " VALUES (?, ?, ?, ?, ?)"),
       {qint64(session), key, qint64(presses), qint64(misses), qint64(ms)});
}

void HistoryFile::AddKana(std::int64_t session, const QString& kana, std::int64_t typed,
                          std::int64_t missed, std::int64_t ms) {
  Exec(QStringLiteral("INSERT INTO kana_stats(session_id, kana, typed, missed, ms)"
                      " VALUES (?, ?, ?, ?, ?)"),
       {qint64(session), kana, qint64(typed), qint64(missed), qint64(ms)});
}

bool HistoryFile::Begin() {
  return Db().transaction();
}
bool HistoryFile::Commit() {
  return Db().commit();
}

bool WritableHistory::Clear() {
  ++clears_;
  if (!writable_) return false;
  QSqlDatabase db = file_.Db();
  if (!db.transaction()) return false;
  QSqlQuery query(db);
  for (const char* table : {"key_stats", "kana_stats", "sessions"}) {
    if (!query.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)))) {
      db.rollback();
      return false;
    }
  }
  return db.commit();
}

}  // namespace romaflux::testing
