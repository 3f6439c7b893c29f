// The figures of the statistics window, asked of the history's reader
// (history/history_reader.h): the progress of every session, miss rates per
// wanted key, the weakest and slowest kana, and the totals, over all sessions
// or over those of one set title. A history that cannot be read gives figures
// marked unreadable, never an error; records that cannot be counted are left
// out and the figures marked incomplete.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "history/history_reader.h"
#include "stats/kana_weakness.h"

namespace romaflux {

// Below this many presses a key's miss rate says little: drawn neutral.
inline constexpr std::int64_t kFewestKeyPresses = 20;
// The weakest and slowest lists show at most this many kana.
inline constexpr int kKanaListLength = 10;

// Which sessions the figures cover: all, or those of one set title.
struct SessionFilter {
  std::optional<QString> SetTitle;  // none: every set

  static SessionFilter AllSets() { return {}; }
  static SessionFilter OneSet(const QString& title) { return {title}; }
  SessionChoice Choice() const { return {SetTitle, {}, {}, {}}; }
};

// One session of the progress plot. Sessions with no key typed, or no time
// played, have neither figure and are left out.
struct ProgressPoint {
  std::int64_t SessionId = 0;
  QString Started;
  double KeysPerMinute = 0;  // correct keys per minute played
  double Accuracy = 0;       // correct keys in percent of the keys typed
};

// Presses and misses of one wanted key, or of a keyboard key's characters.
struct MissCount {
  std::int64_t Presses = 0;
  std::int64_t Misses = 0;

  bool FewPresses() const { return Presses < kFewestKeyPresses; }
  // Misses over presses, 0 to 1; 0 with no presses.
  double Rate() const {
    return Presses > 0 ? static_cast<double>(Misses) / static_cast<double>(Presses) : 0.0;
  }
  MissCount& operator+=(const MissCount& other) {
    Presses += other.Presses;
    Misses += other.Misses;
    return *this;
  }
};

struct KeyFigure {
  QString Key;  // the character the question wanted
  MissCount Count;
};

struct SetBest {
  QString Title;
  std::int64_t Score = 0;
};

struct StatsTotals {
  std::int64_t Sessions = 0;
  double Seconds = 0;  // time played
  std::int64_t KeysTyped = 0;
  std::int64_t Days = 0;            // distinct local days with a session
  std::vector<SetBest> BestScores;  // by title
};

// A failed query (a damaged or foreign file) leaves a part's figures empty,
// Readable false and Failure saying why. Rows whose values cannot be counted
// (out of range, or too large to add up) are left out, and LeftOut says how
// many: the figures shown are then those of the rest.

// The figures of the sessions table: quick, read before the window's first
// paint.
struct SessionFigures {
  bool Readable = false;
  QString Failure;
  std::int64_t LeftOut = 0;
  bool Complete() const { return Readable && LeftOut == 0; }
  std::vector<ProgressPoint> Progress;  // oldest to newest
  StatsTotals Totals;
};

// The figures of the key and kana rows, which read every row of the
// sessions in view: on a long history they take a while.
struct RowFigures {
  bool Readable = false;
  QString Failure;
  std::int64_t LeftOut = 0;
  bool Complete() const { return Readable && LeftOut == 0; }
  std::vector<KeyFigure> Keys;  // by key
  // The weak and the slow kana of the newest sessions in view, by the one
  // weakness rule (stats/kana_weakness.h), at most kKanaListLength each.
  std::vector<KanaFigure> Weakest;
  std::vector<KanaFigure> Slowest;
  bool AnyKanaCounted = false;
};

// Days are counted in local time, utcOffsetSeconds east of UTC (sessions
// start in UTC).
SessionFigures ReadSessionFigures(const HistoryReader& history, const SessionFilter& filter,
                                  int utcOffsetSeconds);
RowFigures ReadRowFigures(const HistoryReader& history, const SessionFilter& filter);

// Reads the row figures a slice of sessions at a time, through the rows'
// session index, so that a window can go on painting and taking keys between
// slices (about 30 ms each on a history of 10,000 sessions).
class RowFigureReader {
 public:
  RowFigureReader(HistoryReader history, SessionFilter filter, int sessionsPerStep = 1000);

  // Reads the next slice; false once every slice is read, or one failed.
  bool Step();
  bool Done() const;
  // Once Done: the figures, or unreadable ones saying why.
  RowFigures Figures() const;

 private:
  bool Fail(const QString& why);

  HistoryReader history_;
  SessionFilter filter_;
  int perStep_;
  bool listed_ = false;
  bool failed_ = false;
  QString failure_;
  std::vector<std::int64_t> ids_;  // the sessions in view
  std::size_t next_ = 0;
  std::int64_t leftOut_ = 0;
  std::map<QString, MissCount> keys_;
  KanaWeakness kana_;
};

// The set titles of the history, sorted, each once; nullopt when the history
// cannot be read.
std::optional<QStringList> ReadSetTitles(const HistoryReader& history);

}  // namespace romaflux
