// 表示の大きさ: a window laid out again at 150 and 200 percent of its twips,
// its fonts with it, and back; the play window and the chart at the scale of
// the settings; the choice in the mode selection window, remembered.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/game_state.h"
#include "prefs/game_settings.h"
#include "tests/support/scripted_services.h"
#include "tests/ui/sel_mode_fixture.h"
#include "tests/ui/window_fixture.h"
#include "ui/key_assister.h"
#include "ui/look.h"
#include "ui/operation.h"
#include "ui/parts_label.h"

namespace romaflux {
namespace {

// Checks that what is laid out in twips keeps its proportions at 100, 150 and 200 percent. The
// first fixture builds bare widgets and calls ScaleWindow on them, the second puts the percentage
// into the game's settings and opens the play window and its chart again, and the third works the
// combo box of the mode selection window and reads the settings file behind it. Expected places
// come from TwipsRect with the same percentage, so they are rounded as the layout is, and font
// sizes are worked out from the size at 100.
struct ScaledWindow : testing::WindowTest {};

TEST_F(ScaledWindow, ControlsAndFontsFollowTheScaleAndComeBackExactly) {
  QWidget window;
  SetClientTwips(window, 3000, 1500);
  window.setFont(MsGothic(12));
  auto* frame = new QWidget(&window);
  PlaceTwips(frame, 120, 120, 2400, 1200);
  auto* label = new QLabel(QStringLiteral("A"), frame);
  PlaceTwips(label, 100, 200, 1000, 255);
  QFont tight = MsPGothic(9, true);
  tight.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
  label->setFont(tight);
  auto* plain = new QLabel(QStringLiteral("B"), frame);  // the window's font
  // A box the window is the parent of is a window of its own.
  auto* box = new QDialog(&window);
  auto* boxLabel = new QLabel(QStringLiteral("C"), box);
  boxLabel->setFont(MsGothic(10));
  PlaceTwips(boxLabel, 0, 0, 600, 255);
  const QRect boxLabelAt = boxLabel->geometry();

  // The scale goes from one value straight to another, which catches factors that pile up: if 200
  // were applied to what 150 had left, the 9 point font would be 27 points instead of 18.
  for (const int percent : {150, 200, 100, 200, 100}) {
    SCOPED_TRACE(percent);
    ScaleWindow(window, percent);
    EXPECT_EQ(WindowScale(*label), percent);
    EXPECT_EQ(window.size(), TwipsRect(0, 0, 3000, 1500, percent).size());
    EXPECT_EQ(frame->geometry(), TwipsRect(120, 120, 2400, 1200, percent));
    EXPECT_EQ(label->geometry(), TwipsRect(100, 200, 1000, 255, percent));
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 9.0 * percent / 100);
    EXPECT_TRUE(label->font().bold());
    // Spacing set in absolute units does not grow with the point size by itself, so it has to be
    // scaled too: -0.5 becomes -1 at 200.
    EXPECT_DOUBLE_EQ(label->font().letterSpacing(), -0.5 * percent / 100);
    // This label has no font of its own, so its 12 points come down from the window and must
    // follow the window's scaled font.
    EXPECT_DOUBLE_EQ(plain->font().pointSizeF(), 12.0 * percent / 100);
    EXPECT_EQ(WindowScale(*boxLabel), 100);
    EXPECT_EQ(boxLabel->geometry(), boxLabelAt);
    EXPECT_DOUBLE_EQ(boxLabel->font().pointSizeF(), 10.0);
  }
  // Placed after a scaling: at the window's scale.
  ScaleWindow(window, 150);
  PlaceTwips(label, 200, 200, 1000, 255);
  EXPECT_EQ(label->geometry(), TwipsRect(200, 200, 1000, 255, 150));
  // A font set after a scaling is one at 100.
  label->setFont(MsPGothic(11));
  // The window stands at 150 when the 11 points are set, yet they count as the size at 100. So 200
  // gives 22 points, not 11 * 200 / 150.
  ScaleWindow(window, 200);
  EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 22.0);
  ScaleWindow(window, 100);
  EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 11.0);
}

struct PlayAtScale : testing::WindowTest {
  PlayAtScale() { game.Set.Questions = {{QStringLiteral(u"赤"), QStringLiteral("aka"), kFalse}}; }
  ~PlayAtScale() override {
    chart.hide();
    play.hide();
  }
  // The percentage must be in the settings before Open, which lays the window out from it. Both
  // windows are hidden first so that each call is a real opening, and the chart comes second
  // because it opens for the play window.
  void OpenAt(int percent) {
    chart.hide();
    play.hide();
    game.Settings.DisplayScale = percent;
    play.Open();
    chart.Open(play);
  }
  double Points(const char* name) const {
    return testing::Find<QWidget>(play, QString::fromLatin1(name))->font().pointSizeF();
  }

