/*
 * Checks an on-screen keyboard chart that colours the key for the next character, first alone and
 * then beside the play window. Tests on the chart alone feed it characters through RecieveKey and
 * compare the recorded button colours, grabbed pixels, captions, geometry and finger hints with
 * expected values. The finger table is tested as plain functions over button indexes, which run
 * row by row from 0 to the space bar at 48. The last group opens the play window, then the chart
 * on top of it, runs a scripted countdown, and sends key events to the chart to see them change
 * the game's counters and the engine's state.
 */
#include "ui/key_assister.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include <QPushButton>
#include <QTest>

#include "core/game_state.h"
#include "tests/support/scripted_services.h"
#include "tests/ui/window_fixture.h"
#include "ui/look.h"
#include "ui/operation.h"

namespace romaflux {
namespace {

using testing::ScriptedServices;
using testing::ScriptedTimer;

// Finds the button by its object name. The index must be an existing one, because findChild
// returns null when no name matches and the tests use the result directly.
QPushButton* KeyButton(const KeyAssister& chart, int index) {
  return chart.findChild<QPushButton*>(QStringLiteral("KeyButton%1").arg(index));
}

// Every button's colour, white ones left out.
std::map<int, std::uint32_t> Coloured(const KeyAssister& chart) {
  // Holding only the non-white buttons lets a test compare the whole map, so a stray colour on
  // another key fails as surely as a missing one.
  std::map<int, std::uint32_t> coloured;
  for (int i = 0; i < kKeyButtonCount; ++i) {
    if (chart.ButtonColor(i) != kKeyWhite) coloured[i] = chart.ButtonColor(i);
  }
  return coloured;
}

class KeyChartTest : public ::testing::Test {
 protected:
  // Declared before chart so that it is initialised first: Qt needs a QApplication to exist before
  // any widget is constructed.
  QApplication& app_ = testing::TestApplication();
  KeyAssister chart;
};

TEST_F(KeyChartTest, TheNextCharacterColoursExactlyItsOwnKey) {
  struct Case {
    const char* name;
    QString next;
    std::map<int, std::uint32_t> coloured;
  };
  // Indexes count along the rows: 13 number keys, then 12 keys from Q, so "a" is 13 + 12 = 25.
  // Light red marks a character typed without Shift, light blue one that needs it.
  const Case cases[] = {
      {"lower-case letter", QStringLiteral("a"), {{25, kKeyLightRed}}},
      {"upper-case letter", QStringLiteral("A"), {{25, kKeyLightBlue}}},
      {"zero has no shifted character", QStringLiteral("0"), {{9, kKeyLightRed}}},
      {"percent", QStringLiteral("%"), {{4, kKeyLightBlue}}},
      {"dollar", QStringLiteral("$"), {{3, kKeyLightBlue}}},
      {"ampersand", QStringLiteral("&"), {{5, kKeyLightBlue}}},
      {"backslash on both its keys",
       QStringLiteral("\\"),
       {{12, kKeyLightRed}, {47, kKeyLightRed}}},
      {"underscore", QStringLiteral("_"), {{47, kKeyLightBlue}}},
      {"space", QStringLiteral(" "), {{48, kKeyLightRed}}},
      {"empty", QString(), {}},
      {"two characters", QStringLiteral("ab"), {}},
      {"full-width letter", QStringLiteral(u"ａ"), {}},
      {"kana", QStringLiteral(u"あ"), {}},
      {"yen sign", QString(QChar(0x00A5)), {}},
      {"control character", QStringLiteral("\t"), {}},
  };
  for (const Case& c : cases) {
    // Without this, the cases expecting an empty map would also pass if RecieveKey ignored its
    // argument and left the old colour in place.
    chart.RecieveKey(QStringLiteral("q"));  // something coloured before each call
    chart.RecieveKey(c.next);
    EXPECT_EQ(Coloured(chart), c.coloured) << c.name;
  }
}

TEST_F(KeyChartTest, OnlyTheSecondOfTwoCallsStaysColoured) {
  chart.RecieveKey(QStringLiteral("a"));
  chart.RecieveKey(QStringLiteral("Z"));
  EXPECT_EQ(Coloured(chart), (std::map<int, std::uint32_t>{{37, kKeyLightBlue}}));
}

// ButtonColor only reports the chart's own record, so this test grabs the rendered widget and
// reads a pixel from it.
TEST_F(KeyChartTest, ButtonsReallyPaintTheirColour) {
  chart.show();
  chart.RecieveKey(QStringLiteral("a"));
  QPushButton* a = KeyButton(chart, 25);
  const QImage image = a->grab().toImage();
  // The middle of the face, away from the caption's strokes near the centre.
  const QColor face = image.pixelColor(image.width() / 2, image.height() - 4);
  EXPECT_EQ(face, ColorFromBgr(kKeyLightRed));
  // Button 26 is the neighbouring S key, which must stay white while A is lit.
  const QImage white = KeyButton(chart, 26)->grab().toImage();
  EXPECT_EQ(white.pixelColor(white.width() / 2, white.height() - 4), QColor(Qt::white));
}

TEST_F(KeyChartTest, LayoutCaptionsAndFontsFollowTheJapaneseKeyboard) {
  EXPECT_EQ(chart.windowTitle(), QStringLiteral(u"キーボード表"));
  EXPECT_EQ(chart.size(), QSize(TwipsToPixelsX(6480), TwipsToPixelsY(2610)));
  EXPECT_EQ(KeyButton(chart, 0)->text(), QStringLiteral("!  1"));
  // Qt takes a single ampersand in button text as a shortcut marker, so the caption holds two to
  // show one.
  EXPECT_EQ(KeyButton(chart, 5)->text(), QStringLiteral("&&  6"));
  EXPECT_EQ(KeyButton(chart, 9)->text(), QStringLiteral("   0"));
  EXPECT_EQ(KeyButton(chart, 13)->text(), QStringLiteral("Q  q"));
  EXPECT_EQ(KeyButton(chart, 34)->text(), QStringLiteral("+  ;"));
  EXPECT_EQ(KeyButton(chart, 48)->text(), QStringLiteral("Space"));
  // Keys sit 480 twips apart but are 495 wide, so neighbours overlap by 15. Button 12 is thus at
  // 120 + 12 * 480 = 5880, and button 47, tenth after 37, at 720 + 10 * 480 = 5520.
  EXPECT_EQ(KeyButton(chart, 0)->geometry(), TwipsRect(120, 120, 495, 495));
  EXPECT_EQ(KeyButton(chart, 12)->geometry(), TwipsRect(5880, 120, 495, 495));
  EXPECT_EQ(KeyButton(chart, 13)->geometry(), TwipsRect(360, 600, 495, 495));
  EXPECT_EQ(KeyButton(chart, 36)->geometry(), TwipsRect(5760, 1080, 495, 495));
  EXPECT_EQ(KeyButton(chart, 37)->geometry(), TwipsRect(720, 1560, 495, 495));
  EXPECT_EQ(KeyButton(chart, 47)->geometry(), TwipsRect(5520, 1560, 495, 495));
  EXPECT_EQ(KeyButton(chart, 48)->geometry(), TwipsRect(2040, 2040, 1455, 495));
  EXPECT_TRUE(KeyButton(chart, 48)->font().bold());
  EXPECT_DOUBLE_EQ(KeyButton(chart, 48)->font().pointSizeF(), 15.75);
  EXPECT_FALSE(KeyButton(chart, 0)->font().bold());
  EXPECT_DOUBLE_EQ(KeyButton(chart, 0)->font().pointSizeF(), 9.75);
  for (int i = 0; i < kKeyButtonCount; ++i) EXPECT_EQ(chart.ButtonColor(i), kKeyWhite) << i;
}

// The touch-typing assignment, column by column of each row: the little
// finger's column and every key beyond it, ring, middle, two index columns
// for each hand, thumbs on the space bar.
TEST(FingerTable, EachKeyIsTypedByItsFingerInTheUsualAssignment) {
  struct Row {
    const char* keys;  // by button order, a row of the chart
    int first;
    const char* fingers;  // L R M I for the left hand, i m r l for the right
  };
  // Each pair of strings must have the same length, since one column index reads both. In the
  // first row, column 5 is the key 6 and the letter i, the right index finger.
  const Row rows[] = {
      {"1234567890-^\\", 0, "LRMIIiimrllll"},
      {"qwertyuiop@[", 13, "LRMIIiimrlll"},
      {"asdfghjkl;:]", 25, "LRMIIiimrlll"},
      {"zxcvbnm,./\\", 37, "LRMIIiimrll"},
  };
  const auto finger = [](char code) {
    switch (code) {
      case 'L': return Finger::kLeftLittle;
      case 'R': return Finger::kLeftRing;
      case 'M': return Finger::kLeftMiddle;
      case 'I': return Finger::kLeftIndex;
      case 'i': return Finger::kRightIndex;
      case 'm': return Finger::kRightMiddle;
      case 'r': return Finger::kRightRing;
      // Stands for 'l', but any letter not listed above also ends up here.
      default: return Finger::kRightLittle;
    }
  };
  int keys = 0;
  for (const Row& row : rows) {
    for (int column = 0; row.keys[column] != '\0'; ++column) {
      const int index = row.first + column;
      SCOPED_TRACE(row.keys[column]);
      // Asked per button rather than by looking up the character, because the backslash belongs to
      // two buttons, 12 and 47.
      EXPECT_TRUE(KeyTypes(index, QLatin1Char(row.keys[column])));
      EXPECT_EQ(FingerOf(index), finger(row.fingers[column]));
      ++keys;
    }
  }
  // 13 + 12 + 12 + 11 = 48 keys, which with the space bar makes up the whole chart, so a button
  // added without a finger here is noticed.
  EXPECT_EQ(keys, kKeyButtonCount - 1);
  EXPECT_EQ(FingerOf(kSpaceBar), Finger::kThumb);
  EXPECT_EQ(FingerName(FingerOf(28)), QStringLiteral(u"左手人差し指"));  // f
  EXPECT_EQ(FingerName(FingerOf(46)), QStringLiteral(u"右手小指"));      // /
  EXPECT_EQ(FingerName(Finger::kThumb), QStringLiteral(u"親指"));
  std::vector<int> home;
  for (int i = 0; i < kKeyButtonCount; ++i) {
    if (IsHomeKey(i)) home.push_back(i);
  }
  EXPECT_EQ(home, (std::vector<int>{28, 31}));  // f, j
}

TEST_F(KeyChartTest, WithFingerColoursEveryKeyHasItsFingersColourAndTheNextKeyIsOverIt) {
  chart.ShowFingerColours(true);
  for (int i = 0; i < kKeyButtonCount; ++i) {
    // The colour table is indexed by the numeric value of Finger, so its order has to follow the
    // enumerators.
    EXPECT_EQ(chart.ButtonColor(i), kFingerColours[static_cast<int>(FingerOf(i))]) << i;
  }
  struct Case {
    QString next;
    std::map<int, std::uint32_t> lit;
    const char16_t* finger;
  };
  const Case cases[] = {
      {QStringLiteral("f"), {{28, kKeyLightRed}}, u"左手人差し指"},
      {QStringLiteral("J"), {{31, kKeyLightBlue}}, u"右手人差し指（Shift は左手小指）"},
      {QStringLiteral("!"), {{0, kKeyLightBlue}}, u"左手小指（Shift は右手小指）"},
      {QStringLiteral("\\"), {{12, kKeyLightRed}, {47, kKeyLightRed}}, u"右手小指"},
      {QStringLiteral(" "), {{kSpaceBar, kKeyLightRed}}, u"親指"},
      {QStringLiteral(u"あ"), {}, u""},
      {QString(), {}, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next.toStdString());
    // Lights Q first, so the kana and empty cases prove that a lit key goes back to its finger's
    // colour and not to white.
    chart.RecieveKey(QStringLiteral("q"));
    chart.RecieveKey(c.next);
    for (int i = 0; i < kKeyButtonCount; ++i) {
      const auto lit = c.lit.find(i);
      EXPECT_EQ(chart.ButtonColor(i), lit != c.lit.end()
                                          ? lit->second
                                          : kFingerColours[static_cast<int>(FingerOf(i))])
          << i;
    }
    EXPECT_EQ(chart.FingerText(), QString::fromUtf16(c.finger));
  }
  // Off again: the white chart, and no finger named.
  chart.RecieveKey(QStringLiteral("a"));
  chart.ShowFingerColours(false);
  // No new RecieveKey call is made after switching off: the pending "a" must keep its light red
  // while the finger colours around it vanish.
  EXPECT_EQ(Coloured(chart), (std::map<int, std::uint32_t>{{25, kKeyLightRed}}));
  EXPECT_EQ(chart.FingerText(), QString());
  // The chart is not shown in this test, so isVisible would be false in either case; isHidden is
  // true only if the line itself was hidden.
  EXPECT_TRUE(chart.findChild<QWidget*>(QStringLiteral("FingerLine"))->isHidden());
}

TEST_F(KeyChartTest, TheFingerColoursAreDistinctPaleAndReadableInBlack) {
  // Relative luminance, as contrast ratios are reckoned.
  const auto luminance = [](QColor c) {
    // Undoes the sRGB gamma for one channel, turning 0 to 255 into linear light from 0 to 1.
    const auto channel = [](double v) {
      v /= 255;
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
  };
  const double nextKeys[] = {luminance(ColorFromBgr(kKeyLightRed)),
                             luminance(ColorFromBgr(kKeyLightBlue))};
  for (int a = 0; a < kFingerCount; ++a) {
    const QColor face = ColorFromBgr(kFingerColours[a]);
    SCOPED_TRACE(face.name().toStdString());
    const double lit = luminance(face);
    // Black has luminance 0, so the contrast ratio is (lit + 0.05) / 0.05, and a ratio of 7
    // requires a luminance of at least 0.30.
    EXPECT_GE((lit + 0.05) / 0.05, 7.0) << "black letters";
    // Lighter than either colour of the next key, so that one stands out.
    for (const double next : nextKeys) EXPECT_GT(lit, next + 0.15);
    // Starting at a + 1 compares each pair once and keeps a colour from being compared with
    // itself.
    for (int b = a + 1; b < kFingerCount; ++b) {
      const QColor other = ColorFromBgr(kFingerColours[b]);
      const int distance = std::abs(face.red() - other.red()) +
                           std::abs(face.green() - other.green()) +
                           std::abs(face.blue() - other.blue());
      // The distance sums the three channel differences: 20 in red and 20 in green, with equal
      // blue, just passes.
      EXPECT_GE(distance, 40) << other.name().toStdString();
    }
  }
}

// Adds a game with the single question "aka" and a play window wired to the inherited chart. The
// play window takes references to game, services and chart, so it is declared last and destroyed
// before them.
class KeyChartWithPlayTest : public KeyChartTest {
 protected:
  KeyChartWithPlayTest() {
    game.Set.Questions = {{QStringLiteral(u"赤"), QStringLiteral("aka"), kFalse}};
  }
  // Firing the scripted timer by hand carries the countdown to its end without waiting, so keys
  // sent afterwards are judged.
  void OpenBoth() {
    play.Open();
    chart.Open(play);
    auto& countDown = testing::Scripted(play.Engine().CountDown());
    for (int i = 0; i < 4; ++i) countDown.Fire();
  }
  ScriptedServices services;
  GameState game;
  Operation play{game, services, chart};
};

TEST_F(KeyChartWithPlayTest, ACharacterTypedOnTheChartIsScoredLikeOneTypedOnThePlayWindow) {
  OpenBoth();
  // The event goes to the button for 1, yet the typed character is what counts. The "a" matches
  // the start of "aka" and leaves "ka"; the "x" is wrong, so it adds to TypedKeys and beeps but
  // not to CorrectKeys.
  QTest::keyClick(KeyButton(chart, 0), 'a');
  QTest::keyClick(&chart, 'x');
  EXPECT_EQ(game.Counters.TypedKeys, 2);
  EXPECT_EQ(game.Counters.CorrectKeys, 1);
  EXPECT_EQ(game.CurrentQuestion.Keys, QStringLiteral("ka"));
  EXPECT_EQ(services.Beeps(), 1);
}

TEST_F(KeyChartWithPlayTest, ShiftAndEscapeTypedOnTheChartReachTheEngineAsOnThePlayWindow) {
  OpenBoth();
  QWidget* key = KeyButton(chart, 0);
  // Only a press, with no release, so that Shift is still held when the next key arrives.
  QTest::keyPress(key, Qt::Key_Shift);
  EXPECT_TRUE(IsTrue(play.Engine().Vars().ShiftDown));
  QTest::keyClick(key, 'a');  // its key-up ends ShiftDown, as any key-up does
  EXPECT_EQ(game.Counters.Score, 2.0f) << "the doubled score of the first key";
  EXPECT_FALSE(IsTrue(play.Engine().Vars().ShiftDown));
  QTest::keyClick(key, 'k');
  EXPECT_EQ(game.Counters.Score, 4.0f) << "combo 2, not doubled";

  QTest::keyClick(&chart, Qt::Key_Escape);
  EXPECT_TRUE(play.Engine().Paused());
  // The question's next character is "a", so this key would have counted as correct had the pause
  // not blocked it; the same key after resuming does count.
  QTest::keyClick(key, 'a');
  EXPECT_EQ(game.Counters.TypedKeys, 2) << "a paused session judges no key";
  QTest::keyClick(key, Qt::Key_Escape);
  EXPECT_FALSE(play.Engine().Paused());
  QTest::keyClick(key, 'a');
  EXPECT_EQ(game.Counters.CorrectKeys, 3);
}

TEST_F(KeyChartWithPlayTest, FocusOnTheChartItselfGoesToThePlayWindow) {
  OpenBoth();
  // Qt gives a widget keyboard focus only while its window is active, so the chart has to be
  // active before setFocus can have an effect.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&chart));
  chart.setFocus(Qt::MouseFocusReason);  // a click on the chart between its keys
  EXPECT_TRUE(QTest::qWaitForWindowActive(&play));
}

TEST_F(KeyChartWithPlayTest, StaysClosedOnceThePlayerClosedIt) {
  OpenBoth();
  chart.close();
  QTest::keyClick(&play, 'a');  // a refresh tells the chart the next key
  EXPECT_FALSE(chart.isVisible());
  // Typing "a" makes "k" the next character, which is button 32. The closed chart still records
  // its colour, but doing so must not reopen it.
  EXPECT_EQ(chart.ButtonColor(32), kKeyLightRed);
}

}  // namespace
}  // namespace romaflux
