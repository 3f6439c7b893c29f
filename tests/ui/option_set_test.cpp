/*
 * Checks the start options window through its widgets: the ranking table, the name box and the
 * buttons that lead on. A test opens the window, types or clicks, and then reads the player's name
 * from the game, the messages from the scripted services and the steps the window asked for from
 * the recording flow. The steps are kept as names in a list, so an empty list means that the click
 * led nowhere. What opening puts on screen, such as the ranking and the remembered name, has to be
 * set in the game before Open.
 */
#include "ui/option_set.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/game_state.h"
#include "tests/support/scripted_services.h"
#include "tests/ui/window_fixture.h"
#include "ui/look.h"

namespace romaflux {
namespace {

// The window is declared last because it takes the other three, which must exist before it and
// outlive it.
struct OptionSetWindow : testing::WindowTest {
  QString Cell(const char* column, int row) const {
    return testing::Find<QLabel>(window, QStringLiteral("%1(%2)").arg(column).arg(row))->text();
  }
  QPushButton* Button(const char* name) const {
    return testing::Find<QPushButton>(window, QString::fromLatin1(name));
  }
  QLineEdit* NameIn() const { return testing::Find<QLineEdit>(window, QStringLiteral("NameIn")); }

  GameState game;
  testing::ScriptedServices services;
  testing::RecordingFlow flow;
  OptionSet window{game, services, flow};
};

TEST_F(OptionSetWindow, OpeningShowsTheRankingAsPlainDecimalText) {
  game.Ranking = {RankEntry{QStringLiteral(u"たろう"), 1234, 56},
                  RankEntry{QStringLiteral("<b>x</b>"), -20, 0},
                  RankEntry{QStringLiteral("No Entry"), 0, 0}};
  window.Open();
  EXPECT_EQ(Cell("LankN", 0), QStringLiteral(u"たろう"));
  EXPECT_EQ(Cell("LankS", 0), QStringLiteral("1234"));
  EXPECT_EQ(Cell("LankC", 0), QStringLiteral("56"));
  EXPECT_EQ(Cell("LankN", 1), QStringLiteral("<b>x</b>"));
  // text() returns the tags in either format, so the format is checked as well: a QLabel left on
  // automatic detection would draw this name in bold.
  EXPECT_EQ(testing::Find<QLabel>(window, QStringLiteral("LankN(1)"))->textFormat(), Qt::PlainText);
  EXPECT_EQ(Cell("LankS", 1), QStringLiteral("-20"));
  EXPECT_EQ(Cell("LankN", 2), QStringLiteral("No Entry"));
  EXPECT_EQ(Cell("LankS", 2), QStringLiteral("0"));
  EXPECT_EQ(Cell("LankC", 2), QStringLiteral("0"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral(u"Romaflux - スタートオプション"));
}

TEST_F(OptionSetWindow, OnlyTheFrameCaptionAndTheRowHeadsTakeTheHighlightColour) {
  window.Open();
  const QColor highlight = QApplication::palette().color(QPalette::Highlight);
  const QColor ink = QApplication::palette().color(QPalette::WindowText);
  auto colour = [&](const char* name) {
    return testing::Find<QWidget>(window, QString::fromLatin1(name))
        ->palette()
        .color(QPalette::WindowText);
  };
  // The highlight colour, or its nearest readable shade on the frame and on
  // the rows' box: the same hue.
  const QPalette plain = QApplication::palette();
  // Each shade is worked out against its own background, Mid for the frame and Base for the rows'
  // box, so the two may differ; the hue check below ties both back to the highlight.
  EXPECT_EQ(colour("Frame1"), ReadableShade(highlight, plain.color(QPalette::Mid)));
  EXPECT_EQ(colour("Label2(0)"), ReadableShade(highlight, plain.color(QPalette::Base)));
  for (const char* head : {"Frame1", "Label2(0)"}) {
    EXPECT_NEAR(colour(head).hslHue(), highlight.hslHue(), 1) << head;
  }
  for (const char* cell : {"Label3", "LankN(0)", "LankS(1)", "LankC(2)", "Label5"}) {
    EXPECT_EQ(colour(cell), ink) << cell;
  }
}

TEST_F(OptionSetWindow, StartWithAnEmptyNameWarnsAndOpensNothing) {
  window.Open();
  Button("StartGame")->click();
  // ASSERT rather than EXPECT, because the next lines index the first message.
  ASSERT_EQ(services.Asked().size(), 1u);
  EXPECT_EQ(services.Asked()[0].text, QStringLiteral(u"名前を入力してください"));
  EXPECT_EQ(services.Asked()[0].icon, MsgIcon::Warning);
  EXPECT_EQ(services.Asked()[0].buttons, MsgButtons::Ok);
  EXPECT_TRUE(flow.steps.empty());
  EXPECT_TRUE(window.isVisible());
}

// The name follows the text at once and does not wait for the start: ab, then a after the
// backspace. Enter in the box does what StartGame does, and as the name is not empty no message
// appears.
TEST_F(OptionSetWindow, TypedNameFollowsEveryEditAndEnterStartsTheGame) {
  window.Open();
  NameIn()->setFocus();
  QTest::keyClicks(NameIn(), QStringLiteral("ab"));
  EXPECT_EQ(game.PlayerName, QStringLiteral("ab"));
  QTest::keyClick(NameIn(), Qt::Key_Backspace);
  EXPECT_EQ(game.PlayerName, QStringLiteral("a"));
  QTest::keyClick(NameIn(), Qt::Key_Return);
  EXPECT_EQ(flow.steps, std::vector<std::string>{"StartPlay"});
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(services.Asked().empty());
}

TEST_F(OptionSetWindow, ANameOfBlanksIsAccepted) {
  window.Open();
  // Two blanks are not an empty text: the name is not trimmed before it is checked.
  window.SetNameText(QStringLiteral("  "));
  Button("StartGame")->click();
  EXPECT_EQ(flow.steps, std::vector<std::string>{"StartPlay"});
}

TEST_F(OptionSetWindow, ReopeningEmptiesTheBoxButKeepsTheNameUntilTheBoxIsSetByCode) {
  window.Open();
  window.SetNameText(QStringLiteral(u"はなこ"));
  window.close();
  window.Open();
  // Opening empties the box without passing the empty text on to PlayerName, so はなこ stays until
  // SetNameText changes the box again.
  EXPECT_TRUE(NameIn()->text().isEmpty());
  EXPECT_EQ(game.PlayerName, QStringLiteral(u"はなこ"));
  window.SetNameText(QStringLiteral(u"じろう"));
  EXPECT_EQ(game.PlayerName, QStringLiteral(u"じろう"));
}

TEST_F(OptionSetWindow, KeyAssignOpensTheKeySettingsAndStaysOpen) {
  window.Open();
  Button("KeyAssign")->click();
  EXPECT_EQ(flow.steps, std::vector<std::string>{"ShowKeySettings"});
  EXPECT_TRUE(window.isVisible());
}

TEST_F(OptionSetWindow, EndApplicateEndsTheProgramAtOnce) {
  window.Open();
  // In the tests the end of the program is an exception that comes out of click(), so it has to be
  // expected around the click itself.
  EXPECT_THROW(Button("EndApplicate")->click(), testing::ProgramEnded);
  EXPECT_TRUE(flow.steps.empty());
}

TEST_F(OptionSetWindow, WithTheReturnOptionEndApplicateLeadsBackToTheModeSelection) {
  // The setting turns the same button to another path: the window closes and a flow step is
  // recorded, where the default ends the program.
  game.Settings.ReturnToSelMode = true;
  window.Open();
  Button("EndApplicate")->click();
  EXPECT_EQ(flow.steps, std::vector<std::string>{"ReturnToModeSelection"});
  EXPECT_FALSE(window.isVisible());
}

TEST_F(OptionSetWindow, ARememberedNameIsSelectedSoTypingReplacesIt) {
  game.Settings.LastName = QStringLiteral("old");
  window.Open();
  QApplication::setActiveWindow(&window);
  ASSERT_EQ(window.focusWidget(), NameIn());
  // The first key replaces the selected text. Without the selection, "old" would still be part of
  // the name.
  QTest::keyClicks(NameIn(), QStringLiteral("new"));
  EXPECT_EQ(game.PlayerName, QStringLiteral("new"));
  QTest::keyClick(NameIn(), Qt::Key_Return);  // Enter in the box starts the game
  EXPECT_EQ(flow.steps, std::vector<std::string>{"StartPlay"});
}

TEST_F(OptionSetWindow, FocusStartsInTheNameBoxAndTabsThroughTheOrder) {
  window.Open();
  QApplication::setActiveWindow(&window);
  ASSERT_EQ(window.focusWidget(), NameIn());
  std::vector<QString> order;
  QWidget* at = Button("StartGame");
  // The focus chain also holds widgets that Tab passes over, so those with no focus policy are
  // skipped. The walk begins at StartGame to have a fixed starting point, although the focus
  // itself starts in NameIn, third in the order.
  for (int i = 0; i < 4; ++i) {
    order.push_back(at->objectName());
    at = at->nextInFocusChain();
    while (at->focusPolicy() == Qt::NoFocus) at = at->nextInFocusChain();
  }
  EXPECT_EQ(order,
            (std::vector<QString>{QStringLiteral("StartGame"), QStringLiteral("EndApplicate"),
                                  QStringLiteral("NameIn"), QStringLiteral("KeyAssign")}));
}

}  // namespace
}  // namespace romaflux
