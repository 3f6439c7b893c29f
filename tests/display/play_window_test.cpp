// The play window on a real display, driven by real key and window manager
// events: the close question's hold-up, the chart across games, and Shift.
#include <X11/keysym.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "core/game_state.h"
#include "tests/display/display_fixture.h"
#include "ui/end_dialog.h"
#include "ui/game_windows.h"
#include "ui/key_assister.h"
#include "ui/operation.h"
#include "ui/sel_mode.h"

namespace romaflux {
namespace {

using testing::WaitUntil;

QString TwoQuestions(const QString& keys) {
  return testing::CrLfLines({QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("2"),
                             QStringLiteral("1E"), QStringLiteral(u"一"), keys,
                             QStringLiteral("2E"), QStringLiteral(u"二"), keys});
}

struct PlayWindow : testing::DisplayTest {
  PlayWindow() { services.ShortenCountDown(50); }
  ~PlayWindow() override {
    windows.Play().Engine().Stop();
    windows.Play().hide();
    windows.Chart().hide();
  }
  void Load(const QString& keys) {
    services.Folder().WriteCp932("Words", TwoQuestions(keys));
    windows.ShowModeSelection();
    windows.ModeSelection().hide();
  }
  Operation& Play() { return windows.Play(); }
  bool Playing() { return Play().Engine().GameTimer().IsRunning(); }
  // The open message box whose text starts so, else null.
  static QMessageBox* BoxSaying(const QString& start) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box != nullptr && box->text().startsWith(start) ? box : nullptr;
  }
  // The open message box, once it has the keyboard, else null.
  QMessageBox* ActiveBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box != nullptr && box->isActiveWindow() && x.ActiveWindow() == IdOf(*box) ? box
                                                                                     : nullptr;
  }
  bool AllKeysWhite() {
    for (int i = 0; i < kKeyButtonCount; ++i) {
      if (windows.Chart().ButtonColor(i) != kKeyWhite) return false;
    }
    return true;
  }

  testing::DisplayServices services;
  GameState game;
  GameWindows windows{game, services};
};

TEST_F(PlayWindow, TimeThatRanOutDuringTheCloseQuestionEndsTheSessionOnTheFirstTickAfterNo) {
  Load(QStringLiteral("aka"));
  windows.StartPlay();
  // The session's clock runs from its first tick event.
  ASSERT_TRUE(WaitUntil([&] { return Playing() && Play().Engine().Vars().Clock.Anchored; }));
  ASSERT_TRUE(WaitActive(Play()));

  int eventsAtNo = -1;
  int eventsAtFinish = -1;
  int eventsWhileAsked = 0;
  std::int16_t ticksLeftAtNo = 0;
  std::int16_t ticksAtQuestion = 0;
  std::unique_ptr<testing::OnEvent> hidden;
  testing::Steps steps;
  steps
      .Then(
          [&] {
            return BoxSaying(QStringLiteral(u"中断しますか？")) != nullptr &&
                   ActiveBox() != nullptr;
          },
          [&] {
            // The whole session's time passes while the question is open.
            services.ClockAhead(125000);
            ticksAtQuestion = game.Counters.TicksLeft;
            eventsWhileAsked = services.GameTimerEvents();
          })
      .Then([&] { return services.GameTimerEvents() > eventsWhileAsked + 3; },
            [&] {
              ticksLeftAtNo = game.Counters.TicksLeft;
              // No, from the keyboard: Tab to it, then Space.
              x.Tap(XK_Tab);
            })
      .Then(
          [&] {
            auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            return b != nullptr && b->text() == QStringLiteral(u"いいえ");
          },
          [&] {
            // Counted from the moment the question is gone.
            hidden = std::make_unique<testing::OnEvent>(
                ActiveBox(), QEvent::Hide, [&] { eventsAtNo = services.GameTimerEvents(); });
            x.Tap(XK_space);
          })
      .Then(
          [&] {
            QMessageBox* score = BoxSaying(QStringLiteral(u"終了です"));
            return score != nullptr && ActiveBox() == score;
          },
          [&] {
            eventsAtFinish = services.GameTimerEvents();
            x.Tap(XK_Return);
          })
      .Then(
          [&] {
            // Not by address: the next box may be built where the last was.
            QMessageBox* box = ActiveBox();
            return box != nullptr && !box->text().startsWith(QStringLiteral(u"終了です"));
          },
          [&] { x.Tap(XK_Return); });  // the verdict
  steps.Start();
  x.RequestClose(IdOf(Play()));
  ASSERT_TRUE(WaitUntil([&] { return windows.Result().isVisible(); }))
      << "no result window; reached step " << steps.Reached() << ", " << game.Counters.TicksLeft
      << " ticks left";
  EXPECT_EQ(ticksLeftAtNo, ticksAtQuestion) << "ticks counted while the question was open";
  EXPECT_LE(eventsAtFinish - eventsAtNo, 1)
      << "the finish came only after " << eventsAtFinish - eventsAtNo << " tick events";
  EXPECT_EQ(game.Counters.TicksLeft, 0);
  windows.Result().hide();
}

