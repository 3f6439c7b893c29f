// The mode selection window's "any spelling" check box: where it sits, that
// the frame and the window grew without moving any other control, and that
// its state is remembered in the settings file from one run to the next.
#include "ui/sel_mode.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "core/game_state.h"
#include "core/startup.h"
#include "prefs/game_settings.h"
#include "tests/support/scripted_services.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/sel_mode_fixture.h"
#include "tests/ui/window_fixture.h"
#include "ui/game_windows.h"
#include "ui/key_assister.h"
#include "ui/look.h"
#include "ui/operation.h"
#include "ui/option_set.h"

namespace romaflux {
namespace {

using AnySpellingBox = testing::SelModeTest;

// Geometry is relative to the parent, so the box's place counts from Frame1's corner. The chart
// box above it ends at 240 + 255 = 495 twips, which leaves 105 before this one starts at 600.
TEST_F(AnySpellingBox, SitsBelowTheChartBoxInTheGrownFrame) {
  Run run(*this);
  QCheckBox* box = run.Box("UseAnySpelling");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QStringLiteral(u"どの綴りでも正解にする"));
  EXPECT_EQ(box->parentWidget()->objectName(), QStringLiteral("Frame1"));
  EXPECT_EQ(box->geometry(), TwipsRect(240, 600, 2295, 255));

  struct Case {
    const char* name;
    int left, top, width, height;
  };
  const Case unchanged[] = {
      {"ModeL", 120, 120, 1695, 255},        {"ModeC", 120, 480, 1695, 255},
      {"QFileList", 2040, 0, 3855, 810},     {"UseKeyAssist", 240, 240, 2295, 255},
      {"QuitButton", 3120, 1440, 1215, 375}, {"OKButton", 4440, 1440, 1215, 375},
  };
  for (const Case& c : unchanged) {
    const QWidget* control = run.window.findChild<QWidget*>(QString::fromLatin1(c.name));
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_EQ(control->geometry(), TwipsRect(c.left, c.top, c.width, c.height)) << c.name;
  }
  // Only the corner is compared, because the frame's size did change; the zero width and height
  // merely fill the call.
  EXPECT_EQ(run.window.findChild<QWidget*>(QStringLiteral("Frame1"))->pos(),
            TwipsRect(120, 1320, 0, 0).topLeft());
}

TEST_F(AnySpellingBox, IsOffOnAFirstRunAndWritesNothingUntilClicked) {
  Run run(*this);
  EXPECT_FALSE(run.Box("UseAnySpelling")->isChecked());
  EXPECT_FALSE(run.game.Settings.AnySpelling);
  EXPECT_FALSE(folder.Exists(kGameSettingsFileName.toString()));
}

// Each Run builds the window anew over the same fixture folder, and the inner scopes end one run
// before the next begins, so the settings file has to carry the state. Both on and off must
// survive.
TEST_F(AnySpellingBox, ItsStateIsRememberedFromRunToRun) {
  {
    Run first(*this);
    first.Box("UseAnySpelling")->click();
    EXPECT_TRUE(first.game.Settings.AnySpelling);
    EXPECT_EQ(folder.Read(kGameSettingsFileName.toString()), "AnySpelling=1\r\n");
  }
  {
    Run second(*this);
    EXPECT_TRUE(second.Box("UseAnySpelling")->isChecked());
    EXPECT_TRUE(second.game.Settings.AnySpelling);
    second.Box("UseAnySpelling")->click();
    EXPECT_FALSE(second.game.Settings.AnySpelling);
  }
  Run third(*this);
  EXPECT_FALSE(third.Box("UseAnySpelling")->isChecked());
  EXPECT_FALSE(third.game.Settings.AnySpelling);
}

TEST_F(AnySpellingBox, ADamagedSettingsFileOpensWithTheBoxOff) {
  // The length is given because the text holds a zero byte, at which a plain C string would end
  // after two bytes. Three bytes and the 7 letters of garbage make 10.
  folder.Write(kGameSettingsFileName.toString(), std::string("\xFF\xFE\x00garbage", 10));
  Run run(*this);
  EXPECT_FALSE(run.Box("UseAnySpelling")->isChecked());
  EXPECT_TRUE(run.flow.steps.empty());
}

TEST_F(AnySpellingBox, TheChartBoxStillSetsOnlyTheChart) {
  Run run(*this);
  testing::Find<QCheckBox>(run.window, QStringLiteral("UseKeyAssist"))->click();
  EXPECT_TRUE(run.game.Settings.KeyAssistOn);
  EXPECT_FALSE(run.game.Settings.AnySpelling);
  // The chart box is remembered on its own line; the any-spelling line says 0.
  EXPECT_EQ(folder.Read(kGameSettingsFileName.toString()), "AnySpelling=0\r\nKeyChart=1\r\n");
}

// Plays through the game's own windows, from the mode selection to the second question. Both
// questions are the same word, so the expected text doesn't depend on which of them comes first.
TEST_F(AnySpellingBox, ARankingGameWithTheBoxTickedFollowsTheSpellingTyped) {
  folder.WriteCp932("Words",
                    testing::CrLfLines({QStringLiteral(u"あいさつ"), QString(), QStringLiteral("2"),
                                        QStringLiteral("1"), QStringLiteral(u"今晩は"),
                                        QStringLiteral("konbanha"), QStringLiteral("2"),
                                        QStringLiteral(u"今晩は"), QStringLiteral("konbanha")}));
  GameState game;
  GameWindows windows(game, services);
  Main(services, windows.Startup());
  SelMode& sel = windows.ModeSelection();
  testing::Find<QCheckBox>(sel, QStringLiteral("UseAnySpelling"))->click();
  testing::Find<QCheckBox>(sel, QStringLiteral("UseKeyAssist"))->click();
  testing::Find<QPushButton>(sel, QStringLiteral("OKButton"))->click();
  windows.StartOptions().SetNameText(QStringLiteral("P"));
  testing::Find<QPushButton>(windows.StartOptions(), QStringLiteral("StartGame"))->click();

  Operation& play = windows.Play();
  auto& countDown = testing::Scripted(play.Engine().CountDown());
  // Fires the scripted timer until it returns false, which runs the whole countdown without
  // waiting; the keys are sent only after that.
  while (countDown.Fire()) {
  }
  auto* line = testing::Find<QLabel>(play, QStringLiteral("AssignmentKey"));
  // The file spells the word konbanha, with one n before the b. The fourth key is a second n, so
  // the spelling followed becomes konnbanha: with konn typed, banha is left on the line and b is
  // the next key on the chart.
  for (QChar key : QStringLiteral("konn")) play.RemoteInput(key.unicode());
  EXPECT_EQ(line->text(), QStringLiteral("banha"));
  EXPECT_EQ(windows.Chart().ButtonColor(41), kKeyLightRed);  // "b"
  for (QChar key : QStringLiteral("banha")) play.RemoteInput(key.unicode());
  EXPECT_EQ(services.Beeps(), 0);
  EXPECT_EQ(line->text(), QStringLiteral("konbanha"));  // the next question
  // Nine keys were typed, 4 for konn and 5 for banha, one more than the eight letters in the file.
  // The total of 54 is exact in a float, so plain equality works.
  EXPECT_EQ(game.Counters.Score, 45.0f + 9.0f);
  for (QWidget* widget : QApplication::topLevelWidgets()) widget->hide();
}

}  // namespace
}  // namespace romaflux
