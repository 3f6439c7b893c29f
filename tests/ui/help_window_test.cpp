// The help on F1 from the game's windows and the welcome of a first run, on
// the real windows of a run.
#include "ui/help_window.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

#include "core/game_state.h"
#include "core/startup.h"
#include "prefs/game_settings.h"
#include "tests/support/scripted_services.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/window_fixture.h"
#include "ui/game_windows.h"
#include "ui/key_assister.h"
#include "ui/operation.h"
#include "ui/option_set.h"
#include "ui/sel_mode.h"

namespace romaflux {
namespace {

// Runs the game's windows over a temporary folder to check when the first-run welcome appears,
// what closing it saves, and how the F1 help opens, closes and pauses a game. The constructor
// points the services at the folder and writes a small word set; the files a test adds or removes
// there decide whether Start meets a first run. Calling Start again on the same folder acts as a
// later run, but it replaces the windows, so references taken from the earlier run must not be
// used afterwards.
struct HelpAndWelcome : testing::WindowTest {
  HelpAndWelcome() {
    services.SetProgramFolder(folder.Path());
    services.SetPlayerFolder(folder.File(QStringLiteral("own")));
    // A title, an empty line and the count 2, then two numbered questions, each a word followed by
    // the keys that type it.
    folder.WriteCp932("Words", testing::CrLfLines({QStringLiteral(u"組み込み"), QString(),
                                                   QStringLiteral("2"), QStringLiteral("1"),
                                                   QStringLiteral(u"あか"), QStringLiteral("aka"),
                                                   QStringLiteral("2"), QStringLiteral(u"あお"),
                                                   QStringLiteral("ao")}));
  }
  ~HelpAndWelcome() override {
    // This body runs before the members are destroyed, so the windows are hidden while they still
    // exist.
    for (QWidget* widget : QApplication::topLevelWidgets()) widget->hide();
  }
  GameWindows& Start() {
    // A fresh state for each run, so that only the files in the folder carry over from one Start
    // to the next.
    game = GameState{};
    windows = std::make_unique<GameWindows>(game, services);
    Main(services, windows->Startup());
    return *windows;
  }
  static void PressF1(QWidget& window) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // Delivered straight to the given window and handled before the call returns, so neither
    // keyboard focus nor an event loop is needed.
    QApplication::sendEvent(&window, &press);
  }
  std::string Settings() const { return folder.Read(kGameSettingsFileName.toString()); }

