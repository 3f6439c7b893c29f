// The windows as a native Wayland client of a real compositor (weston, headless,
// started by tools/wayland.sh): a client that cannot place its windows. The
// keyboard chart is drawn inside the play window, every dialog names the
// window it belongs to (xdg_toplevel.set_parent), and a whole game is played
// by keyboard.
//
// Keys are sent through Qt's window system interface (QTest on the window),
// the entry Qt's Wayland plugin hands the compositor's wl_keyboard events to:
// the headless backend has no input devices, and Debian's weston ships no
// test plugin that could type through the compositor.
#include <algorithm>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

#include "core/game_state.h"
#include "tests/display/display_fixture.h"
#include "tests/display/window_parents.h"
#include "tests/support/history_file.h"
#include "ui/end_dialog.h"
#include "ui/frame_placement.h"
#include "ui/game_windows.h"
#include "ui/key_assister.h"
#include "ui/look.h"
#include "ui/operation.h"
#include "ui/option_key.h"
#include "ui/option_set.h"
#include "ui/sel_mode.h"
#include "ui/stats_window.h"

namespace romaflux {
namespace {

using testing::Find;
using testing::OpenWindows;
using testing::WaitUntil;

constexpr int kA = 25;  // KeyButton(25) types a
constexpr int kK = 32;  // and KeyButton(32) k

QMessageBox* OpenBox() {
  return testing::OpenMessageBox();
}

// Types a key into a window as the compositor's keyboard events reach Qt.
void Key(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(window.windowHandle(), key, modifiers);
}
void Type(QWidget& window, const char* text) {
  for (const char* c = text; *c != '\0'; ++c) QTest::keyClick(window.windowHandle(), *c);
}

struct WaylandGame : testing::WindowTest {
  WaylandGame() {
    services.Folder().WriteCp932("Words", testing::TwoQuestionSet(QStringLiteral("T")));
    services.ShortenCountDown(50);
    // As the program does (app/main.cpp).
    services.SetBoxParent([this] { return windows.WindowInFront(); });
  }
  ~WaylandGame() override {
    services.SetBoxParent(nullptr);
    for (QWidget* widget : QApplication::topLevelWidgets()) widget->hide();
  }
  // The play window's drawn colour inside KeyButton(index), just inside its
  // top edge, above the caption.
  QColor DrawnKey(int index) {
    auto* button = Find<QPushButton>(windows.Chart(), QStringLiteral("KeyButton%1").arg(index));
    const QImage drawn = windows.Play().grab().toImage();
    const QPoint at = button->mapTo(&windows.Play(), QPoint(button->width() / 2, 2));
    return drawn.pixelColor(qRound(at.x() * drawn.devicePixelRatio()),
                            qRound(at.y() * drawn.devicePixelRatio()));
  }
  bool Playing() { return windows.Play().Engine().GameTimer().IsRunning(); }

  testing::DisplayServices services;
  GameState game;
  GameWindows windows{game, services};
};

TEST_F(WaylandGame, RunsAsANativeWaylandClientThatCannotPlaceItsWindows) {
  EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
  EXPECT_FALSE(CanPlaceWindows());
}

TEST_F(WaylandGame, TheChartIsDrawnInsideThePlayWindowBelowItsControlsAndLightsTheNextKey) {
  game.Set.Questions = {{QStringLiteral(u"赤"), QStringLiteral("aka"), kFalse}};
  Operation& play = windows.Play();
  KeyAssister& chart = windows.Chart();
  play.Open();
  const QSize alone = play.size();
  play.Engine().Stop();
  play.hide();

  game.Settings.KeyAssistOn = true;
  windows.StartPlay();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(play.windowHandle()));
  EXPECT_TRUE(chart.Docked());
  EXPECT_EQ(chart.parentWidget(), &play);
  EXPECT_TRUE(chart.isVisible());
  EXPECT_EQ(OpenWindows(), std::vector<std::string>{"Operation"}) << "no second top-level";
  EXPECT_EQ(play.height(), alone.height() + chart.height());
  EXPECT_EQ(play.width(), std::max(alone.width(), chart.width()));
  // Below every control, whole, and centred.
  const QRect controls = Find<QWidget>(play, QStringLiteral("PlayBody"))->geometry();
  EXPECT_EQ(chart.geometry().top(), controls.bottom() + 1);
  EXPECT_TRUE(play.rect().contains(chart.geometry()));
  EXPECT_LE(std::abs(chart.geometry().center().x() - play.rect().center().x()), 1);
  // No focus of its own: the keys stay with the play window's controls.
  EXPECT_EQ(chart.focusPolicy(), Qt::NoFocus);
  for (QPushButton* button : chart.findChildren<QPushButton*>()) {
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->objectName().toStdString();
  }
  EXPECT_EQ(play.focusWidget(), Find<QWidget>(play, QStringLiteral("Dummy")));

