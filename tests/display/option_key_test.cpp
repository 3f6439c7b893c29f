// The key settings window from the keyboard on a real display: where the
// focus starts, what Tab visits, what the arrow keys and Space do, and the
// Alt shortcuts.
#include <X11/keysym.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/game_state.h"
#include "tests/display/display_fixture.h"
#include "ui/game_windows.h"
#include "ui/option_key.h"
#include "ui/option_set.h"
#include "ui/shapes.h"

namespace romaflux {
namespace {

using testing::WaitUntil;

// The frame holding a focused option button, -1 for another control.
int FrameOf(const QWidget* control) {
  const QWidget* parent = control != nullptr ? control->parentWidget() : nullptr;
  if (parent == nullptr || !parent->objectName().startsWith(QStringLiteral("Frame("))) return -1;
  return parent->objectName().mid(6).chopped(1).toInt();
}

struct KeySettingsKeys : testing::DisplayTest {
  // Runs drive inside the window's modal loop, then closes it.
  void WhileOpen(const std::function<void(OptionKey&)>& drive) {
    OptionKey& keys = windows.KeySettings();
    QTimer::singleShot(0, &keys, [&] {
      if (WaitActive(keys)) {
        drive(keys);
      } else {
        ADD_FAILURE() << "the key settings window never became active";
      }
      keys.close();
    });
    windows.ShowKeySettings(windows.ShowStartOptions());
  }
  QWidget* Focused() { return QApplication::focusWidget(); }
  // Presses Tab and waits for the focus to move.
  QWidget* TabOnce() {
    QWidget* before = Focused();
    x.Tap(XK_Tab);
    EXPECT_TRUE(WaitUntil([&] { return Focused() != before; })) << "Tab did not move the focus";
    return Focused();
  }
  // Every front frame's selected button, then the push buttons: the
  // stops of one round of Tab, as frame numbers (-1 for a push button).
  std::vector<int> TabRound(OptionKey& keys) {
    std::vector<int> frames;
    QWidget* first = Focused();
    for (int i = 0; i < 30; ++i) {
      QWidget* now = TabOnce();
      EXPECT_TRUE(now->isVisible());
      if (auto* option = qobject_cast<QRadioButton*>(now)) {
        EXPECT_TRUE(option->isChecked())
            << option->objectName().toStdString() << ": Tab stopped on the button not selected";
      }
      EXPECT_TRUE(keys.isAncestorOf(now));
      frames.push_back(FrameOf(now));
      if (now == first) break;
    }
    return frames;
  }

  testing::DisplayServices services;
  GameState game;
  GameWindows windows{game, services};
};

const std::vector<int> kPageTwo = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
const std::vector<int> kPageOne = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

std::vector<int> SortedFrames(std::vector<int> stops) {
  std::vector<int> frames;
  for (int f : stops) {
    if (f >= 0) frames.push_back(f);
  }
  std::sort(frames.begin(), frames.end());
  return frames;
}

TEST_F(KeySettingsKeys, TheFocusStartsOnTheSelectedButtonOfAFrameOfThePageInFront) {
  WhileOpen([&](OptionKey&) {
    const int frame = FrameOf(Focused());
    EXPECT_GE(frame, 11) << "the focus is on a page-one frame, behind page two";
    auto* option = qobject_cast<QRadioButton*>(Focused());
    ASSERT_NE(option, nullptr);
    EXPECT_TRUE(option->isChecked());
  });
}

TEST_F(KeySettingsKeys, TabVisitsTheSelectedButtonOfEachFrontFrameAndThePushButtons) {
  WhileOpen([&](OptionKey& keys) {
    const std::vector<int> round = TabRound(keys);
    EXPECT_EQ(SortedFrames(round), kPageTwo);
    // ページ切り替え, then the bottom row: ヘボン式, 閉じる, 訓令式; and last the
    // box 次回からカスタムモードで表示しない.
    EXPECT_EQ(std::count(round.begin(), round.end(), -1), 5);
  });
}

TEST_F(KeySettingsKeys, AfterChangePageTabVisitsPageOneOnly) {
  WhileOpen([&](OptionKey& keys) {
    testing::Find<QPushButton>(keys, QStringLiteral("ChangePage"))->click();
    ASSERT_TRUE(IsTrue(keys.PageFlag()));
    const std::vector<int> round = TabRound(keys);
    EXPECT_EQ(SortedFrames(round), kPageOne);
  });
}

TEST_F(KeySettingsKeys, SpaceOnTheFocusedButtonChangesNothingAndAnArrowKeyChoosesTheOther) {
  const KeyPrefs before = game.Prefs;
  WhileOpen([&](OptionKey&) {
    auto* option = qobject_cast<QRadioButton*>(Focused());
    ASSERT_NE(option, nullptr);
    const int frame = FrameOf(option);
    ASSERT_TRUE(TapHandled(XK_space, Qt::Key_Space));
    EXPECT_EQ(game.Prefs, before) << "Space changed a preference";
    x.Tap(XK_Left);
    ASSERT_TRUE(WaitUntil([&] { return Focused() != option; }));
    auto* other = qobject_cast<QRadioButton*>(Focused());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(FrameOf(other), frame) << "the arrow key left the frame";
    EXPECT_TRUE(other->isChecked());
    EXPECT_TRUE(IsTrue(game.Prefs.*kKeyPrefFields[static_cast<size_t>(frame)]))
        << "the True button of frame " << frame << " is chosen";
  });
}

}  // namespace
}  // namespace romaflux
