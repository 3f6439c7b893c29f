// The typing session engine: countdown, the 50 ms tick clock, drawing
// questions, key judgement, score and combo, give-up. It owns its three
// timers (made through Services) and no window; the play window drives it
// through the On* operations and it talks back only through SessionHost and
// Services, so a test host can play it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QString>
#include <QStringView>

#include "core/session_log.h"
#include "core/spelling_follower.h"
#include "core/types.h"

namespace romaflux {

class Services;
class Timer;
struct GameState;

inline constexpr std::int16_t kTicksPerSession = 2400;
inline constexpr std::uint32_t kMsPerTick = 50;
inline constexpr int kProgressMax = 120;  // TicksLeft / 20

// The GameTimer interval. Ticks are counted from the clock, so the interval
// only bounds how late a due tick is noticed. Measured here: a 1 ms timer
// costs about 4% of a core, 16 ms about 0.5%, and keeps every tick within
// about 20 ms of its due time.
inline constexpr int kGameTimerIntervalMs = 16;
inline constexpr int kCountDownIntervalMs = 1000;
inline constexpr int kComboTimerIntervalMs = 1000;

// Everything the play window shows for the engine, and what the keyboard
// chart is told. The engine pushes it whole; a host shows it, and may skip
// what did not change.
struct SessionDisplay {
  QString AssignmentWord;  // the question text
  QString AssignmentKey;   // the keys still to type, or a countdown text
  QString ComboCounter;
  QString ScoreShower;
  int TimeProgress = 0;  // 0..120
  bool MouiiEnabled = false;
  QString ChartKey;            // RecieveKey: the next character, or empty
  Bool16 ChartShift = kFalse;  // RecieveShift

  friend bool operator==(const SessionDisplay&, const SessionDisplay&) = default;
};

// What the engine needs from the play window.
class SessionHost {
 public:
  virtual ~SessionHost() = default;

  // The display changed; view is the whole of it.
  virtual void Show(const SessionDisplay& view) = 0;

  // Called once per session, on the tick that ends it, after GameTimer stopped.
  virtual void FinishSession() = 0;
};

// Ticks are counted from clock readings, not from timer events. Anchor is the
// clock time up to which ticks are counted, 0 when not anchored. Anchored says
// the same thing without giving up the reading 0, which the 32-bit counter
// does reach (at its wrap, or as the very first reading).
struct TickClock {
  std::uint32_t Anchor = 0;
  std::uint32_t Latest = 0;
  bool Anchored = false;
};

// The engine's own variables; they outlive a session, as the play window
// object keeps them from one opening to the next.
struct SessionVariables {
  std::int16_t QuestionLength = 0;
  std::uint8_t CountdownStep = 0;
  Bool16 ShiftDown = kFalse;
  TickClock Clock;
  QString VerdictText;  // the last ranking verdict
};

// The key judgement: whether code is the next key of keysLeft (exact equality
// of character codes, no case folding), removing that key when it is. Kept on
// its own so that another rule of what counts as the next key can replace it.
bool TakeNextKey(QString& keysLeft, std::uint16_t code);

class Session {
 public:
  // Makes the three timers, all stopped.
  Session(GameState& game, Services& services, SessionHost& host);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The play window opened: seeds the random source, full time, the "ready"
  // texts, countdown from step 0: CountDown running, the other timers
  // stopped, Mouii disabled, the window's initial combo and score texts.
  void OnSessionStart();
  void OnCountDown();   // each CountDown event
  void OnGameTimer();   // each GameTimer event; counts nothing while paused
  void OnComboTimer();  // each ComboTimer event
  // A typed character, or RemoteInput. Ignored unless GameTimer runs. With
  // GameSettings::AnySpelling a key is correct when it goes on any valid
  // spelling of the question, and CurrentQuestion.Keys becomes the keys still
  // to type for the spelling followed.
  void OnKeyPress(std::uint16_t code);
  void OnKeyDown(int shiftState);  // bit 0 set: Shift is held
  void OnKeyUp();
  // Click of Mouii: the session ends on the next tick. A repeated click
  // before that tick keeps the first TicksAtGiveUp.
  void OnGiveUp();

  // Around the play window's close question: no tick counts in between, and
  // the clock catches up after Resume.
  void Pause() { paused_ = true; }
  void Resume() { paused_ = false; }
  // The play window closed: every timer stops.
  void Stop();

  // The custom retry, after the counters were reset: a full session ahead,
  // the last question's text with "---" for its keys, full progress, Mouii
  // disabled, and the countdown from step 0 (CountDown running, the others
  // stopped).
  void RestartCountdown();

  // Draws the next question at random. Questions with empty keys are drawn
  // only when every question of the set is empty; then each key is wrong.
  void PickQuestion();
  // Shows the current question, combo and score, and hands the chart its key.
  void RefreshDisplay();

  // The current question's keys read as kana units, empty for a marked
  // question and for keys that do not read as romaji; and how many of them,
  // from the first, the keys typed so far spell whole, in either judging.
  const std::vector<KanaUnit>& QuestionUnits() const { return units_; }
  int UnitsDone() const;

  // What the session now playing, or the last one, typed: for its history.
  const SessionLog& Log() const { return log_; }

  const SessionDisplay& Display() const { return view_; }
  const Timer& CountDown() const { return *countDown_; }
  const Timer& GameTimer() const { return *gameTimer_; }
  const Timer& ComboTimer() const { return *comboTimer_; }

  SessionVariables& Vars() { return vars_; }
  const SessionVariables& Vars() const { return vars_; }

 private:
  void ShowQuestion();
  void Push();

  GameState& game_;
  Services& services_;
  SessionHost& host_;
  SessionVariables vars_;
  SessionDisplay view_;
  bool paused_ = false;
  std::unique_ptr<Timer> countDown_;
  std::unique_ptr<Timer> gameTimer_;
  std::unique_ptr<Timer> comboTimer_;
  // With GameSettings::AnySpelling, the spelling the player follows in the
  // current question, and the correct keys typed for it (its bonus).
  SpellingFollower follower_;
  std::int32_t correctForQuestion_ = 0;
  std::vector<KanaUnit> units_;
  SessionLog log_;
};

}  // namespace romaflux
