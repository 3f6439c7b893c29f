// Custom mode with 終わったらモード選択に戻る on, with a real keyboard and
// mouse: a damaged set picked is reported and refused, a good one is played,
// and after each game the mode selection window is back with the next course
// set picked.
#include <X11/keysym.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "core/game_state.h"
#include "tests/display/display_fixture.h"
#include "ui/game_windows.h"
#include "ui/operation.h"
#include "ui/option_key.h"
#include "ui/sel_mode.h"

namespace romaflux {
namespace {

using testing::Find;
using testing::WaitUntil;

QString SetText(const QString& title, const QString& keys) {
  return testing::CrLfLines({title, QString(), QStringLiteral("2"), QStringLiteral("1"),
                             QStringLiteral(u"問"), keys, QStringLiteral("2"),
                             QStringLiteral(u"問"), keys});
}

struct ReturnOptionGame : testing::DisplayTest {
  ReturnOptionGame() {
    services.Folder().WriteCp932("Words",
                                 SetText(QStringLiteral(u"組み込み"), QStringLiteral("aka")));
    services.Folder().WriteCp932("01-a.RXW", SetText(QStringLiteral("01"), QStringLiteral("aka")));
    services.Folder().WriteCp932("02-b.RXW", SetText(QStringLiteral("02"), QStringLiteral("ao")));
    services.Folder().WriteCp932(
        "bad.RXW", testing::CrLfLines({QStringLiteral("bad"), QString(), QStringLiteral("two")}));
    services.Folder().Write("Romaflux.ini", "AnySpelling=0\r\nReturnToSelMode=1\r\n");
    services.ShortenCountDown(50);
    windows.ShowModeSelection();
    EXPECT_TRUE(WaitActive(Sel()));
  }
  SelMode& Sel() { return windows.ModeSelection(); }
  QListWidget* List() { return Find<QListWidget>(Sel(), QStringLiteral("QFileList")); }
  QString Selected() {
    const auto items = List()->selectedItems();
    return items.size() == 1 ? items[0]->text() : QString();
  }
  void ClickFile(const char* name) {
    QListWidgetItem* item = List()->findItems(QString::fromLatin1(name), Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr) << name;
    List()->scrollToItem(item);
    const QPoint at = ScreenPoint(*List()->viewport(), List()->visualItemRect(item).center());
    x.Click(at.x(), at.y());
  }
  static QMessageBox* OpenBox() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  }
  // OK, the key settings closed with Enter, the countdown, a give-up, and No
  // to the summary's "再戦しますか？"; run from timers, since every step after
  // OK happens inside a nested event loop.
  void PlayACustomGame() {
    testing::Steps steps;
    steps
        .Then([] { return true; },
              [&] { ClickOn(*Find<QPushButton>(Sel(), QStringLiteral("OKButton"))); })
        .Then([&] { return windows.KeySettings().isActiveWindow(); }, [&] { x.Tap(XK_Return); })
        .Then(
            [&] {
              auto* mouii = Find<QPushButton>(windows.Play(), QStringLiteral("Mouii"));
              return windows.Play().isVisible() && mouii->isEnabled();
            },
            [&] { ClickOn(*Find<QPushButton>(windows.Play(), QStringLiteral("Mouii"))); })
        .Then([] { return OpenBox() != nullptr && OpenBox()->isActiveWindow(); },
              [&] {
                x.Tap(XK_Tab);  // from はい to いいえ
                x.Tap(XK_space);
              });
    steps.Start();
    ASSERT_TRUE(WaitUntil([&] { return steps.Done(); })) << "stopped at step " << steps.Reached();
  }

  testing::DisplayServices services;
  GameState game;
  GameWindows windows{game, services};
};

TEST_F(ReturnOptionGame, ADamagedSetIsRefusedAndEachCourseGameLeadsBackToTheNextSet) {
  auto* modeC = Find<QRadioButton>(Sel(), QStringLiteral("ModeC"));
  ClickOn(*modeC);
  ASSERT_TRUE(WaitUntil([&] { return modeC->isChecked() && List()->isEnabled(); }));

  // The damaged set: its report, Enter, and the window stays with no set.
  QString report;
  testing::Steps dismiss;
  dismiss.Then([] { return OpenBox() != nullptr && OpenBox()->isActiveWindow(); },
               [&] {
                 report = OpenBox()->text();
                 x.Tap(XK_Return);
               });
  dismiss.Start();
  ClickFile("bad.RXW");
  ASSERT_TRUE(WaitUntil([&] { return dismiss.Done() && OpenBox() == nullptr; }));
  EXPECT_TRUE(report.contains(QStringLiteral("bad.RXW"))) << report.toStdString();
  EXPECT_TRUE(Sel().isVisible());
  EXPECT_TRUE(game.Set.QuestionTitle.isEmpty());
  EXPECT_EQ(Selected(), QString());
  EXPECT_EQ(Sel().windowTitle(), QStringLiteral(u"Romaflux - モード選択"));

  ClickFile("01-a.RXW");
  ASSERT_TRUE(WaitUntil([&] { return game.Set.QuestionTitle == QStringLiteral("01"); }));
  PlayACustomGame();
  ASSERT_TRUE(WaitUntil([&] { return Sel().isVisible() && !windows.Play().isVisible(); }));
  ASSERT_TRUE(WaitUntil([&] { return game.Set.QuestionTitle == QStringLiteral("02"); }));
  EXPECT_EQ(Selected(), QStringLiteral("02-b.RXW"));
  EXPECT_TRUE(modeC->isChecked());
  EXPECT_TRUE(Find<QCheckBox>(Sel(), QStringLiteral("ReturnToSelMode"))->isChecked());
  EXPECT_TRUE(WaitActive(Sel()));

  // The second game plays the set picked for it.
  PlayACustomGame();
  ASSERT_TRUE(WaitUntil([&] { return Sel().isVisible() && !windows.Play().isVisible(); }));
  EXPECT_EQ(game.Set.Questions[0].Keys, QStringLiteral("ao"));
  EXPECT_EQ(Selected(), QStringLiteral("02-b.RXW")) << "no course set follows 02 here";
}

}  // namespace
}  // namespace romaflux
