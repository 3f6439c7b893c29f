#include "stats/stats_figures.h"

#include <algorithm>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace romaflux {

namespace {

// A query of the figures: prepared, the set title bound when there is one.
class FigureQuery {
 public:
  FigureQuery(const QSqlDatabase& db, const QString& sql, const SessionFilter& filter,
              const QVariantList& before = {})
      : query_(db) {
    query_.setForwardOnly(true);
    if (!query_.prepare(sql)) return;
    for (const QVariant& value : before) query_.addBindValue(value);
    // A null title would bind as NULL, which equals no title, not the empty one.
    if (filter.SetTitle)
      query_.addBindValue(filter.SetTitle->isNull() ? QStringLiteral("") : *filter.SetTitle);
    ok_ = query_.exec();
  }
  bool Ok() const { return ok_; }
  QString Error() const { return query_.lastError().text(); }
  bool Next() { return query_.next(); }
  std::int64_t Int(int column) const { return query_.value(column).toLongLong(); }
  double Real(int column) const { return query_.value(column).toDouble(); }
  QString Text(int column) const { return query_.value(column).toString(); }

 private:
  QSqlQuery query_;
  bool ok_ = false;
};

QString SessionsWhere(const SessionFilter& filter) {
  return filter.SetTitle ? QStringLiteral(" WHERE set_title = ?") : QString();
}

// Rows of a session that no longer exists (a player's own tool may leave
// them) belong to no session in view.
QString RowsWhere(const SessionFilter& filter) {
  return QStringLiteral(" WHERE session_id IN (SELECT id FROM sessions%1)")
      .arg(SessionsWhere(filter));
}

bool ReadProgress(const QSqlDatabase& db, const SessionFilter& filter, SessionFigures& figures) {
  FigureQuery query(db,
                    QStringLiteral("SELECT id, started, typed, correct, seconds FROM sessions%1"
                                   " ORDER BY started, id")
                        .arg(SessionsWhere(filter)),
                    filter);
  if (!query.Ok()) {
    figures.Failure = query.Error();
    return false;
  }
  while (query.Next()) {
    const std::int64_t typed = query.Int(2);
    const std::int64_t correct = query.Int(3);
    const double seconds = query.Real(4);
    if (typed <= 0 || seconds <= 0) continue;
    ProgressPoint point;
    point.SessionId = query.Int(0);
    point.Started = query.Text(1);
    point.KeysPerMinute = static_cast<double>(correct) * 60.0 / seconds;
    point.Accuracy = static_cast<double>(correct) * 100.0 / static_cast<double>(typed);
    figures.Progress.push_back(point);
  }
  return true;
}

bool ReadTotals(const QSqlDatabase& db, const SessionFilter& filter, int utcOffsetSeconds,
                SessionFigures& figures) {
  // date() gives NULL for a start that is no time, and such a day is not counted.
  FigureQuery totals(db,
                     QStringLiteral("SELECT count(*), total(seconds), total(typed),"
                                    " count(DISTINCT date(started, ?)) FROM sessions%1")
                         .arg(SessionsWhere(filter)),
                     filter, {QStringLiteral("%1 seconds").arg(utcOffsetSeconds)});
  if (!totals.Ok() || !totals.Next()) {
    figures.Failure = totals.Error();
    return false;
  }
  StatsTotals& out = figures.Totals;
  out.Sessions = totals.Int(0);
  out.Seconds = totals.Real(1);
  out.KeysTyped = static_cast<std::int64_t>(totals.Real(2));
  out.Days = totals.Int(3);

  FigureQuery best(db,
                   QStringLiteral("SELECT set_title, max(score) FROM sessions%1"
                                  " GROUP BY set_title ORDER BY set_title")
                       .arg(SessionsWhere(filter)),
                   filter);
  if (!best.Ok()) {
    figures.Failure = best.Error();
    return false;
  }
  while (best.Next()) out.BestScores.push_back({best.Text(0), best.Int(1)});
  return true;
}

bool ReadKeys(const QSqlDatabase& db, const SessionFilter& filter, RowFigures& figures) {
  FigureQuery query(db,
                    QStringLiteral("SELECT key, sum(presses), sum(misses) FROM key_stats%1"
                                   " GROUP BY key ORDER BY key")
                        .arg(RowsWhere(filter)),
                    filter);
  if (!query.Ok()) {
    figures.Failure = query.Error();
    return false;
  }
  while (query.Next()) {
    figures.Keys.push_back({query.Text(0), MissCount{query.Int(1), query.Int(2)}});
  }
  return true;
}

bool ReadKana(const QSqlDatabase& db, const SessionFilter& filter, RowFigures& figures) {
  FigureQuery query(db,
                    QStringLiteral("SELECT kana, sum(typed), sum(missed), sum(ms) FROM kana_stats%1"
                                   " GROUP BY kana")
                        .arg(RowsWhere(filter)),
                    filter);
  if (!query.Ok()) {
    figures.Failure = query.Error();
    return false;
  }
  std::vector<KanaFigure> often;
  while (query.Next()) {
    KanaFigure kana;
    kana.Kana = query.Text(0);
    kana.Typed = query.Int(1);
    kana.Missed = query.Int(2);
    if (kana.Typed < kFewestKanaTyped) continue;
    const auto typed = static_cast<double>(kana.Typed);
    kana.MissRate = static_cast<double>(kana.Missed) / typed;
    kana.MeanMs = static_cast<double>(query.Int(3)) / typed;
    often.push_back(kana);
  }

  std::vector<KanaFigure> missed;
  std::copy_if(often.begin(), often.end(), std::back_inserter(missed),
               [](const KanaFigure& kana) { return kana.Missed > 0; });
  // Ties go to the kana typed more often (the surer figure), then by kana.
  std::sort(missed.begin(), missed.end(), [](const KanaFigure& a, const KanaFigure& b) {
    if (a.MissRate != b.MissRate) return a.MissRate > b.MissRate;
    if (a.Typed != b.Typed) return a.Typed > b.Typed;
    return a.Kana < b.Kana;
  });
  if (missed.size() > kKanaListLength) missed.resize(kKanaListLength);
  figures.Weakest = std::move(missed);

  std::sort(often.begin(), often.end(), [](const KanaFigure& a, const KanaFigure& b) {
    if (a.MeanMs != b.MeanMs) return a.MeanMs > b.MeanMs;
    if (a.Typed != b.Typed) return a.Typed > b.Typed;
    return a.Kana < b.Kana;
  });
  if (often.size() > kKanaListLength) often.resize(kKanaListLength);
  figures.Slowest = std::move(often);
  return true;
}

}  // namespace

SessionFigures ReadSessionFigures(const QSqlDatabase& db, const SessionFilter& filter,
                                  int utcOffsetSeconds) {
  SessionFigures figures;
  if (ReadProgress(db, filter, figures) && ReadTotals(db, filter, utcOffsetSeconds, figures)) {
    figures.Readable = true;
    return figures;
  }
  SessionFigures failed;
  failed.Failure = figures.Failure;
  return failed;
}

RowFigures ReadRowFigures(const QSqlDatabase& db, const SessionFilter& filter) {
  RowFigures figures;
  if (ReadKeys(db, filter, figures) && ReadKana(db, filter, figures)) {
    figures.Readable = true;
    return figures;
  }
  RowFigures failed;
  failed.Failure = figures.Failure;
  return failed;
}

std::optional<QStringList> ReadSetTitles(const QSqlDatabase& db) {
  FigureQuery query(db,
                    QStringLiteral("SELECT DISTINCT set_title FROM sessions ORDER BY set_title"),
                    SessionFilter::AllSets());
  if (!query.Ok()) return std::nullopt;
  QStringList titles;
  while (query.Next()) titles << query.Text(0);
  return titles;
}

}  // namespace romaflux
