#include "core/session.h"

#include <algorithm>
#include <cmath>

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

int ProgressOf(std::int16_t ticksLeft) {
  return std::max<int>(ticksLeft, 0) / kTicksPerProgressStep;
}

// The number of questions PickQuestion may draw from: the declared range,
// cut to what the table really holds.
int DrawableCount(const GameState& game) {
  const int declared = static_cast<int>(game.QuestionUpper) + 1;
  return std::clamp(declared, 0, static_cast<int>(game.Questions.size()));
}

int DrawIndex(double r, int count) {
  // r < 1, yet r * count may still round up to count.
  const double scaled = std::floor(r * count);
  if (!(scaled >= 0)) return 0;  // also catches NaN
  if (scaled >= count) return count - 1;
  return static_cast<int>(scaled);
}

}  // namespace

void Session::OnSessionStart() {
  services_.Randomize();
  game_.TicksLeft = kTicksPerSession;
  host_.SetTimeProgress(kProgressMax);
  host_.SetAssignmentWord(QStringLiteral(u"準備はいいかな？"));
  host_.SetAssignmentKey(QStringLiteral(u"-----"));
  vars_.CountdownStep = 0;

  host_.SetMouiiEnabled(false);
  host_.GameTimer().Stop();
  host_.ComboTimer().Stop();
  host_.CountDown().Start();
}

void Session::OnCountDown() {
  host_.SetAssignmentKey(QString::number(kCountdownSteps - vars_.CountdownStep));
  if (vars_.CountdownStep >= kCountdownSteps) {
    host_.GameTimer().Start();
    host_.CountDown().Stop();
    PickQuestion();
    host_.SetMouiiEnabled(true);
    RefreshDisplay();
  } else {
    vars_.CountdownStep = static_cast<std::uint8_t>(vars_.CountdownStep + 1);
  }
}

void Session::OnGameTimer() {
  TickClock& clock = vars_.Clock;
  const std::uint32_t reading = services_.TickCount();
  if (!clock.Anchored) {
    clock.Anchor = reading;
    clock.Anchored = true;
  }
  clock.Latest = reading;
  // Unsigned difference: the counter's wrap is harmless.
  if (static_cast<std::uint32_t>(clock.Latest - clock.Anchor) <= kMsPerTick) return;

  game_.TicksLeft = CheckedInt16(game_.TicksLeft - 1);
  host_.SetTimeProgress(ProgressOf(game_.TicksLeft));
  if (game_.TicksLeft <= 0) {
    // Stopped first, so ticks cannot finish the session again while the
    // finish's boxes run their event loops.
    host_.GameTimer().Stop();
    clock.Anchor = 0;
    clock.Anchored = false;
    host_.FinishSession();
    return;
  }
  clock.Anchor += kMsPerTick;
}

void Session::OnComboTimer() {
  game_.Combo = 0;
  RefreshDisplay();
  host_.ComboTimer().Stop();
}

void Session::OnKeyPress(std::uint16_t code) {
  if (!host_.GameTimer().IsRunning()) return;
  game_.TypedKeys = CheckedInt32(static_cast<long long>(game_.TypedKeys) + 1);

  QString& keys = game_.CurrentQuestion.Keys;
  const bool following = follower_.Following();
  bool correct = false;
  if (following) {
    correct = follower_.Accept(code);
    if (correct) keys = follower_.Remaining();
  } else if (!keys.isEmpty() && keys.at(0).unicode() == code) {
    correct = true;
    keys.remove(0, 1);
  }
  if (correct) {
    game_.Combo = CheckedInt16(game_.Combo + 1);
    if (game_.MaxCombo < game_.Combo) game_.MaxCombo = game_.Combo;
    // Doubled in 32 bits: a combo of 16384 or more still scores in full.
    const std::int32_t points = IsTrue(vars_.ShiftDown) ? game_.Combo * 2 : game_.Combo;
    game_.Score += static_cast<float>(points);
    game_.CorrectKeys = CheckedInt32(static_cast<long long>(game_.CorrectKeys) + 1);
    host_.ComboTimer().Stop();
    host_.ComboTimer().Start();
    ++correctForQuestion_;
    if (following ? follower_.Finished() : keys.isEmpty()) {
      // Followed spellings differ in length: the bonus is what was typed.
      game_.Score += static_cast<float>(following ? correctForQuestion_ : vars_.QuestionLength);
      PickQuestion();
    }
  } else {
    services_.Beep();
    game_.Score -= static_cast<float>(kWrongKeyPenalty);
    game_.Combo = 0;
  }
  RefreshDisplay();
}

void Session::OnKeyDown(int shiftState) {
  if ((shiftState & 1) == 0) return;
  vars_.ShiftDown = kTrue;
  host_.RecieveShift(kTrue);
}

void Session::OnKeyUp() {
  vars_.ShiftDown = kFalse;
  host_.RecieveShift(kFalse);
}

void Session::OnGiveUp() {
  // A second click before the ending tick would record 1 as the ticks left
  // at the give-up and wreck the speed of the session.
  const bool alreadyGivenUp =
      IsTrue(game_.GaveUp) && game_.TicksLeft == 1 && game_.TicksAtGiveUp != 0;
  if (alreadyGivenUp) return;
  game_.TicksAtGiveUp = game_.TicksLeft;
  game_.TicksLeft = 1;
  game_.GaveUp = kTrue;
}

void Session::PickQuestion() {
  const int count = DrawableCount(game_);
  const double r = services_.Rnd();
  if (count == 0) {
    game_.CurrentQuestion = QuestionEntry{};
    vars_.QuestionLength = 0;
    correctForQuestion_ = 0;
    follower_.Stop();
    return;
  }
  int index = DrawIndex(r, count);
  const auto hasKeys = [this](int i) { return !game_.Questions[i].Keys.isEmpty(); };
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
  game_.CurrentQuestion = game_.Questions[index];
  vars_.QuestionLength = CheckedInt16(game_.CurrentQuestion.Keys.size());
  correctForQuestion_ = 0;
  // Marked questions, and keys that are not romaji, are matched exactly.
  if (game_.Settings.AnySpelling && !IsTrue(game_.CurrentQuestion.NoRewrite)) {
    follower_.Start(game_.CurrentQuestion.Keys);
  } else {
    follower_.Stop();
  }
}

void Session::RefreshDisplay() {
  const QuestionEntry& question = game_.CurrentQuestion;
  host_.SetAssignmentWord(question.Word);
  host_.SetAssignmentKey(question.Keys);
  host_.SetComboCounter(ComboText(game_.Combo));
  host_.SetScoreShower(ScoreText(game_.Score));
  host_.RecieveKey(question.Keys.left(1));
}

}  // namespace romaflux
