// Under X with openbox, each secondary window of the table
// (window_parents.h) is transient for the game window it belongs to, and
// opens centred on it, or at its own place.
#include <algorithm>
#include <cstdlib>

#include <QGuiApplication>
#include <QScreen>
#include <QtTest/QTest>

#include "core/game_state.h"
#include "tests/display/display_fixture.h"
#include "tests/display/window_parents.h"
#include "tests/support/history_file.h"
#include "ui/frame_placement.h"
#include "ui/game_windows.h"

namespace romaflux {
namespace {

using testing::Show;
using testing::WaitUntil;

// How far a window may lie from where it is centred, in pixels: the halves of
// odd sizes round either way.
constexpr int kCentreSlack = 4;

struct WindowParents : testing::DisplayTest {
  WindowParents() {
    services.Folder().WriteCp932("Words", testing::TwoQuestionSet(QStringLiteral("T")));
    services.ShortenCountDown(50);
    services.SetBoxParent([this] { return windows.WindowInFront(); });
  }
  ~WindowParents() override { services.SetBoxParent(nullptr); }
  // Centred on the parent's frame, and moved onto the screen where that
  // leaves it partly off (the statistics window over the smaller mode
  // selection window).
  bool CentredOn(QWidget& dialog, QWidget& parent) {
    const auto own = x.FrameRect(IdOf(dialog));
    const auto under = x.FrameRect(IdOf(parent));
    if (!own || !under) return false;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const auto onScreen = [](int at, int size, int start, int length) {
      return std::clamp(at, start, std::max(start, start + length - size));
    };
    const int left =
        onScreen(under->x + (under->width - own->width) / 2, own->width, area.x(), area.width());
    const int top = onScreen(under->y + (under->height - own->height) / 2, own->height, area.y(),
                             area.height());
    return std::abs(own->x - left) <= kCentreSlack && std::abs(own->y - top) <= kCentreSlack;
  }

  testing::DisplayServices services;
  GameState game;
  GameWindows windows{game, services};
};

TEST_F(WindowParents, EachIsTransientForItsGameWindowAndOpensCentredOnItOrAtItsPlace) {
  ASSERT_TRUE(testing::CopyChartsModule(services.Folder()));
  testing::HistoryFile history(services.Folder().Path());
  history.AddSession({});  // something to clear
  history.Close();
  windows.ShowModeSelection();
  ASSERT_TRUE(WaitActive(windows.ModeSelection()));
  testing::RunParentCases(
      testing::ParentCases(windows, game),
      [&](QWidget& dialog) { return x.FrameRect(IdOf(dialog)).has_value(); },
      [&](const testing::ParentCase& c, QWidget& dialog) {
        QWidget& parent = *c.parent();
        EXPECT_EQ(x.TransientFor(IdOf(dialog)), IdOf(parent));
        if (c.place == testing::ParentCase::Place::OnParent) {
          EXPECT_TRUE(WaitUntil([&] { return CentredOn(dialog, parent); }))
              << Show(x.FrameRect(IdOf(dialog))) << " over " << Show(x.FrameRect(IdOf(parent)));
        }
      });
}

}  // namespace
}  // namespace romaflux
