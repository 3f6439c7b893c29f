/*
 * Drives the session engine event by event, with timers fired by hand and a clock that moves only
 * when a test moves it, so scores, ticks and the finishing moment can be checked exactly. The
 * fixture wires one Session to a game state, scripted services and a recording host. A usual test
 * runs the countdown with StartPlaying, sends keys with Type and time with TickAfter, then reads
 * the counters and what the host was shown. The first GameTimer event after the countdown only
 * anchors the clock, so timing tests send TickAfter(0) before they measure. The finish here is
 * only counted by the host, unless a test installs a handler of its own.
 */
#include "core/session.h"

#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>
#include <QString>
#include <QStringList>

#include "core/errors.h"
#include "core/game_state.h"
#include "tests/support/recording_host.h"
#include "tests/support/scripted_services.h"

namespace romaflux {
namespace {

using testing::RecordingHost;
using testing::ScriptedServices;

// 2400 ticks of 50 ms, or 120000 ms. The last tick counts only when the clock is past it, so the
// expected end is the first event after this span, such as 120001 with steps of 1 ms.
constexpr std::uint32_t kFullSessionMs = 2400 * 50;

struct Question {
  const char16_t* word;
  const char16_t* keys;
};

// Counters, clock and host carry over when a test plays several sessions, so such tests reset the
// game or compare differences.
class SessionTest : public ::testing::Test {
 protected:
  // The 26 different keys let a test type a run of right keys without finishing the question and
  // collecting its bonus.
  SessionTest() { SetQuestions({{u"あいうえおかき", u"abcdefghijklmnopqrstuvwxyz"}}); }

  // Replaces the whole set. The current question is not touched; the new set takes effect at the
  // next draw.
  void SetQuestions(const std::vector<Question>& questions) {
    game.Set.Questions.clear();
    for (const auto& q : questions) {
      game.Set.Questions.push_back(
          {QString::fromUtf16(q.word), QString::fromUtf16(q.keys), kFalse});
    }
  }

  // Opens the session and runs its countdown to the first question.
  void StartPlaying() {
    session.OnSessionStart();
    // Three steps for 3, 2 and 1, and a fourth that draws the question. GameTimer is running
    // afterwards but has not fired, so the clock is not anchored yet.
    for (int i = 0; i < 4; ++i) timers.CountDown().Fire();
  }

  void Type(QStringView keys) {
    for (QChar c : keys) session.OnKeyPress(c.unicode());
  }

  // Moves the clock first, so the event sees the new reading. With 0 it anchors a fresh session
  // without using up any time.
  void TickAfter(std::uint32_t ms) {
    services.Advance(ms);
    timers.GameTimer().Fire();
  }

  // Sends a GameTimer event every stepMs until the session finishes; returns
  // the clock of the finishing event.
  std::uint32_t PlayToTheEnd(std::uint32_t stepMs) {
    const int finishesBefore = host.Finishes();
    // The guard turns a stalled session into a failed comparison instead of an endless loop. Steps
    // of 1 ms need about 120001 events, well below the limit.
    for (int guard = 0; guard < 1'000'000 && host.Finishes() == finishesBefore; ++guard) {
      TickAfter(stepMs);
    }
    return services.TickCount();
  }

