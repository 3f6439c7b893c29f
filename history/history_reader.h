// The one way to read the history: typed questions over a choice of
// sessions, answered from an open History.sqlite. The SQL is all here (and
// in history.cpp, which writes); nothing outside history/ sees a database.
//
// A row whose numbers lie outside their column's sound range
// (history_schema.h), or are of another type, is left out of every sum and
// counted in LeftOut, so a figure is either exact over the rows it names or
// missing: never a wrong total. A query that fails (a damaged or foreign
// file, a lock) gives no value and says why in English.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>
#include <QVariant>

namespace romaflux {

// Which sessions a question covers: those of one set title or all, of
// those the ones with ids in a range, and of those the newest.
struct SessionChoice {
  std::optional<QString> SetTitle;  // none: every set
  std::optional<std::int64_t> FirstId;  // with LastId: ids between both, both included
  std::optional<std::int64_t> LastId;
  std::optional<int> Newest;  // only this many, of the highest ids

  static SessionChoice AllSets() { return {}; }
  static SessionChoice OneSet(const QString& title) { return {title, {}, {}, {}}; }
};

// An answer: Value, or none with Failure saying why. LeftOut counts the rows
// in the choice whose values cannot be counted and are not in Value.
template <typename T>
struct HistoryAnswer {
  std::optional<T> Value;
  QString Failure;
  std::int64_t LeftOut = 0;

  bool Readable() const { return Value.has_value(); }
  // Readable, with every row of the choice counted.
  bool Complete() const { return Value.has_value() && LeftOut == 0; }
};

// One session's figures for the progress plot.
struct SessionPoint {
  std::int64_t Id = 0;
  QString Started;
  std::int64_t Typed = 0;
  std::int64_t Correct = 0;
  double Seconds = 0;
};

struct SetScore {
  QString Title;
  std::int64_t Score = 0;  // the best score of that set
};

struct SessionSums {
  std::int64_t Sessions = 0;  // the sessions counted
  double Seconds = 0;
  std::int64_t Typed = 0;
  std::int64_t Days = 0;  // distinct local days with a session
  std::vector<SetScore> BestScores;  // by title
};

struct KeySum {
  QString Key;
  std::int64_t Presses = 0;
  std::int64_t Misses = 0;
};

// What a weakness rule needs of one kana unit over the chosen sessions.
struct KanaSum {
  QString Kana;
  std::int64_t Typed = 0;   // units typed
  std::int64_t Missed = 0;  // units with a wrong key
  std::int64_t Ms = 0;      // time over the timed units
  std::int64_t Timed = 0;   // units whose time is in Ms: those of rows with a time
};

// The sessions table for export: its column names and every row's values
// (NULL as a null QVariant), oldest id first.
struct SessionTable {
  QStringList Columns;
  std::vector<QVariantList> Rows;
};

class HistoryReader {
 public:
  // A reader of nothing: every question fails.
  HistoryReader() = default;
  // A reader over the open Qt SQL connection of that name (the history's own,
  // or a test's).
  explicit HistoryReader(QString connection) : connection_(std::move(connection)) {}

  // Whether there is an open history to ask.
  bool IsOpen() const;

  // The set titles, sorted, each once.
  HistoryAnswer<QStringList> SetTitles() const;
  // The sessions in the choice, by start and then id.
  HistoryAnswer<std::vector<SessionPoint>> Sessions(const SessionChoice& choice) const;
  // Their ids, lowest first.
  HistoryAnswer<std::vector<std::int64_t>> SessionIds(const SessionChoice& choice) const;
  // Days in local time, utcOffsetSeconds east of UTC; a start that is no time
  // is no day.
  HistoryAnswer<SessionSums> Sums(const SessionChoice& choice, int utcOffsetSeconds) const;
  // Per wanted key and per kana unit, over the rows of the chosen sessions,
  // sorted by key or kana.
  HistoryAnswer<std::vector<KeySum>> KeySums(const SessionChoice& choice) const;
  HistoryAnswer<std::vector<KanaSum>> KanaSums(const SessionChoice& choice) const;
  // The highest session id, 0 with none.
  HistoryAnswer<std::int64_t> NewestSessionId() const;
  // Every column of the schema of every session.
  HistoryAnswer<SessionTable> SessionsForExport() const;

 private:
  QString connection_;
};

}  // namespace romaflux
