// The daily loop on a real display, keyboard only: Escape pauses and resumes
// a game (the clock held, keys ignored, the same question and combo after),
// and a custom game of one minute.
#include <X11/keysym.h>

#include <string>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QRadioButton>

#include "core/game_state.h"
#include "core/session.h"
#include "tests/display/display_fixture.h"
#include "ui/game_windows.h"
#include "ui/key_assister.h"
#include "ui/operation.h"
#include "ui/option_key.h"
#include "ui/sel_mode.h"

namespace romaflux {
namespace {

using testing::WaitUntil;

struct DailyLoop : testing::DisplayTest {
  DailyLoop() {
    services.ShortenCountDown(50);
    services.Folder().WriteCp932("Words", testing::TwoQuestionSet(QStringLiteral("T")));
    services.Folder().WriteCp932("A.RXW", testing::TwoQuestionSet(QStringLiteral("A")));
    services.Folder().WriteCp932("B.RXW", testing::TwoQuestionSet(QStringLiteral("B")));
  }
  ~DailyLoop() override {
    windows.Play().Engine().Stop();
    windows.Play().hide();
    windows.Chart().hide();
  }
  Operation& Play() { return windows.Play(); }
  Session& Engine() { return windows.Play().Engine(); }
  QString Word() { return testing::Find<QLabel>(Play(), QStringLiteral("AssignmentWord"))->text(); }
  bool AllKeysWhite() {
    for (int i = 0; i < kKeyButtonCount; ++i) {
      if (windows.Chart().ButtonColor(i) != kKeyWhite) return false;
    }
    return true;
  }
  // Types keys and waits until the game has had all their releases.
  void TypeAndWait(const std::string& keys) {
    int released = 0;
    const testing::OnEvent seen(QCoreApplication::instance(), QEvent::KeyRelease,
                                [&] { ++released; });
    x.Type(keys.c_str());
    EXPECT_TRUE(WaitUntil([&] { return released >= static_cast<int>(keys.size()); }));
  }

