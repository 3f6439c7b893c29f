// The play window's options: their boxes in the mode selection window and
// the settings file, and what the play window and the chart show with each:
// the reading line and the taller window, the keys typed and a wrong key's
// moment, the romaji hidden.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/game_state.h"
#include "prefs/game_settings.h"
#include "tests/support/recording_host.h"
#include "tests/support/scripted_services.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/sel_mode_fixture.h"
#include "tests/ui/window_fixture.h"
#include "ui/key_assister.h"
#include "ui/look.h"
#include "ui/operation.h"
#include "ui/parts_label.h"
#include "ui/sel_mode.h"

namespace romaflux {
namespace {

// The file is read afresh at each call, so a test sees what the last click has written.
struct OptionBoxes : testing::SelModeTest {
  std::string File() const { return folder.Read(kGameSettingsFileName.toString()); }
};

// One row describes one check box. The member pointer lets the same loop test whichever setting
// belongs to the box, and line is what the settings file gains while that setting is on.
struct Box {
  const char* name;
  const char16_t* caption;
  int top;
  bool GameSettings::*field;
  const char* line;
};
const Box kBoxes[] = {
    {"ShowReading", u"読みを表示する", 1320, &GameSettings::ShowReading, "ShowReading=1\r\n"},
    {"HideRomaji", u"ローマ字を隠す", 1680, &GameSettings::HideRomaji, "HideRomaji=1\r\n"},
    {"ShowMistakes", u"ミスを表示する", 2040, &GameSettings::ShowMistakes, "ShowMistakes=1\r\n"},
    {"FingerColours", u"指の色を表示する", 2400, &GameSettings::FingerColours,
     "FingerColours=1\r\n"},
};

TEST_F(OptionBoxes, StandInTheGrownFrameBelowTheOthersAndTheTabRunsDownThem) {
  Run run(*this);
  for (const Box& box : kBoxes) {
    SCOPED_TRACE(box.name);
    QCheckBox* check = run.Box(box.name);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), QString::fromUtf16(box.caption));
    EXPECT_EQ(check->parentWidget()->objectName(), QStringLiteral("Frame1"));
    // Positions are relative to Frame1. The tops are 360 twips apart and a box is 255 high, which
    // leaves 105 between them; the last one ends at 2400 + 255 = 2655, inside the frame's height
    // of 2775.
    EXPECT_EQ(check->geometry(), TwipsRect(240, box.top, 2295, 255));
    EXPECT_FALSE(check->isChecked());
  }
  // The frame reaches from 1320 to 4095, just inside the window's height of 4110.
  EXPECT_EQ(run.window.findChild<QWidget*>(QStringLiteral("Frame1"))->geometry(),
            TwipsRect(120, 1320, 2895, 2775));
  EXPECT_EQ(run.window.size(), TwipsRect(0, 0, 6030, 4110).size());

  // After the boxes above them, the return box the last of those.
  QWidget* next = run.Box("ReturnToSelMode")->nextInFocusChain();
  // The chain is followed without skipping anything, so a widget placed between two of these boxes
  // would fail the test.
  for (const Box& box : kBoxes) {
    EXPECT_EQ(next, run.Box(box.name)) << box.name;
    next = next->nextInFocusChain();
  }
  EXPECT_EQ(next, run.window.findChild<QWidget*>(QStringLiteral("QuitButton")));
  // Opening the window without a click writes no settings file.
  EXPECT_FALSE(folder.Exists(kGameSettingsFileName.toString()));
}

// The inner braces end the first run before the second begins, so the second has to pick the
// setting up again as a restart would. Its click switches the box off, which also lets the next
// row start with the four options off.
TEST_F(OptionBoxes, EachIsSavedAtOnceAndRememberedAndOffGivesTheOldBytesBack) {
  for (const Box& box : kBoxes) {
    SCOPED_TRACE(box.name);
    {
      Run first(*this);
      first.Box(box.name)->click();
      EXPECT_TRUE(first.game.Settings.*box.field);
      EXPECT_EQ(File(), std::string("AnySpelling=0\r\n") + box.line);
    }
    {
      Run second(*this);
      EXPECT_TRUE(second.Box(box.name)->isChecked());
      EXPECT_TRUE(second.game.Settings.*box.field);
      // Only its own setting; the any-spelling setting keeps its value.
      EXPECT_FALSE(second.game.Settings.AnySpelling);
      for (const Box& other : kBoxes) {
        if (&other != &box) {
          EXPECT_FALSE(second.Box(other.name)->isChecked()) << other.name;
        }
      }
      second.Box(box.name)->click();
      EXPECT_EQ(File(), "AnySpelling=0\r\n");
    }
  }
}