  testing::ScriptedServices services;
  GameState game;
  KeyAssister chart;
  // Declared last because it is built from the three members above; it is also destroyed before
  // them.
  Operation play{game, services, chart};
};

TEST_F(PlayAtScale, ThePlayWindowAndTheChartAreLaidOutFromTheirTwipsAtEachScale) {
  struct Control {
    const char* name;
    int left, top, width, height;
    // 0 means that the size is not compared with this table.
    double points;
  };
  const Control controls[] = {
      {"AssignmentWord", 0, 0, 3735, 255, 9},
      {"AssignmentKey", 0, 360, 3735, 735, 32.25},
      {"Label2", 0, 1200, 495, 255, 0},
      {"TimeProgress", 480, 1200, 2655, 255, 0},
      {"Mouii", 3120, 1200, 615, 555, 9.75},
      {"Label1", 240, 1560, 615, 255, 0},
      {"ComboCounter", 840, 1560, 495, 255, 9.75},
      {"Label0", 1440, 1560, 495, 255, 0},
      {"ScoreShower", 2040, 1560, 975, 255, 9.75},
      {"SBar", 0, 1845, 3750, 255, 0},
      {"SBarPanel2", 1440, 0, 2160, 255, 8.25},
  };
  // Label0 to Label2 are fitted to their captions at 100: at a scale, the
  // fitted size times the scale.
  OpenAt(100);
  // Taken at 100 as the base for the other scales, since a fitted size depends on the font's
  // metrics and cannot be written down as a number.
  const double fitted = Points("Label0");
  for (const int percent : {150, 200, 100}) {
    SCOPED_TRACE(percent);
    OpenAt(percent);
    EXPECT_EQ(play.size(), TwipsRect(0, 0, 3750, 2100, percent).size());
    for (const Control& c : controls) {
      EXPECT_EQ(testing::Find<QWidget>(play, QString::fromLatin1(c.name))->geometry(),
                TwipsRect(c.left, c.top, c.width, c.height, percent))
          << c.name;
      if (c.points > 0) {
        EXPECT_DOUBLE_EQ(Points(c.name), c.points * percent / 100) << c.name;
      }
    }
    EXPECT_DOUBLE_EQ(Points("Label0"), fitted * percent / 100);
    EXPECT_DOUBLE_EQ(play.font().pointSizeF(), 33.75 * percent / 100);

    EXPECT_EQ(chart.size(), TwipsRect(0, 0, 6480, 2610, percent).size());
    // A sample of the keys, with the space bar among them because its lettering has a size of its
    // own: 15.75 points against 9.75.
    for (const int key : {0, 25, 47, kSpaceBar}) {
      auto* button = testing::Find<QPushButton>(chart, QStringLiteral("KeyButton%1").arg(key));
      const QRect twips = KeyTwips(key);
      EXPECT_EQ(button->geometry(),
                TwipsRect(twips.x(), twips.y(), twips.width(), twips.height(), percent))
          << key;
      EXPECT_DOUBLE_EQ(button->font().pointSizeF(),
                       (key == kSpaceBar ? 15.75 : 9.75) * percent / 100)
          << key;
    }
  }
}

TEST_F(PlayAtScale,
       TheKeyLineIsFittedAtTheScaledSizeAndTheReadingLineGrowsTheWindowByItsScaledRow) {
  // Set before the window opens, so that the reading line is part of the layout.
  game.Settings.ShowReading = true;
  OpenAt(150);
  for (int i = 0; i < 4; ++i) play.Engine().OnCountDown();
  auto* keys = testing::Find<PartsLabel>(play, QStringLiteral("AssignmentKey"));
  auto* reading = testing::Find<PartsLabel>(play, QStringLiteral("ReadingLine"));
  EXPECT_DOUBLE_EQ(keys->font().pointSizeF(), 32.25 * 1.5);
  EXPECT_DOUBLE_EQ(reading->font().pointSizeF(), 15.75 * 1.5);
  // The reading line takes the key line's old place at 360 twips. The key line moves down to 840,
  // and the window grows by the same 480 twips, from 2100 to 2580.
  EXPECT_EQ(reading->geometry(), TwipsRect(0, 360, 3735, 375, 150));
  EXPECT_EQ(keys->geometry(), TwipsRect(0, 840, 3735, 735, 150));
  EXPECT_EQ(play.size(), TwipsRect(0, 0, 3750, 2580, 150).size());
  // A line too long for its room is shrunk from the scaled size, not above it.
  SessionDisplay view = play.Engine().Display();
  // Only this copy of the display gets the long line; the engine's own question is not touched.
  view.AssignmentKey = QStringLiteral("toukyoutokkyokyokakyoku");
  play.Show(view);
  EXPECT_LT(keys->font().pointSizeF(), 32.25 * 1.5);
  EXPECT_LE(QFontMetrics(keys->font()).horizontalAdvance(keys->text()), keys->TextRect().width());
  // Opening again must start from the full size, not from the size the long line was shrunk to.
  OpenAt(100);
  EXPECT_DOUBLE_EQ(keys->font().pointSizeF(), 32.25);
  play.Engine().Stop();
}

