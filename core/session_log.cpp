#include "core/session_log.h"

#include <algorithm>
#include <cmath>

#include "core/game_state.h"
#include "core/session.h"

namespace romaflux {

namespace {

constexpr double kTicksPerSecond = 1000.0 / kMsPerTick;

}  // namespace

void SessionLog::Begin(std::uint32_t now, const QDateTime& startedUtc) {
  *this = SessionLog{};
  started_ = startedUtc;
  lastRight_ = now;
  unitStart_ = now;
}

void SessionLog::NewQuestion() {
  unitsCounted_ = 0;
  unitMissed_ = false;
  unitStart_ = lastRight_;
  unitTimed_ = false;  // no key before the first unit within the word
}

SessionLog::Tally& SessionLog::TallyOf(char16_t key) {
  return key < ascii_.size() ? ascii_[key] : other_[key];
}

void SessionLog::Key(std::uint32_t now, char16_t wanted, bool correct,
                     const std::vector<KanaUnit>& units, int unitsDone) {
  if (wanted != 0) {
    Tally& tally = TallyOf(wanted);
    ++tally.Presses;
    if (correct) {
      // Unsigned difference: the clock's wrap is harmless.
      tally.Ms += static_cast<std::uint32_t>(now - lastRight_);
    } else {
      ++tally.Misses;
    }
  }
  // A key more than the combo's pause after the last right one: the unit's
  // time holds a rest.
  if (static_cast<std::uint32_t>(now - lastRight_) >
      static_cast<std::uint32_t>(kComboTimerIntervalMs)) {
    unitTimed_ = false;
  }
  if (!correct) {
    unitMissed_ = true;
    return;
  }
  lastRight_ = now;
  // One key can finish more than one unit (the "-" after a lone "n"); the
  // later ones then took no time of their own. A reading that steps back
  // counts nothing twice.
  const int done = std::min<int>(unitsDone, static_cast<int>(units.size()));
  for (; unitsCounted_ < done; ++unitsCounted_) {
    const KanaUnit& unit = units[static_cast<std::size_t>(unitsCounted_)];
    if (!unit.Literal) {
      KanaTally& tally = kana_[unit.Kana];
      ++tally.Typed;
      if (unitMissed_) ++tally.Missed;
      if (unitTimed_) {
        ++tally.Timed;
        tally.Ms += static_cast<std::uint32_t>(now - unitStart_);
      }
    }
    unitMissed_ = false;
    unitStart_ = now;
    unitTimed_ = true;
  }
}

std::vector<KeyStat> SessionLog::KeyStats() const {
  // In code order, as the ASCII keys all come before the others.
  std::vector<KeyStat> stats;
  const auto add = [&stats](char16_t key, const Tally& tally) {
    if (tally.Presses > 0)
      stats.push_back({QString(QChar{key}), tally.Presses, tally.Misses, tally.Ms});
  };
  for (std::size_t key = 0; key < ascii_.size(); ++key) {
    add(static_cast<char16_t>(key), ascii_[key]);
  }
  for (const auto& [key, tally] : other_) add(key, tally);
  return stats;
}

std::vector<KanaStat> SessionLog::KanaStats() const {
  std::vector<KanaStat> stats;
  stats.reserve(kana_.size());
  for (const auto& [kana, tally] : kana_) {
    // The timed units' mean stands for every unit typed.
    const std::int64_t ms =
        tally.Timed > 0 ? std::llround(static_cast<double>(tally.Ms) * tally.Typed / tally.Timed)
                        : 0;
    stats.push_back({kana, tally.Typed, tally.Missed, ms});
  }
  return stats;
}

SessionRecord MakeSessionRecord(const GameState& game, const SessionLog& log) {
  SessionRecord record;
  record.Started = log.Started();
  record.Ranking = !IsTrue(game.CustomMode);
  record.SetTitle = game.Set.QuestionTitle;
  record.SetFile = game.Set.FileName;
  if (record.Ranking) record.Player = game.PlayerName;
  record.Score = std::llround(static_cast<double>(game.Counters.Score));
  record.Typed = game.Counters.TypedKeys;
  record.Correct = game.Counters.CorrectKeys;
  record.MaxCombo = game.Counters.MaxCombo;
  // As the finish's speed counts them: the session's own length, up to the
  // give-up's tick, if any; a pause counts no tick.
  record.Seconds =
      (static_cast<double>(SessionTicks(game)) - game.Counters.TicksAtGiveUp) / kTicksPerSecond;
  record.GaveUp = IsTrue(game.Counters.GaveUp);
  record.AnySpelling = game.Settings.AnySpelling;
  record.Keys = log.KeyStats();
  record.Kana = log.KanaStats();
  return record;
}

}  // namespace romaflux
