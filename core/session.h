// The typing session engine: countdown, the 50 ms tick clock, drawing
// questions, key judgement, score and combo, give-up. It owns its four
// timers (made through Services) and no window; the play window drives it
// through the On* operations and it talks back only through SessionHost and
// Services, so a test host can play it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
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

// A ranking session, and a custom one of the default length.
inline constexpr std::int16_t kTicksPerSession = 2400;
inline constexpr std::uint32_t kMsPerTick = 50;
inline constexpr int kProgressMax = 120;  // full at the start, whatever the length

// The GameTimer interval. Ticks are counted from the clock, so the interval
// only bounds how late a due tick is noticed. Measured here: a 1 ms timer
// costs about 4% of a core, 16 ms about 0.5%, and keeps every tick within
// about 20 ms of its due time.
inline constexpr int kGameTimerIntervalMs = 16;
inline constexpr int kCountDownIntervalMs = 1000;
inline constexpr int kComboTimerIntervalMs = 1000;
// How long a wrong key stays on the key line and the chart.
inline constexpr int kMistakeTimerIntervalMs = 500;

// Everything the play window shows for the engine, and what the keyboard
// chart is told. The engine pushes it whole; a host shows it, and may skip
// what did not change.
struct SessionDisplay {
  QString AssignmentWord;  // the question text
  // The keys still to type as the key line shows them (none with the romaji
  // hidden, all but the first while KeyMistake stands in its place), or a
  // countdown text.
  QString AssignmentKey;
  QString ComboCounter;
  QString ScoreShower;
  int TimeProgress = 0;  // 0..120
  bool MouiiEnabled = false;
  QString ChartKey;            // RecieveKey: the next character, or empty
  Bool16 ChartShift = kFalse;  // RecieveShift
  // The reading line, in hiragana, and how many of its characters, from the
  // first, are kana units typed whole. Empty when the line is off, during a
  // countdown, and for a question without a reading (marked, keys that are
  // not romaji, keys without a kana). One text per question: a key changes
  // only the count.
  QString Reading;
  int ReadingTyped = 0;
  // The keys of this question typed so far, which the key line shows before
  // AssignmentKey when mistakes are shown or the romaji hidden; TypedDimmed
  // when the keys still to type are shown after them.
  QString KeysTyped;
  bool TypedDimmed = false;
  // For a moment after a wrong key, with mistakes shown: what the key line
  // shows in red in place of the next key ("□" for a blank or control
  // character), and the character whose chart key flashes.
  QString KeyMistake;
  QString ChartMistake;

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

// The ticks of a session of this game: a custom game lasts the length chosen
// (GameSettings::SessionMinutes), a ranking game always two minutes, so that
// rankings stay comparable.
std::int16_t SessionTicks(const GameState& game);

// What the word line says while the player has paused.
inline constexpr QStringView kPausedText = u"一時停止中 (Escape で再開)";

class Session {
 public:
  // Makes the four timers, all stopped.
  Session(GameState& game, Services& services, SessionHost& host);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The play window opened: seeds the random source, full time, the "ready"
  // texts, countdown from step 0: CountDown running, the other timers
  // stopped, Mouii disabled, the window's initial combo and score texts.
  void OnSessionStart();
  void OnCountDown();     // each CountDown event
  void OnGameTimer();     // each GameTimer event; counts nothing while paused
  void OnComboTimer();    // each ComboTimer event
  void OnMistakeTimer();  // each MistakeTimer event
  // A typed character, or RemoteInput. Ignored unless GameTimer runs. With
  // GameSettings::AnySpelling or HideRomaji a key is correct when it goes on
  // any valid spelling of the question, and CurrentQuestion.Keys becomes the
  // keys still to type for the spelling followed. With ShowMistakes a wrong
  // key shows until MistakeTimer fires or a right key comes. Right after a
  // question that ended on a lone n, an n is the second n of its ん and
  // costs nothing; when this question may begin with n too, that n waits for
  // the next key to tell which it was.
  void OnKeyPress(std::uint16_t code);
  void OnKeyDown(int shiftState);  // bit 0 set: Shift is held
  void OnKeyUp();
  // Click of Mouii: the session ends on the next tick. A repeated click
  // before that tick keeps the first TicksAtGiveUp. Given up while paused,
  // the session resumes to end.
  void OnGiveUp();
  // Escape: pauses a session being played, or resumes the paused one; in the
  // countdown and after the end it does nothing. While paused no tick counts
  // and neither does the combo window, keys are ignored, the word line says
  // kPausedText and the chart is told no key; resumed, the same question
  // goes on with its combo, and no key's time holds the pause.
  void OnEscape();
  bool Paused() const { return held_; }
  // Asked in the countdown (the help open over the play window): the
  // session is paused as soon as it begins, as OnEscape would pause it, so
  // that no time runs while the player reads; false takes it back (the help
  // closed first). Outside the countdown it does nothing.
  void PauseWhenPlayBegins(bool pause);

