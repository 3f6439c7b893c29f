/*
 * Drives the play window through real Qt key, mouse and close events, and checks its labels, the
 * shared counters and the message boxes it asks for. The tests move a scripted clock and fire the
 * timers themselves, so no session waits for real time. A session goes from Open through four
 * countdown firings into play, where ticks are counted from the clock. It ends by a close or when
 * the ticks run out, which leads to a retry, the result window or the end of the program. Answers
 * to boxes are queued before the step that asks for them.
 */
#include "ui/operation.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "core/game_state.h"
#include "tests/support/recording_host.h"
#include "tests/support/scripted_services.h"
#include "tests/ui/window_fixture.h"
#include "ui/key_assister.h"
#include "ui/look.h"

namespace romaflux {
namespace {

using testing::ProgramEnded;
using testing::ScriptedServices;

// One question typed as "aka" and a fixed starting clock let scores and ticks be worked out by
// hand. Tests that need another question replace game.Set.Questions before opening the window.
class PlayWindowTest : public ::testing::Test {
 protected:
  PlayWindowTest() {
    game.Set.QuestionTitle = QStringLiteral(u"色の名前");
    game.Set.QuestionComment = QStringLiteral(u"短い言葉");
    game.Set.Questions = {{QStringLiteral(u"赤"), QStringLiteral("aka"), kFalse}};
    services.SetClock(10000);
  }

  QString Text(const char* name) const {
    const auto* label = play.findChild<QLabel*>(QString::fromLatin1(name));
    // A label that is not found gives a text no test expects, so the comparison fails with a
    // readable value instead of a crash.
    return label != nullptr ? label->text() : QStringLiteral("<missing>");
  }
  int Progress() const { return play.findChild<QProgressBar*>("TimeProgress")->value(); }
  QPushButton* Mouii() const { return play.findChild<QPushButton*>("Mouii"); }
  QPushButton* Dummy() const { return play.findChild<QPushButton*>("Dummy"); }

  void OpenAndCountDown() {
    play.Open();
    // The first three firings show 3, 2 and 1; the fourth puts up the question and starts play.
    for (int i = 0; i < 4; ++i) timers.CountDown().Fire();
  }
  // One timer event after ms of clock time.
  void TimerEventAfter(std::uint32_t ms) {
    // The clock has to move before the timer fires, since the event works out from the clock
    // whether a tick is due.
    services.Advance(ms);
    timers.GameTimer().Fire();
  }
  // keyClick sends both a press and a release. The release matters as well, because a letter's
  // key-up clears the held Shift.
  void Type(char c) { QTest::keyClick(Dummy(), c); }
  // Timer events 50 ms apart, the first one anchoring the clock, until the
  // session ends; returns the clock time from the anchor to the last event.
  std::uint32_t RunOutTheClock() {
    TimerEventAfter(0);
    std::uint32_t elapsed = 0;
    // The limit of 2500 only stops a session that fails to end; a full one takes 2400 events after
    // the anchor.
    for (int i = 0; i < 2500 && timers.GameTimer().IsRunning(); ++i) {
      // A tick is due only when more than 50 ms have passed, so the first step is 51. The whole
      // session then takes 51 + 2399 * 50 = 120001 ms.
      const std::uint32_t step = i == 0 ? 51 : 50;
      elapsed += step;
      TimerEventAfter(step);
    }
    return elapsed;
  }

