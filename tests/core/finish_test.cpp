/*
 * Covers the end of a session, from the counters to the texts and boxes the player sees. The first
 * tests fill a GameState by hand, run ComputeStatistics and then compare the stored rates or the
 * texts built from them; the texts depend on that order. The FinishTest cases instead play on a
 * scripted clock and fire the timers themselves, so FinishSession runs inside the timer event that
 * ends the session. Answers to boxes must therefore be queued before that event. Ranking mode
 * shows two boxes and closes, while custom mode asks one question and either resets the window or
 * ends the program.
 */
#include "core/finish.h"

#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>
#include <QString>

#include "core/errors.h"
#include "core/game_state.h"
#include "core/session.h"
#include "tests/support/recording_host.h"
#include "tests/support/scripted_services.h"

namespace romaflux {
namespace {

using testing::ProgramEnded;
using testing::RecordingHost;
using testing::ScriptedServices;

TEST(ComputeStatistics, DividesKeysByTicksPlayedAndTyped) {
  const struct {
    const char* name;
    std::int32_t typed;
    std::int32_t correct;
    // Ticks still left when the player gave up. The time played is 2400 minus this, so 0 stands
    // for a full session and 2400 for one with no tick played.
    std::int32_t ticksAtGiveUp;
    float rate;
    float perSecond;
    float perMinute;
  } cases[] = {
      {"full session", 720, 700, 0, 700.0f / 720.0f, 14000.0f / 2400.0f, 350.0f},
      {"give-up at 1200", 310, 300, 1200, 300.0f / 310.0f, 5.0f, 300.0f},
      {"no key typed", 0, 0, 0, 0.0f, 0.0f, 0.0f},
      {"give-up before the first tick", 3, 3, 2400, 1.0f, 0.0f, 0.0f},
      {"nothing at all", 0, 0, 2400, 0.0f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameState game;
    game.Counters.TypedKeys = c.typed;
    game.Counters.CorrectKeys = c.correct;
    game.Counters.TicksAtGiveUp = c.ticksAtGiveUp;
    // Speed is correct keys times 20 ticks per second, divided by the ticks played: 300 * 20 /
    // (2400 - 1200) = 5 keys per second, or 300 per minute. The rate divides by typed keys
    // instead. Where a divisor is 0, the result is stored as 0.
    ComputeStatistics(game);
    EXPECT_FLOAT_EQ(game.CorrectRate, c.rate);
    EXPECT_FLOAT_EQ(game.KeysPerSecond, c.perSecond);
    EXPECT_FLOAT_EQ(game.KeysPerMinute, c.perMinute);
    EXPECT_TRUE(std::isfinite(game.CorrectRate) && std::isfinite(game.KeysPerSecond) &&
                std::isfinite(game.KeysPerMinute));
  }
}

TEST(ComputeStatistics, KeysPerMinuteIsTheStoredKeysPerSecondTimesSixty) {
  // 1 key over 9 ticks: the stored 2.2222223f times 60 is 133.333344f, one
  // float step above the exact quotient's 133.333328f.
  GameState game;
  game.Counters.TypedKeys = 1;
  game.Counters.CorrectKeys = 1;
  game.Counters.TicksAtGiveUp = 2400 - 9;
  ComputeStatistics(game);
  // Exact comparison is needed here: EXPECT_FLOAT_EQ accepts a difference of up to four float
  // steps and would hide the single step that separates the two ways of computing the minute
  // value.
  EXPECT_EQ(game.KeysPerSecond, static_cast<float>(20.0 / 9.0));
  EXPECT_EQ(game.KeysPerMinute, game.KeysPerSecond * 60.0f);
  EXPECT_NE(game.KeysPerMinute, static_cast<float>(20.0 / 9.0 * 60.0));
}

TEST(ComputeStatistics, AKeyProductBeyond32BitsIsAnOverflow) {
  GameState game;
  // 200,000,000 keys times 20 is 4,000,000,000, above the 32-bit limit of 2,147,483,647. The key
  // count itself still fits, so it is the product that raises the error.
  game.Counters.TypedKeys = 200'000'000;
  game.Counters.CorrectKeys = 200'000'000;
  try {
    ComputeStatistics(game);
    ADD_FAILURE() << "no overflow";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Number(), ErrorNumber::kOverflow);
  }
}

// Counters only: the caller has to run ComputeStatistics before asking for a text that shows speed
// or rate. 700 of 720 keys over 2400 ticks give 5.833 per second, 350.0 per minute and 97.22 %.
GameState FullCustomSession() {
  GameState game;
  game.CustomMode = kTrue;
  game.Counters.Score = 1234;
  game.Counters.MaxCombo = 56;
  game.Counters.TypedKeys = 720;
  game.Counters.CorrectKeys = 700;
  return game;
}

TEST(CustomSummaryText, ListsScoreComboSpeedAndRateWithTabs) {
  GameState game = FullCustomSession();
  ComputeStatistics(game);
  EXPECT_EQ(CustomSummaryText(game), QStringLiteral(u"終了です\r\n"
                                                    u"Score:\t\t1234\r\n"
                                                    u"MaxCombo:\t56\r\n"
                                                    u"InputSpeed:\r\n"
                                                    u"\t5.833 Key / s\r\n"
                                                    u"\t350.0 Key / min\r\n"
                                                    u"CorrectRate:\r\n"
                                                    u"\t97.22 %\r\n"
                                                    u"再戦しますか？"));
}

TEST(CustomSummaryText, StatisticsWithoutAValueShowDashes) {
  GameState game;
  game.Counters.Score = 0;
  // 2400 - 2400 leaves no ticks played, and no key was typed, so both divisors are 0 and neither
  // speed nor rate has a value.
  game.Counters.TicksAtGiveUp = 2400;
  ComputeStatistics(game);
  EXPECT_EQ(CustomSummaryText(game),
            QStringLiteral(u"終了です\r\nScore:\t\t0\r\nMaxCombo:\t0\r\nInputSpeed:\r\n"
                           u"\t--- Key / s\r\n\t--- Key / min\r\nCorrectRate:\r\n\t--- %\r\n"
                           u"再戦しますか？"));
}

// ComputeStatistics stores 0 both for a real zero and for a missing value, so the stored number
// alone cannot decide between digits and dashes. The same GameState is changed step by step here,
// and the statistics are computed again after each change.
TEST(StatisticTexts, ARealZeroKeepsItsPictureWhileNoValueShowsDashes) {
  GameState game;
  game.Counters.TypedKeys = 40;  // every key wrong over a full session: 0 is a real value
  ComputeStatistics(game);
  EXPECT_EQ(KeysPerSecondText(game), QStringLiteral(".000 Key / s"));
  EXPECT_EQ(KeysPerMinuteText(game), QStringLiteral(".0 Key / min"));
  // The rate picture has only optional digits, so a real 0 leaves just the point and the sign.
  EXPECT_EQ(CorrectRateText(game), QStringLiteral(". %"));

  game.Counters.TypedKeys = 0;  // nothing typed: no correct rate, but a speed of 0
  ComputeStatistics(game);
  EXPECT_EQ(KeysPerSecondText(game), QStringLiteral(".000 Key / s"));
  EXPECT_EQ(CorrectRateText(game), QStringLiteral("--- %"));

  game.Counters.TicksAtGiveUp = 2400;  // given up before the first tick: no speed either
  ComputeStatistics(game);
  EXPECT_EQ(KeysPerSecondText(game), QStringLiteral("--- Key / s"));
  EXPECT_EQ(KeysPerMinuteText(game), QStringLiteral("--- Key / min"));
}

TEST(RankingScoreText, PutsEachValueOnTheLineAfterItsLabel) {
  GameState game;
  game.Counters.Score = -30;
  game.Counters.MaxCombo = 12;
  EXPECT_EQ(RankingScoreText(game),
            QStringLiteral(u"終了です\r\nScore:\r\n\t-30\r\nMaxCombo:\r\n\t12"));
}

// Rows sit on both sides of the limits, and several satisfy more than one rule to fix which one
// wins. With 15000 points and a combo of 120, the score verdict replaces the combo verdict that
// 12000 points still get. Giving up overrides even 160000 points.
TEST(ChooseVerdict, TheLastRuleThatHoldsWins) {
  const struct {
    const char* name;
    float score;
    std::int16_t maxCombo;
    // Equal to `typed` when the whole session was one unbroken combo. That earns its own verdict
    // at 60000 points, but not at 50000, and the verdict for 100000 replaces it.
    std::int32_t typed;
    bool gaveUp;
    const char16_t* verdict;
  } cases[] = {
      {"4999, combo 60", 4999, 60, 400, false, u"まだ道は長いぞ！ がんばれ！"},
      {"5000, combo 49", 5000, 49, 400, false, u"ミスタイプに気をつけて！"},
      {"5000, combo 50", 5000, 50, 400, false, u"目指すは10000点！ ファイト！"},
      {"12000, combo 120", 12000, 120, 800, false, u"100コンボ突破！ その調子で！"},
      {"15000, combo 120", 15000, 120, 800, false, u"10000点突破！ 次は20000点を目指そう。"},
      {"20000, combo 60", 20000, 60, 800, false, u"20000点突破！！ 腕疲れないの？"},
      {"30000, combo 60", 30000, 60, 800, false, u"作者を超えました。"},
      {"50000, combo 60", 50000, 60, 800, false, u"相当な腕ですな。感服です。"},
      {"60000, all in one combo", 60000, 900, 900, false,
       u"すべてをコンボでつなぐとは・・・恐れ入ります。"},
      {"50000, all in one combo", 50000, 900, 900, false, u"相当な腕ですな。感服です。"},
      {"100000", 100000, 60, 900, false, u"まさにあなたはロマフラックス！！"},
      {"149999, all in one combo", 149999, 900, 900, false, u"まさにあなたはロマフラックス！！"},
      {"150000", 150000, 60, 900, false, u"難しい問題を自作してみてはいかが？"},
      {"-177, 20 keys, combo 2", -177, 2, 20, false, u"さあ、もうちょっと真剣にやってみようか？"},
      {"-177, 50 keys, combo 3", -177, 3, 50, false, u"確実に打ち込んでコンボをつなげてみよう。"},
      {"1999, 21 keys, combo 2", 1999, 2, 21, false, u"確実に打ち込んでコンボをつなげてみよう。"},
      {"2000, 500 keys, combo 2", 2000, 2, 500, false, u"まだ道は長いぞ！ がんばれ！"},
      {"0, nothing typed", 0, 0, 0, false, u"まだ道は長いぞ！ がんばれ！"},
      {"given up with a high score", 160000, 900, 900, true,
       u"次回は中断しないで最後までやり通そう。"},
      {"given up below zero", -50, 0, 5, true, u"次回は中断しないで最後までやり通そう。"},
  };
  for (const auto& c : cases) {
    GameState game;
    game.Counters.Score = c.score;
    game.Counters.MaxCombo = c.maxCombo;
    game.Counters.TypedKeys = c.typed;
    game.Counters.GaveUp = ToBool16(c.gaveUp);
    EXPECT_EQ(ChooseVerdict(game), QString::fromUtf16(c.verdict)) << c.name;
  }
}

TEST(ChooseVerdict, AnyNonZeroGaveUpCounts) {
  GameState game;
  game.Counters.Score = 3000;
  // Set directly to 1 rather than through ToBool16, so the rule has to test for non-zero and not
  // for one particular true value.
  game.Counters.GaveUp = 1;
  EXPECT_EQ(ChooseVerdict(game), QStringLiteral(u"次回は中断しないで最後までやり通そう。"));
}

// A session played on the recording host, finished by the real finish.
class FinishTest : public ::testing::Test {
 protected:
  FinishTest() {
    // The host calls back into the real FinishSession, so a finish reached through a timer event
    // runs to its end before Fire returns.
    host.OnFinish([this] { FinishSession(game, session, services, host); });
    // With a single question, the one drawn after it is finished is the same again, which keeps
    // typed sequences and scores predictable.
    game.Set.Questions.push_back({QStringLiteral(u"問題"), QStringLiteral("mondai"), kFalse});
  }