struct ScaleChoice : testing::SelModeTest {
  std::string File() const { return folder.Read(kGameSettingsFileName.toString()); }
  static QComboBox* Choice(Run& run) {
    return testing::Find<QComboBox>(run.window, QStringLiteral("DisplayScale"));
  }
};

TEST_F(ScaleChoice, OffersTheThreeSizesAfterTheSessionLengthAndKeepsTheFileUntouchedAt100) {
  Run run(*this);
  QComboBox* choice = Choice(run);
  ASSERT_NE(choice, nullptr);
  ASSERT_EQ(choice->count(), 3);
  EXPECT_EQ(choice->itemText(0), QStringLiteral("100%"));
  EXPECT_EQ(choice->itemText(1), QStringLiteral("150%"));
  EXPECT_EQ(choice->itemText(2), QStringLiteral("200%"));
  EXPECT_EQ(choice->currentIndex(), 0);
  EXPECT_EQ(choice->geometry(), TwipsRect(4440, 2940, 1215, 375));
  auto* caption = testing::Find<QLabel>(run.window, QStringLiteral("DisplayScaleLabel"));
  EXPECT_EQ(caption->text(), QStringLiteral(u"表示の大きさ"));
  EXPECT_EQ(caption->buddy(), choice);
  // Tab goes on from the session length to the choice.
  QWidget* next = testing::Find<QWidget>(run.window, QStringLiteral("SessionLength"));
  // The focus chain also holds widgets that Tab passes over, such as plain labels, so the walk
  // goes on to the next one that accepts Tab.
  do {
    next = next->nextInFocusChain();
  } while ((next->focusPolicy() & Qt::TabFocus) == 0);
  EXPECT_EQ(next, choice);
  // The window itself stays at its own size.
  EXPECT_EQ(WindowScale(run.window), 100);
  // Opening the window and showing the default writes nothing.
  EXPECT_FALSE(folder.Exists(kGameSettingsFileName.toString()));
}

TEST_F(ScaleChoice, EachSizeChosenByKeyIsSavedAtOnceAndRememberedAnd100GivesTheOldBytesBack) {
  struct Row {
    int presses;  // of the down arrow from 100%
    int percent;
    std::string file;
  };
  // The DisplayScale line stands in the file only for a size other than 100.
  const Row rows[] = {
      {1, 150, "AnySpelling=0\r\nDisplayScale=150\r\n"},
      {2, 200, "AnySpelling=0\r\nDisplayScale=200\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.percent);
    {
      // This run is gone before the second one starts, so the size shown there comes from the
      // file.
      Run first(*this);
      Choice(first)->setFocus();
      // Two presses pass through 150 on the way to 200; the file must then hold only the last
      // choice.
      for (int i = 0; i < row.presses; ++i) QTest::keyClick(Choice(first), Qt::Key_Down);
      EXPECT_EQ(first.game.Settings.DisplayScale, row.percent);
      EXPECT_EQ(File(), row.file);
    }
    Run second(*this);
    EXPECT_EQ(Choice(second)->currentText(), QStringLiteral("%1%").arg(row.percent));
    EXPECT_EQ(second.game.Settings.DisplayScale, row.percent);
    Choice(second)->setFocus();
    for (int i = 0; i < row.presses; ++i) QTest::keyClick(Choice(second), Qt::Key_Up);
    EXPECT_EQ(second.game.Settings.DisplayScale, 100);
    // Back at 100 the line is taken out, not written as DisplayScale=100.
    EXPECT_EQ(File(), "AnySpelling=0\r\n");
  }
}

}  // namespace
}  // namespace romaflux
