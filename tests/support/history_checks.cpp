/*
 * Makes up session records and checks a stored history with plain SQL. Both halves rest on one
 * sum: SampleRecord adds its totals up from the key rows it creates, and HistoryProblems works the
 * same sum out again from the stored rows. The check goes from the file's integrity to its tables
 * and then to its rows, collecting problems instead of stopping at the first.
 */
#include "tests/support/history_checks.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace romaflux::testing {

SessionRecord SampleRecord(unsigned variant) {
  SessionRecord record;
  record.Started = QDateTime(QDate(2026, 12, 20), QTime(10, 0), Qt::UTC).addSecs(variant);
  record.Ranking = variant % 2 == 0;
  record.SetTitle = QStringLiteral(u"練習 %1").arg(variant);
  record.SetFile = QStringLiteral("Set%1.RXW").arg(variant);
  if (record.Ranking) record.Player = QStringLiteral(u"たなか");
  record.MaxCombo = 40;
  record.Seconds = 120;
  record.AnySpelling = variant % 3 == 0;
  for (int i = 0; i < 26; ++i) {
    KeyStat stat;
    stat.Key = QString(QChar(u'a' + i));
    // Presses run from 10 to 14 and misses from 0 to 2, so each key keeps a positive correct
    // count. Variant 0 gives 310 presses and 25 misses, hence 285 correct and a score of 2850.
    stat.Presses = 10 + static_cast<int>((i + variant) % 5);
    stat.Misses = static_cast<int>((i * (variant + 1)) % 3);
    stat.Ms = 150LL * stat.Presses;
    record.Typed += stat.Presses;
    record.Correct += stat.Presses - stat.Misses;
    record.Keys.push_back(stat);
  }
  for (int i = 0; i < 70; ++i) {
    record.Kana.push_back({QString(QChar(u'ぁ' + i)), 2, static_cast<int>((i + variant) % 2), 400});
  }
  record.Score = 10LL * record.Correct;
  return record;
}

std::vector<std::string> HistoryProblems(const QString& path) {
  std::vector<std::string> problems;
  const QString name = QStringLiteral("history-check");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    QSqlQuery query(db);
    // A statement that fails becomes a problem itself, and the false result keeps callers from
    // reading rows that are not there.
    const auto ask = [&](const QString& statement) {
      if (query.exec(statement)) return true;
      problems.push_back(statement.toStdString() + ": " + query.lastError().text().toStdString());
      return false;
    };
    if (!db.open()) {
      problems.push_back("cannot open: " + db.lastError().text().toStdString());
    } else if (ask(QStringLiteral("PRAGMA integrity_check"))) {
      // SQLite answers with a single row "ok" or with a row for each fault.
      while (query.next()) {
        if (query.value(0).toString() != QLatin1String("ok")) {
          problems.push_back("integrity_check: " + query.value(0).toString().toStdString());
        }
      }
      // A file whose creation was cut short holds no table yet: a history
      // not yet begun, which the game takes as it is.
      const bool begun = ask(QStringLiteral("SELECT count(*) FROM sqlite_master")) &&
                         query.next() && query.value(0).toInt() != 0;
      // Without coalesce a session with no key rows would yield NULL instead of 0, and the message
      // below would lack its number.
      if (begun &&
          ask(QStringLiteral("SELECT id, correct, (SELECT coalesce(sum(presses - misses), 0)"
                             " FROM key_stats WHERE session_id = sessions.id) FROM sessions"))) {
        while (query.next()) {
          if (query.value(1).toLongLong() != query.value(2).toLongLong()) {
            problems.push_back("session " + query.value(0).toString().toStdString() + " has " +
                               query.value(2).toString().toStdString() + " of its " +
                               query.value(1).toString().toStdString() + " correct keys");
          }
        }
      }
      for (const char* table : {"key_stats", "kana_stats"}) {
        if (begun &&
            ask(QStringLiteral("SELECT count(*) FROM %1 WHERE session_id NOT IN"
                               " (SELECT id FROM sessions)")
                    .arg(QLatin1String(table))) &&
            query.next() && query.value(0).toLongLong() != 0) {
          problems.push_back(std::string(table) + " rows without their session");
        }
      }
    }
    db.close();
  }
  // The block above has ended, so no database or query object still uses the connection; Qt warns
  // when one does.
  QSqlDatabase::removeDatabase(name);
  return problems;
}

}  // namespace romaflux::testing
