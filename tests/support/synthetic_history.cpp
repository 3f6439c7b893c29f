/*
 * Writes a history file whose sessions differ only in their kana rows, for callers that need exact
 * kana totals. Both convenience methods expand their input into one list of rows per session and
 * hand it to the last AddSessions, which inserts everything in a single transaction. Failures to
 * open, begin, insert or commit are thrown as runtime_error.
 */
#include "tests/support/synthetic_history.h"

#include <atomic>
#include <stdexcept>

#include <QSqlQuery>
#include <QVariant>

#include "history/history_schema.h"

namespace romaflux::testing {

namespace {

// Numbers the connections, so that several histories can be open at once.
std::atomic<int> connections{0};

void Exec(QSqlQuery& query) {
  if (!query.exec()) throw std::runtime_error("a synthetic history row was refused");
}

// Splits total without losing the remainder: 10 over 4 sessions gives 3, 3, 2, 2. count must not
// be zero.
int Share(int total, int count, int session) {
  return total / count + (session < total % count ? 1 : 0);
}

}  // namespace

SyntheticHistory::SyntheticHistory(const QString& path)
    : name_(QStringLiteral("synthetic-history-%1").arg(connections++)) {
  db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
  db_.setDatabaseName(path);
  if (!db_.open() || !CreateHistorySchema(db_)) {
    throw std::runtime_error("no synthetic history");
  }
}

SyntheticHistory::~SyntheticHistory() {
  db_.close();
  // The member is itself a handle on the connection and must let go before removeDatabase.
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(name_);
}

void SyntheticHistory::AddSessions(int count, const std::vector<KanaRow>& rows) {
  AddSessions(std::vector<std::vector<KanaRow>>(static_cast<std::size_t>(count), rows));
}

// Typed, Missed and Ms are split separately. A total below count leaves later sessions with zeros,
// yet their rows are still written.
void SyntheticHistory::AddSpread(int count, const std::vector<KanaRow>& totals) {
  std::vector<std::vector<KanaRow>> sessions(static_cast<std::size_t>(count));
  for (int s = 0; s < count; ++s) {
    for (const KanaRow& row : totals) {
      sessions[static_cast<std::size_t>(s)].push_back({row.Kana, Share(row.Typed, count, s),
                                                       Share(row.Missed, count, s),
                                                       Share(row.Ms, count, s)});
    }
  }
  AddSessions(sessions);
}

void SyntheticHistory::AddSessions(const std::vector<std::vector<KanaRow>>& sessions) {
  if (!db_.transaction()) throw std::runtime_error("no transaction");
  QSqlQuery session(db_);
  QSqlQuery kana(db_);
  // The statements follow from the schema's one table of columns.
  session.prepare(InsertStatement(SessionsTable(), {QStringLiteral("started"),
                                                    QStringLiteral("mode"),
                                                    QStringLiteral("set_title")}));
  // Prepared once and executed for each row; the values below are bound in the schema's column
  // order.
  kana.prepare(InsertStatement(KanaStatsTable(), ColumnNames(KanaStatsTable())));
  for (const std::vector<KanaRow>& rows : sessions) {
    session.addBindValue(QStringLiteral("2026-12-20T10:00:00Z"));
    session.addBindValue(QStringLiteral("custom"));
    session.addBindValue(QStringLiteral("t"));
    Exec(session);
    // Read before any kana row goes in, because SQLite keeps the last insert id per connection,
    // not per statement.
    const QVariant id = session.lastInsertId();
    for (const KanaRow& row : rows) {
      kana.addBindValue(id);
      kana.addBindValue(row.Kana);
      kana.addBindValue(row.Typed);
      kana.addBindValue(row.Missed);
      kana.addBindValue(row.Ms);
      Exec(kana);
    }
  }
  if (!db_.commit()) throw std::runtime_error("no commit");
}

}  // namespace romaflux::testing
