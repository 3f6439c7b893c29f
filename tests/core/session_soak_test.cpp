// Many sessions in a row on the scripted host, with the real finish: random
// keys (right, wrong, control characters, capitals) with and without Shift,
// give-ups, pauses and resumes (Escape, and play begun paused), held-up
// timer events and clock readings that wrap at 2^32,
// custom retries through the summary's Yes and ranking finishes followed by
// play again. After every event and every session the counters must be in
// range, and each session must finish exactly once and not early.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <QString>

#include "core/finish.h"
#include "core/game_state.h"
#include "core/session.h"
#include "tests/support/recording_host.h"
#include "tests/support/scripted_services.h"

namespace romaflux {
namespace {

constexpr int kSessions = 300;
constexpr std::uint32_t kSessionMs = 2400 * 50;

class SessionSoak : public ::testing::Test {
 protected:
  SessionSoak() {
    host.OnFinish([this] { FinishSession(game, session, services, host); });
    // Short and long keys, a blank, a capital, and one question without keys,
    // which the engine must survive.
    const char16_t* keys[] = {u"aka", u"sushi", u"a i", u"Tokyo", u"", u"kyouhaiitenkidesune"};
    for (const char16_t* k : keys) {
      game.Set.Questions.push_back({QStringLiteral(u"問題"), QString::fromUtf16(k), kFalse});
    }
  }

  void CheckCounters() {
    ASSERT_GE(game.Counters.CorrectKeys, 0);
    ASSERT_GE(game.Counters.TypedKeys, game.Counters.CorrectKeys);
    ASSERT_GE(game.Counters.Combo, 0);
    ASSERT_LE(game.Counters.Combo, game.Counters.MaxCombo);
    ASSERT_TRUE(std::isfinite(game.Counters.Score));
  }

  std::uint16_t RandomKey() {
    const QString& keys = game.CurrentQuestion.Keys;
    const int kind = Pick(0, 9);
    if (kind < 6 && !keys.isEmpty()) return keys.at(0).unicode();   // the right key
    if (kind == 6) return static_cast<std::uint16_t>(Pick(0, 31));  // Backspace, Enter, Esc...
    if (kind == 7 && !keys.isEmpty()) return keys.at(0).toUpper().unicode();
    return static_cast<std::uint16_t>(Pick(32, 126));
  }

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

  // One event of play, chosen at random; returns whether it was a tick.
  bool OneEvent(bool mayGiveUp) {
    const int kind = Pick(0, 99);
    if (kind < 45) {
      // Timer events come every few ms; now and then they are held up.
      services.Advance(kind == 0 ? static_cast<std::uint32_t>(Pick(1000, 5000))
                                 : static_cast<std::uint32_t>(Pick(0, 60)));
      timers.GameTimer().Fire();
      return true;
    }
    if (kind < 85) {
      session.OnKeyPress(RandomKey());
    } else if (kind < 90) {
      session.OnKeyDown(Pick(0, 7));
    } else if (kind < 95) {
      session.OnKeyUp();
    } else if (kind < 98) {
      timers.ComboTimer().Fire();
    } else if (kind == 98) {
      session.OnEscape();  // pauses, or resumes
    } else if (mayGiveUp && Pick(0, 200) == 0) {
      session.OnGiveUp();
      gaveUp = true;
    }
    return false;
  }