  // Declared in order of dependence: session takes the three members above it, and timers takes
  // session.
  GameState game;
  ScriptedServices services;
  RecordingHost host;
  Session session{game, services, host};
  testing::SessionTimers timers{session};
};

TEST_F(SessionTest, StartShowsTheReadyTextsAndLeavesTheCountersAlone) {
  // Leftovers from an earlier session: the start must keep the score and typed keys but refill
  // TicksLeft and put CountdownStep back to 0.
  game.Counters.Score = 7;
  game.Counters.TypedKeys = 3;
  game.Counters.TicksLeft = 0;
  session.Vars().CountdownStep = 3;
  session.OnSessionStart();

  EXPECT_EQ(services.RandomizeCalls(), 1);
  EXPECT_EQ(game.Counters.TicksLeft, 2400);
  // Progress is TicksLeft / 20, so a full session of 2400 ticks shows 120.
  EXPECT_EQ(host.Progress(), 120);
  EXPECT_EQ(host.Word(), QStringLiteral(u"準備はいいかな？"));
  EXPECT_EQ(host.Key(), QStringLiteral(u"-----"));
  EXPECT_EQ(session.Vars().CountdownStep, 0);
  EXPECT_EQ(game.Counters.Score, 7.0f);
  EXPECT_EQ(game.Counters.TypedKeys, 3);
  // The window's initial combo and score texts stay through the countdown.
  EXPECT_EQ(host.ComboShown(), QStringLiteral("0"));
  EXPECT_EQ(host.ScoreShown(), QStringLiteral("00000000"));
  EXPECT_TRUE(timers.CountDown().IsRunning());
  EXPECT_FALSE(timers.GameTimer().IsRunning());
  EXPECT_FALSE(timers.ComboTimer().IsRunning());
  EXPECT_FALSE(host.MouiiEnabled());
}

TEST_F(SessionTest, CountdownShowsThreeTwoOneThenTheFirstQuestion) {
  session.OnSessionStart();
  QStringList keysShown;
  for (int i = 0; i < 3; ++i) {
    timers.CountDown().Fire();
    keysShown.push_back(host.Key());
    EXPECT_FALSE(timers.GameTimer().IsRunning());
  }
  EXPECT_EQ(keysShown, QStringList({"3", "2", "1"}));

  // Drops the views of the first three steps, so the loop below sees only what the fourth event
  // showed.
  host.ClearViews();
  timers.CountDown().Fire();
  // The last step's "0" is replaced within the same event, so it never shows.
  for (const SessionDisplay& view : host.Views())
    EXPECT_NE(view.AssignmentKey, QStringLiteral("0"));
  EXPECT_EQ(host.Word(), QStringLiteral(u"あいうえおかき"));
  EXPECT_EQ(host.Key(), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
  EXPECT_EQ(host.ChartKey(), QStringLiteral("a"));
  EXPECT_EQ(host.ComboShown(), QStringLiteral("0"));
  // The first question refreshes the score text, which replaces the "00000000" the window opened
  // with.
  EXPECT_EQ(host.ScoreShown(), QStringLiteral("0"));
  EXPECT_EQ(session.Vars().QuestionLength, 26);
  EXPECT_TRUE(timers.GameTimer().IsRunning());
  EXPECT_FALSE(timers.CountDown().IsRunning());
  EXPECT_TRUE(host.MouiiEnabled());
}

TEST_F(SessionTest, KeyDuringTheCountdownChangesNothing) {
  session.OnSessionStart();
  timers.CountDown().Fire();
  host.ClearViews();
  // One key that would be right and one that would be wrong, so neither judgement may happen
  // before play starts.
  Type(u"a!");
  EXPECT_EQ(game.Counters.TypedKeys, 0);
  EXPECT_EQ(services.Beeps(), 0);
  EXPECT_EQ(game.Counters.Score, 0.0f);
  EXPECT_TRUE(host.Views().empty());
  EXPECT_EQ(host.Key(), QStringLiteral("3"));
}

// Only the last key of each case is measured: the tenth key has combo 10 and adds 10, or 20 with
// Shift.
TEST_F(SessionTest, CorrectKeysScoreTheComboDoubledWhileShiftIsHeld) {
  const struct {
    const char* name;
    bool shift;
    int keys;
    float lastKeyPoints;
  } cases[] = {
      {"first key", false, 1, 1},
      {"first key with Shift", true, 1, 2},
      {"tenth key", false, 10, 10},
      {"tenth key with Shift", true, 10, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigning a fresh value clears score and combo but keeps the same object, so session goes on
    // working with it. The questions are cleared too and must be set again.
    game = GameState{};
    SetQuestions({{u"あいうえおかき", u"abcdefghijklmnopqrstuvwxyz"}});
    StartPlaying();
    if (c.shift) session.OnKeyDown(1);
    Type(QStringView(u"abcdefghijklmnopqrstuvwxyz").left(c.keys - 1));
    const float before = game.Counters.Score;
    Type(QStringView(u"abcdefghijklmnopqrstuvwxyz").mid(c.keys - 1, 1));
    EXPECT_EQ(game.Counters.Score - before, c.lastKeyPoints);
    EXPECT_EQ(game.Counters.Combo, c.keys);
    EXPECT_EQ(game.Counters.MaxCombo, c.keys);
    EXPECT_EQ(game.Counters.CorrectKeys, c.keys);
    EXPECT_EQ(game.Counters.TypedKeys, c.keys);
    EXPECT_EQ(host.Key(), QStringView(u"abcdefghijklmnopqrstuvwxyz").mid(c.keys).toString());
    EXPECT_EQ(host.ComboShown(), QString::number(c.keys));
    EXPECT_EQ(host.ScoreShown(), QString::number(game.Counters.Score, 'f', 0));
    // Ends the doubling before the next case, which may expect single points.
    session.OnKeyUp();
  }
}

TEST_F(SessionTest, WrongKeyCostsTenBreaksTheComboAndKeepsMaxCombo) {
  StartPlaying();
  Type(u"ab");  // 1 + 2
  // Set below 10 so the penalty takes the score under zero, which shows that it is not clamped.
  game.Counters.Score = 5;
  Type(u"x");
  EXPECT_EQ(game.Counters.Score, -5.0f);
  EXPECT_EQ(host.ScoreShown(), QStringLiteral("-5"));
  EXPECT_EQ(game.Counters.Combo, 0);
  EXPECT_EQ(host.ComboShown(), QStringLiteral("0"));
  EXPECT_EQ(game.Counters.MaxCombo, 2);
  EXPECT_EQ(services.Beeps(), 1);
  EXPECT_EQ(game.Counters.TypedKeys, 3);
  EXPECT_EQ(game.Counters.CorrectKeys, 2);
  // The wrong key removed nothing: c is still due.
  EXPECT_EQ(host.Key(), QStringLiteral("cdefghijklmnopqrstuvwxyz"));
  EXPECT_EQ(host.ChartKey(), QStringLiteral("c"));
}

TEST_F(SessionTest, CaseAndControlCharactersAreJudgedByExactCode) {
  // Puts the Backspace character, code 8, in the middle of the keys, so the same code is wrong at
  // first and right once a has been typed.
  SetQuestions({{u"あ", u"a\bz"}});
  StartPlaying();
  Type(u"A");  // upper case where lower case is due
  EXPECT_EQ(services.Beeps(), 1);
  session.OnKeyPress(8);  // Backspace is not due yet
  EXPECT_EQ(services.Beeps(), 2);
  Type(u"a");
  session.OnKeyPress(8);  // now it is
  EXPECT_EQ(services.Beeps(), 2);
  EXPECT_EQ(game.Counters.TypedKeys, 4);
  EXPECT_EQ(game.Counters.CorrectKeys, 2);
  EXPECT_EQ(host.ChartKey(), QStringLiteral("z"));
}

TEST_F(SessionTest, CompletingAQuestionAddsItsLengthAndShowsTheNextAtOnce) {
  SetQuestions({{u"一", u"abcdefg"}, {u"二", u"xyz"}});
  // A draw takes the random number times the count, rounded down: 0.0 gives index 0 and 0.9 * 2 =
  // 1.8 gives index 1.
  services.ScriptRandom({0.0, 0.9});
  StartPlaying();
  Type(u"abcdef");
  const float before = game.Counters.Score;
  host.ClearViews();
  Type(u"g");
  EXPECT_EQ(game.Counters.Score - before,
            7.0f + 7.0f);  // the combo of the last key, then the length
  // 1 + 2 + ... + 7 is 28, and the finished question adds its length of 7.
  EXPECT_EQ(game.Counters.Score, 28.0f + 7.0f);
  EXPECT_EQ(host.Word(), QStringLiteral(u"二"));
  EXPECT_EQ(host.Key(), QStringLiteral("xyz"));
  EXPECT_EQ(host.ChartKey(), QStringLiteral("x"));
  EXPECT_EQ(session.Vars().QuestionLength, 3);
  // The emptied key string of the finished question is never shown.
  for (const SessionDisplay& view : host.Views()) EXPECT_FALSE(view.AssignmentKey.isEmpty());
  EXPECT_EQ(game.Counters.Combo, 7);  // the run goes on into the next question
}

TEST_F(SessionTest, TheSameQuestionMayComeAgainAndStartsFromItsFullKeys) {
  SetQuestions({{u"一", u"ab"}});
  StartPlaying();
  Type(u"ab");
  EXPECT_EQ(host.Key(), QStringLiteral("ab"));
  // Typing removes characters from the current question only. If it consumed the entry in the set,
  // a repeated question would come back empty.
  EXPECT_EQ(game.Set.Questions[0].Keys, QStringLiteral("ab"));  // the table never changes
  EXPECT_EQ(game.Counters.Score, 1.0f + 2.0f + 2.0f);
}

TEST_F(SessionTest, ComboWindowRestartsOnCorrectKeysOnlyAndClearsTheCombo) {
  StartPlaying();
  EXPECT_FALSE(timers.ComboTimer().IsRunning());
  Type(u"a");
  EXPECT_TRUE(timers.ComboTimer().IsRunning());
  Type(u"b");
  EXPECT_EQ(timers.ComboTimer().Starts(), 2);  // stop then start: a fresh interval
  Type(u"!");
  EXPECT_EQ(timers.ComboTimer().Starts(), 2);  // a wrong key leaves the window alone
  EXPECT_TRUE(timers.ComboTimer().IsRunning());

  // The "!" cleared the combo, so these two keys bring it to 2 and not 4.
  Type(u"cd");
  EXPECT_EQ(host.ComboShown(), QStringLiteral("2"));
  timers.ComboTimer().Fire();
  EXPECT_EQ(game.Counters.Combo, 0);
  EXPECT_EQ(host.ComboShown(), QStringLiteral("0"));
  EXPECT_EQ(game.Counters.MaxCombo, 2);
  // The expiry also stops the timer; the next right key starts it again.
  EXPECT_FALSE(timers.ComboTimer().IsRunning());
}

TEST_F(SessionTest, ShiftPressedInTheCountdownDoublesUntilAnyKeyIsReleased) {
  session.OnSessionStart();
  timers.CountDown().Fire();
  host.ClearViews();
  // The argument is a bit mask in which 1 is Shift and 2 is Ctrl.
  session.OnKeyDown(2);  // Ctrl alone: nothing changes, nothing is shown
  EXPECT_TRUE(host.Views().empty());
  session.OnKeyDown(1 | 2);  // Shift with Ctrl, before play starts
  for (int i = 0; i < 3; ++i) timers.CountDown().Fire();
  ASSERT_TRUE(timers.GameTimer().IsRunning());

  session.OnKeyDown(0);  // a key without Shift does not release it
  Type(u"a");
  EXPECT_EQ(game.Counters.Score, 2.0f);
  session.OnKeyUp();  // the release of any key, a letter too
  Type(u"b");
  // The a scored 1 * 2. The b has combo 2 and no doubling, so it adds 2 again.
  EXPECT_EQ(game.Counters.Score, 2.0f + 2.0f);
}

TEST_F(SessionTest, ProgressIsFullInTheCountdownAndDropsByTwentieths) {
  session.OnSessionStart();
  timers.CountDown().Fire();
  EXPECT_EQ(host.Progress(), 120);
  for (int i = 0; i < 3; ++i) timers.CountDown().Fire();
  EXPECT_EQ(host.Progress(), 120);

  TickAfter(0);  // anchors
  // The first tick ends 50 ms after the anchor and counts only past that, hence 51. The clock then
  // stays 1 ms ahead, so each later step of 50 counts exactly one tick.
  TickAfter(51);
  EXPECT_EQ(game.Counters.TicksLeft, 2399);
  EXPECT_EQ(host.Progress(), 119);
  while (game.Counters.TicksLeft > 20) TickAfter(50);
  EXPECT_EQ(host.Progress(), 1);
  TickAfter(50);
  EXPECT_EQ(game.Counters.TicksLeft, 19);
  // Whole division: 19 / 20 is 0, so the bar is empty while the last 19 ticks still run.
  EXPECT_EQ(host.Progress(), 0);
}

TEST_F(SessionTest, GiveUpEndsTheSessionOnTheNextTick) {
  StartPlaying();
  TickAfter(0);
  game.Counters.TicksLeft = 1500;
  session.OnGiveUp();
  EXPECT_EQ(game.Counters.TicksAtGiveUp, 1500);
  EXPECT_EQ(game.Counters.TicksLeft, 1);
  EXPECT_EQ(game.Counters.GaveUp, kTrue);

  // TicksLeft is already 1 here. Saving it again would lose the 1500 from which the time played is
  // worked out.
  session.OnGiveUp();  // a second click before the tick
  EXPECT_EQ(game.Counters.TicksAtGiveUp, 1500);

  // 10 ms does not complete the one tick left; the 41 ms after it bring the total to 51, just past
  // it.
  TickAfter(10);
  EXPECT_EQ(host.Finishes(), 0);
  TickAfter(41);
  EXPECT_EQ(host.Finishes(), 1);
  EXPECT_EQ(game.Counters.TicksLeft, 0);
  EXPECT_EQ(host.Progress(), 0);
}

TEST_F(SessionTest, AGiveUpInALaterSessionIsRecordedAgain) {
  // GaveUp stays True across a custom retry, which resets TicksAtGiveUp only.
  StartPlaying();
  session.OnGiveUp();
  // Stands in for the retry's reset. GaveUp is still True, so that flag alone must not decide
  // whether a give-up gets recorded.
  game.Counters.TicksAtGiveUp = 0;
  game.Counters.TicksLeft = 800;
  session.OnGiveUp();
  EXPECT_EQ(game.Counters.TicksAtGiveUp, 800);
}

TEST_F(SessionTest, AFullSessionEndsOnTheFirstEventPastTwoMinutesAndFinishesOnce) {
  services.SetClock(5000);
  StartPlaying();
  int ticksCounted = 0;
  std::int16_t last = game.Counters.TicksLeft;
  // Checks the state as the finish begins: the timer is stopped and the anchor cleared beforehand,
  // so events that arrive during the finish cannot finish the session again.
  host.OnFinish([&] {
    EXPECT_FALSE(timers.GameTimer().IsRunning());
    EXPECT_FALSE(session.Vars().Clock.Anchored);
    EXPECT_EQ(session.Vars().Clock.Anchor, 0u);
  });
  TickAfter(0);  // the first tick event, at 5000
  while (host.Finishes() == 0) {
    // Steps of 1 ms let at most one tick fall due per event, so a change of more than one would
    // show up as a miscount.
    TickAfter(1);
    if (game.Counters.TicksLeft != last) {
      EXPECT_EQ(game.Counters.TicksLeft, last - 1);
      ++ticksCounted;
      last = game.Counters.TicksLeft;
    }
  }
  EXPECT_EQ(ticksCounted, 2400);
  EXPECT_EQ(services.TickCount(), 5000u + kFullSessionMs + 1);
  // Events that still arrive (the finish's boxes run event loops) do nothing.
  for (int i = 0; i < 100; ++i) session.OnGameTimer();
  EXPECT_EQ(host.Finishes(), 1);
  EXPECT_EQ(game.Counters.TicksLeft, 0);
}

TEST_F(SessionTest, HeldUpTimerEventsCatchUpInTheNextEvent) {
  services.SetClock(1000);
  StartPlaying();
  TickAfter(0);            // the first tick event anchors at 1000
  // From 1000 to 2000: (1000 - 1) / 50 gives 19 whole ticks, all counted by the single event that
  // follows.
  services.Advance(1000);  // then a second without events
  timers.GameTimer().Fire();
  // 19 ticks lie wholly within the second; the 20th is due 1 ms later.
  EXPECT_EQ(game.Counters.TicksLeft, 2400 - 19);
  EXPECT_EQ(host.Progress(), (2400 - 19) / 20);
  // The same clock reading again must count nothing, or a burst of queued events would shorten the
  // session.
  timers.GameTimer().Fire();  // nothing more is due
  EXPECT_EQ(game.Counters.TicksLeft, 2400 - 19);
  TickAfter(1);
  EXPECT_EQ(game.Counters.TicksLeft, 2400 - 20);
  // No tick lost nor counted early: still two minutes from the first event.
  EXPECT_EQ(PlayToTheEnd(1), 1000u + kFullSessionMs + 1);
}

TEST_F(SessionTest, NoTickCountsWhilePausedAndTheClockCatchesUpAfter) {
  services.SetClock(1000);
  StartPlaying();
  TickAfter(0);  // anchors at 1000
  session.Pause();
  // The clock passes 2000 ms while ticks are held back. The anchor does not move, so the pause
  // uses up session time: (2000 - 1) / 50 = 39 ticks fall due after Resume.
  for (int i = 0; i < 40; ++i) TickAfter(50);  // two seconds of events during the question
  EXPECT_EQ(game.Counters.TicksLeft, 2400);
  EXPECT_EQ(host.Progress(), 120);
  session.Resume();
  timers.GameTimer().Fire();
  EXPECT_EQ(game.Counters.TicksLeft, 2400 - 39);  // the 40th tick is due 1 ms after the clock
  EXPECT_EQ(host.Progress(), (2400 - 39) / 20);
}

TEST_F(SessionTest, ASessionWhoseTimeRanOutDuringAPauseFinishesOnTheFirstEventAfter) {
  services.SetClock(1000);
  StartPlaying();
  TickAfter(0);
  Type(u"a");
  session.Pause();
  // More time than the session has. The events below must not finish it while paused, and the
  // first one after Resume must stop at 0 ticks, not below.
  services.Advance(kFullSessionMs + 5000);
  for (int i = 0; i < 10; ++i) timers.GameTimer().Fire();
  ASSERT_EQ(host.Finishes(), 0);
  session.Resume();
  timers.GameTimer().Fire();
  EXPECT_EQ(host.Finishes(), 1);
  EXPECT_EQ(game.Counters.TicksLeft, 0);
  EXPECT_FALSE(timers.GameTimer().IsRunning());
  // TypedKeys counts wrong keys as well, so an unchanged value shows that the key was ignored and
  // not merely judged wrong.
  const std::int32_t typed = game.Counters.TypedKeys;
  Type(u"k");  // no key scores after the end
  EXPECT_EQ(game.Counters.TypedKeys, typed);
}

TEST_F(SessionTest, ANewSessionTellsTheChartNoKeyUntilItsFirstQuestion) {
  StartPlaying();
  ASSERT_FALSE(host.ChartKey().isEmpty());
  session.Stop();
  session.OnSessionStart();  // the play window opens again
  // The chart still had the last session's key before this start; it must be cleared at once and
  // stay empty until the fourth countdown step.
  EXPECT_TRUE(host.ChartKey().isEmpty());
  for (int i = 0; i < 3; ++i) {
    timers.CountDown().Fire();
    EXPECT_TRUE(host.ChartKey().isEmpty()) << "countdown step " << i;
  }
  timers.CountDown().Fire();
  EXPECT_EQ(host.ChartKey(), game.CurrentQuestion.Keys.left(1));
}

TEST_F(SessionTest, StopHaltsEveryTimerInEveryState) {
  session.OnSessionStart();
  session.Stop();
  EXPECT_FALSE(timers.CountDown().IsRunning());
  StartPlaying();
  Type(u"a");
  // Fatal checks, because the stop below would prove nothing if these timers were not running.
  ASSERT_TRUE(timers.GameTimer().IsRunning());
  ASSERT_TRUE(timers.ComboTimer().IsRunning());
  session.Stop();
  EXPECT_FALSE(timers.CountDown().IsRunning());
  EXPECT_FALSE(timers.GameTimer().IsRunning());
  EXPECT_FALSE(timers.ComboTimer().IsRunning());
}

TEST_F(SessionTest, TheEngineMakesItsTimersStoppedWithTheirIntervals) {
  EXPECT_FALSE(timers.CountDown().IsRunning());
  EXPECT_FALSE(timers.GameTimer().IsRunning());
  EXPECT_FALSE(timers.ComboTimer().IsRunning());
  EXPECT_EQ(timers.CountDown().Interval(), 1000);
  EXPECT_EQ(timers.ComboTimer().Interval(), 1000);
  // GameTimer's interval only decides how soon a due tick is noticed. The ticks themselves come
  // from the clock, so only an upper limit is checked.
  EXPECT_LE(timers.GameTimer().Interval(), 50);  // a due tick is noticed within one tick
}

// TakeNextKey changes its string in place when the code matches and returns true; on a refusal the
// string must be left as it was.
TEST(TakeNextKey, MatchesOnlyTheExactFirstCharacterAndRemovesIt) {
  const struct {
    const char* name;
    const char16_t* keys;
    char16_t code;
    bool taken;
    const char16_t* left;
  } cases[] = {
      {"the first key", u"ka", u'k', true, u"a"},
      {"the last key", u"a", u'a', true, u""},
      {"a later key", u"ka", u'a', false, u"ka"},
      {"upper case for lower", u"ka", u'K', false, u"ka"},
      {"lower case for upper", u"Tokyo", u't', false, u"Tokyo"},
      {"nothing left", u"", u'a', false, u""},
      {"a control character", u"a", u'\b', false, u"a"},
      {"a kana", u"ーa", u'ー', true, u"a"},
  };
  for (const auto& c : cases) {
    QString keys = QString::fromUtf16(c.keys);
    EXPECT_EQ(TakeNextKey(keys, c.code), c.taken) << c.name;
    EXPECT_EQ(keys, QString::fromUtf16(c.left)) << c.name;
  }
}

TEST_F(SessionTest, TheClockWrapNeitherStallsNorShortensASession) {
  // Start readings around the 32-bit wrap. From 0u - 5000 the anchor reaches zero after 100 ticks,
  // so a zero anchor must not be taken for a missing one; Clock.Anchored tells the two apart.
  const struct {
    const char* name;
    std::uint32_t firstEvent;
  } cases[] = {
      {"no wrap", 123456},
      {"wrap mid-session", 0xFFFFFFFFu - 60'000u},
      {"anchor lands exactly on zero", 0u - 5'000u},
      {"last reading before the wrap", 0xFFFFFFFFu},
      {"first reading is zero", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    services.SetClock(c.firstEvent);
    StartPlaying();
    TickAfter(0);
    const std::uint32_t end = PlayToTheEnd(1);
    // Unsigned subtraction gives the true length even when the end reading is smaller than the
    // start.
    EXPECT_EQ(static_cast<std::uint32_t>(end - c.firstEvent), kFullSessionMs + 1);
    EXPECT_EQ(game.Counters.TicksLeft, 0);
  }
  EXPECT_EQ(host.Finishes(), 5);
}

TEST_F(SessionTest, ASecondSessionOfTheSameEngineLastsTheSameTwoMinutes) {
  services.SetClock(100);
  StartPlaying();
  TickAfter(0);
  // With steps of 5 ms the event at 120000 is not yet past the last tick, so the one at 120005
  // finishes.
  EXPECT_EQ(PlayToTheEnd(5), 100u + kFullSessionMs + 5);

  // If the first session's anchor were kept, this minute would count as ticks in the second one
  // and end it early.
  services.Advance(60'000);  // dialogs, the result window, play again
  StartPlaying();
  const std::uint32_t first = services.TickCount();
  TickAfter(0);
  EXPECT_EQ(PlayToTheEnd(5) - first, kFullSessionMs + 5);
  EXPECT_EQ(host.Finishes(), 2);
}

TEST_F(SessionTest, BothQuestionsOfATwoQuestionSetAreDrawn) {
  SetQuestions({{u"一", u"a"}, {u"二", u"b"}});
  session.OnSessionStart();
  std::set<QString> drawn;
  for (int i = 0; i < 50; ++i) {
    session.PickQuestion();
    drawn.insert(game.CurrentQuestion.Word);
  }
  EXPECT_EQ(drawn, (std::set<QString>{QStringLiteral(u"一"), QStringLiteral(u"二")}));
}

// The index is r * 3 rounded down: 0.3333 gives 0.9999 and so 0, while 0.34 gives 1.02 and so 1.
// At 1.0 the product is 3, one past the end, and the last question must be taken.
TEST_F(SessionTest, DrawIndexFollowsTheRandomNumberAndStaysInRange) {
  SetQuestions({{u"一", u"a"}, {u"二", u"b"}, {u"三", u"c"}});
  const struct {
    double r;
    const char16_t* word;
  } cases[] = {
      {0.0, u"一"}, {0.3333, u"一"}, {0.34, u"二"}, {0.9999999, u"三"}, {1.0, u"三"},
  };
  for (const auto& c : cases) {
    services.ScriptRandom({c.r});
    session.PickQuestion();
    EXPECT_EQ(game.CurrentQuestion.Word, QString::fromUtf16(c.word)) << c.r;
  }
}

TEST_F(SessionTest, QuestionsWithoutKeysAreSkippedWhenOthersHaveKeys) {
  SetQuestions({{u"空", u""}, {u"有", u"ab"}, {u"無", u""}});
  // Every redraw lands on an empty question, yet the draw ends on "有".
  services.ScriptRandom(std::vector<double>(100, 0.0));
  // Redrawing alone would never leave index 0 with these numbers, so the draw needs another way to
  // reach a question with keys, and it must end.
  session.PickQuestion();
  EXPECT_EQ(game.CurrentQuestion.Word, QStringLiteral(u"有"));
  EXPECT_EQ(session.Vars().QuestionLength, 2);

  services.ScriptRandom({});
  for (int i = 0; i < 30; ++i) {
    session.PickQuestion();
    EXPECT_FALSE(game.CurrentQuestion.Keys.isEmpty());
  }
}

TEST_F(SessionTest, WhenNoQuestionHasKeysEveryKeyIsWrong) {
  const struct {
    const char* name;
    std::vector<Question> questions;
  } cases[] = {
      {"empty key lines", {{u"空", u""}, {u"無", u""}}},
      {"no question at all", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetQuestions(c.questions);
    // The cases share one services object, so beeps are compared with the count before each case.
    const int beepsBefore = services.Beeps();
    StartPlaying();
    EXPECT_EQ(host.Key(), QString());
    EXPECT_EQ(host.ChartKey(), QString());
    session.OnKeyPress('a');
    // Code 0 must not match the missing first character of an empty key string.
    session.OnKeyPress(0);
    EXPECT_EQ(services.Beeps() - beepsBefore, 2);
    EXPECT_EQ(game.Counters.Combo, 0);
  }
}

TEST_F(SessionTest, ComboOverflowIsErrorSixButTheDoubledComboScoresInFull) {
  StartPlaying();
  // The next right key makes the combo 16385, which doubles to 32770. That is above 32767, the
  // 16-bit limit, so the points must be worked out in a wider type.
  game.Counters.Combo = 16384;
  session.OnKeyDown(1);
  const float before = game.Counters.Score;
  Type(u"a");
  EXPECT_EQ(game.Counters.Score - before, 2.0f * 16385.0f);

  // The largest 16-bit value: the next right key cannot raise the combo and must throw the
  // overflow error instead of wrapping to a negative number.
  game.Counters.Combo = 32767;
  try {
    Type(u"b");
    ADD_FAILURE() << "no overflow";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Number(), ErrorNumber::kOverflow);
  }
}

}  // namespace
}  // namespace romaflux
