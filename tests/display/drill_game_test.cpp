// The drill reaches the player, with a real keyboard and mouse: a custom set
// is played missing its one kana at every question, on top of a history in
// which that kana was one short of counting; with 終わったらモード選択に戻る
// on, the mode selection window is back with 苦手練習.RXW in its list, which
// loads and plays with its title, its comment naming the missed kana and its
// words; and the game started again on the same folder lists it too.
#include <X11/keysym.h>

#include <set>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "core/game_state.h"
#include "drill/drill.h"
#include "questions/question_loader.h"
#include "tests/display/display_fixture.h"
#include "tests/support/synthetic_history.h"
#include "ui/game_windows.h"
#include "ui/operation.h"
#include "ui/option_key.h"
#include "ui/sel_mode.h"

namespace romaflux {
namespace {

using testing::Find;
using testing::WaitUntil;

const QString kDrill = kDrillFileName.toString();
const QString kFuTitle = QStringLiteral(u"ふの問題");

struct DrillGame : testing::DisplayTest {
  DrillGame() {
    const testing::TempFolder& folder = services.Folder();
    // The drill draws its words from the shipped Words.
    EXPECT_TRUE(QFile::copy(QStringLiteral(ROMAFLUX_DATA_DIR "/Words"),
                            folder.File(QStringLiteral("Words"))));
    // Every question begins with ふ: the wrong key typed first misses it.
    folder.WriteCp932(
        "fu.RXW",
        testing::CrLfLines({kFuTitle, QString(), QStringLiteral("2"), QStringLiteral("1"),
                            QStringLiteral(u"ふね"), QStringLiteral("hune"), QStringLiteral("2"),
                            QStringLiteral(u"ふく"), QStringLiteral("huku")}));
    folder.Write("Romaflux.ini", "AnySpelling=0\r\nReturnToSelMode=1\r\n");
    // Nineteen sessions in which the three units of fu.RXW were typed 14
    // times each, never missed: one short of counting, so the drill can come
    // only from the session played here.
    testing::SyntheticHistory prepared(folder.File(QStringLiteral("History.sqlite")));
    prepared.AddSpread(19, {{QStringLiteral(u"ふ"), 14, 0, 14 * 200},
                            {QStringLiteral(u"ね"), 14, 0, 14 * 200},
                            {QStringLiteral(u"く"), 14, 0, 14 * 200}});
    services.ShortenCountDown(50);
  }
  ~DrillGame() override {
    for (QWidget* widget : QApplication::topLevelWidgets()) widget->hide();
  }

  // A start, or a start again on the same folder: new windows, a new run.
  void StartTheGame() {
    windows.reset();
    game = std::make_unique<GameState>();
    windows = std::make_unique<GameWindows>(*game, services);
    windows->ShowModeSelection();
    EXPECT_TRUE(WaitActive(Sel()));
  }
  SelMode& Sel() { return windows->ModeSelection(); }
  QListWidget* List() { return Find<QListWidget>(Sel(), QStringLiteral("QFileList")); }
  QStringList Listed() {
    QStringList names;
    for (int i = 0; i < List()->count(); ++i) names << List()->item(i)->text();
    return names;
  }
  QString Selected() {
    const auto items = List()->selectedItems();
    return items.size() == 1 ? items[0]->text() : QString();
  }
  static QString Text(const QWidget& window, const char* label) {
    return Find<QLabel>(window, QString::fromLatin1(label))->text();
  }
  void ChooseCustomMode() {
    auto* modeC = Find<QRadioButton>(Sel(), QStringLiteral("ModeC"));
    ClickOn(*modeC);
    ASSERT_TRUE(WaitUntil([&] { return modeC->isChecked() && List()->isEnabled(); }));
  }
  // Clicks the set in the list and waits until it is loaded.
  void PickSet(const QString& name, const QString& title) {
    QListWidgetItem* item = List()->findItems(name, Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr) << name.toStdString();
    List()->scrollToItem(item);
    const QPoint at = ScreenPoint(*List()->viewport(), List()->visualItemRect(item).center());
    x.Click(at.x(), at.y());
    ASSERT_TRUE(WaitUntil([&] { return game->Set.QuestionTitle == title; }))
        << name.toStdString() << " did not load";
  }
  static QMessageBox* OpenBox() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  }
  bool Playing() {
    auto* mouii = Find<QPushButton>(windows->Play(), QStringLiteral("Mouii"));
    return windows->Play().isVisible() && mouii->isEnabled();
  }
  // OK, the key settings closed with Enter, `questions` questions typed by
  // the keyboard, each begun with a wrong key when missFirst, then a
  // give-up and No to "再戦しますか？"; from timers, since every step after
  // OK runs inside a nested event loop. atPlay runs once play has begun.
  void PlayACustomGame(int questions, bool missFirst, const std::function<void()>& atPlay = {}) {
    int correct = 0;
    testing::Steps steps;
    steps
        .Then([] { return true; },
              [&] { ClickOn(*Find<QPushButton>(Sel(), QStringLiteral("OKButton"))); })
        .Then([&] { return windows->KeySettings().isActiveWindow(); }, [&] { x.Tap(XK_Return); })
        .Then([&] { return Playing() && windows->Play().isActiveWindow(); },
              [&] {
                if (atPlay) atPlay();
              });
    for (int i = 0; i < questions; ++i) {
      steps.Then([&] { return game->Counters.CorrectKeys == correct; },
                 [&] {
                   // What is left of the question is all of it here.
                   const QString keys = game->CurrentQuestion.Keys;
                   correct += static_cast<int>(keys.size());
                   if (missFirst) x.Type("q");
                   x.Type(keys.toStdString());
                 });
    }
    steps
        .Then([&] { return game->Counters.CorrectKeys == correct; },
              [&] { ClickOn(*Find<QPushButton>(windows->Play(), QStringLiteral("Mouii"))); })
        .Then([] { return OpenBox() != nullptr && OpenBox()->isActiveWindow(); },
              [&] {
                x.Tap(XK_Tab);  // from はい to いいえ
                x.Tap(XK_space);
              });
    steps.Start();
    ASSERT_TRUE(WaitUntil([&] { return steps.Done(); })) << "stopped at step " << steps.Reached();
    ASSERT_TRUE(WaitUntil([&] { return Sel().isVisible() && !windows->Play().isVisible(); }));
  }

