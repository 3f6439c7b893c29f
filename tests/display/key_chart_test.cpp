// The keyboard chart under a real window manager: where its frame lands
// against the play window's frame, and typing on it with real key events.
#include <algorithm>
#include <vector>

#include <X11/keysym.h>

#include "core/game_state.h"
#include "tests/display/display_fixture.h"
#include "ui/key_assister.h"
#include "ui/look.h"
#include "ui/operation.h"

namespace romaflux {
namespace {

using testing::WaitUntil;
using testing::XRect;

struct PlayWithChart : testing::DisplayTest {
  PlayWithChart() { game.Set.Questions = {{QStringLiteral(u"赤"), QStringLiteral("aka"), kFalse}}; }
  ~PlayWithChart() override {
    // Hidden without the close question.
    play.hide();
    chart.hide();
  }
  void OpenBoth() {
    play.Open();
    chart.Open(play);
  }
  // As between two games, where the result window stands between the
  // closing and the next opening: the window manager has let both windows
  // go before they open again. (Opened again at once, a window may be
  // withdrawn by a manager that reads the closing late, and stay unframed.)
  void HideBoth() {
    play.hide();
    chart.hide();
    ASSERT_TRUE(WaitUntil([&] {
      const std::vector<testing::XWindowId> clients = x.Clients();
      return std::find(clients.begin(), clients.end(), IdOf(play)) == clients.end() &&
             std::find(clients.begin(), clients.end(), IdOf(chart)) == clients.end();
    })) << "the window manager still manages the closed windows";
  }
  // Once both windows are framed and placed: before that the frames on X
  // can be the last opening's.
  bool Placed() {
    return !play.Placement().Pending() && !chart.Placement().Pending() && ChartSitsUnderPlay();
  }
  // Whether the chart's frame top lies on the play window's frame bottom,
  // the two frames centred on one another.
  bool ChartSitsUnderPlay() {
    const auto playFrame = x.FrameRect(IdOf(play));
    const auto chartFrame = x.FrameRect(IdOf(chart));
    return playFrame && chartFrame && chartFrame->y == playFrame->Bottom() &&
           std::abs(chartFrame->CentreX2() - playFrame->CentreX2()) <= 2;
  }
  std::string Frames() {
    return "play " + Show(x.FrameRect(IdOf(play))) + ", chart " + Show(x.FrameRect(IdOf(chart)));
  }

  testing::DisplayServices services;
  GameState game;
  KeyAssister chart;
  Operation play{game, services, chart};
};

TEST_F(PlayWithChart, TheChartsFrameHangsFromThePlayWindowsFrameInTheFirstGame) {
  OpenBoth();
  ASSERT_TRUE(FramedRect(play) && FramedRect(chart));
  EXPECT_TRUE(WaitUntil([&] { return Placed(); })) << Frames();
}

TEST_F(PlayWithChart, TheChartsFrameHangsFromThePlayWindowsFrameInALaterGame) {
  OpenBoth();
  ASSERT_TRUE(WaitUntil([&] { return Placed(); })) << Frames();
  HideBoth();
  OpenBoth();
  EXPECT_TRUE(WaitUntil([&] { return Placed(); })) << Frames();
}

TEST_F(PlayWithChart, TheChartHangsFromThePlayWindowGrownByTheReadingLineAndBackWhenItIsOff) {
  game.Settings.ShowReading = true;
  OpenBoth();
  ASSERT_TRUE(WaitUntil([&] { return Placed(); })) << Frames();
  const auto grown = x.FrameRect(IdOf(play));
  HideBoth();
  game.Settings.ShowReading = false;
  OpenBoth();
  ASSERT_TRUE(WaitUntil([&] { return Placed(); })) << Frames();
  const auto plain = x.FrameRect(IdOf(play));
  ASSERT_TRUE(grown && plain);
  // X measures in device pixels.
  EXPECT_EQ(grown->height - plain->height,
            qRound((TwipsToPixelsY(2580) - TwipsToPixelsY(2100)) * play.devicePixelRatioF()));
}

TEST_F(PlayWithChart, KeysTypedWhileTheChartIsActiveAreScoredByThePlayWindow) {
  OpenBoth();
  ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == IdOf(chart); }))
      << "the chart opens active";
  ASSERT_TRUE(WaitUntil([&] { return play.Engine().GameTimer().IsRunning(); }))
      << "the countdown ends";
  x.Type("ax");
  EXPECT_TRUE(WaitUntil([&] { return game.Counters.TypedKeys == 2; }));
  EXPECT_EQ(game.Counters.CorrectKeys, 1);
  EXPECT_EQ(game.CurrentQuestion.Keys, QStringLiteral("ka"));
}

TEST_F(PlayWithChart, ShiftAndEscapeTypedWhileTheChartIsActiveReachThePlayWindow) {
  game.Set.Questions = {{QStringLiteral(u"赤"), QStringLiteral("Aka"), kFalse}};
  OpenBoth();
  ASSERT_TRUE(WaitUntil([&] { return x.ActiveWindow() == IdOf(chart); }))
      << "the chart opens active";
  ASSERT_TRUE(WaitUntil([&] { return play.Engine().GameTimer().IsRunning(); }))
      << "the countdown ends";
  x.Tap(XK_a, {XK_Shift_L});
  ASSERT_TRUE(WaitUntil([&] { return game.Counters.TypedKeys == 1; }));
  EXPECT_EQ(game.Counters.Score, 2.0f) << "Shift held doubles the first key's point";
  x.Tap(XK_Escape);
  EXPECT_TRUE(WaitUntil([&] { return play.Engine().Paused(); }));
  x.Tap(XK_Escape);
  EXPECT_TRUE(WaitUntil([&] { return !play.Engine().Paused(); }));
}

}  // namespace
}  // namespace romaflux
