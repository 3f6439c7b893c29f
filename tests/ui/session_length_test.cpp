// The mode selection window's 練習時間 choice and the key settings window
// skipped before custom games: where the choice sits, when it may be used,
// what is written, and what OK opens.
#include "ui/sel_mode.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "prefs/game_settings.h"
#include "tests/ui/sel_mode_fixture.h"
#include "ui/look.h"

namespace romaflux {
namespace {

// Drives the mode selection window's SessionLength box through the controls a player uses, and
// checks the running game's settings, the settings file and the recorded flow steps. The fixture
// puts one custom set in the program folder before a Run opens the window over it. Tests that need
// a loaded custom set call PickCustomSet first, since the box stays disabled outside custom mode.
// Settings outlive a Run through the folder, so a second Run in the same test starts from what the
// first one wrote.
struct SessionLengthChoice : testing::SelModeTest {
  SessionLengthChoice() {
    folder.WriteCp932("Mine.RXW",
                      testing::CrLfLines({QStringLiteral(u"自作"), QStringLiteral(u"説明"),
                                          QStringLiteral("2"), QStringLiteral("1"),
                                          QStringLiteral(u"あか"), QStringLiteral("aka"),
                                          QStringLiteral("2"), QStringLiteral(u"あお"),
                                          QStringLiteral("ao")}));
  }
  static QComboBox* Choice(Run& run) {
    return testing::Find<QComboBox>(run.window, QStringLiteral("SessionLength"));
  }
  // Custom mode is chosen first, then selecting the row loads the set, which the title check
  // confirms. ASSERT_EQ returns from this helper alone, so the calling test carries on after a
  // failure here.
  static void PickCustomSet(Run& run) {
    testing::Find<QRadioButton>(run.window, QStringLiteral("ModeC"))->click();
    auto* list = testing::Find<QListWidget>(run.window, QStringLiteral("QFileList"));
    ASSERT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    ASSERT_EQ(run.game.Set.QuestionTitle, QStringLiteral(u"自作"));
  }
  std::string File() const { return folder.Read(kGameSettingsFileName.toString()); }
};

TEST_F(SessionLengthChoice, SitsRightOfTheFrameUnderTheButtonsAndOffersFourLengths) {
  Run run(*this);
  QComboBox* choice = Choice(run);
  ASSERT_NE(choice, nullptr);
  EXPECT_EQ(choice->geometry(), TwipsRect(4440, 2460, 1215, 375));
  auto* label = testing::Find<QLabel>(run.window, QStringLiteral("SessionLengthLabel"));
  EXPECT_EQ(label->text(), QStringLiteral(u"練習時間"));
  EXPECT_EQ(label->buddy(), choice);
  std::vector<std::string> items;
  for (int i = 0; i < choice->count(); ++i) items.push_back(choice->itemText(i).toStdString());
  EXPECT_EQ(items, (std::vector<std::string>{"1分", "2分", "3分", "5分"}));
  EXPECT_EQ(choice->currentText(), QStringLiteral(u"2分"));
  // Within the window, clear of every other control.
  EXPECT_TRUE(run.window.rect().contains(choice->geometry()));
  // Direct children share the window's coordinates. A nested widget's geometry is relative to its
  // own parent and could not be compared with these rectangles.
  for (QWidget* other : run.window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (other == choice || other == label) continue;
    EXPECT_FALSE(other->geometry().intersects(choice->geometry())) << other->objectName().toStdString();
    EXPECT_FALSE(other->geometry().intersects(label->geometry())) << other->objectName().toStdString();
  }
  // Last in the tab order, after the buttons.
  QWidget* next = testing::Find<QWidget>(run.window, QStringLiteral("StatsButton"));
  // Advances before testing, because StatsButton is where the walk begins and must not be the
  // answer. Labels sit in the focus chain too, though Tab passes over them, hence the NoFocus
  // check.
  do {
    next = next->nextInFocusChain();
  } while (next->focusPolicy() == Qt::NoFocus);
  EXPECT_EQ(next, choice);
}

TEST_F(SessionLengthChoice, WaitsForCustomModeAsTheFileListDoes) {
  Run run(*this);
  EXPECT_FALSE(Choice(run)->isEnabled());
  testing::Find<QRadioButton>(run.window, QStringLiteral("ModeC"))->click();
  EXPECT_TRUE(Choice(run)->isEnabled());
  testing::Find<QRadioButton>(run.window, QStringLiteral("ModeL"))->click();
  EXPECT_FALSE(Choice(run)->isEnabled());
}

// The inner blocks end the first Run before the second opens on the same folder. The second has a
// fresh GameState, so its 1分 can come only from the file.
TEST_F(SessionLengthChoice, IsWrittenOnlyWhenNotTwoMinutesAndRemembered) {
  {
    Run run(*this);
    PickCustomSet(run);
    // Opening the window and loading a set must not create the file; only a changed choice does.
    EXPECT_FALSE(folder.Exists(kGameSettingsFileName.toString()));
    QComboBox* choice = Choice(run);
    choice->setFocus();
    QTest::keyClick(choice, Qt::Key_Up);  // 2分 to 1分, as the player chooses
    EXPECT_EQ(choice->currentText(), QStringLiteral(u"1分"));
    EXPECT_EQ(run.game.Settings.SessionMinutes, 1);
    EXPECT_EQ(File(), "AnySpelling=0\r\nSessionMinutes=1\r\n");
  }
  {
    Run run(*this);
    EXPECT_EQ(Choice(run)->currentText(), QStringLiteral(u"1分"));
    EXPECT_EQ(run.game.Settings.SessionMinutes, 1);
    PickCustomSet(run);
    QTest::keyClick(Choice(run), Qt::Key_Down);
    // The SessionMinutes line goes away at the default of 2, while the file itself stays with its
    // other setting.
    EXPECT_EQ(File(), "AnySpelling=0\r\n");  // back at the default, the old bytes
  }
}

TEST_F(SessionLengthChoice, OkInCustomModeSkipsTheKeySettingsOnlyWhenAsked) {
  struct Row {
    const char* name;
    bool skip;
    std::vector<std::string> steps;
  };
  const Row rows[] = {
      {"shown", false, {"ShowKeySettings", "StartPlay"}},
      {"skipped", true, {"StartPlay"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh Run for each row starts with an empty list of steps. The setting is changed after
    // the window has opened, so OK has to read it when clicked.
    Run run(*this);
    run.game.Settings.SkipKeySettings = row.skip;
    PickCustomSet(run);
    testing::Find<QPushButton>(run.window, QStringLiteral("OKButton"))->click();
    EXPECT_EQ(run.flow.steps, row.steps);
  }
}

}  // namespace
}  // namespace romaflux
