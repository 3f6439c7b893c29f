/*
 * Computes the statistics figures from the history with SQL sums and a little arithmetic. Every
 * statement runs through FigureQuery. ReadSessionFigures reads the sessions table in one go, while
 * RowFigureReader lists the session ids in its first step, adds up key and kana rows slice by
 * slice in the later ones, and ranks the kana when Figures is called after the last.
 * ReadRowFigures drives that same reader to its end in one call.
 */
#include "stats/stats_figures.h"

#include <algorithm>
#include <limits>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace romaflux {

namespace {

// A query of the figures: prepared, the set title bound when there is one.
class FigureQuery {
 public:
  // Binding is by position: the values in before fill the first placeholders and the title the
  // last. A statement must therefore put its own placeholders ahead of the title's, and have a
  // title placeholder exactly when the filter has a title.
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
    // Both are divisors below.
    if (typed <= 0 || seconds <= 0) continue;
    ProgressPoint point;
    point.SessionId = query.Int(0);
    point.Started = query.Text(1);
    // With 160 keys typed, 150 of them correct, in 90 seconds: 150 * 60 / 90 = 100 keys per
    // minute, and 150 * 100 / 160 = 93.75 percent.
    point.KeysPerMinute = static_cast<double>(correct) * 60.0 / seconds;
    point.Accuracy = static_cast<double>(correct) * 100.0 / static_cast<double>(typed);
    figures.Progress.push_back(point);
  }
  return true;
}