  void StartPlaying() {
    session.OnSessionStart();
    // Three steps count down and the fourth shows the question and starts play.
    for (int i = 0; i < 4; ++i) timers.CountDown().Fire();
  }

  void Type(QStringView keys) {
    for (QChar c : keys) session.OnKeyPress(c.unicode());
  }

  // GameTimer events 1 ms apart until the session finishes; returns the clock
  // time from the first event to the finishing one.
  std::uint32_t PlayToTheEnd() {
    const std::uint32_t first = services.TickCount();
    const int before = host.Finishes();
    // The guard turns a session that never finishes into a failed expectation instead of an
    // endless loop; 200,000 ms is well above the 120,001 ms a full session takes.
    for (int guard = 0; guard < 200'000 && host.Finishes() == before; ++guard) {
      timers.GameTimer().Fire();
      services.Advance(1);
    }
    // The clock also advances after the finishing event, so that last millisecond is taken off
    // again.
    return services.TickCount() - 1 - first;
  }

  // Declaration order matters: members are built from top to bottom, and the session takes the
  // three objects above it, as the timers take the session.
  GameState game;
  ScriptedServices services;
  RecordingHost host;
  Session session{game, services, host};
  testing::SessionTimers timers{session};
};

TEST_F(FinishTest, RankingShowsScoreThenVerdictThenTheResultWindowThenCloses) {
  StartPlaying();
  Type(u"mon");
  // Giving up with 1200 ticks left makes the time played 1200 ticks, so the three keys give 3 * 20
  // / 1200 = 0.05 keys per second.
  game.Counters.TicksLeft = 1200;
  session.OnGiveUp();
  // Timer events can still arrive while a box is open. The callback checks that the result window
  // has not ended yet and that a late game tick does not finish the session a second time.
  services.WhileBoxOpen([this] {
    EXPECT_EQ(host.EndDialogs(), 0);
    timers.GameTimer().Fire();   // stopped: does nothing
    timers.ComboTimer().Fire();  // may still clear the combo
  });
  services.Advance(100);
  timers.GameTimer().Fire();  // anchors
  services.Advance(51);
  timers.GameTimer().Fire();

  ASSERT_EQ(host.Finishes(), 1);
  ASSERT_EQ(services.Asked().size(), 2u);
  // Three correct keys score their combo, 1 + 2 + 3 = 6.
  EXPECT_EQ(services.Asked()[0].text,
            QStringLiteral(u"終了です\r\nScore:\r\n\t6\r\nMaxCombo:\r\n\t3"));
  EXPECT_EQ(services.Asked()[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(services.Asked()[0].icon, MsgIcon::Information);
  EXPECT_EQ(services.Asked()[1].text, QStringLiteral(u"次回は中断しないで最後までやり通そう。"));
  EXPECT_EQ(services.Asked()[1].buttons, MsgButtons::Ok);
  EXPECT_EQ(services.Asked()[1].icon, MsgIcon::None);
  EXPECT_EQ(session.Vars().VerdictText, services.Asked()[1].text);
  EXPECT_EQ(game.KeysPerSecond, 3.0f * 20.0f / 1200.0f);
  EXPECT_EQ(host.ComboShown(), QStringLiteral("0"));
  EXPECT_TRUE(host.ClosedAfterEndDialog());
  EXPECT_EQ(host.EndDialogs(), 1);
  EXPECT_EQ(host.Closes(), 1);
}

TEST_F(FinishTest, RankingVerdictReplacesTheLastOne) {
  session.Vars().VerdictText = QStringLiteral("old");
  game.Counters.Score = 100000;
  // Called directly, without a played session; CustomMode is left at its default, which takes the
  // ranking path.
  FinishSession(game, session, services, host);
  EXPECT_EQ(session.Vars().VerdictText, QStringLiteral(u"まさにあなたはロマフラックス！！"));
}

TEST_F(FinishTest, CustomYesResetsTheWindowForAnotherFullSession) {
  game.CustomMode = kTrue;
  services.SetClock(10'000);
  StartPlaying();
  Type(u"mondaim");  // 21 + 6 + 7
  Type(u"x");        // - 10
  // Queued first, because the question is asked inside the timer event that PlayToTheEnd waits
  // for.
  services.Answer(MsgAnswer::Yes);
  // 2400 ticks of 50 ms make 120,000 ms; the event 1 ms later is the one that finishes.
  EXPECT_EQ(PlayToTheEnd(), 120'001u);

  ASSERT_EQ(services.Asked().size(), 1u);
  EXPECT_EQ(services.Asked()[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(services.Asked()[0].icon, MsgIcon::Information);
  EXPECT_TRUE(services.Asked()[0].text.startsWith(QStringLiteral(u"終了です\r\nScore:\t\t24\r\n")));
  // The display of the retry: the ready texts of a first countdown, not the
  // last question, whose next key the chart no longer lights.
  EXPECT_EQ(host.Word(), QStringLiteral(u"準備はいいかな？"));
  EXPECT_EQ(host.Key(), QStringLiteral("-----"));
  EXPECT_EQ(host.ChartKey(), QString());
  EXPECT_EQ(host.ComboShown(), QStringLiteral("0"));
  EXPECT_EQ(host.ScoreShown(), QStringLiteral("0"));
  EXPECT_EQ(host.Progress(), 120);
  EXPECT_FALSE(host.MouiiEnabled());
  EXPECT_TRUE(timers.CountDown().IsRunning());
  EXPECT_FALSE(timers.ComboTimer().IsRunning());
  EXPECT_FALSE(timers.GameTimer().IsRunning());
  // The counters.
  EXPECT_EQ(game.Counters.Score, 0.0f);
  EXPECT_EQ(game.Counters.Combo, 0);
  EXPECT_EQ(game.Counters.MaxCombo, 0);
  EXPECT_EQ(game.Counters.TypedKeys, 0);
  EXPECT_EQ(game.Counters.CorrectKeys, 0);
  EXPECT_EQ(game.Counters.TicksAtGiveUp, 0);
  EXPECT_EQ(game.Counters.TicksLeft, 2400);
  EXPECT_EQ(session.Vars().CountdownStep, 0);
  EXPECT_EQ(services.RandomizeCalls(), 1);  // not seeded again
  // The statistics stay until the next finish.
  EXPECT_FLOAT_EQ(game.CorrectRate, 7.0f / 8.0f);

  // Three countdown steps, then a new question and another full session.
  for (int i = 0; i < 3; ++i) {
    timers.CountDown().Fire();
    EXPECT_EQ(host.Word(), QStringLiteral(u"準備はいいかな？"));
    EXPECT_EQ(host.ChartKey(), QString());
  }
  EXPECT_EQ(host.Key(), QStringLiteral("1"));
  timers.CountDown().Fire();
  EXPECT_EQ(host.Key(), QStringLiteral("mondai"));
  EXPECT_EQ(host.ChartKey(), QStringLiteral("m"));
  EXPECT_TRUE(host.MouiiEnabled());
  services.Answer(MsgAnswer::Yes);
  // The same length as the first time shows that the second session measures from its own first
  // event and not from the old one.
  EXPECT_EQ(PlayToTheEnd(), 120'001u);
  EXPECT_EQ(host.Finishes(), 2);
}

TEST_F(FinishTest, CustomNoEndsTheProgramAtOnce) {
  game.CustomMode = kTrue;
  StartPlaying();
  services.Answer(MsgAnswer::No);
  // One tick is left, so the first event below only sets the starting time and the second, 51 ms
  // later, finishes the session.
  game.Counters.TicksLeft = 1;
  services.Advance(1);
  timers.GameTimer().Fire();
  services.Advance(51);
  try {
    // The No answer leaves through an exception, which stands in for the end of the process and
    // lets the test go on to inspect the host.
    timers.GameTimer().Fire();
    ADD_FAILURE() << "the program did not end";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 0);
  }
  EXPECT_EQ(services.Asked().size(), 1u);
  EXPECT_EQ(host.Finishes(), 1);
  EXPECT_EQ(host.ShownAtFinish().TimeProgress, 0);
  EXPECT_EQ(host.Shown(), host.ShownAtFinish());  // nothing shown after the No
}

TEST_F(FinishTest, ASessionGivenUpBeforeItsFirstTickFinishesWithReadableTexts) {
  game.CustomMode = kTrue;
  StartPlaying();
  session.OnGiveUp();  // TicksLeft is still 2400
  services.Answer(MsgAnswer::Yes);
  timers.GameTimer().Fire();
  services.Advance(51);
  timers.GameTimer().Fire();
  ASSERT_EQ(host.Finishes(), 1);
  // The give-up recorded 2400 ticks left, so the time played is 0. A plain division would be 0 /
  // 0, which is where "nan" could get into the text.
  EXPECT_EQ(game.KeysPerSecond, 0.0f);
  EXPECT_EQ(game.CorrectRate, 0.0f);
  const QString text = services.Asked().at(0).text;
  EXPECT_TRUE(text.contains(QStringLiteral("\t--- Key / s\r\n\t--- Key / min\r\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("\t--- %\r\n")));
  EXPECT_FALSE(text.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
  EXPECT_FALSE(text.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
}

}  // namespace
}  // namespace romaflux