  testing::DisplayServices services;
  GameState game;
  GameWindows windows{game, services};
};

TEST_F(DailyLoop, EscapeHoldsTheClockIgnoresKeysAndResumesTheSameQuestionAndCombo) {
  windows.ShowModeSelection();
  windows.ModeSelection().hide();
  game.Settings.KeyAssistOn = true;
  windows.StartPlay();
  ASSERT_TRUE(WaitUntil([&] { return Engine().GameTimer().IsRunning() && Engine().Vars().Clock.Anchored; }));
  ASSERT_TRUE(WaitActive(Play()));
  const QString word = Word();
  const QString first = game.CurrentQuestion.Keys.left(1);
  x.Type(first.toLatin1().constData());
  ASSERT_TRUE(WaitUntil([&] { return game.Counters.CorrectKeys == 1; }));

  x.Tap(XK_Escape);
  ASSERT_TRUE(WaitUntil([&] { return Engine().Paused(); }));
  EXPECT_TRUE(WaitUntil([&] { return Word() == kPausedText.toString(); })) << Word().toStdString();
  EXPECT_TRUE(WaitUntil([&] { return AllKeysWhite(); })) << "the chart still shows a key";
  const std::int16_t ticks = game.Counters.TicksLeft;
  const int progress = testing::Find<QProgressBar>(Play(), QStringLiteral("TimeProgress"))->value();
  // Half a minute goes by, and keys are typed, right and wrong.
  services.ClockAhead(30000);
  TypeAndWait("kax");
  EXPECT_EQ(game.Counters.TicksLeft, ticks);
  EXPECT_EQ(testing::Find<QProgressBar>(Play(), QStringLiteral("TimeProgress"))->value(), progress);
  EXPECT_EQ(game.Counters.TypedKeys, 1);
  EXPECT_EQ(services.Beeps(), 0);

  x.Tap(XK_Escape);
  ASSERT_TRUE(WaitUntil([&] { return !Engine().Paused(); }));
  EXPECT_EQ(game.Counters.Combo, 1) << "the pause broke the combo";
  EXPECT_TRUE(WaitUntil([&] { return Word() == word; }));
  EXPECT_FALSE(AllKeysWhite());
  // The clock runs on from where it stood: the half minute counts nothing.
  EXPECT_TRUE(WaitUntil([&] { return game.Counters.TicksLeft < ticks; }));
  EXPECT_GT(game.Counters.TicksLeft, ticks - 100);
}

// 1分 chosen by keyboard in the mode selection window: the game lasts a
// minute, and its speed is counted over that minute.
TEST_F(DailyLoop, AOneMinuteCustomGameChosenByKeyboardLastsAMinute) {
  services.Folder().Write("Romaflux.ini", "AnySpelling=0\r\nReturnToSelMode=1\r\n");
  windows.ShowModeSelection();
  SelMode& sel = windows.ModeSelection();
  ASSERT_TRUE(WaitActive(sel));
  auto* modeC = testing::Find<QRadioButton>(sel, QStringLiteral("ModeC"));
  auto* list = testing::Find<QListWidget>(sel, QStringLiteral("QFileList"));
  auto* length = testing::Find<QComboBox>(sel, QStringLiteral("SessionLength"));
  // Tab to the mode buttons, down to custom mode, on to the list and a set.
  x.Tap(XK_Tab);
  x.Tap(XK_Down);
  ASSERT_TRUE(WaitUntil([&] { return modeC->isChecked(); }));
  x.Tap(XK_Tab);
  ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == list; }));
  x.Tap(XK_Down);
  ASSERT_TRUE(WaitUntil([&] { return !game.Set.QuestionTitle.isEmpty(); }));
  // On round the stops to 練習時間.
  ASSERT_TRUE(length->isEnabled());
  for (int i = 0; i < 20 && QApplication::focusWidget() != length; ++i) {
    QWidget* before = QApplication::focusWidget();
    x.Tap(XK_Tab);
    WaitUntil([&] { return QApplication::focusWidget() != before; });
  }
  ASSERT_EQ(QApplication::focusWidget(), length);
  x.Tap(XK_Up);
  ASSERT_TRUE(WaitUntil([&] { return game.Settings.SessionMinutes == 1; }));
  EXPECT_EQ(services.Folder().Read("Romaflux.ini"),
            "AnySpelling=0\r\nReturnToSelMode=1\r\nSessionMinutes=1\r\n");

  int ticksAtStart = 0;
  QString summary;
  testing::Steps steps;
  steps
      .Then(
          [&] {
            return windows.KeySettings().isVisible() &&
                   windows.KeySettings().isActiveWindow();
          },
          [&] { x.Tap(XK_Escape); })  // closes the key settings as 閉じる does
      .Then([&] { return Play().isVisible() && Engine().GameTimer().IsRunning(); },
            [&] {
              ticksAtStart = game.Counters.TicksLeft;
              x.Type(game.CurrentQuestion.Keys.left(1).toLatin1().constData());
            })
      // The clock is moved on only once the session's first tick has anchored
      // it: a jump before that is taken as the session's start.
      .Then([&] { return game.Counters.CorrectKeys == 1 && Engine().Vars().Clock.Anchored; },
            [&] { services.ClockAhead(59000); })  // all but the last second
      .Then(
          [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->text().startsWith(QStringLiteral(u"終了です")) ||
                !box->isActiveWindow() || x.ActiveWindow() != IdOf(*box)) {
              return false;
            }
            summary = box->text();
            return true;
          },
          [&] {
            x.Tap(XK_Tab);
            x.Tap(XK_space);  // いいえ: back to the mode selection
          });
  steps.Start();
  // On round to OK, the first stop.
  QWidget* ok = testing::Find<QWidget>(sel, QStringLiteral("OKButton"));
  for (int i = 0; i < 20 && QApplication::focusWidget() != ok; ++i) {
    QWidget* before = QApplication::focusWidget();
    x.Tap(XK_Tab);
    WaitUntil([&] { return QApplication::focusWidget() != before; });
  }
  ASSERT_EQ(QApplication::focusWidget(), ok);
  x.Tap(XK_Return);
  ASSERT_TRUE(WaitUntil([&] { return steps.Done() && sel.isVisible(); }, 30000))
      << "reached step " << steps.Reached();
  EXPECT_EQ(ticksAtStart, 1200);
  // One correct key over 1200 ticks: 20 / 1200 keys a second.
  EXPECT_TRUE(summary.contains(QStringLiteral(".017 Key / s"))) << summary.toStdString();
}

}  // namespace
}  // namespace romaflux