TEST_F(PlayWindow, AReopenedChartShowsNoKeyUntilTheNewGamesFirstQuestion) {
  Load(QStringLiteral("aka"));
  game.Settings.KeyAssistOn = true;
  windows.StartPlay();
  ASSERT_TRUE(WaitUntil([&] { return Playing(); }));
  ASSERT_TRUE(WaitUntil([&] { return windows.Chart().ButtonColor(25) == kKeyLightRed; }))
      << "the first game's chart shows the a key";
  // The game ends; the play window and the chart close.
  Play().Engine().Stop();
  Play().hide();
  windows.Chart().hide();

  services.ShortenCountDown(0);  // a countdown long enough to look at
  windows.StartPlay();
  ASSERT_TRUE(WaitUntil([&] { return windows.Chart().isVisible(); }));
  ASSERT_FALSE(Playing());
  EXPECT_TRUE(AllKeysWhite()) << "the chart lights the last game's key during the countdown";
  // The same first key as last game: it must light up again.
  ASSERT_TRUE(WaitUntil([&] { return Playing(); }));
  EXPECT_TRUE(WaitUntil([&] { return windows.Chart().ButtonColor(25) == kKeyLightRed; }));
}

// Shift doubles a correct key's score. Typing with Shift held gives
// capitals, so it pays only where the question wants them, or with Caps
// Lock on, where Shift gives the lowercase letters.
struct ShiftCase {
  const char* name;
  const char* keys;  // the question's keys
  bool capsLock;     // Caps Lock on while typing
  bool shift;        // Shift held for the letter
  float score;       // after the first key
};

void PrintTo(const ShiftCase& c, std::ostream* out) {
  *out << c.name;
}

const ShiftCase kShiftCases[] = {
    {"PlainLetterScoresOne", "aka", false, false, 1},
    {"ShiftGivesACapitalWhichIsWrong", "aka", false, true, -10},
    {"ShiftOnACapitalOfTheQuestionScoresTwo", "Apple", false, true, 2},
    {"CapsLockWithShiftGivesTheLetterAndScoresTwo", "aka", true, true, 2},
    {"CapsLockAloneGivesACapitalWhichIsWrong", "aka", true, false, -10},
};

struct ShiftBonus : PlayWindow, ::testing::WithParamInterface<ShiftCase> {
  ~ShiftBonus() override {
    if (capsOn) x.Tap(XK_Caps_Lock);
  }
  bool capsOn = false;
};

TEST_P(ShiftBonus, ScoresTheFirstKeyAsTheReadmeSays) {
  const ShiftCase& c = GetParam();
  Load(QString::fromLatin1(c.keys));
  windows.StartPlay();
  ASSERT_TRUE(WaitUntil([&] { return Playing(); }));
  ASSERT_TRUE(WaitActive(Play()));
  if (c.capsLock) {
    ASSERT_TRUE(TapHandled(XK_Caps_Lock, Qt::Key_CapsLock));
    capsOn = true;
  }
  std::vector<unsigned long> held;
  if (c.shift) held.push_back(XK_Shift_L);
  ASSERT_TRUE(TapHandled(XK_a, Qt::Key_A, held));
  EXPECT_EQ(game.Counters.TypedKeys, 1);
  EXPECT_EQ(game.Counters.Score, c.score);
}

INSTANTIATE_TEST_SUITE_P(Keys, ShiftBonus, ::testing::ValuesIn(kShiftCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace romaflux
