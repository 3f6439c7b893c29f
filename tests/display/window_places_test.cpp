// Where each window opens, as the window manager shows it: at every opening,
// also after the player dragged it somewhere else.
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "core/game_state.h"
#include "tests/display/display_fixture.h"
#include "ui/end_dialog.h"
#include "ui/game_windows.h"
#include "ui/look.h"
#include "ui/operation.h"
#include "ui/option_key.h"
#include "ui/option_set.h"

namespace romaflux {
namespace {

using testing::Show;
using testing::WaitUntil;
using testing::XRect;

// Shared by the tests below. The members are built in the order they are declared, so the question
// set is written only once the windows exist, and no window is shown until a test asks for one.
struct WindowPlaces : testing::DisplayTest {
  WindowPlaces() {
    services.Folder().WriteCp932("Words", testing::TwoQuestionSet(QStringLiteral("T")));
  }
  // Whether the client area's top-left corner is at the twip position.
  bool ClientAt(QWidget& window, int left, int top) {
    // FrameRect is empty until the window manager has framed the window, so an unframed window
    // never counts as placed. The match is exact: at 15 twips to the pixel, 4410, 5430 means pixel
    // 294, 362.
    const XRect client = x.ClientRect(IdOf(window));
    return x.FrameRect(IdOf(window)) && client.x == TwipsToPixelsX(left) &&
           client.y == TwipsToPixelsY(top);
  }
  std::string Where(QWidget& window) {
    return "client " + Show(x.ClientRect(IdOf(window))) + ", frame " +
           Show(x.FrameRect(IdOf(window)));
  }

  testing::DisplayServices services;
  GameState game;
  // Declared last because it is built from game and services; it is therefore also destroyed
  // before them.
  GameWindows windows{game, services};
};

TEST_F(WindowPlaces, TheStartOptionsWindowOpensAtItsPlaceEachTimeAlsoAfterTheyWereMoved) {
  OptionSet& options = windows.ShowStartOptions();
  ASSERT_TRUE(WaitUntil([&] { return ClientAt(options, 4410, 5430); })) << Where(options);
  // Without this move the second check would pass even if reopening left the window where it was.
  MoveAway(options, 120, 80);
  options.hide();
  windows.ShowStartOptions();
  EXPECT_TRUE(WaitUntil([&] { return ClientAt(options, 4410, 5430); })) << Where(options);
}

TEST_F(WindowPlaces, TheResultWindowsFrameIsCentredOnTheScreenAtEachOpening) {
  EndDialog& result = windows.Result();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // Both sides are doubled centres, which keeps odd sizes in whole numbers. On an area from 0 to
  // 1280, a frame 301 wide at 489 gives 1279 against 1280 and passes; at 488 it gives 1277 and
  // fails.
  const auto centred = [&] {
    const auto frame = x.FrameRect(IdOf(result));
    return frame && std::abs(frame->CentreX2() - (2 * area.x() + area.width())) <= 1 &&
           std::abs(2 * frame->y + frame->height - (2 * area.y() + area.height())) <= 1;
  };
  result.Open();
  ASSERT_TRUE(WaitUntil(centred)) << Where(result);
  MoveAway(result, 200, 150);
  result.hide();
  result.Open();
  EXPECT_TRUE(WaitUntil(centred)) << Where(result);
}

TEST_F(WindowPlaces, ThePlayWindowsFrameIsCentredOnTheScreenAtEachOpening) {
  Operation& play = windows.Play();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const auto centred = [&] {
    const auto frame = x.FrameRect(IdOf(play));
    return frame && std::abs(frame->CentreX2() - (2 * area.x() + area.width())) <= 1 &&
           std::abs(2 * frame->y + frame->height - (2 * area.y() + area.height())) <= 1;
  };
  play.Open();
  EXPECT_TRUE(WaitUntil(centred)) << Where(play);
  MoveAway(play, -150, 100);
  // Stopped before the window is hidden, so the second opening does not come on top of an engine
  // still running.
  play.Engine().Stop();
  play.hide();
  play.Open();
  EXPECT_TRUE(WaitUntil(centred)) << Where(play);
  play.Engine().Stop();
}

// The key settings window is modal; the check runs inside its event loop.
struct KeySettingsPlace : WindowPlaces {
  // Opens the key settings over opener and reports whether its frame came
  // to lie centred over the opener's frame.
  bool OpensCentredOver(QWidget& opener) {
    OptionKey& keys = windows.KeySettings();
    bool centred = false;
    // Queued before the window opens, because ShowKeySettings returns only when the window closes.
    // The locals captured by reference stay alive for the same reason.
    QTimer::singleShot(0, &keys, [&] {
      centred = WaitUntil([&] {
        const auto own = x.FrameRect(IdOf(keys));
        const auto under = x.FrameRect(IdOf(opener));
        return own && under && std::abs(own->CentreX2() - under->CentreX2()) <= 1 &&
               std::abs((2 * own->y + own->height) - (2 * under->y + under->height)) <= 1;
      });
      if (!centred) {
        // Reported while both windows are still up, since the frames could not be read after the
        // close.
        ADD_FAILURE() << "key settings " << Where(keys) << "; opener " << Where(opener);
      }
      // Closes on failure too; otherwise the modal loop would go on and the test would hang.
      keys.close();
    });
    windows.ShowKeySettings(opener);
    return centred;
  }
};

TEST_F(KeySettingsPlace, OpensWithItsFrameCentredOverTheOpenersFrameEachTime) {
  OptionSet& options = windows.ShowStartOptions();
  // The opener needs its frame first, as the key settings are measured against it.
  ASSERT_TRUE(FramedRect(options));
  EXPECT_TRUE(OpensCentredOver(options));
  // It is the opener that moves here, so a remembered place for the key settings would fail.
  MoveAway(options, 150, -120);
  EXPECT_TRUE(OpensCentredOver(options));
}

}  // namespace
}  // namespace romaflux
