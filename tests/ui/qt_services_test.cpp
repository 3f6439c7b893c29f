/*
 * Checks the Qt-backed services against a real application object: message boxes with their
 * buttons, defaults and answers, timers, folders, the busy cursor and event processing.
 * MessageBox() blocks in its own event loop, so a test first queues its actions with WhenBoxOpen()
 * and then makes the call. The queued code answers the box, which lets the call return.
 */
#include "ui/qt_services.h"

#include <gtest/gtest.h>

#include <functional>

#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tests/support/temp_folder.h"
#include "tests/ui/window_fixture.h"

namespace romaflux {
namespace {

// Runs inspect on the message box once its event loop runs.
void WhenBoxOpen(std::function<void(QMessageBox&)> inspect) {
  // The callback is moved into the timer because this function returns before the box opens.
  // ASSERT_NE leaves the lambda if the active modal widget is not a message box, before box is
  // used.
  QTimer::singleShot(0, [inspect = std::move(inspect)] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // A failed inspection must not leave the test waiting on the box.
    QTimer::singleShot(5000, box, [box] { box->done(0); });
    inspect(*box);
  });
}

QStringList ButtonTexts(const QMessageBox& box) {
  QStringList texts;
  for (const QAbstractButton* button : box.buttons()) texts << button->text();
  // Sorted because the platform style decides the order of the buttons; いいえ sorts before はい by
  // character code.
  texts.sort();
  return texts;
}

class QtServicesTest : public ::testing::Test {
 protected:
  QApplication& app_ = testing::TestApplication();
  QtServices services;
};

TEST_F(QtServicesTest, YesNoBoxIsTitledRxWithJapaneseButtonsAndYesAsDefault) {
  WhenBoxOpen([](QMessageBox& box) {
    EXPECT_EQ(box.windowTitle(), QStringLiteral("RX"));
    EXPECT_EQ(box.text(), QStringLiteral(u"中断しますか？"));
    EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
    EXPECT_EQ(ButtonTexts(box), (QStringList{QStringLiteral(u"いいえ"), QStringLiteral(u"はい")}));
    ASSERT_NE(box.defaultButton(), nullptr);
    EXPECT_EQ(box.defaultButton()->text(), QStringLiteral(u"はい"));
    for (QAbstractButton* button : box.buttons()) {
      if (button->text() == QStringLiteral(u"いいえ")) button->click();
    }
  });
  EXPECT_EQ(
      services.MessageBox(QStringLiteral(u"中断しますか？"), MsgButtons::YesNo, MsgIcon::None),
      MsgAnswer::No);
}

TEST_F(QtServicesTest, EnterAnswersYesAndEscapeAnswersNo) {
  WhenBoxOpen([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
  EXPECT_EQ(services.MessageBox(QStringLiteral("?"), MsgButtons::YesNo, MsgIcon::Question),
            MsgAnswer::Yes);
  WhenBoxOpen([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
  EXPECT_EQ(services.MessageBox(QStringLiteral("?"), MsgButtons::YesNo, MsgIcon::Question),
            MsgAnswer::No);
}

// Return follows the default button, now いいえ, and Escape also gives No, so Yes takes a press of はい
// itself. Each answer needs its own opening, as a box closes once answered.
TEST_F(QtServicesTest, AQuestionWithNoAsDefaultAnswersNoToEnterAndEscapeAndYesOnlyToItsButton) {
  const QString text = QStringLiteral(u"記録をすべて消しますか？");
  WhenBoxOpen([](QMessageBox& box) {
    EXPECT_EQ(ButtonTexts(box), (QStringList{QStringLiteral(u"いいえ"), QStringLiteral(u"はい")}));
    ASSERT_NE(box.defaultButton(), nullptr);
    EXPECT_EQ(box.defaultButton()->text(), QStringLiteral(u"いいえ"));
    QTest::keyClick(&box, Qt::Key_Return);
  });
  EXPECT_EQ(services.MessageBox(text, MsgButtons::YesNoDefaultNo, MsgIcon::Question),
            MsgAnswer::No);
  WhenBoxOpen([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
  EXPECT_EQ(services.MessageBox(text, MsgButtons::YesNoDefaultNo, MsgIcon::Question),
            MsgAnswer::No);
  WhenBoxOpen([](QMessageBox& box) {
    for (QAbstractButton* button : box.buttons()) {
      if (button->text() == QStringLiteral(u"はい")) button->click();
    }
  });
  EXPECT_EQ(services.MessageBox(text, MsgButtons::YesNoDefaultNo, MsgIcon::Question),
            MsgAnswer::Yes);
}

TEST_F(QtServicesTest, OkBoxHasOneButtonItsIconAndShowsCrLfAsLineBreaks) {
  WhenBoxOpen([](QMessageBox& box) {
    EXPECT_EQ(ButtonTexts(box), QStringList{QStringLiteral("OK")});
    EXPECT_EQ(box.icon(), QMessageBox::Information);
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
    // The CR LF of the input has become a single line feed, while the tab and the tag are kept as
    // they were.
    EXPECT_EQ(box.text(), QStringLiteral("Score:\n\t1 <b>"));
    box.buttons().front()->click();
  });
  EXPECT_EQ(services.MessageBox(QStringLiteral("Score:\r\n\t1 <b>"), MsgButtons::Ok,
                                MsgIcon::Information),
            MsgAnswer::Ok);
}

TEST_F(QtServicesTest, TimersKeepFiringWhileABoxIsOpen) {
  int fires = 0;
  auto timer = services.CreateTimer(5, [&fires] { ++fires; });
  timer->Start();
  WhenBoxOpen([](QMessageBox& box) {
    // The box stays up for 200 ms against a 5 ms timer, yet a single firing is enough to pass, so
    // the test does not depend on the exact rate.
    QTimer::singleShot(200, &box, [&box] { box.buttons().front()->click(); });
  });
  services.MessageBox(QStringLiteral("wait"), MsgButtons::Ok, MsgIcon::None);
  EXPECT_GT(fires, 0);
}

TEST_F(QtServicesTest, AWritableProgramFolderIsAlsoTheDataFolder) {
  // A copied program folder keeps its settings and ranking beside the game.
  ASSERT_TRUE(QFileInfo(services.ProgramFolder()).isWritable());
  EXPECT_EQ(services.DataFolder(), QCoreApplication::applicationDirPath());
  EXPECT_EQ(services.DataFolder(), services.ProgramFolder()) << "the same on every call";
}

TEST_F(QtServicesTest, ThePlayerFolderIsNamedEvenBesideAWritableProgramFolderAndNeverMade) {
  testing::TempFolder home;
  // An unset variable and an empty one both read as empty, so this flag decides between restoring
  // the value and removing it.
  const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
  const QByteArray before = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QFile::encodeName(home.Path()));
  // The folder is asked for while the variable points at the temporary home. The environment is
  // put back before the first check, so a failed check cannot leave it changed.
  const QString player = services.PlayerFolder();
  if (wasSet) {
    qputenv("XDG_DATA_HOME", before);
  } else {
    qunsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(player, home.Path() + QLatin1Char('/') + QCoreApplication::applicationName());
  EXPECT_FALSE(QFileInfo::exists(player)) << "asking for it does not make it";
  EXPECT_EQ(services.DataFolder(), services.ProgramFolder());
}

TEST_F(QtServicesTest, TheBusyCursorShowsOverShownWindowsOnly) {
  // Nothing shown yet, as while the built-in set loads at start-up.
  for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
  // Windows left open by other tests would count as shown, so the check holds only with all of
  // them hidden.
  services.SetBusyCursor(true);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  services.SetBusyCursor(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  QLabel shown(QStringLiteral("x"));
  shown.show();
  services.SetBusyCursor(true);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Qt keeps override cursors on a stack; if this call pushed another, the single call with false
  // would leave the wait cursor up.
  services.SetBusyCursor(true);  // a second "on" stacks nothing
  services.SetBusyCursor(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(QtServicesTest, ProcessEventsRunsWhatIsPending) {
  bool ran = false;
  // A zero timer fires only when events are handled, and no event loop is running here, so ran
  // shows that ProcessEvents() handled it.
  QTimer::singleShot(0, [&] { ran = true; });
  services.ProcessEvents();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace romaflux