class PlayOptions : public ::testing::Test {
 protected:
  PlayOptions() {
    // 寿司 is read すし and typed susi, two keys for each kana, so both a finished kana and a
    // half-typed one can be tested.
    game.Set.Questions = {{QStringLiteral(u"寿司"), QStringLiteral("susi"), kFalse}};
    services.SetClock(10000);
  }
  // The chart is given the play window, which is opened first. Four countdown ticks lead to the
  // first question; they are fired by hand, so no test waits for real time. Options that shape the
  // window have to be set before this call.
  void OpenAndCountDown() {
    play.Open();
    chart.Open(play);
    for (int i = 0; i < 4; ++i) timers.CountDown().Fire();
  }
  void Type(QStringView keys) {
    for (QChar key : keys) play.RemoteInput(key.unicode());
  }
  PartsLabel* Line(const char* name) const {
    return testing::Find<PartsLabel>(play, QString::fromLatin1(name));
  }
  // The texts of a line's non-empty parts, with a mark for each coloured one.
  std::vector<std::string> Parts(const char* name) const {
    std::vector<std::string> parts;
    for (const PartsLabel::Part& part : Line(name)->Parts()) {
      if (part.Text.isEmpty()) continue;
      std::string shown = part.Text.toStdString();
      // A valid colour other than this red is marked as dim, and a valid background as white,
      // whatever its value. For example, a typed key followed by a wrong one gives "s dim" and "a
      // red on white".
      if (part.Color.isValid()) shown += part.Color == QColor(0xE0, 0, 0) ? " red" : " dim";
      if (part.Back.isValid()) shown += " on white";
      parts.push_back(shown);
    }
    return parts;
  }
  std::vector<int> ChartButtonsIn(std::uint32_t colour) const {
    std::vector<int> buttons;
    for (int i = 0; i < kKeyButtonCount; ++i) {
      if (chart.ButtonColor(i) == colour) buttons.push_back(i);
    }
    return buttons;
  }
  // Both windows are hidden while the members still exist; after this body play is destroyed
  // before chart, the reverse of their declaration.
  ~PlayOptions() override {
    chart.hide();
    play.hide();
  }

  // Qt needs its application object before a widget is built, so this stands above the chart and
  // the play window. The timers come last because they are reached through the play window's
  // engine.
  QApplication& app_ = testing::TestApplication();
  testing::ScriptedServices services;
  GameState game;
  KeyAssister chart;
  Operation play{game, services, chart};
  testing::SessionTimers timers{play.Engine()};
};

TEST_F(PlayOptions, TheReadingLineStandsUnderTheQuestionAndTheWindowGrowsByItsRow) {
  game.Settings.ShowReading = true;
  OpenAndCountDown();
  ASSERT_FALSE(Line("ReadingLine")->isHidden());
  EXPECT_EQ(Line("ReadingLine")->geometry(), TwipsRect(0, 360, 3735, 375));
  struct Moved {
    const char* name;
    int left, top, width, height;
  };
  // The rows below the word line stand 480 twips lower than without the reading: the key line
  // moves from 360 to 840 and the window grows from 2100 to 2580. The word line above keeps its
  // place.
  const Moved moved[] = {
      {"AssignmentWord", 0, 0, 3735, 255},   {"AssignmentKey", 0, 840, 3735, 735},
      {"Label2", 0, 1680, 495, 255},         {"TimeProgress", 480, 1680, 2655, 255},
      {"Mouii", 3120, 1680, 615, 555},       {"Label1", 240, 2040, 615, 255},
      {"ComboCounter", 840, 2040, 495, 255}, {"Label0", 1440, 2040, 495, 255},
      {"ScoreShower", 2040, 2040, 975, 255}, {"SBar", 0, 2325, 3750, 255},
  };
  for (const Moved& m : moved) {
    EXPECT_EQ(play.findChild<QWidget*>(QString::fromLatin1(m.name))->geometry(),
              TwipsRect(m.left, m.top, m.width, m.height))
        << m.name;
  }
  EXPECT_EQ(play.size(), TwipsRect(0, 0, 3750, 2580).size());

  EXPECT_EQ(Parts("ReadingLine"), (std::vector<std::string>{"すし"}));
  Type(u"su");
  // "su" completes す, which is dimmed but stays in the line, so the text as a whole does not
  // change.
  EXPECT_EQ(Parts("ReadingLine"), (std::vector<std::string>{"す dim", "し"}));
  EXPECT_EQ(Line("ReadingLine")->text(), QStringLiteral(u"すし"));
  // The key line is as without the reading line.
  EXPECT_EQ(Parts("AssignmentKey"), (std::vector<std::string>{"si"}));
}

