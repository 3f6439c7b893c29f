// The windows as a native Wayland client of a real compositor (weston, headless,
// started by tools/wayland.sh): a client that cannot place its windows. The
// keyboard chart is drawn inside the play window, every dialog names the
// window it belongs to (xdg_toplevel.set_parent), the fixed-size windows carry
// the game's own title bar (weston draws none), and a whole game is played by
// keyboard.
//
// Keys are sent through Qt's window system interface (QTest on the window),
// the entry Qt's Wayland plugin hands the compositor's wl_keyboard events to:
// the headless backend has no input devices, and Debian's weston ships no
// test plugin that could type through the compositor.
#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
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
#include "ui/title_bar.h"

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
    // The built module, as the program finds it in its folder.
    UseWaylandModule(QStringLiteral(ROMAFLUX_WAYLAND_MODULE_FILE));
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
  // Opens each window of the table (tests/display/window_parents.h) from the
  // mode selection window, with a history to clear, and checks it.
  void RunParentsTable(const std::function<void(QWidget& dialog)>& check) {
    ASSERT_TRUE(testing::CopyChartsModule(services.Folder()));
    testing::HistoryFile history(services.Folder().Path());
    history.AddSession({});  // something to clear
    history.Close();
    windows.ShowModeSelection();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.ModeSelection().windowHandle()));
    testing::RunParentCases(
        testing::ParentCases(windows, game),
        [](QWidget& dialog) { return QTest::qWaitForWindowExposed(dialog.windowHandle(), 0); },
        [&](const testing::ParentCase&, QWidget& dialog) { check(dialog); });
  }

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
    // Below the game's own title bar, which takes the window's scale too.
    EXPECT_EQ(controls.top(), OwnTitleBarHeight(play));
    EXPECT_EQ(OwnTitleBarHeight(play), TwipsRect(0, 0, 0, 330, percent).height());
    EXPECT_EQ(play.height(), OwnTitleBarHeight(play) + controls.height() + chart.height());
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

// A window of fixed size tells the compositor its one size: asked to
// maximise, as a title bar's button or a compositor's key would ask, it stays
// as it is.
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
  RunParentsTable([](QWidget&) {});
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

// The game's own title bar: weston draws no title bars, so Qt would draw its
// own, with a maximise button. A fixed-size window is frameless instead and
// carries the game's bar, its controls below it and whole.
void ExpectOwnTitleBar(QWidget& window) {
  SCOPED_TRACE(window.objectName().toStdString());
  QWindow* handle = window.windowHandle();
  ASSERT_NE(handle, nullptr);
  EXPECT_TRUE(handle->flags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(handle->frameMargins().isNull()) << "Qt draws a title bar of its own too";
  auto* bar = dynamic_cast<TitleBar*>(Find<QWidget>(window, QStringLiteral("TitleBar")));
  ASSERT_NE(bar, nullptr);
  const int top = OwnTitleBarHeight(window);
  EXPECT_GT(top, 0);
  EXPECT_EQ(bar->geometry(), QRect(0, 0, window.width(), top));
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(Find<QLabel>(*bar, QStringLiteral("TitleBarCaption"))->text(), window.windowTitle());
  // Its one button closes: no maximise.
  const QList<QAbstractButton*> buttons = bar->findChildren<QAbstractButton*>();
  ASSERT_EQ(buttons.size(), 1);
  EXPECT_EQ(buttons.front(), &bar->CloseButton());
  EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus);
  for (QWidget* part : bar->findChildren<QWidget*>()) EXPECT_EQ(part->focusPolicy(), Qt::NoFocus);
  // Every control, or the body that holds the controls in their places, lies
  // below the bar inside the window.
  const QRect below(0, top, window.width(), window.height() - top);
  for (QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (control == bar || control->isWindow() || !control->isVisibleTo(&window)) continue;
    const QRect at(control->mapTo(&window, QPoint(0, 0)), control->size());
    EXPECT_TRUE(below.contains(at)) << control->objectName().toStdString() << " at " << at.x()
                                    << "," << at.y() << " " << at.width() << "x" << at.height();
  }
}