  testing::DisplayServices services;
  std::unique_ptr<GameState> game;
  std::unique_ptr<GameWindows> windows;
};

TEST_F(DrillGame, AKanaMissedInACustomGameIsDrilledFromTheListAfterTheGameAndAfterARestart) {
  StartTheGame();
  ChooseCustomMode();
  EXPECT_EQ(Listed(), QStringList{QStringLiteral("fu.RXW")});
  PickSet(QStringLiteral("fu.RXW"), kFuTitle);
  PlayACustomGame(4, true);

  // ふ: 18 typed, 4 missed; ね and く typed 14 and 2 or more times.
  ASSERT_TRUE(services.Folder().Exists(kDrill)) << "the recorded session wrote no drill";
  const QuestionSet drill = ParseQuestionFile(services.Folder().Read(kDrill), kDrill);
  EXPECT_EQ(drill.QuestionTitle, QStringLiteral(u"苦手練習"));
  EXPECT_TRUE(drill.QuestionComment.startsWith(QStringLiteral(u"ふ")))
      << drill.QuestionComment.toStdString();
  EXPECT_TRUE(drill.QuestionComment.endsWith(QStringLiteral(u" を多めに")));
  std::set<QString> words;
  for (const QuestionEntry& q : drill.Questions) words.insert(q.Word);
  EXPECT_EQ(words.size(), static_cast<std::size_t>(kDrillQuestions));

  // Back at the mode selection window, the drill listed and the played set
  // still picked.
  EXPECT_TRUE(WaitActive(Sel()));
  EXPECT_TRUE(Listed().contains(kDrill)) << Listed().join(' ').toStdString();
  EXPECT_EQ(Selected(), QStringLiteral("fu.RXW"));
  PickSet(kDrill, QStringLiteral(u"苦手練習"));
  EXPECT_EQ(Text(Sel(), "LQTitle"), QStringLiteral(u"苦手練習"));
  EXPECT_EQ(Text(Sel(), "LQComment"), drill.QuestionComment);

  // Played, it shows its words, its title and its comment.
  QString shown;
  QString panels;
  PlayACustomGame(2, false, [&] {
    shown = Text(windows->Play(), "AssignmentWord");
    panels = Text(windows->Play(), "SBarPanel1") + u'|' + Text(windows->Play(), "SBarPanel2");
  });
  EXPECT_TRUE(words.count(shown) == 1) << shown.toStdString() << " is not a word of the drill";
  EXPECT_EQ(panels, QStringLiteral(u"苦手練習|") + drill.QuestionComment);
  EXPECT_EQ(Selected(), kDrill);

  // Started again on the same folder: listed, loaded, shown.
  StartTheGame();
  ChooseCustomMode();
  EXPECT_EQ(Listed(), (QStringList{QStringLiteral("fu.RXW"), kDrill}));
  PickSet(kDrill, QStringLiteral(u"苦手練習"));
  EXPECT_TRUE(Text(Sel(), "LQComment").startsWith(QStringLiteral(u"ふ")))
      << Text(Sel(), "LQComment").toStdString();
  EXPECT_EQ(game->Set.Questions.size(), static_cast<std::size_t>(kDrillQuestions));
}

}  // namespace
}  // namespace romaflux
