/*
 * Builds a real SQLite history through Qt SQL and fills it with rows. The constructor registers a
 * named connection, opens the file and creates the schema; later calls look the connection up by
 * that name until Close clears it. A session has to go in first, because AddSession returns the id
 * its key and kana rows carry. AddPracticeSessions drives these calls inside one transaction, and
 * WritableHistory empties the same tables over the same connection.
 */
#include "tests/support/history_file.h"

#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QAtomicInt>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include "core/files.h"
#include "history/history.h"
#include "history/history_schema.h"

namespace romaflux::testing {

namespace {

// Null strings would be NULLs, which the schema refuses.
QString NotNull(const QString& text) {
  // SessionRow's Player and SetFile start out null, so a row left at its defaults depends on this.
  return text.isNull() ? QStringLiteral("") : text;
}

[[noreturn]] void Fail(const QString& what, const QSqlError& error) {
  throw std::runtime_error((what + QStringLiteral(": ") + error.text()).toStdString());
}

}  // namespace

HistoryFile::HistoryFile(const QString& folder)
    : path_(JoinPath(folder, QString::fromLatin1(kHistoryFileName))) {
  // Shared by all instances, since addDatabase replaces an existing connection of the same name.
  // Relaxed order is enough: only the number's uniqueness matters.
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

// An empty name marks the file as closed, so the destructor's call after an explicit Close does
// nothing. The handle used for closing is a temporary that is gone before removeDatabase, which
// warns while handles remain; callers must likewise drop their copies from Db() and their queries
// first.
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
  // Every column of the schema but the id, which SQLite gives.
  const QStringList names = ColumnNames(SessionsTable()).mid(1);
  // Values are bound by position, so they must follow the schema's column order; the size check
  // notices a missing column but not two swapped ones. The qint64 casts are needed where
  // std::int64_t is long, from which QVariant's constructors are ambiguous.
  const QVariantList values = {
      NotNull(row.Started), NotNull(row.Mode),    NotNull(row.SetTitle), NotNull(row.Player),
      qint64(row.Score),    qint64(row.Typed),    qint64(row.Correct),   qint64(row.MaxCombo),
      row.Seconds,          row.GaveUp ? 1 : 0,   row.AnySpelling ? 1 : 0, NotNull(row.SetFile)};
  if (names.size() != values.size()) {
    throw std::runtime_error("SessionRow does not hold every column of the sessions table");
  }
  QSqlQuery query(Db());
  query.prepare(InsertStatement(SessionsTable(), names));
  for (const QVariant& value : values) query.addBindValue(value);
  if (!query.exec()) Fail(QStringLiteral("insert session"), query.lastError());
  return query.lastInsertId().toLongLong();
}

void HistoryFile::AddKey(std::int64_t session, const QString& key, std::int64_t presses,
                         std::int64_t misses, std::int64_t ms) {
  Exec(InsertStatement(KeyStatsTable(), ColumnNames(KeyStatsTable())),
       {qint64(session), key, qint64(presses), qint64(misses), qint64(ms)});
}

void HistoryFile::AddKana(std::int64_t session, const QString& kana, std::int64_t typed,
                          std::int64_t missed, std::int64_t ms) {
  Exec(InsertStatement(KanaStatsTable(), ColumnNames(KanaStatsTable())),
       {qint64(session), kana, qint64(typed), qint64(missed), qint64(ms)});
}

// Begin and Commit report failure by their result, unlike the row methods, which throw.
bool HistoryFile::Begin() {
  return Db().transaction();
}
bool HistoryFile::Commit() {
  return Db().commit();
}

void AddPracticeSessions(HistoryFile& file, int count) {
  static const QString kKeys = QStringLiteral("aiueokstnhmyrwgzdbpjcf");
  static const QStringList kKana =
      QStringLiteral(
          u"あ い う え お か き く け こ さ し す せ そ た ち つ て と な に ぬ ね の は ひ ふ へ "
          u"ほ "
          u"ま み む め も や ゆ よ ら り る れ ろ わ を ん が ぎ ぐ げ ご しゃ ちゅ きょ っ ー")
          .split(QLatin1Char(' '), Qt::SkipEmptyParts);
  static const QString kTitles[] = {QStringLiteral("Words"), QStringLiteral(u"食べ物"),
                                    QStringLiteral(u"旅行"), QStringLiteral(u"01-あ行"),
                                    QStringLiteral(u"短い文, 会話")};
  // The standard fixes this generator's output, and plain remainders avoid the library's
  // distributions, whose results vary between implementations. Adding or reordering a draw changes
  // all data after it.
  std::mt19937 random(20);
  QDateTime started(QDate(2025, 1, 1), QTime(9, 0), Qt::UTC);
  if (!file.Begin()) throw std::runtime_error("begin");
  for (int i = 0; i < count; ++i) {
    // Steps of 3,600 to 43,599 seconds, so start times strictly increase, by one to about twelve
    // hours.
    started = started.addSecs(3600 + static_cast<int>(random() % 40000));
    SessionRow row;
    row.Started = started.toString(Qt::ISODate);
    row.SetTitle = kTitles[random() % 5];
    // The session's key counts are its key rows' sums, as the game records them.
    std::vector<std::pair<int, int>> keys;  // presses, misses
    row.Typed = 0;
    row.Correct = 0;
    for (qsizetype k = 0; k < kKeys.size(); ++k) {
      // With 5 to 24 presses and 0 to 2 misses, a key always has at least 3 correct presses: 5
      // presses with 2 misses add 5 to Typed and 3 to Correct.
      const int presses = 5 + static_cast<int>(random() % 20);
      const int misses = static_cast<int>(random() % 3);
      keys.emplace_back(presses, misses);
      row.Typed += presses;
      row.Correct += presses - misses;
    }
    row.Score = row.Correct * 20;
    row.MaxCombo = 40;
    const std::int64_t id = file.AddSession(row);
    for (qsizetype k = 0; k < kKeys.size(); ++k) {
      const auto [presses, misses] = keys[static_cast<std::size_t>(k)];
      // The time is a total for the key, not an average: 10 presses give 1,800.
      file.AddKey(id, kKeys.at(k), presses, misses, presses * 180);
    }
    for (const QString& kana : kKana) {
      // At least 1 typed and at most 1 missed, so misses never exceed the count typed.
      const int typed = 1 + static_cast<int>(random() % 6);
      file.AddKana(id, kana, typed, static_cast<int>(random() % 2), typed * 400);
    }
  }
  if (!file.Commit()) throw std::runtime_error("commit");
}

// Counts the call even when it is refused. The deletions share a transaction, so a failure in one
// brings back the rows already deleted; sessions go last, after the rows that refer to them.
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