// The same window is opened first with the reading line and then without it, so the rows have to
// move back and the height has to shrink again.
TEST_F(PlayOptions, OffTheWindowKeepsItsSizeAndHasNoReadingLine) {
  game.Settings.ShowReading = true;
  OpenAndCountDown();
  play.hide();
  game.Settings.ShowReading = false;
  OpenAndCountDown();
  EXPECT_TRUE(Line("ReadingLine")->isHidden());
  EXPECT_EQ(play.size(), TwipsRect(0, 0, 3750, 2100).size());
  EXPECT_EQ(Line("AssignmentKey")->geometry(), TwipsRect(0, 360, 3735, 735));
}

TEST_F(PlayOptions, MistakesShownKeepTheTypedKeysDimmedAndFlashTheWrongKey) {
  game.Settings.ShowMistakes = true;
  OpenAndCountDown();
  // The s is right and the a is wrong, since u is expected. The a is shown where the u stood,
  // followed by the remaining si.
  Type(u"sa");
  EXPECT_EQ(Parts("AssignmentKey"), (std::vector<std::string>{"s dim", "a red on white", "si"}));
  // In the place of the right key, so the line keeps its width.
  EXPECT_EQ(Line("AssignmentKey")->text(), QStringLiteral("sasi"));
  EXPECT_EQ(ChartButtonsIn(kKeyMistake), std::vector<int>{25});   // "a"
  EXPECT_EQ(ChartButtonsIn(kKeyLightRed), std::vector<int>{19});  // "u", still to type

  const auto& flash = testing::Scripted(play.Engine().MistakeTimer());
  // Firing the timer by hand ends the wrong key's moment: the u returns to the line and button 25
  // loses its mistake colour.
  EXPECT_TRUE(flash.Fire());
  EXPECT_EQ(Parts("AssignmentKey"), (std::vector<std::string>{"s dim", "usi"}));
  EXPECT_EQ(ChartButtonsIn(kKeyMistake), std::vector<int>{});
  EXPECT_EQ(ChartButtonsIn(kKeyLightRed), std::vector<int>{19});
  // 48 white keys and the one lit for u make up the 49 that are white when no key is lit.
  EXPECT_EQ(ChartButtonsIn(kKeyWhite).size(), 48u);
}

TEST_F(PlayOptions, TheRomajiHiddenShowTheReadingAndOnlyTheKeysTypedAndLightNoChartKey) {
  game.Settings.HideRomaji = true;
  OpenAndCountDown();
  // ShowReading is still off here; hiding the romaji is enough to bring up the reading line.
  EXPECT_FALSE(Line("ReadingLine")->isHidden());
  EXPECT_EQ(Parts("ReadingLine"), (std::vector<std::string>{"すし"}));
  EXPECT_EQ(Parts("AssignmentKey"), std::vector<std::string>{});
  EXPECT_EQ(ChartButtonsIn(kKeyWhite).size(), 49u);
  // The question is stored as susi, yet the h of "sush" causes no beep, so the spelling shi is
  // accepted for し. The key line shows what was typed, and し is not dimmed while it is only half
  // typed.
  Type(u"sush");
  EXPECT_EQ(services.Beeps(), 0);
  EXPECT_EQ(Parts("AssignmentKey"), (std::vector<std::string>{"sush"}));
  EXPECT_EQ(Parts("ReadingLine"), (std::vector<std::string>{"す dim", "し"}));
  EXPECT_EQ(ChartButtonsIn(kKeyWhite).size(), 49u);
}

}  // namespace
}  // namespace romaflux
