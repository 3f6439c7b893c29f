// The typing session engine: countdown, the 50 ms tick clock, drawing
// questions, key judgement, score and combo, give-up. It owns no window and no
// timer; the play window drives it through the On* operations and it talks
// back only through SessionHost and Services, so a test host can play it.
#pragma once

#include <cstdint>

#include <QString>

#include "core/spelling_follower.h"
#include "core/types.h"

namespace romaflux {

class Services;
class Timer;
struct GameState;

inline constexpr std::int16_t kTicksPerSession = 2400;
inline constexpr std::uint32_t kMsPerTick = 50;
inline constexpr int kProgressMax = 120;  // TicksLeft / 20

// What the engine needs from the play window.
class SessionHost {
 public:
  virtual ~SessionHost() = default;

  // Display slots, each set as a whole.
  virtual void SetAssignmentWord(const QString& text) = 0;
  virtual void SetAssignmentKey(const QString& text) = 0;
  virtual void SetComboCounter(const QString& text) = 0;
  virtual void SetScoreShower(const QString& text) = 0;
  virtual void SetTimeProgress(int value) = 0;  // 0..120
  virtual void SetMouiiEnabled(bool enabled) = 0;

  // The keyboard chart, told whether it is shown or not.
  virtual void RecieveKey(const QString& nextChar) = 0;
  virtual void RecieveShift(Bool16 shiftOn) = 0;

  // The play window's three timers (1000 ms, fastest, 1000 ms).
  virtual Timer& CountDown() = 0;
  virtual Timer& GameTimer() = 0;
  virtual Timer& ComboTimer() = 0;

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

class Session {
 public:
  Session(GameState& game, Services& services, SessionHost& host)
      : game_(game), services_(services), host_(host) {}

  // The play window opened: seeds the random source, full time, the "ready"
  // texts, countdown from step 0. The engine also puts the timers and Mouii in
  // their countdown state (CountDown running, the others stopped, Mouii
  // disabled), so the window need not do it itself.
  void OnSessionStart();
  void OnCountDown();   // each CountDown event
  void OnGameTimer();   // each GameTimer event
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

  // Draws the next question at random. Questions with empty keys are drawn
  // only when every question of the set is empty; then each key is wrong.
  void PickQuestion();
  void RefreshDisplay();

  SessionHost& Host() { return host_; }
  SessionVariables& Vars() { return vars_; }
  const SessionVariables& Vars() const { return vars_; }

 private:
  GameState& game_;
  Services& services_;
  SessionHost& host_;
  SessionVariables vars_;
  // With GameSettings::AnySpelling, the spelling the player follows in the
  // current question, and the correct keys typed for it (its bonus).
  SpellingFollower follower_;
  std::int32_t correctForQuestion_ = 0;
};

}  // namespace romaflux