  QApplication& app_ = testing::TestApplication();
  ScriptedServices services;
  GameState game;
  KeyAssister chart;
  Operation play{game, services, chart};
  // Built from play's engine, so it has to be declared after play.
  testing::SessionTimers timers{play.Engine()};
};

TEST_F(PlayWindowTest, OpeningShowsTheSetAndTheInitialCountersWithOnlyCountDownRunning) {
  play.Open();
  EXPECT_TRUE(play.isVisible());
  EXPECT_EQ(play.windowTitle(), QStringLiteral("Romaflux"));
  EXPECT_EQ(play.size(), QSize(TwipsToPixelsX(3750), TwipsToPixelsY(2100)));
  EXPECT_EQ(Text("SBarPanel1"), QStringLiteral(u"色の名前"));
  EXPECT_EQ(Text("SBarPanel2"), QStringLiteral(u"短い言葉"));
  EXPECT_EQ(Text("AssignmentWord"), QStringLiteral(u"準備はいいかな？"));
  EXPECT_EQ(Text("AssignmentKey"), QStringLiteral("-----"));
  EXPECT_EQ(Text("ComboCounter"), QStringLiteral("0"));
  // The eight zeros are only the text of a freshly opened window; later scores are written without
  // padding, and a retry shows a plain 0.
  EXPECT_EQ(Text("ScoreShower"), QStringLiteral("00000000"));
  EXPECT_EQ(Progress(), 120);
  EXPECT_FALSE(Mouii()->isEnabled());
  EXPECT_EQ(Mouii()->text(), QStringLiteral(u"もういい"));
  EXPECT_TRUE(timers.CountDown().IsRunning());
  EXPECT_FALSE(timers.GameTimer().IsRunning());
  EXPECT_FALSE(timers.ComboTimer().IsRunning());
  EXPECT_EQ(timers.CountDown().Interval(), 1000);
  EXPECT_EQ(timers.ComboTimer().Interval(), 1000);
  // Ticks are 50 ms long and an event counts at most one, so the timer has to fire more often than
  // that to catch up after a delay.
  EXPECT_LT(timers.GameTimer().Interval(), 50);
}

TEST_F(PlayWindowTest, ControlsSitAtTheirTwipRectangles) {
  struct Case {
    const char* name;
    int left, top, width, height;
  };
  const Case cases[] = {
      {"AssignmentWord", 0, 0, 3735, 255},   {"AssignmentKey", 0, 360, 3735, 735},
      {"Label2", 0, 1200, 495, 255},         {"TimeProgress", 480, 1200, 2655, 255},
      {"Mouii", 3120, 1200, 615, 555},       {"Label1", 240, 1560, 615, 255},
      {"ComboCounter", 840, 1560, 495, 255}, {"Label0", 1440, 1560, 495, 255},
      {"ScoreShower", 2040, 1560, 975, 255}, {"SBar", 0, 1845, 3750, 255},
  };
  for (const Case& c : cases) {
    // Looked up as plain QWidget because the list mixes labels, a button, a progress bar and the
    // status bar.
    const QWidget* control = play.findChild<QWidget*>(QString::fromLatin1(c.name));
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_EQ(control->geometry(), TwipsRect(c.left, c.top, c.width, c.height)) << c.name;
  }
  EXPECT_EQ(Text("Label0"), QStringLiteral("Score:"));
  EXPECT_EQ(Text("Label1"), QStringLiteral("Combo:"));
  EXPECT_EQ(Text("Label2"), QStringLiteral("Time:"));
}

TEST_F(PlayWindowTest, CountdownThenCorrectAndWrongKeysThenComboExpiry) {
  play.Open();
  Type('a');  // ignored during the countdown
  EXPECT_EQ(game.Counters.TypedKeys, 0);
  EXPECT_EQ(services.Beeps(), 0);
  const char* steps[] = {"3", "2", "1"};
  for (const char* step : steps) {
    timers.CountDown().Fire();
    EXPECT_EQ(Text("AssignmentKey"), QString::fromLatin1(step));
  }
  timers.CountDown().Fire();
  EXPECT_EQ(Text("AssignmentWord"), QStringLiteral(u"赤"));
  EXPECT_EQ(Text("AssignmentKey"), QStringLiteral("aka"));
  EXPECT_TRUE(Mouii()->isEnabled());
  EXPECT_EQ(chart.ButtonColor(25), kKeyLightRed);  // "a"

  // Each correct key adds the combo it brings about: a makes combo 1 and score 1, then k makes
  // combo 2 and score 1 + 2 = 3.
  Type('a');
  EXPECT_EQ(Text("AssignmentKey"), QStringLiteral("ka"));
  EXPECT_EQ(Text("ComboCounter"), QStringLiteral("1"));
  EXPECT_EQ(Text("ScoreShower"), QStringLiteral("1"));
  EXPECT_EQ(chart.ButtonColor(32), kKeyLightRed);  // "k"
  Type('k');
  EXPECT_EQ(Text("ScoreShower"), QStringLiteral("3"));

  // A wrong key beeps, takes 10 from the score (3 - 10 = -7), sets the combo back to 0 and leaves
  // the keys still to type as they were.
  Type('x');
  EXPECT_EQ(services.Beeps(), 1);
  EXPECT_EQ(Text("AssignmentKey"), QStringLiteral("a"));
  EXPECT_EQ(Text("ComboCounter"), QStringLiteral("0"));
  EXPECT_EQ(Text("ScoreShower"), QStringLiteral("-7"));

  Type('a');  // completes the question: combo 1 plus its length 3
  EXPECT_EQ(Text("ScoreShower"), QStringLiteral("-3"));
  EXPECT_EQ(Text("AssignmentKey"), QStringLiteral("aka"));
  EXPECT_EQ(Text("ComboCounter"), QStringLiteral("1"));
  timers.ComboTimer().Fire();
  EXPECT_EQ(Text("ComboCounter"), QStringLiteral("0"));
  // The four are a, k, x and a; the key pressed during the countdown is not among them.
  EXPECT_EQ(game.Counters.TypedKeys, 4);
  EXPECT_EQ(game.Counters.CorrectKeys, 3);
}

TEST_F(PlayWindowTest, ShiftHeldThroughARealKeyDownDoublesTheScore) {
  OpenAndCountDown();
  Type('a');
  EXPECT_EQ(Text("ScoreShower"), QStringLiteral("1"));
  // Shift alone types no character; the letter comes while it is held.
  QTest::keyPress(Dummy(), Qt::Key_Shift);
  EXPECT_EQ(game.Counters.TypedKeys, 1);
  // This key makes combo 2, doubled by the held Shift: 1 + 2 * 2 = 5.
  Type('k');
  EXPECT_EQ(Text("ScoreShower"), QStringLiteral("5"));
  // The letter's key-up cleared Shift: combo 3 single, then the length 3.
  Type('a');
  EXPECT_EQ(Text("ScoreShower"), QStringLiteral("11"));
}

TEST_F(PlayWindowTest, AShiftedCharacterIsOneKeyEvenThoughShiftWentDownFirst) {
  game.Set.Questions = {{QStringLiteral("A"), QStringLiteral("Ab"), kFalse}};
  OpenAndCountDown();
  // With the Shift modifier, keyClick sends a Shift press of its own before the letter. Only the
  // letter may count, and as a first key with Shift it scores 2. The b left to type keeps the
  // length bonus out of the sum.
  QTest::keyClick(Dummy(), 'A', Qt::ShiftModifier);
  EXPECT_EQ(game.Counters.TypedKeys, 1);
  EXPECT_EQ(Text("ScoreShower"), QStringLiteral("2"));
}

TEST_F(PlayWindowTest, EveryCodeUnitOfAKeyTextIsJudgedAndTheYenSignIsABackslash) {
  game.Set.Questions = {{QStringLiteral("path"), QStringLiteral("\\ab"), kFalse}};
  OpenAndCountDown();
  // The events are built by hand so that their text can hold a yen sign or, further down, two
  // characters in a single press.
  QKeyEvent yen(QEvent::KeyPress, Qt::Key_yen, Qt::NoModifier, QString(QChar(0x00A5)));
  QApplication::sendEvent(Dummy(), &yen);
  EXPECT_EQ(Text("AssignmentKey"), QStringLiteral("ab"));
  QKeyEvent two(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ab"));
  QApplication::sendEvent(Dummy(), &two);
  EXPECT_EQ(game.Counters.CorrectKeys, 3);
  EXPECT_EQ(game.Counters.TypedKeys, 3);
}

// Qt passes a key event a child does not accept on to its parent, so a key handled at both levels
// would count twice. Three keys sent to the window, a label and a button have to stay three.
TEST_F(PlayWindowTest, KeysReachTheEngineOnceWhicheverControlGetsThem) {
  OpenAndCountDown();
  QTest::keyClick(&play, 'a');
  QTest::keyClick(play.findChild<QWidget*>("AssignmentKey"), 'k');
  QTest::keyClick(Mouii(), 'a');
  EXPECT_EQ(game.Counters.TypedKeys, 3);
  EXPECT_EQ(game.Counters.CorrectKeys, 3);
}

TEST_F(PlayWindowTest, SpaceAndEnterNeverPressMouiiButAClickGivesUp) {
  OpenAndCountDown();
  // Without keyboard focus the button cannot be pressed by Space, and clicking it does not take
  // the keys away from the play window.
  EXPECT_EQ(Mouii()->focusPolicy(), Qt::NoFocus);
  const Qt::Key keys[] = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter};
  for (const Qt::Key key : keys) {
    QTest::keyClick(Dummy(), key);
    QTest::keyClick(&play, key);
  }
  EXPECT_FALSE(IsTrue(game.Counters.GaveUp));
  EXPECT_EQ(game.Counters.TicksLeft, 2400);
  EXPECT_EQ(game.Counters.TypedKeys, 6);  // each a wrong key, judged like any other

  // No timer event has been fired since the countdown, so the give-up is recorded at the full 2400
  // ticks.
  QTest::mouseClick(Mouii(), Qt::LeftButton);
  EXPECT_TRUE(IsTrue(game.Counters.GaveUp));
  EXPECT_EQ(game.Counters.TicksAtGiveUp, 2400);
}

TEST_F(PlayWindowTest, ATickIsCountedFromTheClockNotFromTimerEvents) {
  OpenAndCountDown();
  TimerEventAfter(0);  // anchors
  TimerEventAfter(50);
  EXPECT_EQ(game.Counters.TicksLeft, 2400);
  // At exactly 50 ms nothing is due; at 51 ms the first tick goes. The bar holds 20 ticks a unit
  // and rounds down, so 2399 already shows as 119.
  TimerEventAfter(1);
  EXPECT_EQ(game.Counters.TicksLeft, 2399);
  EXPECT_EQ(Progress(), 119);
}

TEST_F(PlayWindowTest, CloseQuestionAnsweredNoKeepsTheSessionAndLosesNoTick) {
  OpenAndCountDown();
  chart.Open(play);
  TimerEventAfter(0);
  // While the question is open, timer events arrive but count nothing.
  services.WhileBoxOpen([this] {
    for (int i = 0; i < 10; ++i) TimerEventAfter(100);
  });
  // The answer has to be waiting before close(), which asks the question and acts on the reply
  // before it returns.
  services.Answer(MsgAnswer::No);
  play.close();
  ASSERT_EQ(services.Asked().size(), 1u);
  EXPECT_EQ(services.Asked()[0].text, QStringLiteral(u"中断しますか？"));
  EXPECT_EQ(services.Asked()[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(services.Asked()[0].icon, MsgIcon::None);
  EXPECT_EQ(game.Counters.TicksLeft, 2400);
  EXPECT_TRUE(play.isVisible());
  EXPECT_TRUE(chart.isVisible());
  // 1000 ms passed: 19 ticks are due beyond the anchor, one per event.
  for (int i = 0; i < 25; ++i) TimerEventAfter(0);
  // Ticks fall due past 50, 100 and so on up to 950 ms; the one at 1000 needs a further
  // millisecond. That makes 19, and the other six of the 25 events count nothing.
  EXPECT_EQ(game.Counters.TicksLeft, 2400 - 19);
  Type('a');
  EXPECT_EQ(game.Counters.CorrectKeys, 1);
}

TEST_F(PlayWindowTest, CloseQuestionDuringTheCountdownAnsweredNoLeavesItRunning) {
  play.Open();
  chart.Open(play);
  timers.CountDown().Fire();
  services.Answer(MsgAnswer::No);
  play.close();
  EXPECT_TRUE(timers.CountDown().IsRunning());
  EXPECT_TRUE(chart.isVisible());
  // The countdown goes on from 3 to 2, so the question neither restarted it nor used up a step.
  timers.CountDown().Fire();
  EXPECT_EQ(Text("AssignmentKey"), QStringLiteral("2"));
}

TEST_F(PlayWindowTest, CloseQuestionAnsweredYesClosesBothWindowsAndEndsTheProgram) {
  OpenAndCountDown();
  chart.Open(play);
  services.Answer(MsgAnswer::Yes);
  // The end of the program shows up here as an exception that leaves close(), so both windows have
  // to be hidden before it is thrown.
  EXPECT_THROW(play.close(), ProgramEnded);
  EXPECT_FALSE(play.isVisible());
  EXPECT_FALSE(chart.isVisible());
}

TEST_F(PlayWindowTest, NoQuestionOnceTheTimeIsUpAndReopeningStartsTheControlsAfresh) {
  OpenAndCountDown();
  chart.Open(play);
  Type('a');
  // Setting the ticks to 0 by hand puts the window in the state of a finished session, in which
  // closing asks nothing.
  game.Counters.TicksLeft = 0;
  EXPECT_TRUE(play.close());
  EXPECT_TRUE(services.Asked().empty());
  EXPECT_FALSE(play.isVisible());
  EXPECT_FALSE(chart.isVisible());
  EXPECT_FALSE(timers.GameTimer().IsRunning());
  EXPECT_FALSE(timers.ComboTimer().IsRunning());

  game.Set.QuestionTitle = QStringLiteral("Next");
  // The same Operation is opened again, so Open has to clear what the first session left behind: a
  // score, a combo, an enabled button and no ticks.
  play.Open();
  EXPECT_EQ(Text("ScoreShower"), QStringLiteral("00000000"));
  EXPECT_EQ(Text("ComboCounter"), QStringLiteral("0"));
  EXPECT_EQ(Text("SBarPanel1"), QStringLiteral("Next"));
  EXPECT_EQ(Progress(), 120);
  EXPECT_FALSE(Mouii()->isEnabled());
  EXPECT_TRUE(timers.CountDown().IsRunning());
  EXPECT_FALSE(timers.GameTimer().IsRunning());
  EXPECT_EQ(game.Counters.TicksLeft, 2400);
  EXPECT_EQ(play.Engine().Vars().CountdownStep, 0);
  // The chart was not asked for again.
  EXPECT_FALSE(chart.isVisible());
}

TEST_F(PlayWindowTest, AQuestionWithAnAmpersandShowsItAsWritten) {
  game.Set.Questions = {{QStringLiteral("A&B <b>x</b>"), QStringLiteral("a&b"), kFalse}};
  OpenAndCountDown();
  for (const char* name : {"AssignmentWord", "AssignmentKey"}) {
    const auto* label = play.findChild<QLabel*>(QString::fromLatin1(name));
    // text() returns the raw string however it is drawn, so the format and buddy are checked too.
    // Plain text keeps the tags visible, and a QLabel without a buddy does not treat the ampersand
    // as a shortcut mark.
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
    EXPECT_EQ(label->buddy(), nullptr) << name;
  }
  EXPECT_EQ(Text("AssignmentWord"), QStringLiteral("A&B <b>x</b>"));
  EXPECT_EQ(Text("AssignmentKey"), QStringLiteral("a&b"));
}

TEST_F(PlayWindowTest, CustomRetryCountsDownLikeTheFirstWithFreshCountersAndPlaysAgain) {
  // In custom mode the box at the end of the time offers another round: Yes starts a new countdown
  // in the same window, No ends the program.
  game.CustomMode = kTrue;
  OpenAndCountDown();
  chart.Open(play);
  Type('a');
  Type('x');
  services.Answer(MsgAnswer::Yes);
  EXPECT_EQ(RunOutTheClock(), 120001u);
  ASSERT_EQ(services.Asked().size(), 1u);
  EXPECT_TRUE(services.Asked()[0].text.endsWith(QStringLiteral(u"再戦しますか？")));
  EXPECT_EQ(services.Asked()[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(services.Asked()[0].icon, MsgIcon::Information);

  EXPECT_TRUE(play.isVisible());
  EXPECT_EQ(Text("AssignmentWord"), QStringLiteral(u"準備はいいかな？"));
  EXPECT_EQ(Text("AssignmentKey"), QStringLiteral("-----"));
  EXPECT_EQ(Text("ComboCounter"), QStringLiteral("0"));
  EXPECT_EQ(Text("ScoreShower"), QStringLiteral("0"));
  EXPECT_EQ(Progress(), 120);
  EXPECT_FALSE(Mouii()->isEnabled());
  // "ka" was left to type, but the next question's keys are not known yet.
  for (int i = 0; i < kKeyButtonCount; ++i) EXPECT_EQ(chart.ButtonColor(i), kKeyWhite) << i;
  EXPECT_TRUE(timers.CountDown().IsRunning());
  EXPECT_FALSE(timers.GameTimer().IsRunning());

  for (int i = 0; i < 4; ++i) timers.CountDown().Fire();
  EXPECT_EQ(Text("AssignmentKey"), QStringLiteral("aka"));
  EXPECT_TRUE(Mouii()->isEnabled());
  // The second session lasts as long as the first; its No ends the program.
  services.Answer(MsgAnswer::No);
  // The second run leaves by an exception and returns no elapsed time, so its length is taken from
  // the clock instead.
  const std::uint32_t secondStart = services.TickCount();
  EXPECT_THROW(RunOutTheClock(), ProgramEnded);
  EXPECT_EQ(services.TickCount() - secondStart, 120001u);
  EXPECT_EQ(services.Asked().size(), 2u);
}

TEST_F(PlayWindowTest, ARankingFinishShowsTwoBoxesThenTheResultWindowThenCloses) {
  OpenAndCountDown();
  chart.Open(play);
  Type('a');
  std::vector<std::string> steps;
  // The opener is called in place of the result window. Noting the number of boxes and whether the
  // window is open at that moment pins the order: both boxes first, then the result, then the
  // close.
  play.SetEndDialogOpener([&] {
    steps.push_back("end dialog after " + std::to_string(services.Asked().size()) + " boxes" +
                    (play.isVisible() ? ", play window open" : ""));
  });
  RunOutTheClock();
  EXPECT_EQ(steps, std::vector<std::string>{"end dialog after 2 boxes, play window open"});
  ASSERT_EQ(services.Asked().size(), 2u);
  EXPECT_TRUE(services.Asked()[0].text.startsWith(QStringLiteral(u"終了です")));
  EXPECT_EQ(services.Asked()[0].icon, MsgIcon::Information);
  EXPECT_EQ(services.Asked()[1].icon, MsgIcon::None);
  // The second box repeats the verdict the engine worked out, while the first announces the end.
  EXPECT_EQ(services.Asked()[1].text, play.Engine().Vars().VerdictText);
  EXPECT_FALSE(play.isVisible());
  EXPECT_FALSE(chart.isVisible());
  EXPECT_FALSE(timers.GameTimer().IsRunning());
}

// Codes are UTF-16 units. For the last case, 0x1F600 - 0x10000 = 0xF600; its upper ten bits, 0x3D,
// give 0xD83D and its lower ten, 0x200, give 0xDE00.
TEST(TypedCodesTest, OneCodePerUnitWithTheYenSignAsBackslash) {
  EXPECT_EQ(TypedCodes(QString()), std::vector<std::uint16_t>{});
  EXPECT_EQ(TypedCodes(QStringLiteral("a")), std::vector<std::uint16_t>{0x61});
  EXPECT_EQ(TypedCodes(QString(QChar(0x00A5))), std::vector<std::uint16_t>{0x5C});
  // A character outside the basic plane arrives as its two surrogates.
  EXPECT_EQ(TypedCodes(QString::fromUcs4(U"\U0001F600")),
            (std::vector<std::uint16_t>{0xD83D, 0xDE00}));
}

}  // namespace
}  // namespace romaflux