  ASSERT_TRUE(WaitUntil([&] { return Playing(); }));
  const QColor lightRed = ColorFromBgr(kKeyLightRed);
  EXPECT_TRUE(WaitUntil([&] { return DrawnKey(kA) == lightRed; })) << "a is next";
  EXPECT_EQ(DrawnKey(kK), QColor(Qt::white));
  Key(play, Qt::Key_A);
  EXPECT_EQ(game.Counters.CorrectKeys, 1);
  EXPECT_TRUE(WaitUntil([&] { return DrawnKey(kK) == lightRed; })) << "then k";
  EXPECT_EQ(DrawnKey(kA), QColor(Qt::white));

  // The next game without the chart: the window is its own size again.
  play.Engine().Stop();
  play.hide();
  game.Settings.KeyAssistOn = false;
  windows.StartPlay();
  EXPECT_EQ(play.size(), alone);
  EXPECT_FALSE(chart.isVisible());
  play.Engine().Stop();
}

// 表示の大きさ and the finger colours reach the chart drawn inside the play
// window: at each scale it is the chart's scaled size under the scaled
// controls, its keys in their fingers' colours, the next one lit.
TEST_F(WaylandGame, TheDockedChartTakesThePlayWindowsScaleAndShowsTheFingerColours) {
  game.Set.Questions = {{QStringLiteral(u"赤"), QStringLiteral("aka"), kFalse}};
  game.Settings.KeyAssistOn = true;
  game.Settings.FingerColours = true;
  Operation& play = windows.Play();
  KeyAssister& chart = windows.Chart();
  for (const int percent : {150, 200, 100}) {
    SCOPED_TRACE(percent);
    game.Settings.DisplayScale = percent;
    windows.StartPlay();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(play.windowHandle()));
    ASSERT_TRUE(chart.Docked());
    const QRect controls = Find<QWidget>(play, QStringLiteral("PlayBody"))->geometry();
    EXPECT_EQ(controls.size(), TwipsRect(0, 0, 3750, 2100, percent).size());
    EXPECT_EQ(chart.size(), TwipsRect(0, 0, 6480, 2610, percent).size());
    EXPECT_EQ(chart.geometry().top(), controls.bottom() + 1);
    EXPECT_EQ(play.height(), controls.height() + chart.height());
    const QRect a = KeyTwips(kA);
    EXPECT_EQ(Find<QWidget>(chart, QStringLiteral("KeyButton%1").arg(kA))->geometry(),
              TwipsRect(a.x(), a.y(), a.width(), a.height(), percent));

    ASSERT_TRUE(WaitUntil([&] { return Playing(); }));
    EXPECT_TRUE(WaitUntil([&] { return DrawnKey(kA) == ColorFromBgr(kKeyLightRed); }))
        << "a is next";
    EXPECT_EQ(DrawnKey(kK), ColorFromBgr(kFingerColours[static_cast<int>(FingerOf(kK))]));
    EXPECT_EQ(chart.FingerText(), QStringLiteral(u"左手小指"));
    play.Engine().Stop();
    play.hide();
  }
}

// Qt's own title bar here always has a maximise button; a window of fixed
// size tells the compositor its one size, and the button changes nothing.
TEST_F(WaylandGame, AFixedSizeWindowAskedToMaximiseStaysAsItIs) {
  game.Set.Questions = {{QStringLiteral(u"赤"), QStringLiteral("aka"), kFalse}};
  SelMode& sel = windows.ModeSelection();
  windows.ShowModeSelection();
  windows.Play().Open();
  for (QWidget* window : {static_cast<QWidget*>(&sel), static_cast<QWidget*>(&windows.Play())}) {
    SCOPED_TRACE(window->objectName().toStdString());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->windowHandle()));
    const QSize size = window->size();
    // What the title bar's button does.
    window->windowHandle()->setWindowStates(window->windowHandle()->windowStates() ^
                                            Qt::WindowMaximized);
    EXPECT_TRUE(WaitUntil([&] { return window->windowState() == Qt::WindowNoState; }));
    EXPECT_EQ(window->size(), size);
  }
  windows.Play().Engine().Stop();
}

