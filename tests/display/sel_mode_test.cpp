// The mode selection window with a real keyboard and mouse: what the focus
// arriving in the file list does, and the keyboard-only ways through it.
#include <X11/keysym.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "core/game_state.h"
#include "tests/display/display_fixture.h"
#include "ui/game_windows.h"
#include "ui/option_set.h"
#include "ui/sel_mode.h"

namespace romaflux {
namespace {

using testing::Find;
using testing::TwoQuestionSet;
using testing::WaitUntil;

// Each test starts with the mode selection window active over a folder holding Words and two set
// files. The three sets have different titles, so the title in game.Set tells which one was
// loaded.
struct ModeSelection : testing::DisplayTest {
  ModeSelection() {
    services.Folder().WriteCp932("Words", TwoQuestionSet(QStringLiteral(u"組み込み")));
    services.Folder().WriteCp932("A.RXW", TwoQuestionSet(QStringLiteral(u"セットA")));
    services.Folder().WriteCp932("B.RXW", TwoQuestionSet(QStringLiteral(u"セットB")));
    windows.ShowModeSelection();
    EXPECT_TRUE(WaitActive(Sel()));
  }
  SelMode& Sel() { return windows.ModeSelection(); }
  QListWidget* List() { return Find<QListWidget>(Sel(), QStringLiteral("QFileList")); }
  QWidget* Focused() { return QApplication::focusWidget(); }
  // Chooses custom mode with a click, as a player does.
  void ChooseCustomMode() {
    auto* modeC = Find<QRadioButton>(Sel(), QStringLiteral("ModeC"));
    ClickOn(*modeC);
    // Input travels through the X server, so the effect of the click is waited for. A failed
    // ASSERT here returns only from this helper, not from the calling test.
    ASSERT_TRUE(WaitUntil([&] { return modeC->isChecked() && List()->isEnabled(); }));
  }
  // The text of the list's selected item, empty when none is selected.
  QString Selected() {
    const auto items = List()->selectedItems();
    return items.size() == 1 ? items[0]->text() : QString();
  }

  // Declared before windows, which is built from references to services and game and so must be
  // destroyed before them.
  testing::DisplayServices services;
  GameState game;
  GameWindows windows{game, services};
};

TEST_F(ModeSelection, TabbingIntoTheFileListLoadsNoSet) {
  ChooseCustomMode();
  x.Tap(XK_Tab);
  ASSERT_TRUE(WaitUntil([&] { return Focused() == List(); }));
  // Any loaded set would show its title here: had the focus alone picked A.RXW, this would read
  // セットA.
  EXPECT_TRUE(game.Set.QuestionTitle.isEmpty())
      << "loaded " << game.Set.QuestionTitle.toStdString();
  EXPECT_EQ(Selected(), QString());
}

TEST_F(ModeSelection, AnArrowKeyInTheFileListLoadsTheFileItSelects) {
  ChooseCustomMode();
  x.Tap(XK_Tab);
  ASSERT_TRUE(WaitUntil([&] { return Focused() == List(); }));
  x.Tap(XK_Down);
  ASSERT_TRUE(WaitUntil([&] { return !game.Set.QuestionTitle.isEmpty(); }));
  // Without this check an empty selection would fall through to the セットB branch below.
  ASSERT_FALSE(Selected().isEmpty());
  EXPECT_EQ(game.Set.QuestionTitle, Selected() == QStringLiteral("A.RXW")
                                        ? QStringLiteral(u"セットA")
                                        : QStringLiteral(u"セットB"));
}

TEST_F(ModeSelection, AClickOnAFileLoadsIt) {
  ChooseCustomMode();
  // value(0) gives a null pointer when nothing matches, where indexing an empty list would be
  // undefined.
  QListWidgetItem* b = List()->findItems(QStringLiteral("B.RXW"), Qt::MatchExactly).value(0);
  ASSERT_NE(b, nullptr);
  // The rectangle is in the viewport's coordinates, so the viewport, not the list with its frame,
  // is what maps it to the screen.
  const QRect where = List()->visualItemRect(b);
  const QPoint at = ScreenPoint(*List()->viewport(), where.center());
  x.Click(at.x(), at.y());
  EXPECT_TRUE(WaitUntil([&] { return game.Set.QuestionTitle == QStringLiteral(u"セットB"); }));
  EXPECT_EQ(Selected(), QStringLiteral("B.RXW"));
}

TEST_F(ModeSelection, EnterOnTheFocusedOkOpensTheStartOptionsInRankingMode) {
  // Enter goes to whichever widget has the focus, so the test means nothing unless OK has it
  // first.
  ASSERT_EQ(Focused(), Find<QPushButton>(Sel(), QStringLiteral("OKButton")));
  x.Tap(XK_Return);
  OptionSet& options = windows.StartOptions();
  EXPECT_TRUE(WaitUntil([&] { return options.isVisible() && !Sel().isVisible(); }));
  EXPECT_EQ(game.CustomMode, kFalse);
}

TEST_F(ModeSelection, SpaceTicksTheChartOptionOnceTheFocusReachesIt) {
  auto* box = Find<QCheckBox>(Sel(), QStringLiteral("UseKeyAssist"));
  // At most eight Tabs, so a box outside the tab order fails the test instead of looping forever.
  for (int tabs = 0; tabs < 8 && Focused() != box; ++tabs) {
    QWidget* before = Focused();
    x.Tap(XK_Tab);
    // Each Tab must land before the next is sent, or the loop could run past the box on a stale
    // focus.
    ASSERT_TRUE(WaitUntil([&] { return Focused() != before; }));
  }
  ASSERT_EQ(Focused(), box) << "Tab never reached the check box";
  x.Tap(XK_space);
  EXPECT_TRUE(WaitUntil([&] { return game.Settings.KeyAssistOn; }));
  EXPECT_TRUE(box->isChecked());
}

}  // namespace
}  // namespace romaflux
