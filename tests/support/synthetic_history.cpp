#include "tests/support/synthetic_history.h"

#include <atomic>
#include <stdexcept>

#include <QSqlQuery>
#include <QVariant>

#include "history/history_schema.h"

namespace romaflux::testing {

namespace {

std::atomic<int> connections{0};

void Exec(QSqlQuery& query) {
  if (!query.exec()) throw std::runtime_error("a synthetic history row was refused");
}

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
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(name_);
}

void SyntheticHistory::AddSessions(int count, const std::vector<KanaRow>& rows) {
  std::vector<KanaRow> totals;
  for (const KanaRow& row : rows) {
    totals.push_back({row.Kana, row.Typed * count, row.Missed * count, row.Ms * count});
  }
  AddSpread(count, totals);
}

void SyntheticHistory::AddSpread(int count, const std::vector<KanaRow>& totals) {
  if (!db_.transaction()) throw std::runtime_error("no transaction");
  QSqlQuery session(db_);
  QSqlQuery kana(db_);
  session.prepare(
      QStringLiteral("INSERT INTO sessions(started, mode, set_title) VALUES "
                     "('2026-12-20T10:00:00Z', 'custom', 't')"));
  kana.prepare(QStringLiteral(
      "INSERT INTO kana_stats(session_id, kana, typed, missed, ms) VALUES (?, ?, ?, ?, ?)"));
  for (int s = 0; s < count; ++s) {
    Exec(session);
    const QVariant id = session.lastInsertId();
    for (const KanaRow& row : totals) {
      kana.addBindValue(id);
      kana.addBindValue(row.Kana);
      kana.addBindValue(Share(row.Typed, count, s));
      kana.addBindValue(Share(row.Missed, count, s));
      kana.addBindValue(Share(row.Ms, count, s));
      Exec(kana);
    }
  }
  if (!db_.commit()) throw std::runtime_error("no commit");
}

}  // namespace romaflux::testing
