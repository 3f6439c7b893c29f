// Histories made for tests and benchmarks: a real History.sqlite file with
// the game's schema, filled with sessions whose kana rows are known.
#pragma once

#include <vector>

#include <QSqlDatabase>
#include <QString>

#include "history/history_reader.h"

namespace romaflux::testing {

class SyntheticHistory {
 public:
  // One kana_stats row's values.
  struct KanaRow {
    QString Kana;
    int Typed = 0;
    int Missed = 0;
    int Ms = 0;
  };

  // Creates the database at path with the game's schema; throws
  // std::runtime_error when that fails.
  explicit SyntheticHistory(const QString& path);
  ~SyntheticHistory();
  SyntheticHistory(const SyntheticHistory&) = delete;
  SyntheticHistory& operator=(const SyntheticHistory&) = delete;

  QSqlDatabase& Db() { return db_; }
  HistoryReader Reader() const { return HistoryReader(name_); }

  // One session for each list of rows, in one transaction.
  void AddSessions(const std::vector<std::vector<KanaRow>>& sessions);
  // count sessions, each with the same rows.
  void AddSessions(int count, const std::vector<KanaRow>& rows);
  // count sessions sharing totals: each value split evenly, the remainder
  // going one each to the first sessions.
  void AddSpread(int count, const std::vector<KanaRow>& totals);

 private:
  QString name_;
  QSqlDatabase db_;
};

}  // namespace romaflux::testing
