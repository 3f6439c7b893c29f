#include "history/history_reader.h"

#include <limits>
#include <utility>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "history/history_schema.h"

namespace romaflux {

namespace {

// The session columns the figures count; a session with any of them out of
// range is left out of the figures (the export still shows it as it is).
const QStringList& CountedSessionColumns() {
  static const QStringList kColumns = {QStringLiteral("score"), QStringLiteral("typed"),
                                       QStringLiteral("correct"), QStringLiteral("seconds")};
  return kColumns;
}

// A null QString would bind as NULL, which equals no title, not the empty one.
QVariant Bound(const QString& text) {
  return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

// The chosen sessions' ids as a subquery, with its values in order.
struct Chosen {
  QString Where;  // conditions on sessions, "1" with none
  QString Ids;    // SELECT id FROM sessions ...
  QVariantList Values;
};

Chosen Choose(const SessionChoice& choice) {
  Chosen chosen;
  QStringList terms;
  if (choice.SetTitle) {
    terms << QStringLiteral("set_title = ?");
    chosen.Values << Bound(*choice.SetTitle);
  }
  if (choice.FirstId || choice.LastId) {
    terms << QStringLiteral("id BETWEEN ? AND ?");
    chosen.Values << QVariant(qint64(choice.FirstId.value_or(std::numeric_limits<qint64>::min())))
                  << QVariant(qint64(choice.LastId.value_or(std::numeric_limits<qint64>::max())));
  }
  chosen.Where = terms.isEmpty() ? QStringLiteral("1") : terms.join(QStringLiteral(" AND "));
  chosen.Ids = QStringLiteral("SELECT id FROM sessions WHERE ") + chosen.Where;
  if (choice.Newest) {
    chosen.Ids += QStringLiteral(" ORDER BY id DESC LIMIT ?");
    chosen.Values << QVariant(*choice.Newest);
    // The newest: the sessions table's own conditions go through the subquery.
    chosen.Where = QStringLiteral("id IN (") + chosen.Ids + QLatin1Char(')');
  }
  return chosen;
}

// One prepared, bound and run statement; forward only.
class Query {
 public:
  Query(const QString& connection, const QString& sql, const QVariantList& values)
      : query_(QSqlDatabase::database(connection, false)) {
    query_.setForwardOnly(true);
    if (!QSqlDatabase::database(connection, false).isOpen()) {
      failure_ = QStringLiteral("the history is not open");
      return;
    }
    if (!query_.prepare(sql)) {
      failure_ = query_.lastError().text();
      return;
    }
    for (const QVariant& value : values) query_.addBindValue(value);
    if (!query_.exec()) failure_ = query_.lastError().text();
  }
  bool Ok() const { return failure_.isEmpty(); }
  // The next row; false at the end or on an error, which Finished() tells.
  bool Next() { return Ok() && query_.next(); }
  // After the last Next: whether every row was read.
  bool Finished() {
    if (Ok() && query_.lastError().isValid()) failure_ = query_.lastError().text();
    return Ok();
  }
  const QString& Failure() const { return failure_; }
  std::int64_t Int(int column) const { return query_.value(column).toLongLong(); }
  double Real(int column) const { return query_.value(column).toDouble(); }
  QString Text(int column) const { return query_.value(column).toString(); }
  QVariant Value(int column) const { return query_.value(column); }

 private:
  QSqlQuery query_;
  QString failure_;
};

template <typename T>
HistoryAnswer<T> Failed(const Query& query) {
  HistoryAnswer<T> answer;
  answer.Failure = query.Failure().isEmpty() ? QStringLiteral("the history could not be read")
                                             : query.Failure();
  return answer;
}

}  // namespace

bool HistoryReader::IsOpen() const {
  return !connection_.isEmpty() && QSqlDatabase::database(connection_, false).isOpen();
}

HistoryAnswer<QStringList> HistoryReader::SetTitles() const {
  Query query(connection_,
              QStringLiteral("SELECT DISTINCT set_title FROM sessions ORDER BY set_title"), {});
  QStringList titles;
  while (query.Next()) titles << query.Text(0);
  if (!query.Finished()) return Failed<QStringList>(query);
  return {std::move(titles), {}, 0};
}

HistoryAnswer<std::vector<SessionPoint>> HistoryReader::Sessions(
    const SessionChoice& choice) const {
  const Chosen chosen = Choose(choice);
  const QString sound = SoundRow(SessionsTable(), CountedSessionColumns());
  Query query(connection_,
              QStringLiteral("SELECT id, started, typed, correct, seconds, %1 FROM sessions"
                             " WHERE %2 ORDER BY started, id")
                  .arg(sound, chosen.Where),
              chosen.Values);
  HistoryAnswer<std::vector<SessionPoint>> answer;
  answer.Value.emplace();
  while (query.Next()) {
    if (query.Int(5) == 0) {
      ++answer.LeftOut;
      continue;
    }
    answer.Value->push_back(
        {query.Int(0), query.Text(1), query.Int(2), query.Int(3), query.Real(4)});
  }
  if (!query.Finished()) return Failed<std::vector<SessionPoint>>(query);
  return answer;
}

HistoryAnswer<std::vector<std::int64_t>> HistoryReader::SessionIds(
    const SessionChoice& choice) const {
  const Chosen chosen = Choose(choice);
  Query query(connection_, QStringLiteral("SELECT id FROM sessions WHERE %1 ORDER BY id")
                               .arg(chosen.Where),
              chosen.Values);
  std::vector<std::int64_t> ids;
  while (query.Next()) ids.push_back(query.Int(0));
  if (!query.Finished()) return Failed<std::vector<std::int64_t>>(query);
  return {std::move(ids), {}, 0};
}

HistoryAnswer<SessionSums> HistoryReader::Sums(const SessionChoice& choice,
                                               int utcOffsetSeconds) const {
  const Chosen chosen = Choose(choice);
  const QString sound = SoundRow(SessionsTable(), CountedSessionColumns());
  // date() gives NULL for a start that is no time, and such a day is not counted.
  QVariantList values = {QStringLiteral("%1 seconds").arg(utcOffsetSeconds)};
  values += chosen.Values;
  Query totals(connection_,
               QStringLiteral("SELECT count(*), total(seconds), coalesce(sum(typed), 0),"
                              " count(DISTINCT date(started, ?)),"
                              " (SELECT count(*) FROM sessions WHERE (%2) AND NOT (%1))"
                              " FROM sessions WHERE (%2) AND (%1)")
                   .arg(sound, chosen.Where),
               values + chosen.Values);
  HistoryAnswer<SessionSums> answer;
  if (!totals.Next() || !totals.Finished()) return Failed<SessionSums>(totals);
  SessionSums sums;
  sums.Sessions = totals.Int(0);
  sums.Seconds = totals.Real(1);
  sums.Typed = totals.Int(2);
  sums.Days = totals.Int(3);
  answer.LeftOut = totals.Int(4);

  Query best(connection_,
             QStringLiteral("SELECT set_title, max(score) FROM sessions WHERE (%2) AND (%1)"
                            " GROUP BY set_title ORDER BY set_title")
                 .arg(sound, chosen.Where),
             chosen.Values);
  while (best.Next()) sums.BestScores.push_back({best.Text(0), best.Int(1)});
  if (!best.Finished()) return Failed<SessionSums>(best);
  answer.Value = std::move(sums);
  return answer;
}

HistoryAnswer<std::vector<KeySum>> HistoryReader::KeySums(const SessionChoice& choice) const {
  const Chosen chosen = Choose(choice);
  const QString sound = SoundRow(KeyStatsTable(), {QStringLiteral("presses"),
                                                   QStringLiteral("misses")});
  // Rows of a session that no longer exists belong to none.
  Query query(connection_,
              QStringLiteral("SELECT key, sum(CASE WHEN %1 THEN presses END),"
                             " sum(CASE WHEN %1 THEN misses END),"
                             " count(*) - count(CASE WHEN %1 THEN 1 END)"
                             " FROM key_stats WHERE session_id IN (%2) GROUP BY key ORDER BY key")
                  .arg(sound, chosen.Ids),
              chosen.Values);
  HistoryAnswer<std::vector<KeySum>> answer;
  answer.Value.emplace();
  while (query.Next()) {
    answer.LeftOut += query.Int(3);
    if (query.Value(1).isNull()) continue;  // no row of that key could be counted
    answer.Value->push_back({query.Text(0), query.Int(1), query.Int(2)});
  }
  if (!query.Finished()) return Failed<std::vector<KeySum>>(query);
  return answer;
}

HistoryAnswer<std::vector<KanaSum>> HistoryReader::KanaSums(const SessionChoice& choice) const {
  const Chosen chosen = Choose(choice);
  const QString sound =
      SoundRow(KanaStatsTable(),
               {QStringLiteral("typed"), QStringLiteral("missed"), QStringLiteral("ms")});
  Query query(connection_,
              QStringLiteral("SELECT kana, sum(CASE WHEN %1 THEN typed END),"
                             " sum(CASE WHEN %1 THEN missed END), sum(CASE WHEN %1 THEN ms END),"
                             " count(*) - count(CASE WHEN %1 THEN 1 END),"
                             // Rows of no time are few: ms = 0 is asked first.
                             " sum(CASE WHEN ms = 0 AND %1 THEN typed END)"
                             " FROM kana_stats WHERE session_id IN (%2)"
                             " GROUP BY kana ORDER BY kana")
                  .arg(sound, chosen.Ids),
              chosen.Values);
  HistoryAnswer<std::vector<KanaSum>> answer;
  answer.Value.emplace();
  while (query.Next()) {
    answer.LeftOut += query.Int(4);
    if (query.Value(1).isNull()) continue;
    // The game records a row's ms as its timed units' mean times typed, and
    // 0 when no unit had a time (core/session_log.h): the units of rows with
    // a time are the timed ones.
    answer.Value->push_back(
        {query.Text(0), query.Int(1), query.Int(2), query.Int(3), query.Int(1) - query.Int(5)});
  }
  if (!query.Finished()) return Failed<std::vector<KanaSum>>(query);
  return answer;
}

HistoryAnswer<std::int64_t> HistoryReader::NewestSessionId() const {
  Query query(connection_, QStringLiteral("SELECT coalesce(max(id), 0) FROM sessions"), {});
  if (!query.Next() || !query.Finished()) return Failed<std::int64_t>(query);
  return {query.Int(0), {}, 0};
}

HistoryAnswer<SessionTable> HistoryReader::SessionsForExport() const {
  SessionTable table;
  table.Columns = ColumnNames(SessionsTable());
  Query query(connection_,
              QStringLiteral("SELECT %1 FROM sessions ORDER BY id")
                  .arg(table.Columns.join(QStringLiteral(", "))),
              {});
  while (query.Next()) {
    QVariantList row;
    row.reserve(table.Columns.size());
    for (int i = 0; i < table.Columns.size(); ++i) row << query.Value(i);
    table.Rows.push_back(std::move(row));
  }
  // A read that stopped on an error is no whole table.
  if (!query.Finished()) return Failed<SessionTable>(query);
  return {std::move(table), {}, 0};
}

}  // namespace romaflux