// The offset becomes a date() modifier: nine hours east gives "32400 seconds", so a session
// started at 20:00 UTC counts for the next day. Its placeholder stands before the title's, hence
// it is passed as a value to bind first.
bool ReadTotals(const QSqlDatabase& db, const SessionFilter& filter, int utcOffsetSeconds,
                SessionFigures& figures) {
  // date() gives NULL for a start that is no time, and such a day is not counted.
  FigureQuery totals(db,
                     QStringLiteral("SELECT count(*), total(seconds), total(typed),"
                                    " count(DISTINCT date(started, ?)) FROM sessions%1")
                         .arg(SessionsWhere(filter)),
                     filter, {QStringLiteral("%1 seconds").arg(utcOffsetSeconds)});
  // An aggregate without GROUP BY gives one row even over no sessions, so a missing row means a
  // failed read.
  if (!totals.Ok() || !totals.Next()) {
    figures.Failure = totals.Error();
    return false;
  }
  StatsTotals& out = figures.Totals;
  out.Sessions = totals.Int(0);
  // total() gives 0.0 over no rows, where sum() would give NULL, and it adds in floating point, so
  // a large sum loses precision instead of failing.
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

// Sums that a player's own rows could push past 64 bits make the history
// unreadable rather than wrong.
bool Add(std::int64_t& sum, std::int64_t value) {
  // Tested against the limit before adding, since signed overflow is undefined. With sum 5 below
  // the maximum, a value of 5 is added and 6 is refused, leaving sum as it was.
  if ((value > 0 && sum > std::numeric_limits<std::int64_t>::max() - value) ||
      (value < 0 && sum < std::numeric_limits<std::int64_t>::min() - value)) {
    return false;
  }
  sum += value;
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
  // A fresh result drops the progress points or totals already read, so unreadable figures carry
  // nothing but their message.
  SessionFigures failed;
  failed.Failure = figures.Failure;
  return failed;
}

// At least one session a step: with zero, the first slice's last index would be 0 - 1, which wraps
// round to a huge number.
RowFigureReader::RowFigureReader(QSqlDatabase db, SessionFilter filter, int sessionsPerStep)
    : db_(std::move(db)), filter_(std::move(filter)), perStep_(std::max(sessionsPerStep, 1)) {}

// Returns false so that Step can note the failure and stop in one statement; Done holds from then
// on, and further steps do nothing.
bool RowFigureReader::Fail(const QString& why) {
  failed_ = true;
  failure_ = why;
  return false;
}

// The first call only lists the ids and tries the row tables; each later one reads a slice.
bool RowFigureReader::Step() {
  if (Done()) return false;
  if (!listed_) {
    listed_ = true;
    FigureQuery ids(
        db_, QStringLiteral("SELECT id FROM sessions%1 ORDER BY id").arg(SessionsWhere(filter_)),
        filter_);
    if (!ids.Ok()) return Fail(ids.Error());
    while (ids.Next()) ids_.push_back(ids.Int(0));
    // With no session in view no slice asks for the rows: a file without
    // them is found out here all the same.
    for (const char* probe :
         {"SELECT session_id, key, presses, misses FROM key_stats LIMIT 0",
          "SELECT session_id, kana, typed, missed, ms FROM kana_stats LIMIT 0"}) {
      // LIMIT 0 makes the database resolve the table and column names without reading a row.
      FigureQuery columns(db_, QString::fromLatin1(probe), SessionFilter::AllSets());
      if (!columns.Ok()) return Fail(columns.Error());
    }
    return !Done();
  }
  // The sessions of one slice of ids in view, found by the rows' session
  // index; rows of a session that no longer exists belong to none.
  const std::size_t last = std::min(next_ + static_cast<std::size_t>(perStep_), ids_.size()) - 1;
  // Both ends are inclusive. With 2500 ids and 1000 a step, the slices run over the indexes 0 to
  // 999, 1000 to 1999 and 2000 to 2499.
  const QVariantList range = {qint64(ids_[next_]), qint64(ids_[last])};
  next_ = last + 1;
  // The title is asked for again because sessions of other sets can have ids between the two ends.
  const QString inSlice =
      QStringLiteral(
          " WHERE session_id IN (SELECT id FROM sessions"
          " WHERE id BETWEEN ? AND ?%1)")
          .arg(filter_.SetTitle ? QStringLiteral(" AND set_title = ?") : QString());
  FigureQuery keys(db_,
                   QStringLiteral("SELECT key, sum(presses), sum(misses) FROM key_stats%1"
                                  " GROUP BY key")
                       .arg(inSlice),
                   filter_, range);
  if (!keys.Ok()) return Fail(keys.Error());
  while (keys.Next()) {
    // A key seen for the first time starts at zero; one known from earlier slices goes on from its
    // sum.
    MissCount& count = keys_[keys.Text(0)];
    if (!Add(count.Presses, keys.Int(1)) || !Add(count.Misses, keys.Int(2))) {
      return Fail(QStringLiteral("a key's presses are too many to count"));
    }
  }
  FigureQuery kana(db_,
                   QStringLiteral("SELECT kana, sum(typed), sum(missed), sum(ms) FROM kana_stats%1"
                                  " GROUP BY kana")
                       .arg(inSlice),
                   filter_, range);
  if (!kana.Ok()) return Fail(kana.Error());
  while (kana.Next()) {
    KanaSums& sums = kana_[kana.Text(0)];
    if (!Add(sums.Typed, kana.Int(1)) || !Add(sums.Missed, kana.Int(2)) ||
        !Add(sums.Ms, kana.Int(3))) {
      return Fail(QStringLiteral("a kana's figures are too large to count"));
    }
  }
  return !Done();
}

bool RowFigureReader::Done() const {
  // Without listed_, a new reader would pass for done, as next_ and the size of ids_ are both 0.
  return failed_ || (listed_ && next_ >= ids_.size());
}

RowFigures RowFigureReader::Figures() const {
  RowFigures figures;
  // Before the last slice the sums cover only some sessions, so none are handed out; Failure is
  // empty then, as no query has failed.
  if (failed_ || !Done()) {
    figures.Failure = failure_;
    return figures;
  }
  figures.Readable = true;
  for (const auto& [key, count] : keys_) figures.Keys.push_back({key, count});

  std::vector<KanaFigure> often;
  for (const auto& [text, sums] : kana_) {
    // This minimum also keeps the divisor below from being zero. A kana typed 25 times, missed 5
    // times, over 10000 ms gets a miss rate of 0.2 and a mean of 400 ms.
    if (sums.Typed < kFewestKanaTyped) continue;
    KanaFigure kana;
    kana.Kana = text;
    kana.Typed = sums.Typed;
    kana.Missed = sums.Missed;
    const auto typed = static_cast<double>(sums.Typed);
    kana.MissRate = static_cast<double>(sums.Missed) / typed;
    kana.MeanMs = static_cast<double>(sums.Ms) / typed;
    often.push_back(kana);
  }

  // A copy, since the slowest list still needs the kana that were never missed.
  std::vector<KanaFigure> missed;
  std::copy_if(often.begin(), often.end(), std::back_inserter(missed),
               [](const KanaFigure& kana) { return kana.Missed > 0; });
  // Ties go to the kana typed more often (the surer figure), then by kana.
  std::sort(missed.begin(), missed.end(), [](const KanaFigure& a, const KanaFigure& b) {
    // The kana comes from a map key and is unique, so the last comparison settles every tie and
    // the same sums always give the same list.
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
  return figures;
}

RowFigures ReadRowFigures(const QSqlDatabase& db, const SessionFilter& filter) {
  RowFigureReader reader(db, filter);
  // Step does all the work; once it returns false the reader is done, which Figures requires.
  while (reader.Step()) {
  }
  return reader.Figures();
}

std::optional<QStringList> ReadSetTitles(const QSqlDatabase& db) {
  FigureQuery query(db,
                    QStringLiteral("SELECT DISTINCT set_title FROM sessions ORDER BY set_title"),
                    SessionFilter::AllSets());
  if (!query.Ok()) return std::nullopt;
  // A history without sessions gives an empty list, not nullopt.
  QStringList titles;
  while (query.Next()) titles << query.Text(0);
  return titles;
}

}  // namespace romaflux
