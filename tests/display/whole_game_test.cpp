// A whole game in each mode, played on the real program in a process of its
// own, from a copy of it in a temporary program folder, with nothing but
// synthetic X input (XTEST), keys and clicks, and what a player sees: the
// window manager's view and the texts drawn on the screen.
#include <X11/keysym.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include "core/cp932.h"
#include "drill/drill.h"
#include "tests/display/display_fixture.h"
#include "tests/support/synthetic_history.h"

namespace romaflux {
namespace {

using testing::WaitUntil;
using testing::XWindowId;

constexpr int kPixelsPerTwip = 15;  // at the 96 DPI of the test display

// A label's inside, in twips, and how wide in pixels the text drawn there may
// be: enough to tell a word of a character or two from a line of eight or more
// (and from a window not drawn yet, which may read as dark all over).
struct Ink {
  int left, top, width, height;
  int minPixels, maxPixels;
};
// The play window's question: 赤 (11 pixels here), not "準備はいいかな？".
constexpr Ink kOneCharacterQuestion{60, 45, 3615, 165, 1, 40};
// The mode selection window's set title: "赤の問題" (46 pixels here), or
// "(ファイルを選択してください)" (140 pixels here).
constexpr Ink kSetTitle{120, 840, 3750, 225, 1, 70};
constexpr Ink kPickAFile{120, 840, 3750, 225, 100, 1000};
constexpr Ink kWordsTitle{120, 840, 3750, 225, 1, 100};
// Its set comment: none (and so the window is drawn), or the drill's
// "ふ を多めに" or longer (70 pixels).
constexpr Ink kNoComment{120, 1080, 3750, 180, 0, 0};
constexpr Ink kDrillComment{120, 1080, 3750, 180, 40, 1000};
// The play window's give-up button: its text is drawn dark only while it is
// enabled, that is once play has begun, and not during the countdown.
constexpr Ink kMouiiDisabled{3180, 1260, 495, 435, 0, 0};
constexpr Ink kMouiiEnabled{3180, 1260, 495, 435, 10, 1000};
// Then its question, a word of Words (up to ten characters, 110 pixels here;
// not the 15 of the text the window opens with), and in the status bar's
// second panel (its sunken frame left out) the set's comment.
constexpr Ink kWordQuestion{60, 45, 3615, 165, 1, 150};
constexpr Ink kCommentPanel{1530, 1890, 1980, 165, 40, 1000};
// The word line of a paused game: "一時停止中 (Escape で再開)" (about 150
// pixels here).
constexpr Ink kPausedWord{60, 45, 3615, 165, 100, 1000};

struct WholeGame : testing::DisplayTest {
  WholeGame() {
    const QString keys = QStringLiteral("aka");
    const QString set = testing::CrLfLines(
        {QStringLiteral(u"赤の問題"), QStringLiteral("C"), QStringLiteral("2"), QStringLiteral("1"),
         QStringLiteral(u"赤"), keys, QStringLiteral("2"), QStringLiteral(u"赤"), keys});
    folder.WriteCp932("Words", set);
    folder.WriteCp932("A.RXW", set);
    program = folder.File(QStringLiteral("romaflux"));
    EXPECT_TRUE(QFile::copy(QStringLiteral(ROMAFLUX_PROGRAM), program));
    game.setProgram(program);
    game.setProcessChannelMode(QProcess::ForwardedChannels);
    // The player's folder inside the test's folder: sets in the home folder
    // of whoever runs the tests must not show up in the list.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder.File(QStringLiteral("xdg")));
    game.setProcessEnvironment(environment);
  }
  ~WholeGame() override {
    if (game.state() != QProcess::NotRunning) {
      game.kill();
      game.waitForFinished();
    }
  }
  // The program's window with this title, once it is managed and active;
  // not `before`, the window of that title that was there already (a message
  // box that the next one replaces).
  XWindowId Window(const char* title, XWindowId before = 0) {
    XWindowId found = 0;
    WaitUntil([&] {
      found = 0;
      for (const XWindowId window : x.ClientsTitled(title)) {
        if (window != before) found = window;
      }
      return found != 0 && x.ActiveWindow() == found && x.FrameRect(found);
    });
    EXPECT_NE(found, 0u) << "no active window \"" << title << "\"";
    return found;
  }
  // A folder the game has been run on before: a settings file as the
  // defaults write it, so that no first run's welcome stands in the way.
  void NotAFirstRun() { folder.Write("Romaflux.ini", "AnySpelling=0\r\n"); }
  // Waits until the text drawn in a label of the window is as wide as ink says.
  bool WaitForInk(XWindowId window, const Ink& ink) {
    const testing::XRect area{ink.left / kPixelsPerTwip, ink.top / kPixelsPerTwip,
                              ink.width / kPixelsPerTwip, ink.height / kPixelsPerTwip};
    int pixels = 0;
    const bool seen = WaitUntil([&] {
      pixels = x.InkWidth(window, area);
      return pixels >= ink.minPixels && pixels <= ink.maxPixels;
    });
    EXPECT_TRUE(seen) << "text " << pixels << " pixels wide, not " << ink.minPixels << " to "
                      << ink.maxPixels;
    return seen;
  }
  // Clicks the middle of a control given by its twip rectangle.
  void ClickTwips(XWindowId window, int left, int top, int width, int height) {
    const testing::XRect client = x.ClientRect(window);
    x.Click(client.x + (left + width / 2) / kPixelsPerTwip,
            client.y + (top + height / 2) / kPixelsPerTwip);
  }
  // Waits for the countdown, types some keys, then gives up.
  void Play() {
    const XWindowId play = Window("Romaflux");
    ASSERT_NE(play, 0u);
    // The countdown shows "準備はいいかな？" above 3, 2, 1; play starts when
    // the one-character question 赤 takes its place.
    ASSERT_TRUE(WaitForInk(play, kOneCharacterQuestion));
    x.Type("akaakaak");
    ClickTwips(play, 3120, 1200, 615, 555);  // Mouii
  }
  bool Ended(int* status) {
    const bool ended = WaitUntil([&] { return game.state() == QProcess::NotRunning; }, 20000);
    *status = game.exitCode();
    return ended;
  }