  testing::TempFolder folder;
  testing::ScriptedServices services;
  GameState game;
  // Declared last and therefore destroyed first, while the game state and services handed to it
  // are still alive.
  std::unique_ptr<GameWindows> windows;
};

TEST_F(HelpAndWelcome, AFirstRunIsWelcomedOnceOverTheModeSelection) {
  GameWindows& run = Start();
  WelcomeWindow& welcome = run.Welcome();
  ASSERT_TRUE(welcome.isVisible());
  EXPECT_EQ(welcome.windowTitle(), QStringLiteral(u"Romaflux - ようこそ"));
  EXPECT_TRUE(run.ModeSelection().isVisible());
  EXPECT_FALSE(folder.Exists(kGameSettingsFileName.toString())) << "nothing written until read";
  const QString text = testing::Find<QLabel>(welcome, QStringLiteral("WelcomeText"))->text();
  EXPECT_TRUE(text.contains(QStringLiteral("01-")));
  EXPECT_TRUE(text.contains(QStringLiteral("F1")));
  // Escape, Enter or 閉じる: each closes it.
  QTest::keyClick(&welcome, Qt::Key_Escape);
  EXPECT_FALSE(welcome.isVisible());
  // The comparison is byte for byte, so a new setting, another order or other line ends would fail
  // here.
  EXPECT_EQ(Settings(), "AnySpelling=0\r\nWelcomeShown=1\r\n");

  // The same folder now holds WelcomeShown=1, which makes this a second run.
  GameWindows& again = Start();
  EXPECT_TRUE(again.ModeSelection().isVisible());
  EXPECT_FALSE(again.Welcome().isVisible());
}

TEST_F(HelpAndWelcome, EnterOrTheCloseButtonCloseTheWelcomeToo) {
  for (const bool enter : {true, false}) {
    SCOPED_TRACE(enter ? "Enter" : "閉じる");
    // The first pass leaves a settings file behind; without this removal the second pass would not
    // be a first run and no welcome would show.
    QFile::remove(folder.File(kGameSettingsFileName.toString()));
    WelcomeWindow& welcome = Start().Welcome();
    ASSERT_TRUE(welcome.isVisible());
    if (enter) {
      QTest::keyClick(&welcome, Qt::Key_Return);
    } else {
      testing::Find<QPushButton>(welcome, QStringLiteral("CloseHelp"))->click();
    }
    EXPECT_FALSE(welcome.isVisible());
    EXPECT_EQ(Settings(), "AnySpelling=0\r\nWelcomeShown=1\r\n");
  }
}

// Not a first run: a settings file of any content, or a history.
TEST_F(HelpAndWelcome, ASettingsFileOrAHistoryMeansNoWelcome) {
  struct Row {
    const char* name;
    const char* file;
    std::string bytes;
  };
  const Row rows[] = {
      {"settings of an earlier version", "Romaflux.ini", "AnySpelling=0\r\n"},
      {"the welcome remembered", "Romaflux.ini", "AnySpelling=0\r\nWelcomeShown=1\r\n"},
      {"a history", "History.sqlite", "x"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The rows share one folder. Both files go before each row, so that the history row, for one,
    // is tested without the settings of the row before it.
    QFile::remove(folder.File(QStringLiteral("Romaflux.ini")));
    QFile::remove(folder.File(QStringLiteral("History.sqlite")));
    folder.Write(QString::fromLatin1(row.file), row.bytes);
    GameWindows& run = Start();
    EXPECT_TRUE(run.ModeSelection().isVisible());
    EXPECT_FALSE(run.Welcome().isVisible());
    // Only for the settings rows does row.bytes hold what the settings file should still contain;
    // in the history row it is the content of History.sqlite.
    if (std::string(row.file) == "Romaflux.ini") {
      EXPECT_EQ(Settings(), row.bytes) << "a run that shows no welcome writes nothing";
    }
  }
}

TEST_F(HelpAndWelcome, F1OpensTheHelpOverEachWindowAndEscapeClosesIt) {
  // An existing settings file keeps the welcome away, so the help is the only window opened over
  // the others.
  folder.Write("Romaflux.ini", "AnySpelling=0\r\n");
  GameWindows& run = Start();
  EXPECT_EQ(run.Help().isVisible(), false);
  struct Row {
    const char* name;
    // A function rather than a reference, so that each window is opened only when its turn comes,
    // after the help over the previous one was closed.
    std::function<QWidget&()> open;
  };
  const Row rows[] = {
      {"mode selection", [&]() -> QWidget& { return run.ModeSelection(); }},
      {"start options", [&]() -> QWidget& { return run.ShowStartOptions(); }},
      {"play window", [&]() -> QWidget& {
         run.StartPlay();
         return run.Play();
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QWidget& window = row.open();
    PressF1(window);
    HelpWindow& help = run.Help();
    ASSERT_TRUE(help.isVisible());
    EXPECT_EQ(help.windowTitle(), QStringLiteral(u"Romaflux - ヘルプ"));
    EXPECT_TRUE(help.isModal());
    // The help must belong to the window that received F1, and so has to follow along from row to
    // row within this single run.
    EXPECT_EQ(help.windowHandle()->transientParent(), window.windowHandle());
    QTest::keyClick(&help, Qt::Key_Escape);
    EXPECT_FALSE(help.isVisible());
  }
}

// F1 over the play window or over its chart, in play or in the countdown:
// the game is paused by the time it is played, and closing the help leaves
// it paused until Escape. Closed again before the countdown ends, the help
// leaves the game to begin as ever.
TEST_F(HelpAndWelcome, F1DuringAGamePausesItAndTheGameResumesOnEscape) {
  struct Row {
    const char* name;
    bool overChart;
    bool inCountdown;
    bool closedInCountdown;
  };
  for (const Row row : {Row{"play window, in play", false, false, false},
                        Row{"chart, in play", true, false, false},
                        Row{"play window, in the countdown", false, true, false},
                        Row{"chart, in the countdown", true, true, false},
                        Row{"closed in the countdown", false, true, true}}) {
    SCOPED_TRACE(row.name);
    // Written anew for each row, so every run starts from the same settings with the chart
    // switched on.
    folder.Write("Romaflux.ini", "AnySpelling=0\r\nKeyChart=1\r\n");
    GameWindows& run = Start();
    run.StartPlay();
    Operation& play = run.Play();
    ASSERT_FALSE(run.Chart().Docked()) << "the chart is a window of its own here";
    auto& countDown = testing::Scripted(play.Engine().CountDown());
    // Fires the scripted countdown by hand until Fire returns false. Either outcome is accepted at
    // the end, since a help window still open makes the game begin paused instead of with its
    // timer running.
    const auto countDownToPlay = [&] {
      while (countDown.Fire()) {
      }
      ASSERT_TRUE(play.Engine().GameTimer().IsRunning() || play.Engine().Paused());
    };
    if (!row.inCountdown) countDownToPlay();
    // The cast gives both branches the common type QWidget&; the chart and the play window are
    // different classes.
    PressF1(row.overChart ? static_cast<QWidget&>(run.Chart()) : play);
    ASSERT_TRUE(run.Help().isVisible());
    if (row.closedInCountdown) {
      QTest::keyClick(&run.Help(), Qt::Key_Escape);
      countDownToPlay();
      EXPECT_FALSE(play.Engine().Paused());
      EXPECT_TRUE(play.Engine().GameTimer().IsRunning());
      // The engine is stopped while its windows still exist. The reset then ends run, play and
      // countDown, which the next row takes afresh from its own Start.
      play.Engine().Stop();
      windows.reset();
      continue;
    }
    if (row.inCountdown) {
      EXPECT_FALSE(play.Engine().Paused()) << "the countdown runs on";
      // The help is still open here, so the countdown runs out beneath it and the pause checked
      // below has to come from that.
      countDownToPlay();
    }
    EXPECT_TRUE(play.Engine().Paused());
    EXPECT_FALSE(play.Engine().GameTimer().IsRunning());
    QTest::keyClick(&run.Help(), Qt::Key_Escape);
    EXPECT_TRUE(play.Engine().Paused()) << "closing the help does not resume by itself";
    // 0x1B is the code of Escape, this time given to the game itself; the Escape before it went to
    // the help window and only closed that.
    play.RemoteInput(0x1B);
    EXPECT_FALSE(play.Engine().Paused());
    EXPECT_TRUE(play.Engine().GameTimer().IsRunning());
    play.Engine().Stop();
    windows.reset();
  }
}

TEST_F(HelpAndWelcome, TheHelpCoversPlayModesSettingsCourseHistoryAndFiles) {
  // Built directly from two folder names, without a game run, because only the text is examined.
  HelpWindow help(QStringLiteral("/data/folder"), QStringLiteral("/own/folder"));
  const QString text = help.PlainText();
  for (const char* part : {"遊び方", "Escape", "F1", "ランキングモード", "カスタムモード", "練習時間",
                           "キー設定", "次回からカスタムモードで表示しない", "コース", "01-あ行.RXW",
                           "成績", "苦手練習", "ファイルの場所", "/data/folder", "/own/folder",
                           "romaflux-sets"}) {
    // The parts are UTF-8 literals, hence fromUtf8; the failing part is printed because the loop
    // shares one check.
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
  }
  // Folders are text, never markup.
  HelpWindow odd(QStringLiteral("/a<b>c"), QStringLiteral("/d&e"));
  // Put into rich text unescaped, <b> would be taken as a tag and the path would read back as /ac.
  EXPECT_TRUE(odd.PlainText().contains(QStringLiteral("/a<b>c")));
  EXPECT_TRUE(odd.PlainText().contains(QStringLiteral("/d&e")));
}

}  // namespace
}  // namespace romaflux