// A window the player may resize keeps Qt's own title bar, maximise and all.
void ExpectQtsTitleBar(QWidget& window) {
  SCOPED_TRACE(window.objectName().toStdString());
  EXPECT_FALSE(window.windowHandle()->flags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("TitleBar")), nullptr);
  EXPECT_EQ(OwnTitleBarHeight(window), 0);
  EXPECT_GT(window.windowHandle()->frameMargins().top(), 0) << "Qt's title bar";
}

TEST_F(WaylandGame, QtWouldDrawTheTitleBarsHereForWestonDecoratesNoWindows) {
  EXPECT_TRUE(QtDrawsTitleBars());
}

// The secondary windows and boxes of the parents' table.
TEST_F(WaylandGame, EveryFixedSizeDialogAndBoxCarriesTheGamesTitleBarAndTheHelpKeepsQts) {
  int checked = 0;
  RunParentsTable([&](QWidget& dialog) {
    ++checked;
    if (&dialog == &windows.Help()) {
      ExpectQtsTitleBar(dialog);
    } else {
      ExpectOwnTitleBar(dialog);
    }
  });
  EXPECT_EQ(checked, 9);
  windows.Play().Engine().Stop();
}

// The game's own windows, the play window alone, with its docked chart and
// at twice the size, and the first run's welcome.
TEST_F(WaylandGame, TheModeSelectionPlayWindowAndWelcomeCarryTheGamesTitleBar) {
  game.Set.Questions = {{QStringLiteral(u"赤"), QStringLiteral("aka"), kFalse}};
  windows.ShowModeSelection();
  SelMode& sel = windows.ModeSelection();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(sel.windowHandle()));
  ExpectOwnTitleBar(sel);
  // The bar follows the title (" - Now Loading..." while a set loads).
  const QString title = sel.windowTitle();
  sel.setWindowTitle(title + QStringLiteral(" - Now Loading..."));
  EXPECT_EQ(Find<QLabel>(sel, QStringLiteral("TitleBarCaption"))->text(), sel.windowTitle());
  sel.setWindowTitle(title);
  windows.Welcome().OpenOver(sel);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.Welcome().windowHandle()));
  ExpectOwnTitleBar(windows.Welcome());
  windows.Welcome().hide();

  Operation& play = windows.Play();
  struct Game {
    bool chart;
    int percent;
  };
  for (const Game g : {Game{false, 100}, Game{true, 100}, Game{true, 200}}) {
    SCOPED_TRACE(::testing::Message() << "chart " << g.chart << " at " << g.percent);
    game.Settings.KeyAssistOn = g.chart;
    game.Settings.DisplayScale = g.percent;
    windows.StartPlay();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(play.windowHandle()));
    ExpectOwnTitleBar(play);
    EXPECT_EQ(OwnTitleBarHeight(play), TwipsRect(0, 0, 0, 330, g.percent).height());
    const QWidget* body = Find<QWidget>(play, QStringLiteral("PlayBody"));
    EXPECT_EQ(body->y(), OwnTitleBarHeight(play));
    EXPECT_EQ(play.height(),
              OwnTitleBarHeight(play) + body->height() + (g.chart ? windows.Chart().height() : 0));
    play.Engine().Stop();
    play.hide();
  }
}