  testing::TempFolder folder;
  QString program;
  QProcess game;
};

TEST_F(WholeGame, RankingModeFromStartToASavedFirstPlace) {
  NotAFirstRun();
  game.start();
  ASSERT_TRUE(game.waitForStarted());
  ASSERT_NE(Window("Romaflux - モード選択"), 0u);
  x.Tap(XK_Return);  // OK has the focus
  ASSERT_NE(Window("Romaflux - スタートオプション"), 0u);
  x.Type("taro");  // the focus is in the name box
  x.Tap(XK_Return);  // Start is the default button
  Play();
  const XWindowId score = Window("RX");
  ASSERT_NE(score, 0u);
  x.Tap(XK_Return);
  ASSERT_NE(Window("RX", score), 0u);  // the verdict
  x.Tap(XK_Return);
  ASSERT_NE(Window("Romaflux - ランキング"), 0u);
  x.Tap(XK_q, {XK_Alt_L});      // 終了(&Q)
  ASSERT_NE(Window("RX"), 0u);  // save the ranking?
  x.Tap(XK_Return);             // Yes is the default
  int status = -1;
  ASSERT_TRUE(Ended(&status));
  EXPECT_EQ(status, 0);
  EXPECT_NE(folder.Read("RX1.LK").find("taro"), std::string::npos) << folder.Read("RX1.LK");
}

TEST_F(WholeGame, QtsOwnOptionsAreTakenAndTheGameOpensWithThem) {
  // The platform named on the command line wins over the environment's, and
  // the X11 options are Qt's too on X11.
  QProcessEnvironment environment = game.processEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  game.setProcessEnvironment(environment);
  game.setArguments({QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("-style"),
                     QStringLiteral("Windows"), QStringLiteral("--reverse"),
                     QStringLiteral("-geometry"), QStringLiteral("+0+0")});
  game.start();
  ASSERT_TRUE(game.waitForStarted());
  ASSERT_NE(Window("Romaflux - モード選択"), 0u);
  EXPECT_EQ(game.state(), QProcess::Running);
}

TEST_F(WholeGame, CustomModeFromPickingASetToNoMoreGames) {
  NotAFirstRun();
  game.start();
  ASSERT_TRUE(game.waitForStarted());
  const XWindowId sel = Window("Romaflux - モード選択");
  ASSERT_NE(sel, 0u);
  ASSERT_TRUE(WaitForInk(sel, kSetTitle));  // Words is loaded
  ClickTwips(sel, 120, 480, 1695, 255);     // カスタムモード
  ASSERT_TRUE(WaitForInk(sel, kPickAFile));
  ClickTwips(sel, 2040, 0, 3855, 270);  // the first file of the list
  // Its title is shown once it is loaded; before, OK would find no set.
  ASSERT_TRUE(WaitForInk(sel, kSetTitle));
  ClickTwips(sel, 4440, 1440, 1215, 375);  // OK
  ASSERT_NE(Window("キー設定"), 0u);
  x.Tap(XK_Escape);  // closes it as 閉じる does
  Play();
  ASSERT_NE(Window("RX"), 0u);  // the summary: play again?
  x.Tap(XK_Tab);
  x.Tap(XK_space);  // No
  int status = -1;
  ASSERT_TRUE(Ended(&status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(folder.Read("Keys.RXC").size(), 44u) << "closing the key settings saved them";
}

// With 終わったらモード選択に戻る on, the result window's 終了 leads back to
// the mode selection window, the name is remembered, and that window's own
// 終了 ends the program.
TEST_F(WholeGame, RankingModeWithTheReturnOptionPlaysTwoGamesAndEndsFromTheModeSelection) {
  folder.Write("Romaflux.ini", "AnySpelling=0\r\nReturnToSelMode=1\r\n");
  game.start();
  ASSERT_TRUE(game.waitForStarted());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first game" : "second game");
    ASSERT_NE(Window("Romaflux - モード選択"), 0u);
    x.Tap(XK_Return);  // OK
    ASSERT_NE(Window("Romaflux - スタートオプション"), 0u);
    if (round == 0) x.Type("taro");  // into the name box, which has the focus
    // the second time the box already holds the name
    x.Tap(XK_Return);
    Play();
    const XWindowId score = Window("RX");
    ASSERT_NE(score, 0u);
    x.Tap(XK_Return);
    ASSERT_NE(Window("RX", score), 0u);  // the verdict, in the score's place
    x.Tap(XK_Return);
    ASSERT_NE(Window("Romaflux - ランキング"), 0u);
    x.Tap(XK_q, {XK_Alt_L});      // 終了(&Q)
    ASSERT_NE(Window("RX"), 0u);  // save the ranking? (first, then second place)
    x.Tap(XK_Return);
    // The game goes on: the mode selection window is back in front, and the
    // program that shows it is still running.
    ASSERT_NE(Window("Romaflux - モード選択"), 0u) << "the return option ended the program";
    ASSERT_EQ(game.state(), QProcess::Running);
  }
  const XWindowId sel = Window("Romaflux - モード選択");
  ASSERT_NE(sel, 0u);
  ClickTwips(sel, 3120, 1440, 1215, 375);  // 終了
  int status = -1;
  ASSERT_TRUE(Ended(&status));
  EXPECT_EQ(status, 0);
  EXPECT_NE(folder.Read("RX1.LK").find("taro"), std::string::npos) << folder.Read("RX1.LK");
  EXPECT_NE(folder.Read("RX2.LK").find("taro"), std::string::npos) << folder.Read("RX2.LK");
  EXPECT_EQ(folder.Read("Romaflux.ini"), "AnySpelling=0\r\nReturnToSelMode=1\r\nLastName=taro\r\n");
}

TEST_F(WholeGame, TheReturnOptionTickedInTheWindowLeadsBackAfterACustomGameAndItsCloseBoxEnds) {
  NotAFirstRun();
  game.start();
  ASSERT_TRUE(game.waitForStarted());
  const XWindowId sel = Window("Romaflux - モード選択");
  ASSERT_NE(sel, 0u);
  ASSERT_TRUE(WaitForInk(sel, kSetTitle));            // Words is loaded
  ClickTwips(sel, 240 + 120, 960 + 1320, 2295, 255);  // the box, inside its frame
  EXPECT_TRUE(WaitUntil(
      [&] { return folder.Read("Romaflux.ini") == "AnySpelling=0\r\nReturnToSelMode=1\r\n"; }))
      << folder.Read("Romaflux.ini");
  ClickTwips(sel, 120, 480, 1695, 255);  // カスタムモード
  ASSERT_TRUE(WaitForInk(sel, kPickAFile));
  ClickTwips(sel, 2040, 0, 3855, 270);  // the first file of the list
  ASSERT_TRUE(WaitForInk(sel, kSetTitle));  // loaded: OK finds a set
  ClickTwips(sel, 4440, 1440, 1215, 375);  // OK
  ASSERT_NE(Window("キー設定"), 0u);
  x.Tap(XK_Return);
  Play();
  ASSERT_NE(Window("RX"), 0u);  // the summary: play again?
  x.Tap(XK_Tab);
  x.Tap(XK_space);  // No: back to the mode selection window
  ASSERT_NE(Window("Romaflux - モード選択"), 0u);
  EXPECT_EQ(game.state(), QProcess::Running);
  x.RequestClose(Window("Romaflux - モード選択"));  // its close box
  int status = -1;
  ASSERT_TRUE(Ended(&status));
  EXPECT_EQ(status, 0);
}

// The drill made by the program itself: a custom set that begins every
// question with ふ is played missing it, on a history where ふ was one short
// of counting; back at the mode selection window, 苦手練習.RXW is the next
// file of the list and loads with its comment, and so it does when the
// program is started again, and plays its words with its comment below.
TEST_F(WholeGame, AKanaMissedInACustomGameComesBackAsTheDrillInTheListAndAfterARestart) {
  ASSERT_TRUE(QFile::remove(folder.File(QStringLiteral("Words"))));
  ASSERT_TRUE(QFile::remove(folder.File(QStringLiteral("A.RXW"))));
  ASSERT_TRUE(QFile::copy(QStringLiteral(ROMAFLUX_DATA_DIR "/Words"),
                          folder.File(QStringLiteral("Words"))));
  folder.WriteCp932(
      "fu.RXW",
      testing::CrLfLines({QStringLiteral(u"ふの問題"), QString(), QStringLiteral("2"),
                          QStringLiteral("1"), QStringLiteral(u"ふね"), QStringLiteral("hune"),
                          QStringLiteral("2"), QStringLiteral(u"ふね"), QStringLiteral("hune")}));
  folder.Write("Romaflux.ini", "AnySpelling=0\r\nReturnToSelMode=1\r\n");
  {
    testing::SyntheticHistory prepared(folder.File(QStringLiteral("History.sqlite")));
    prepared.AddSpread(
        19, {{QStringLiteral(u"ふ"), 14, 0, 14 * 200}, {QStringLiteral(u"ね"), 14, 0, 14 * 200}});
  }
  const QString drill = kDrillFileName.toString();
  // Once the window shows the title of Words, "日本語の言葉" (75 pixels; a
  // window not drawn yet reads as ink all over): custom mode, which shows no
  // comment until a set is loaded.
  const auto chooseCustomMode = [&](XWindowId sel) {
    if (!WaitForInk(sel, kWordsTitle)) return false;
    ClickTwips(sel, 120, 480, 1695, 255);  // カスタムモード
    return WaitForInk(sel, kPickAFile) && WaitForInk(sel, kNoComment);
  };
  // The second file, after fu.RXW, shown with its title and comment.
  const auto pickTheDrill = [&](XWindowId sel) {
    ClickTwips(sel, 2040, 270, 3855, 240);
    return WaitForInk(sel, kSetTitle) && WaitForInk(sel, kDrillComment);
  };
  const auto okAndTheKeySettings = [&](XWindowId sel) {
    ClickTwips(sel, 4440, 1440, 1215, 375);  // OK
    if (Window("キー設定") == 0) return false;
    x.Tap(XK_Return);  // 閉じる
    return true;
  };
  const auto giveUpAndReturn = [&](XWindowId play) {
    ClickTwips(play, 3120, 1200, 615, 555);      // Mouii
    if (Window("RX") == 0) return XWindowId{0};  // the summary: play again?
    x.Tap(XK_Tab);
    x.Tap(XK_space);  // No: back to the mode selection window
    return Window("Romaflux - モード選択");
  };
  const auto quit = [&](XWindowId sel) {
    ClickTwips(sel, 3120, 1440, 1215, 375);  // 終了
    int status = -1;
    return Ended(&status) && status == 0;
  };

  game.start();
  ASSERT_TRUE(game.waitForStarted());
  XWindowId sel = Window("Romaflux - モード選択");
  ASSERT_NE(sel, 0u);
  ASSERT_TRUE(chooseCustomMode(sel));
  ClickTwips(sel, 2040, 0, 3855, 270);  // fu.RXW
  ASSERT_TRUE(WaitForInk(sel, kSetTitle));
  ASSERT_TRUE(okAndTheKeySettings(sel));
  XWindowId play = Window("Romaflux");
  ASSERT_NE(play, 0u);
  ASSERT_TRUE(WaitForInk(play, kOneCharacterQuestion));  // ふね, two characters
  for (int i = 0; i < 4; ++i) x.Type("qhune");           // q: wrong while ふ is wanted
  sel = giveUpAndReturn(play);
  ASSERT_NE(sel, 0u);
  ASSERT_TRUE(folder.Exists(drill)) << "the program wrote no drill";
  EXPECT_TRUE(folder.Read(drill).rfind(EncodeCp932(u"苦手練習\r\nふ"), 0) == 0)
      << "not a drill of ふ";
  ASSERT_TRUE(pickTheDrill(sel));
  ASSERT_TRUE(quit(sel));

  game.start();
  ASSERT_TRUE(game.waitForStarted());
  sel = Window("Romaflux - モード選択");
  ASSERT_NE(sel, 0u);
  ASSERT_TRUE(chooseCustomMode(sel));
  ASSERT_TRUE(pickTheDrill(sel));
  ASSERT_TRUE(okAndTheKeySettings(sel));
  play = Window("Romaflux");
  ASSERT_NE(play, 0u);
  ASSERT_TRUE(WaitForInk(play, kMouiiDisabled));  // the countdown
  ASSERT_TRUE(WaitForInk(play, kMouiiEnabled));
  EXPECT_TRUE(WaitForInk(play, kWordQuestion));
  EXPECT_TRUE(WaitForInk(play, kCommentPanel));
  sel = giveUpAndReturn(play);
  ASSERT_NE(sel, 0u);
  ASSERT_TRUE(quit(sel));
}

// A first run, keyboard only: the welcome over the mode selection window,
// closed with Enter and never shown again; F1 in each window opens the help
// over it and Escape closes it; in the play window the game pauses.
TEST_F(WholeGame, AFirstRunIsWelcomedOnceAndF1OpensTheHelpFromEachWindow) {
  game.start();
  ASSERT_TRUE(game.waitForStarted());
  ASSERT_NE(Window("Romaflux - ようこそ"), 0u);
  x.Tap(XK_Return);  // 閉じる
  const XWindowId sel = Window("Romaflux - モード選択");
  ASSERT_NE(sel, 0u);
  // A first run has no settings file until the welcome's close writes it.
  const auto settings = [&] {
    return folder.Exists("Romaflux.ini") ? folder.Read("Romaflux.ini") : std::string("(none)");
  };
  EXPECT_TRUE(WaitUntil([&] { return settings() == "AnySpelling=0\r\nWelcomeShown=1\r\n"; }))
      << settings();
  // F1, then Escape, and the window it was pressed in has the keyboard again.
  const auto helpOver = [&](const char* title) {
    const XWindowId under = Window(title);
    if (under == 0) return false;
    x.Tap(XK_F1);
    const XWindowId help = Window("Romaflux - ヘルプ");
    if (help == 0) return false;
    x.Tap(XK_Escape);
    return Window(title) == under && x.ClientsTitled("Romaflux - ヘルプ").empty();
  };
  EXPECT_TRUE(helpOver("Romaflux - モード選択"));
  x.Tap(XK_Return);  // OK: ranking mode
  EXPECT_TRUE(helpOver("Romaflux - スタートオプション"));
  x.Type("taro");
  x.Tap(XK_Return);
  const XWindowId play = Window("Romaflux");
  ASSERT_NE(play, 0u);
  ASSERT_TRUE(WaitForInk(play, kOneCharacterQuestion));
  EXPECT_TRUE(helpOver("Romaflux"));
  // Paused by the help: the word line says so, far wider than 赤; Escape
  // brings the question back.
  EXPECT_TRUE(WaitForInk(play, kPausedWord));
  x.Tap(XK_Escape);
  EXPECT_TRUE(WaitForInk(play, kOneCharacterQuestion));
  game.kill();
  game.waitForFinished();

  game.start();
  ASSERT_TRUE(game.waitForStarted());
  ASSERT_NE(Window("Romaflux - モード選択"), 0u);
  EXPECT_TRUE(x.ClientsTitled("Romaflux - ようこそ").empty());
}

}  // namespace
}  // namespace romaflux