// Each secondary window of the table (tests/display/window_parents.h), and
// the window the compositor is told it belongs to; where it goes is the
// compositor's choice.
TEST_F(WaylandGame, EveryDialogAndSecondaryWindowNamesTheGameWindowItBelongsTo) {
  ASSERT_TRUE(testing::CopyChartsModule(services.Folder()));
  testing::HistoryFile history(services.Folder().Path());
  history.AddSession({});  // something to clear
  history.Close();
  windows.ShowModeSelection();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.ModeSelection().windowHandle()));
  testing::RunParentCases(
      testing::ParentCases(windows, game),
      [](QWidget& dialog) { return QTest::qWaitForWindowExposed(dialog.windowHandle(), 0); },
      [](const testing::ParentCase&, QWidget&) {});
  // The start options stand alone once the window that led to them closed,
  // so that they count as a window of the program's own.
  EXPECT_EQ(testing::ParentOf(windows.StartOptions()), nullptr);
  windows.Play().Engine().Stop();
}

// Ranking mode from the mode selection window to a saved first place and
// back, with 終わったらモード選択に戻る on, by keyboard alone.
TEST_F(WaylandGame, ARankingGameIsPlayedByKeyboardFromTheModeSelectionToASavedFirstPlace) {
  services.Folder().Write("Romaflux.ini", "AnySpelling=0\r\nReturnToSelMode=1\r\n");
  windows.ShowModeSelection();
  SelMode& sel = windows.ModeSelection();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(sel.windowHandle()));
  bool rankingSaved = false;
  testing::Steps steps;
  steps
      .Then([] { return true; }, [&] { Key(sel, Qt::Key_Return); })  // OK
      .Then([&] { return windows.StartOptions().isVisible(); },
            [&] {
              OptionSet& options = windows.StartOptions();
              Type(options, "taro");         // the name box has the focus
              Key(options, Qt::Key_Return);  // Start is the default button
            })
      // Once the clock runs: a jump before its first tick would be its start.
      .Then(
          [&] { return windows.Play().isVisible() && Playing() && game.Counters.TicksLeft < 2400; },
          [&] {
            // Three questions, whichever are drawn.
            for (int question = 0; question < 3; ++question) {
              Type(windows.Play(), game.CurrentQuestion.Keys.toLatin1().constData());
            }
            // The two minutes pass at once.
            services.ClockAhead(121000);
          })
      .Then([] { return OpenBox() != nullptr && OpenBox()->icon() == QMessageBox::Information; },
            [] { Key(*OpenBox(), Qt::Key_Return); })  // the score
      .Then([] { return OpenBox() != nullptr && OpenBox()->icon() == QMessageBox::NoIcon; },
            [] { Key(*OpenBox(), Qt::Key_Return); })  // the verdict
      .Then([&] { return windows.Result().isVisible() && OpenBox() == nullptr; },
            [&] {
              // 終了 by Tab and Space: its Alt+Q works in the active window
              // only, and a compositor without a seat activates none.
              Key(windows.Result(), Qt::Key_Tab);
              // Its question runs a loop of its own, in which these steps go
              // on only if this one has returned.
              QTimer::singleShot(0, &windows.Result(),
                                 [&] { Key(windows.Result(), Qt::Key_Space); });
            })
      .Then([] { return OpenBox() != nullptr && OpenBox()->icon() == QMessageBox::Question; },
            [&] {
              rankingSaved = OpenBox()->text() == QStringLiteral(u"ランキングを記録しますか？");
              Key(*OpenBox(), Qt::Key_Return);  // Yes is the default
            });
  steps.Start();
  ASSERT_TRUE(WaitUntil([&] { return steps.Done(); }, 30000))
      << "stopped at step " << steps.Reached() << " ticks left " << game.Counters.TicksLeft
      << " box " << (OpenBox() ? OpenBox()->text().toStdString() : "none");
  EXPECT_TRUE(rankingSaved);
  EXPECT_TRUE(WaitUntil([&] { return sel.isVisible() && !windows.Result().isVisible(); }));
  EXPECT_EQ(game.Counters.Score, 0) << "the next game starts afresh";
  EXPECT_NE(services.Folder().Read("RX1.LK").find("taro"), std::string::npos)
      << services.Folder().Read("RX1.LK");
}

}  // namespace
}  // namespace romaflux
