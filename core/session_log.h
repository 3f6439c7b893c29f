// What one session leaves for the history: its totals, and per wanted key and
// per kana unit how the player typed it. The engine fills a SessionLog while
// it judges keys (a few array and counter updates per key); the finish turns
// it and the counters into a SessionRecord, which the history writes.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include <QDateTime>
#include <QString>

#include "core/spelling_follower.h"

namespace romaflux {

struct GameState;

// One wanted key: the presses while it was the key wanted, the wrong ones
// among them, and the milliseconds from the key before it came to be wanted
// (the last right key, or the first question's showing) to its right press,
// summed.
struct KeyStat {
  QString Key;
  std::int32_t Presses = 0;
  std::int32_t Misses = 0;
  std::int64_t Ms = 0;

  friend bool operator==(const KeyStat&, const KeyStat&) = default;
};

// One kana unit (hiragana, a composed unit as one): the units finished, those
// among them with at least one wrong key, and their milliseconds. A unit's
// time runs from the right key that ended the unit before it in the same
// word to the key that finished it; the first unit of a word, and a unit
// with a key after a pause longer than the combo's, have no time (reading a
// new word, or a rest, is no slowness of a kana). Ms is the mean time of the
// units that had one times Typed, so that Ms / Typed stays the unit's mean
// time over sessions; 0 when none had a time.
struct KanaStat {
  QString Kana;
  std::int32_t Typed = 0;
  std::int32_t Missed = 0;
  std::int64_t Ms = 0;

  friend bool operator==(const KanaStat&, const KanaStat&) = default;
};

// A finished session as the history keeps it.
struct SessionRecord {
  QDateTime Started;  // UTC, when the first question was shown
  bool Ranking = false;
  QString SetTitle;
  QString SetFile;  // the set's file name, no folder
  QString Player;   // the ranking name, empty in custom mode
  std::int64_t Score = 0;
  std::int32_t Typed = 0;
  std::int32_t Correct = 0;
  std::int32_t MaxCombo = 0;
  double Seconds = 0;  // time played: up to the give-up, if any, pauses left out
  bool GaveUp = false;
  bool AnySpelling = false;
  std::vector<KeyStat> Keys;   // by key
  std::vector<KanaStat> Kana;  // by kana

  friend bool operator==(const SessionRecord&, const SessionRecord&) = default;
};

class SessionLog {
 public:
  // Play begins: the last session's figures are dropped. now is the clock
  // when the first question shows.
  void Begin(std::uint32_t now, const QDateTime& startedUtc);

  // A question was drawn: its units begin at the first, now (the last right
  // key, or the beginning).
  void NewQuestion();

  // One judged key, read before the next question is drawn. wanted is the key
  // the question wanted: the key typed when it was right (any spelling's),
  // else the next key shown, 0 when none was left. units and unitsDone are the
  // current question's kana units and how many of them are typed whole after
  // this key (read only for a right key); units of a marked question are
  // empty, so it counts here only for its keys.
  void Key(std::uint32_t now, char16_t wanted, bool correct, const std::vector<KanaUnit>& units,
           int unitsDone);

  // The player paused for ms: no key's or unit's time holds it.
  void SkipTime(std::uint32_t ms) {
    lastRight_ += ms;
    unitStart_ += ms;
  }

  const QDateTime& Started() const { return started_; }
  std::vector<KeyStat> KeyStats() const;
  std::vector<KanaStat> KanaStats() const;

 private:
  struct Tally {
    std::int32_t Presses = 0;
    std::int32_t Misses = 0;
    std::int64_t Ms = 0;
  };
  struct KanaTally {
    std::int32_t Typed = 0;
    std::int32_t Missed = 0;
    std::int32_t Timed = 0;  // the units with a time
    std::int64_t Ms = 0;     // their time
  };
  Tally& TallyOf(char16_t key);

  QDateTime started_;
  std::array<Tally, 128> ascii_{};  // the keys of romaji, without a lookup
  std::map<char16_t, Tally> other_;
  std::map<QString, KanaTally> kana_;
  std::uint32_t lastRight_ = 0;
  std::uint32_t unitStart_ = 0;
  int unitsCounted_ = 0;  // of the current question, finished and tallied
  bool unitMissed_ = false;
  bool unitTimed_ = false;  // begun by a right key of the same word, no pause since
};

// The record of the session that just ended, from its counters and its log.
SessionRecord MakeSessionRecord(const GameState& game, const SessionLog& log);

}  // namespace romaflux