// The bar's close button does what the window's own close does (its
// closeEvent decides, as for the compositor's close): the key settings save
// as 閉じる does, the play window asks first, a question answered only by
// its buttons stays.
TEST_F(WaylandGame, TheBarsCloseButtonClosesEachWindowAsItsOwnCloseDoes) {
  const auto closeByBar = [](QWidget& window) {
    auto* bar = dynamic_cast<TitleBar*>(Find<QWidget>(window, QStringLiteral("TitleBar")));
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(&bar->CloseButton(), Qt::LeftButton);
  };
  game.Set.Questions = {{QStringLiteral(u"赤"), QStringLiteral("aka"), kFalse}};
  windows.ShowModeSelection();
  SelMode& sel = windows.ModeSelection();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(sel.windowHandle()));

  // The key settings: saved to Keys.RXC on the way out.
  ASSERT_FALSE(services.Folder().Exists(QStringLiteral("Keys.RXC")));
  // It runs a loop of its own, in which a timer closes it.
  QTimer::singleShot(0, &sel, [&] {
    if (QTest::qWaitForWindowExposed(windows.KeySettings().windowHandle())) {
      closeByBar(windows.KeySettings());
    }
  });
  windows.ShowKeySettings(sel);
  EXPECT_FALSE(windows.KeySettings().isVisible());
  EXPECT_TRUE(services.Folder().Exists(QStringLiteral("Keys.RXC")));

  // The welcome: closed, and shown for good.
  windows.Welcome().OpenOver(sel);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.Welcome().windowHandle()));
  closeByBar(windows.Welcome());
  EXPECT_TRUE(WaitUntil([&] { return !windows.Welcome().isVisible(); }));
  EXPECT_TRUE(game.Settings.WelcomeShown);

  // The play window asks 中断しますか？ in a box of its own bar, which stays
  // open against its close button; after No the game goes on.
  sel.hide();
  Operation& play = windows.Play();
  windows.StartPlay();
  ASSERT_TRUE(WaitUntil([&] { return Playing(); }));
  QString asked;
  bool stayed = false;
  testing::Steps steps;
  steps.Then([] { return OpenBox() != nullptr && OpenBox()->isVisible(); },
             [&] {
               asked = OpenBox()->text();
               closeByBar(*OpenBox());
             })
      .Then([] { return true; },
            [&] {
              stayed = OpenBox() != nullptr && OpenBox()->isVisible();
              if (OpenBox() == nullptr) return;
              for (QAbstractButton* button : OpenBox()->buttons()) {
                if (button->text() == QStringLiteral(u"いいえ")) button->click();
              }
            });
  steps.Start();
  QTimer::singleShot(0, &play, [&] { closeByBar(play); });
  ASSERT_TRUE(WaitUntil([&] { return steps.Done(); }));
  EXPECT_EQ(asked, QStringLiteral(u"中断しますか？"));
  EXPECT_TRUE(stayed) << "a question answered only by its buttons";
  EXPECT_TRUE(WaitUntil([&] { return OpenBox() == nullptr; }));
  EXPECT_TRUE(play.isVisible());
  EXPECT_TRUE(Playing());
  play.Engine().Stop();

  // A box with OK only: its close is its OK.
  QTimer::singleShot(0, [&] {
    if (OpenBox() != nullptr) closeByBar(*OpenBox());
  });
  EXPECT_EQ(services.MessageBox(QStringLiteral(u"お知らせ"), MsgButtons::Ok, MsgIcon::Information),
            MsgAnswer::Ok);
}

// The controls moved below the bar keep the order Tab takes them in and the
// control that holds the focus.
TEST_F(WaylandGame, TheControlsMovedBelowTheBarKeepTheirTabOrderAndFocus) {
  const auto tabOrder = [](QWidget& window) {
    std::vector<QWidget*> stops;
    for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain()) {
      if ((w->focusPolicy() & Qt::TabFocus) != 0) stops.push_back(w);
    }
    return stops;
  };
  for (QWidget* window : std::initializer_list<QWidget*>{
           &windows.ModeSelection(), &windows.StartOptions(), &windows.KeySettings(),
           &windows.Result()}) {
    SCOPED_TRACE(window->objectName().toStdString());
    const std::vector<QWidget*> built = tabOrder(*window);
    ASSERT_GE(built.size(), 2u);
    // A control given the focus before the window first shows.
    built[1]->setFocus();
    window->ensurePolished();  // as its first showing does
    ASSERT_NE(window->findChild<QWidget*>(QStringLiteral("TitleBarBody")), nullptr);
    EXPECT_EQ(tabOrder(*window), built);
    EXPECT_EQ(window->focusWidget(), built[1]);
  }
}

}  // namespace
}  // namespace romaflux