  bool gaveUp = false;  // in the current session
  std::mt19937 random{20240615};
  GameState game;
  testing::ScriptedServices services;
  testing::RecordingHost host;
  Session session{game, services, host};
  testing::SessionTimers timers{session};
};

TEST_F(SessionSoak, ThreeHundredSessionsKeepEveryCounterInRangeAndFinishOnceEach) {
  bool windowOpen = false;
  int customRetries = 0;
  int rankingFinishes = 0;
  int giveUps = 0;
  int wrapped = 0;
  int beganPaused = 0;
  for (int s = 0; s < kSessions; ++s) {
    SCOPED_TRACE("session " + std::to_string(s));
    // Some sessions start just before the millisecond counter wraps.
    if (Pick(0, 3) == 0) {
      services.SetClock(0xFFFFFFFFu - static_cast<std::uint32_t>(Pick(0, 150000)));
      ++wrapped;
    }
    game.CustomMode = ToBool16(Pick(0, 1) == 1);
    if (!windowOpen) {
      session.OnSessionStart();
      windowOpen = true;
    }
    if (IsTrue(game.CustomMode)) services.Answer(MsgAnswer::Yes);

    // The countdown: keys are ignored until play starts. Now and then the
    // help opens in it, and closes again or not: play begins paused then,
    // until a random Escape.
    const std::int32_t typedBefore = game.Counters.TypedKeys;
    bool helpOpen = false;
    for (int step = 0; step < 4; ++step) {
      ASSERT_FALSE(timers.GameTimer().IsRunning());
      session.OnKeyPress(RandomKey());
      if (Pick(0, 9) == 0) {
        helpOpen = !helpOpen;
        session.PauseWhenPlayBegins(helpOpen);
      }
      timers.CountDown().Fire();
    }
    ASSERT_EQ(session.Paused(), helpOpen);
    ASSERT_NE(timers.GameTimer().IsRunning(), helpOpen);
    ASSERT_EQ(game.Counters.TypedKeys, typedBefore);
    beganPaused += helpOpen;

    const int finishesBefore = host.Finishes();
    const std::size_t asksBefore = services.Asked().size();
    const bool mayGiveUp = Pick(0, 2) == 0;
    gaveUp = false;
    std::uint32_t firstTick = 0;
    bool ticked = false;
    for (int guard = 0; host.Finishes() == finishesBefore; ++guard) {
      ASSERT_LT(guard, 2'000'000) << "the session never ended";
      if (OneEvent(mayGiveUp) && !ticked) {
        ticked = true;
        firstTick = services.TickCount();  // the session anchors on this event
      }
      CheckCounters();
      if (HasFatalFailure()) return;
    }
    giveUps += gaveUp;

    // Exactly one finish, after the whole two minutes unless given up.
    ASSERT_EQ(host.Finishes(), finishesBefore + 1);
    ASSERT_FALSE(timers.GameTimer().Fire()) << "GameTimer still runs after the finish";
    if (!gaveUp) {
      EXPECT_GE(static_cast<std::uint32_t>(services.TickCount() - firstTick), kSessionMs)
          << "the session ended early";
    }
    EXPECT_TRUE(std::isfinite(game.KeysPerSecond) && game.KeysPerSecond >= 0);
    EXPECT_TRUE(std::isfinite(game.KeysPerMinute) && game.KeysPerMinute >= 0);
    EXPECT_TRUE(game.CorrectRate >= 0 && game.CorrectRate <= 1) << game.CorrectRate;
    CheckCounters();

    if (IsTrue(game.CustomMode)) {
      // The summary's Yes reset the counters and restarted the countdown.
      ASSERT_EQ(services.Asked().size(), asksBefore + 1);
      EXPECT_EQ(game.Counters.TicksLeft, kTicksPerSession);
      EXPECT_EQ(game.Counters.TypedKeys, 0);
      EXPECT_TRUE(timers.CountDown().IsRunning());
      ++customRetries;
    } else {
      EXPECT_LE(game.Counters.TicksLeft, 0);
      ASSERT_EQ(services.Asked().size(), asksBefore + 2);
      EXPECT_EQ(host.EndDialogs(), rankingFinishes + 1);
      ++rankingFinishes;
      // The result window's play again resets the counters; the play window
      // opens afresh.
      game.Counters.CorrectKeys = game.Counters.TypedKeys = game.Counters.TicksAtGiveUp = 0;
      game.Counters.Score = 0;
      game.Counters.Combo = game.Counters.MaxCombo = 0;
      game.Counters.GaveUp = kFalse;
      windowOpen = false;
    }
    // A late combo expiry after the finish only clears the combo.
    timers.ComboTimer().Fire();
    CheckCounters();
    host.ClearViews();
  }
  EXPECT_GT(customRetries, 0);
  EXPECT_GT(rankingFinishes, 0);
  EXPECT_GT(giveUps, 0);
  EXPECT_GT(wrapped, 0);
  EXPECT_GT(beganPaused, 0);
  std::printf(
      "%d sessions: %d custom retries, %d ranking finishes, %d give-ups, %d near a wrap, %d "
      "begun paused\n",
      kSessions, customRetries, rankingFinishes, giveUps, wrapped, beganPaused);
}

}  // namespace
}  // namespace romaflux