  // Around the play window's close question: no tick counts in between, and
  // the clock catches up after Resume.
  void Pause() { paused_ = true; }
  void Resume() { paused_ = false; }
  // The play window closed: every timer stops.
  void Stop();

  // The custom retry, after the counters were reset: a full session ahead,
  // the ready texts of a first countdown with the reset combo and score, no
  // chart key, full progress, Mouii disabled, and the countdown from step 0
  // (CountDown running, the others stopped). The last session's question is
  // not shown: its keys are not the next question's.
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
  // Runs while a wrong key is shown; its event takes it away.
  const Timer& MistakeTimer() const { return *mistakeTimer_; }

  SessionVariables& Vars() { return vars_; }
  const SessionVariables& Vars() const { return vars_; }

 private:
  // Judges one key as typed at the clock reading at with Shift as shift.
  void Judge(std::uint16_t code, std::uint32_t at, Bool16 shift);
  // Whether the current question goes on with these keys, judged by the same
  // rule as its keys; nothing is taken.
  bool Continues(std::initializer_list<char16_t> keys) const;
  // A right key at that clock reading: the combo window starts again.
  void KeepComboWindow(std::uint32_t at);
  void ShowQuestion();
  void ShowReady();
  void ShowMistake(std::uint16_t code);
  void ClearMistake();
  void Hold();
  void Release();
  void Push();

  GameState& game_;
  Services& services_;
  SessionHost& host_;
  SessionVariables vars_;
  SessionDisplay view_;
  bool paused_ = false;  // the close question
  // The player's pause (Escape): since when, and how much of the combo
  // window was left, which runs on from Release until comboDue_.
  bool held_ = false;
  bool holdAtStart_ = false;  // PauseWhenPlayBegins, until play begins
  std::uint32_t heldAt_ = 0;
  std::uint32_t lastRightAt_ = 0;
  std::uint32_t comboLeftMs_ = 0;
  bool comboWasRunning_ = false;
  bool comboPending_ = false;
  std::uint32_t comboDue_ = 0;
  std::unique_ptr<Timer> countDown_;
  std::unique_ptr<Timer> gameTimer_;
  std::unique_ptr<Timer> comboTimer_;
  std::unique_ptr<Timer> mistakeTimer_;
  // With GameSettings::AnySpelling, the spelling the player follows in the
  // current question, and the correct keys typed for it (its bonus).
  SpellingFollower follower_;
  std::int32_t correctForQuestion_ = 0;
  std::vector<KanaUnit> units_;
  // The current question's keys end in ん written as a lone "n"; and the last
  // question finished on such an "n", so that an "n" typed at once, as the
  // second n of "nn", is taken as that ん's and judged no further.
  bool endsInLoneN_ = false;
  bool loneNJustFinished_ = false;
  // An "n" typed right after such a question when this one may begin with
  // n too: the ん's second n or this question's first, which the next key
  // tells. Its time and Shift state are those it was typed with (its time
  // moved on by a pause, as the log's is).
  struct HeldKey {
    std::uint16_t Code = 0;
    std::uint32_t At = 0;
    Bool16 Shift = kFalse;
  };
  std::optional<HeldKey> heldN_;
  QString typed_;  // the correct keys of the current question
  // Whether the current question has a reading: a kana unit among its units.
  bool hasKana_ = false;
  // The current question's reading when the line shows it, and where each
  // unit's kana end in it.
  QString reading_;
  std::vector<int> readingEnds_;
  // The keys to type without their first, while a wrong key stands there.
  QString cutFrom_;
  QString cutKeys_;
  SessionLog log_;
};

}  // namespace romaflux
