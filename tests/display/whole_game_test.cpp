// A whole game in each mode, played on the real program in a process of its
// own, from a copy of it in a temporary program folder, with nothing but
// synthetic X input (XTEST), keys and clicks, and what a player sees: the
// window manager's view and the texts drawn on the screen.
#include <X11/keysym.h>

#include <QFile>
#include <QProcess>

#include "tests/display/display_fixture.h"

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
  game.start();
  ASSERT_TRUE(game.waitForStarted());
  ASSERT_NE(Window("Romaflux - モード選択"), 0u);
  x.Tap(XK_Return);  // OK has the focus
  ASSERT_NE(Window("Romaflux - スタートオプション"), 0u);
  x.Tap(XK_Tab);  // from Start past Close to the name box
  x.Tap(XK_Tab);
  x.Type("taro");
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

TEST_F(WholeGame, CustomModeFromPickingASetToNoMoreGames) {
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
  x.Tap(XK_Escape);  // does not close it
  x.Tap(XK_Return);  // 閉じる, the default button
  Play();
  ASSERT_NE(Window("RX"), 0u);  // the summary: play again?
  x.Tap(XK_Tab);
  x.Tap(XK_space);  // No
  int status = -1;
  ASSERT_TRUE(Ended(&status));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(folder.Read("Keys.RXC").size(), 44u) << "closing the key settings saved them";
}

}  // namespace
}  // namespace romaflux
