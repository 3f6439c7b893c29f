#include "core/session.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "core/errors.h"
#include "core/game_state.h"
#include "core/number_text.h"
#include "core/services.h"

namespace romaflux {

namespace {

constexpr int kWrongKeyPenalty = 10;
constexpr int kCountdownSteps = 3;
constexpr int kTicksPerProgressStep = 20;
// Redraws allowed when a question without keys comes up; after these the
// next question with keys in table order is taken, so a draw always ends.
constexpr int kEmptyRedraws = 8;

// TicksLeft / 20 for a two-minute session; a full bar for any length.
int ProgressOf(std::int16_t ticksLeft, std::int16_t sessionTicks) {
  if (sessionTicks == kTicksPerSession) return std::max<int>(ticksLeft, 0) / kTicksPerProgressStep;
  return std::max<int>(ticksLeft, 0) * kProgressMax / std::max<int>(sessionTicks, 1);
}

// The number of questions PickQuestion draws from: indices 0 to QuestionUpper.
int DrawableCount(const GameState& game) {
  return static_cast<int>(game.Set.QuestionUpper()) + 1;
}

int DrawIndex(double r, int count) {
  // r < 1, yet r * count may still round up to count.
  const double scaled = std::floor(r * count);
  if (!(scaled >= 0)) return 0;  // also catches NaN
  if (scaled >= count) return count - 1;
  return static_cast<int>(scaled);
}

}  // namespace

std::int16_t SessionTicks(const GameState& game) {
  if (!IsTrue(game.CustomMode)) return kTicksPerSession;
  for (const int minutes : kSessionMinuteChoices) {
    if (minutes == game.Settings.SessionMinutes) {
      return CheckedNarrow<std::int16_t>(minutes * 60 * 1000 / static_cast<int>(kMsPerTick));
    }
  }
  return kTicksPerSession;
}

bool TakeNextKey(QString& keysLeft, std::uint16_t code) {
  if (keysLeft.isEmpty() || keysLeft.at(0).unicode() != code) return false;
  keysLeft.remove(0, 1);
  return true;
}

Session::Session(GameState& game, Services& services, SessionHost& host)
    : game_(game),
      services_(services),
      host_(host),
      countDown_(services.CreateTimer(kCountDownIntervalMs, [this] { OnCountDown(); })),
      gameTimer_(services.CreateTimer(kGameTimerIntervalMs, [this] { OnGameTimer(); })),
      comboTimer_(services.CreateTimer(kComboTimerIntervalMs, [this] { OnComboTimer(); })),
      mistakeTimer_(services.CreateTimer(kMistakeTimerIntervalMs, [this] { OnMistakeTimer(); })) {}

Session::~Session() = default;

void Session::OnSessionStart() {
  loneNJustFinished_ = false;
  heldN_.reset();
  held_ = false;
  holdAtStart_ = false;
  comboPending_ = false;
  services_.Randomize();
  game_.Counters.TicksLeft = SessionTicks(game_);
  vars_.CountdownStep = 0;
  // The controls start from their initial texts at each opening; the combo
  // and score keep theirs through the countdown.
  view_.TimeProgress = kProgressMax;
  ShowReady();
  view_.ComboCounter = QStringLiteral("0");
  view_.ScoreShower = QStringLiteral("00000000");
  view_.MouiiEnabled = false;

  gameTimer_->Stop();
  comboTimer_->Stop();
  countDown_->Start();
  Push();
}

void Session::OnCountDown() {
  view_.AssignmentKey = QString::number(kCountdownSteps - vars_.CountdownStep);
  if (vars_.CountdownStep >= kCountdownSteps) {
    gameTimer_->Start();
    countDown_->Stop();
    log_.Begin(services_.TickCount(), services_.CurrentUtc());
    PickQuestion();
    view_.MouiiEnabled = true;
    ShowQuestion();  // replaces the "0" within the same event
    if (holdAtStart_) {
      holdAtStart_ = false;
      Hold();
    }
  } else {
    vars_.CountdownStep = static_cast<std::uint8_t>(vars_.CountdownStep + 1);
  }
  Push();
}

void Session::OnGameTimer() {
  // Timer events still arrive inside the close question's event loop.
  if (paused_) return;
  TickClock& clock = vars_.Clock;
  const std::uint32_t reading = services_.TickCount();
  // The rest of a combo window that a pause stopped.
  if (comboPending_ && static_cast<std::int32_t>(reading - comboDue_) >= 0) {
    comboPending_ = false;
    OnComboTimer();
  }
  if (!clock.Anchored) {
    clock.Anchor = reading;
    clock.Anchored = true;
  }
  clock.Latest = reading;
  // Every tick that is due counts in this one event. Counted one per event,
  // the ticks missed during a hold-up (the close question, a busy machine)
  // would follow at the timer's rate, and the session would run on for
  // seconds after its time was up, still scoring keys.
  bool ticked = false;
  // Unsigned difference: the counter's wrap is harmless.
  while (static_cast<std::uint32_t>(clock.Latest - clock.Anchor) > kMsPerTick) {
    ticked = true;
    game_.Counters.TicksLeft = CheckedNarrow<std::int16_t>(game_.Counters.TicksLeft - 1);
    if (game_.Counters.TicksLeft <= 0) {
      view_.TimeProgress = ProgressOf(game_.Counters.TicksLeft, SessionTicks(game_));
      Push();
      // Stopped first, so ticks cannot finish the session again while the
      // finish's boxes run their event loops.
      gameTimer_->Stop();
      clock.Anchor = 0;
      clock.Anchored = false;
      host_.FinishSession();
      return;
    }
    clock.Anchor += kMsPerTick;
  }
  if (ticked) {
    view_.TimeProgress = ProgressOf(game_.Counters.TicksLeft, SessionTicks(game_));
    Push();
  }
}

void Session::OnComboTimer() {
  game_.Counters.Combo = 0;
  RefreshDisplay();
  comboTimer_->Stop();
}

void Session::OnMistakeTimer() {
  ClearMistake();
  RefreshDisplay();
}

void Session::OnKeyPress(std::uint16_t code) {
  if (!gameTimer_->IsRunning()) return;
  const std::uint32_t now = services_.TickCount();
  // A player used to typing ん as "nn" ends "pan" with a second n. It
  // finishes the last question's ん rather than missing in this one; when
  // this question may begin with n too, the key after it tells which it was.
  // Either way it costs nothing and keeps the combo going.
  if (std::exchange(loneNJustFinished_, false) && CompletesLoneN(code)) {
    KeepComboWindow(now);
    if (Continues({code})) heldN_ = HeldKey{code, now, vars_.ShiftDown};
    return;
  }
  if (heldN_) {
    const HeldKey held = *std::exchange(heldN_, std::nullopt);
    // Another n: the held one was the ん's, and this one begins the question.
    if (!CompletesLoneN(code) && Continues({held.Code, code})) {
      Judge(held.Code, held.At, held.Shift);
    }
  }
  Judge(code, now, vars_.ShiftDown);
}

void Session::Judge(std::uint16_t code, std::uint32_t at, Bool16 shift) {
  game_.Counters.TypedKeys =
      CheckedNarrow<std::int32_t>(static_cast<long long>(game_.Counters.TypedKeys) + 1);
  QString& keys = game_.CurrentQuestion.Keys;
  const char16_t shown = keys.isEmpty() ? char16_t{0} : keys.front().unicode();
  const bool following = follower_.Following();
  bool correct = false;
  if (following) {
    correct = follower_.Accept(code);
    // Built anew: the line shares its text with the view, so trimming it in
    // place would copy it all the same.
    if (correct) keys = follower_.Remaining();
  } else {
    correct = TakeNextKey(keys, code);
  }
  // Before a finished question gives way to the next; a right key of another
  // spelling was wanted as much as the one shown.
  log_.Key(at, correct ? static_cast<char16_t>(code) : shown, correct, units_,
           correct ? UnitsDone() : 0);
  if (correct) {
    game_.Counters.Combo = CheckedNarrow<std::int16_t>(game_.Counters.Combo + 1);
    if (game_.Counters.MaxCombo < game_.Counters.Combo)
      game_.Counters.MaxCombo = game_.Counters.Combo;
    // Doubled in 32 bits: a combo of 16384 or more still scores in full.
    const std::int32_t points =
        IsTrue(shift) ? game_.Counters.Combo * 2 : game_.Counters.Combo;
    game_.Counters.Score += static_cast<float>(points);
    game_.Counters.CorrectKeys =
        CheckedNarrow<std::int32_t>(static_cast<long long>(game_.Counters.CorrectKeys) + 1);
    KeepComboWindow(at);
    ++correctForQuestion_;
    if (game_.Settings.ShowMistakes || game_.Settings.HideRomaji) typed_.append(QChar(code));
    ClearMistake();  // the line moved on past the place it stood
    if (following ? follower_.Finished() : keys.isEmpty()) {
      // Followed spellings differ in length: the bonus is what was typed.
      game_.Counters.Score +=
          static_cast<float>(following ? correctForQuestion_ : vars_.QuestionLength);
      const bool finishedOnLoneN = endsInLoneN_ && code == u'n';
      PickQuestion();
      loneNJustFinished_ = finishedOnLoneN;
    }
  } else {
    services_.Beep();
    game_.Counters.Score -= static_cast<float>(kWrongKeyPenalty);
    game_.Counters.Combo = 0;
    ShowMistake(code);
  }
  RefreshDisplay();
}

bool Session::Continues(std::initializer_list<char16_t> keys) const {
  if (follower_.Following()) {
    SpellingFollower trial = follower_;
    return std::all_of(keys.begin(), keys.end(), [&trial](char16_t key) { return trial.Accept(key); });
  }
  return game_.CurrentQuestion.Keys.startsWith(
      QStringView(std::data(keys), static_cast<qsizetype>(keys.size())));
}

void Session::KeepComboWindow(std::uint32_t at) {
  lastRightAt_ = at;
  comboPending_ = false;
  comboTimer_->Stop();
  comboTimer_->Start();
}

void Session::OnKeyDown(int shiftState) {
  if ((shiftState & 1) == 0) return;
  vars_.ShiftDown = kTrue;
  view_.ChartShift = kTrue;
  Push();
}

void Session::OnKeyUp() {
  vars_.ShiftDown = kFalse;
  view_.ChartShift = kFalse;
  Push();
}

void Session::OnGiveUp() {
  // The ending tick must come.
  if (held_) Release();
  // A second click before the ending tick would record 1 as the ticks left
  // at the give-up and wreck the speed of the session.
  const bool alreadyGivenUp = IsTrue(game_.Counters.GaveUp) && game_.Counters.TicksLeft == 1 &&
                              game_.Counters.TicksAtGiveUp != 0;
  if (alreadyGivenUp) return;
  game_.Counters.TicksAtGiveUp = game_.Counters.TicksLeft;
  game_.Counters.TicksLeft = 1;
  game_.Counters.GaveUp = kTrue;
}

void Session::OnEscape() {
  if (held_) {
    Release();
    RefreshDisplay();
    return;
  }
  // Only a session being played pauses: not its countdown, not its end.
  if (!gameTimer_->IsRunning()) return;
  Hold();
  Push();
}

void Session::PauseWhenPlayBegins(bool pause) {
  if (countDown_->IsRunning()) holdAtStart_ = pause;
}

void Session::Hold() {
  const std::uint32_t now = services_.TickCount();
  held_ = true;
  heldAt_ = now;
  comboWasRunning_ = comboTimer_->IsRunning() || comboPending_;
  if (comboPending_) {
    const auto left = static_cast<std::int32_t>(comboDue_ - now);
    comboLeftMs_ = left > 0 ? static_cast<std::uint32_t>(left) : 0;
  } else if (comboWasRunning_) {
    const std::uint32_t since = now - lastRightAt_;
    comboLeftMs_ = since < kComboTimerIntervalMs ? kComboTimerIntervalMs - since : 0;
  }
  comboPending_ = false;
  gameTimer_->Stop();
  comboTimer_->Stop();
  ClearMistake();
  view_.AssignmentWord = kPausedText.toString();
  view_.ChartKey.clear();
}

void Session::Release() {
  const std::uint32_t now = services_.TickCount();
  const std::uint32_t heldFor = now - heldAt_;
  held_ = false;
  // The clock goes on from where it stood: the part of a tick played before
  // the pause still counts, the pause itself does not.
  TickClock& clock = vars_.Clock;
  if (clock.Anchored) {
    clock.Anchor += heldFor;
    clock.Latest = now;
  }
  log_.SkipTime(heldFor);
  lastRightAt_ += heldFor;
  if (heldN_) heldN_->At += heldFor;
  if (comboWasRunning_) {
    comboPending_ = true;
    comboDue_ = now + comboLeftMs_;
  }
  gameTimer_->Start();
}

void Session::Stop() {
  held_ = false;
  holdAtStart_ = false;
  comboPending_ = false;
  countDown_->Stop();
  gameTimer_->Stop();
  comboTimer_->Stop();
  mistakeTimer_->Stop();
}

void Session::RestartCountdown() {
  loneNJustFinished_ = false;
  heldN_.reset();
  held_ = false;
  holdAtStart_ = false;
  comboPending_ = false;
  game_.Counters.TicksLeft = SessionTicks(game_);
  ShowReady();
  view_.ComboCounter = ComboText(game_.Counters.Combo);
  view_.ScoreShower = ScoreText(game_.Counters.Score);
  view_.TimeProgress = kProgressMax;
  vars_.CountdownStep = 0;
  view_.MouiiEnabled = false;
  countDown_->Start();
  comboTimer_->Stop();
  gameTimer_->Stop();
  Push();
}

void Session::PickQuestion() {
  const int count = DrawableCount(game_);
  const double r = services_.Rnd();
  if (count == 0) {
    game_.CurrentQuestion = QuestionEntry{};
    vars_.QuestionLength = 0;
    correctForQuestion_ = 0;
    endsInLoneN_ = false;
    follower_.Stop();
    units_.clear();
    typed_.clear();
    hasKana_ = false;
    reading_.clear();
    readingEnds_.clear();
    log_.NewQuestion();
    return;
  }
  int index = DrawIndex(r, count);
  const auto hasKeys = [this](int i) { return !game_.Set.Questions[i].Keys.isEmpty(); };
  if (!hasKeys(index)) {
    bool anyWithKeys = false;
    for (int i = 0; i < count && !anyWithKeys; ++i) anyWithKeys = hasKeys(i);
    if (anyWithKeys) {
      for (int redraw = 0; redraw < kEmptyRedraws && !hasKeys(index); ++redraw) {
        index = DrawIndex(services_.Rnd(), count);
      }
      while (!hasKeys(index)) index = (index + 1) % count;
    }
  }
  game_.CurrentQuestion = game_.Set.Questions[index];
  vars_.QuestionLength = CheckedNarrow<std::int16_t>(game_.CurrentQuestion.Keys.size());
  correctForQuestion_ = 0;
  typed_.clear();
  // Marked questions, and keys that are not romaji, are matched exactly.
  if (FollowsSpellings(game_.Settings) && !IsTrue(game_.CurrentQuestion.NoRewrite)) {
    follower_.Start(game_.CurrentQuestion.Keys, !IsTrue(game_.Prefs.XSmall));
  } else {
    follower_.Stop();
  }
  units_.clear();
  if (!IsTrue(game_.CurrentQuestion.NoRewrite) && !game_.CurrentQuestion.Keys.isEmpty()) {
    if (auto read = ReadKanaUnits(game_.CurrentQuestion.Keys)) units_ = std::move(*read);
  }
  // The last unit ん written as one "n" (pan), read once with the others.
  endsInLoneN_ = EndsInLoneN(units_);
  // Keys of capitals, digits and signs alone have no kana to type from.
  hasKana_ =
      std::any_of(units_.begin(), units_.end(), [](const KanaUnit& unit) { return !unit.Literal; });
  reading_.clear();
  readingEnds_.clear();
  if (hasKana_ && ShowsReadingLine(game_.Settings)) {
    for (const KanaUnit& unit : units_) {
      reading_ += unit.Kana;
      readingEnds_.push_back(static_cast<int>(reading_.size()));
    }
  }
  log_.NewQuestion();
}

int Session::UnitsDone() const {
  if (follower_.Following()) return follower_.UnitsDone();
  // Matched exactly, the keys typed are a prefix of the written keys.
  const qsizetype typed = vars_.QuestionLength - game_.CurrentQuestion.Keys.size();
  qsizetype end = 0;
  int done = 0;
  for (const KanaUnit& unit : units_) {
    end += unit.Written.size();
    if (end > typed) break;
    ++done;
  }
  return done;
}

void Session::RefreshDisplay() {
  ShowQuestion();
  if (held_) {
    view_.AssignmentWord = kPausedText.toString();
    view_.ChartKey.clear();
  }
  Push();
}

void Session::ShowQuestion() {
  const QuestionEntry& question = game_.CurrentQuestion;
  const GameSettings& settings = game_.Settings;
  // A question without a reading has no kana to type from: its keys show.
  const bool hidden = settings.HideRomaji && hasKana_;
  view_.AssignmentWord = question.Word;
  if (hidden) {
    view_.AssignmentKey.clear();
  } else if (!view_.KeyMistake.isEmpty() && !question.Keys.isEmpty()) {
    // A wrong key stands where the right one would, so the line keeps its
    // width. Wrong keys leave the keys as they are: the cut line is made once.
    if (!cutFrom_.isSharedWith(question.Keys)) {
      cutFrom_ = question.Keys;
      cutKeys_ = cutFrom_.sliced(1);
    }
    if (!view_.AssignmentKey.isSharedWith(cutKeys_)) view_.AssignmentKey = cutKeys_;
  } else {
    view_.AssignmentKey = question.Keys;
  }
  view_.ComboCounter = ComboText(game_.Counters.Combo);
  view_.ScoreShower = ScoreText(game_.Counters.Score);
  view_.ChartKey = hidden ? QString() : question.Keys.left(1);

  // Most keys change neither text: assigned only when they differ.
  if (!view_.Reading.isSharedWith(reading_)) view_.Reading = reading_;
  const int done = reading_.isEmpty() ? 0 : UnitsDone();
  view_.ReadingTyped = done > 0 ? readingEnds_[static_cast<std::size_t>(done - 1)] : 0;

  const bool showTyped = hidden || settings.ShowMistakes;
  if (!showTyped) {
    view_.KeysTyped.clear();
  } else if (!view_.KeysTyped.isSharedWith(typed_)) {
    view_.KeysTyped = typed_;
  }
  view_.TypedDimmed = showTyped && !hidden;
}

void Session::ShowReady() {
  view_.AssignmentWord = QStringLiteral(u"準備はいいかな？");
  view_.AssignmentKey = QStringLiteral(u"-----");
  // The chart shows every key white until this session's first question; it
  // must not light the last session's next key meanwhile.
  view_.ChartKey.clear();
  view_.Reading.clear();
  view_.ReadingTyped = 0;
  view_.KeysTyped.clear();
  view_.TypedDimmed = false;
  ClearMistake();
}

void Session::ShowMistake(std::uint16_t code) {
  if (!game_.Settings.ShowMistakes) return;
  const QChar typed(code);
  // The same wrong key again keeps its texts.
  if (view_.ChartMistake.size() != 1 || view_.ChartMistake.front() != typed) {
    view_.ChartMistake = QString(typed);
    view_.KeyMistake =
        typed.isPrint() && !typed.isSpace() ? view_.ChartMistake : QStringLiteral(u"□");
  }
  // A second wrong key shows for its own full moment.
  mistakeTimer_->Stop();
  mistakeTimer_->Start();
}

void Session::ClearMistake() {
  // The timer runs only while a mistake shows.
  if (view_.ChartMistake.isEmpty()) return;
  mistakeTimer_->Stop();
  view_.KeyMistake.clear();
  view_.ChartMistake.clear();
}

void Session::Push() {
  host_.Show(view_);
}

}  // namespace romaflux
