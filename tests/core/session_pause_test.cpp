// The player's pause (Escape) and the length of a custom session.
#include <cstdint>

#include <gtest/gtest.h>
#include <QString>

#include "core/finish.h"
#include "core/game_state.h"
#include "core/session.h"
#include "core/session_log.h"
#include "tests/support/recording_host.h"

namespace romaflux {
namespace {

using testing::PlayingSession;

class SessionPause : public ::testing::Test {
 protected:
  SessionPause() {
    run.game.Set.Questions = {{QStringLiteral(u"あいう"), QStringLiteral("abcdefghij"), kFalse}};
    run.services.SetClock(1000);
  }

  void Type(QStringView keys) {
    for (QChar c : keys) run.session.OnKeyPress(c.unicode());
  }
  void TickAfter(std::uint32_t ms) {
    run.services.Advance(ms);
    run.timers.GameTimer().Fire();
  }
  // Every 10 ms for ms: as the timer fires while the player waits.
  void EventsFor(std::uint32_t ms) {
    for (std::uint32_t t = 0; t < ms; t += 10) TickAfter(10);
  }
  const SessionCounters& Counters() const { return run.game.Counters; }

  PlayingSession run;
};

TEST_F(SessionPause, EscapeStopsTheClockAndTheComboWindowAndIgnoresKeys) {
  run.Play();
  TickAfter(0);  // anchors
  Type(u"ab");
  TickAfter(120);  // two ticks
  ASSERT_EQ(Counters().TicksLeft, 2400 - 2);
  const QString word = run.host.Word();

  run.session.OnEscape();
  EXPECT_TRUE(run.session.Paused());
  EXPECT_EQ(run.host.Word(), kPausedText.toString());
  EXPECT_TRUE(run.host.ChartKey().isEmpty());
  EXPECT_FALSE(run.timers.ComboTimer().IsRunning());
  EXPECT_FALSE(run.timers.GameTimer().IsRunning());

  EventsFor(5000);
  run.timers.ComboTimer().Fire();  // one that was already due is dropped
  Type(u"c!x");
  EXPECT_EQ(Counters().TicksLeft, 2400 - 2);
  EXPECT_EQ(Counters().TypedKeys, 2);
  EXPECT_EQ(Counters().CorrectKeys, 2);
  EXPECT_EQ(Counters().Combo, 2);
  EXPECT_EQ(run.services.Beeps(), 0);
  EXPECT_EQ(run.game.CurrentQuestion.Keys, QStringLiteral("cdefghij"));

  run.session.OnEscape();  // resumes with the same question and combo
  EXPECT_FALSE(run.session.Paused());
  EXPECT_EQ(run.host.Word(), word);
  EXPECT_EQ(run.host.ChartKey(), QStringLiteral("c"));
  EXPECT_EQ(run.host.Key(), QStringLiteral("cdefghij"));
  Type(u"c");
  EXPECT_EQ(Counters().Combo, 3);
  EXPECT_EQ(Counters().CorrectKeys, 3);
}

TEST_F(SessionPause, ThePartOfATickPlayedBeforeThePauseStillCounts) {
  run.Play();
  TickAfter(0);   // anchors at 1000
  TickAfter(40);  // 40 ms into the first tick
  run.session.OnEscape();
  run.services.Advance(60'000);
  run.session.OnEscape();
  TickAfter(10);  // 50 ms played: not yet more than a tick
  EXPECT_EQ(Counters().TicksLeft, 2400);
  TickAfter(1);
  EXPECT_EQ(Counters().TicksLeft, 2399);
  EXPECT_EQ(run.host.Progress(), 2399 / 20);
}

TEST_F(SessionPause, TheComboWindowGoesOnWithWhatWasLeftOfIt) {
  run.Play();
  TickAfter(0);
  Type(u"a");
  TickAfter(300);  // 700 ms of the combo window left
  run.session.OnEscape();
  run.services.Advance(30'000);
  run.session.OnEscape();
  EXPECT_FALSE(run.timers.ComboTimer().IsRunning());
  EventsFor(690);
  EXPECT_EQ(Counters().Combo, 1);
  EventsFor(20);
  EXPECT_EQ(Counters().Combo, 0);
  EXPECT_EQ(run.host.ComboShown(), QStringLiteral("0"));

  // A right key after the resume opens a fresh window as always.
  Type(u"b");
  run.session.OnEscape();
  run.services.Advance(5000);
  run.session.OnEscape();
  EventsFor(900);
  EXPECT_EQ(Counters().Combo, 1);
  EventsFor(200);
  EXPECT_EQ(Counters().Combo, 0);
}

TEST_F(SessionPause, EscapeDoesNothingInTheCountdownOrAfterTheEnd) {
  run.session.OnSessionStart();
  run.session.OnEscape();
  EXPECT_FALSE(run.session.Paused());
  EXPECT_TRUE(run.timers.CountDown().IsRunning());
  EXPECT_EQ(run.host.Word(), QStringLiteral(u"準備はいいかな？"));
  for (int step = 0; step < 4; ++step) run.timers.CountDown().Fire();
  EXPECT_TRUE(run.timers.GameTimer().IsRunning());

  run.session.OnGiveUp();
  TickAfter(0);
  TickAfter(60);
  ASSERT_EQ(run.host.Finishes(), 1);
  run.session.OnEscape();
  EXPECT_FALSE(run.session.Paused());
  EXPECT_FALSE(run.timers.GameTimer().IsRunning());
}

// The help opened in the countdown: play begins paused, on its first
// question, and no time runs until Escape; asked in play it does nothing.
TEST_F(SessionPause, AskedInTheCountdownPlayBeginsPausedUntilEscape) {
  run.session.OnSessionStart();
  run.session.PauseWhenPlayBegins(true);
  EXPECT_FALSE(run.session.Paused());
  for (int step = 0; step < 4; ++step) run.timers.CountDown().Fire();
  EXPECT_TRUE(run.session.Paused());
  EXPECT_FALSE(run.timers.GameTimer().IsRunning());
  EXPECT_EQ(run.host.Word(), kPausedText.toString());
  EXPECT_TRUE(run.host.ChartKey().isEmpty());
  run.services.Advance(60'000);
  Type(u"a");
  EXPECT_EQ(Counters().TypedKeys, 0);

  run.session.OnEscape();
  EXPECT_FALSE(run.session.Paused());
  EXPECT_EQ(run.host.Word(), QStringLiteral(u"あいう"));
  TickAfter(0);  // anchors
  TickAfter(61);
  EXPECT_EQ(Counters().TicksLeft, 2400 - 1);

  // In play it leaves the session running.
  run.session.PauseWhenPlayBegins(true);
  EXPECT_FALSE(run.session.Paused());
  EXPECT_TRUE(run.timers.GameTimer().IsRunning());
}

// Taken back in the countdown (the help closed), or asked in a countdown
// left with the window closed, it does not pause the session.
TEST_F(SessionPause, TakenBackOrAskedInAStoppedCountdownPlayBeginsAsEver) {
  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "stopped" : "taken back");
    run.session.OnSessionStart();
    run.session.PauseWhenPlayBegins(true);
    if (stopped) {
      run.session.Stop();
      run.session.OnSessionStart();
    } else {
      run.session.PauseWhenPlayBegins(false);
    }
    for (int step = 0; step < 4; ++step) run.timers.CountDown().Fire();
    EXPECT_FALSE(run.session.Paused());
    EXPECT_TRUE(run.timers.GameTimer().IsRunning());
    run.session.Stop();
  }
}

TEST_F(SessionPause, PausedTimeIsNoPlayingTimeInTheSpeedTheRecordOrAKeysTime) {
  run.game.CustomMode = kTrue;
  run.host.OnFinish([this] {
    ComputeStatistics(run.game);
    run.host.RecordSession(MakeSessionRecord(run.game, run.session.Log()));
  });
  run.Play();
  TickAfter(0);
  run.services.Advance(200);
  Type(u"a");  // 200 ms after the question showed
  run.session.OnEscape();
  run.services.Advance(90'000);
  run.session.OnEscape();
  run.services.Advance(300);
  Type(u"b");  // 300 ms of play after the last key, the pause between
  for (int i = 0; i < 1'000'000 && run.host.Finishes() == 0; ++i) TickAfter(10);
  ASSERT_EQ(run.host.Records().size(), 1u);
  const SessionRecord& record = run.host.Records().back();
  EXPECT_DOUBLE_EQ(record.Seconds, 120.0);
  EXPECT_FLOAT_EQ(run.game.KeysPerSecond, 2.0f / 120.0f);
  std::int64_t bMs = -1;
  for (const KeyStat& key : record.Keys) {
    if (key.Key == QStringLiteral("b")) bMs = key.Ms;
  }
  EXPECT_EQ(bMs, 300);
}

TEST_F(SessionPause, GivingUpWhilePausedEndsTheSessionOnTheNextTick) {
  run.Play();
  TickAfter(0);
  TickAfter(510);  // ten ticks
  run.session.OnEscape();
  run.session.OnGiveUp();
  EXPECT_FALSE(run.session.Paused());
  TickAfter(60);
  EXPECT_EQ(run.host.Finishes(), 1);
  EXPECT_EQ(Counters().TicksAtGiveUp, 2390);
}

TEST_F(SessionPause, ANewCountdownStartsUnpaused) {
  run.Play();
  run.session.OnEscape();
  ASSERT_TRUE(run.session.Paused());
  run.session.Stop();
  run.session.OnSessionStart();  // the window opened again
  EXPECT_FALSE(run.session.Paused());
  for (int step = 0; step < 4; ++step) run.timers.CountDown().Fire();
  EXPECT_TRUE(run.timers.GameTimer().IsRunning());
  EXPECT_NE(run.host.Word(), kPausedText.toString());
}

// Custom games last the chosen length; ranking games two minutes whatever
// was chosen.
TEST(SessionLength, FollowsTheChoiceInCustomModeOnly) {
  struct Row {
    bool custom;
    int minutes;
    std::int16_t ticks;
  };
  const Row rows[] = {
      {true, 1, 1200},  {true, 2, 2400},  {true, 3, 3600}, {true, 5, 6000},
      {true, 4, 2400},  {true, 0, 2400},  {false, 1, 2400}, {false, 5, 2400},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.custom << " " << row.minutes);
    PlayingSession run;
    run.game.Set.Questions = {{QStringLiteral(u"あ"), QStringLiteral("a"), kFalse}};
    run.game.CustomMode = ToBool16(row.custom);
    run.game.Settings.SessionMinutes = row.minutes;
    EXPECT_EQ(SessionTicks(run.game), row.ticks);
    run.services.SetClock(1000);
    run.host.OnFinish([&run] {
      ComputeStatistics(run.game);
      run.host.RecordSession(MakeSessionRecord(run.game, run.session.Log()));
    });
    run.Play();
    EXPECT_EQ(run.game.Counters.TicksLeft, row.ticks);
    EXPECT_EQ(run.host.Progress(), kProgressMax);
    run.timers.GameTimer().Fire();  // anchors
    // Half way the bar is half full, whatever the length.
    run.services.Advance(static_cast<std::uint32_t>(row.ticks) * 25 + 1);
    run.timers.GameTimer().Fire();
    EXPECT_EQ(run.host.Progress(), kProgressMax / 2);
    run.session.OnKeyPress(u'a');
    run.services.Advance(static_cast<std::uint32_t>(row.ticks) * 25);
    run.timers.GameTimer().Fire();
    ASSERT_EQ(run.host.Finishes(), 1);
    ASSERT_EQ(run.host.Records().size(), 1u);
    EXPECT_DOUBLE_EQ(run.host.Records().back().Seconds, row.ticks / 20.0);
    EXPECT_FLOAT_EQ(run.game.KeysPerSecond, 20.0f / row.ticks);
  }
}

}  // namespace
}  // namespace romaflux
