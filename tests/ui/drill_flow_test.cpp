// The drill through the game's own windows: a prepared history in a data
// folder of its own, one scripted custom session recorded on top of it, and
// the mode selection window that the return option opens again.
#include <gtest/gtest.h>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/game_state.h"
#include "core/startup.h"
#include "drill/drill.h"
#include "questions/question_loader.h"
#include "tests/support/scripted_services.h"
#include "tests/support/synthetic_history.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/window_fixture.h"
#include "ui/game_windows.h"
#include "ui/operation.h"
#include "ui/option_key.h"
#include "ui/sel_mode.h"

namespace romaflux {
namespace {

const QString kDrill = kDrillFileName.toString();
const QString kHistory = QStringLiteral("History.sqlite");

QString SetOf(const QString& title, const QString& word, const QString& keys) {
  return testing::CrLfLines({title, QString(), QStringLiteral("2"), QStringLiteral("1"), word, keys,
                             QStringLiteral("2"), word, keys});
}

struct DrillRun : testing::WindowTest {
  DrillRun() {
    services.SetProgramFolder(program.Path());
    services.SetDataFolder(data.Path());
    // The drill draws its words from the shipped Words.
    EXPECT_TRUE(QFile::copy(QStringLiteral(ROMAFLUX_DATA_DIR "/Words"),
                            program.File(QStringLiteral("Words"))));
    program.WriteCp932(
        "fu.RXW", SetOf(QStringLiteral(u"ふの問題"), QStringLiteral(u"ふ"), QStringLiteral("hu")));
    data.Write("Romaflux.ini", "AnySpelling=0\r\nReturnToSelMode=1\r\n");
    // Nineteen sessions in which ふ was typed 14 times in all, never
    // missed: one short of counting, so only a session played here can
    // make a drill.
    testing::SyntheticHistory prepared(data.File(kHistory));
    prepared.AddSpread(19, {{QStringLiteral(u"ふ"), 14, 0, 14 * 200}});
  }
  ~DrillRun() override {
    for (QWidget* widget : QApplication::topLevelWidgets()) widget->hide();
  }

  void Start() {
    windows = std::make_unique<GameWindows>(game, services);
    Main(services, windows->Startup());
  }
  SelMode& Sel() { return windows->ModeSelection(); }
  QListWidget* List() { return testing::Find<QListWidget>(Sel(), QStringLiteral("QFileList")); }
  QString Label(const char* name) {
    return testing::Find<QLabel>(Sel(), QString::fromLatin1(name))->text();
  }
  void PickFile(const QString& name) {
    const auto found = List()->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    List()->setCurrentItem(found[0]);
  }
  QString Picked() {
    const auto picked = List()->selectedItems();
    return picked.size() == 1 ? picked.front()->text() : QString();
  }
  QStringList Listed() {
    QStringList names;
    for (int i = 0; i < List()->count(); ++i) names << List()->item(i)->text();
    return names;
  }
  // OK in custom mode, the key settings closed at once.
  void OkThroughTheKeySettings() {
    QTimer::singleShot(0, [&] {
      testing::Find<QPushButton>(windows->KeySettings(), QStringLiteral("CloseOption"))->click();
    });
    testing::Find<QPushButton>(Sel(), QStringLiteral("OKButton"))->click();
  }
  // The countdown, then `questions` questions each begun with a wrong key
  // (while ふ, the first unit of each question of fu.RXW, is wanted) and
  // typed to the end, then the clock runs out; the finish runs in the last
  // tick.
  void PlayMissingTheFirstUnit(int questions) {
    Operation& play = windows->Play();
    auto& countDown = testing::Scripted(play.Engine().CountDown());
    while (countDown.Fire()) {
    }
    for (int i = 0; i < questions; ++i) {
      const QString keys = game.CurrentQuestion.Keys;  // it shrinks as keys are typed
      play.RemoteInput('q');
      for (const QChar key : keys) play.RemoteInput(key.unicode());
    }
    auto& tick = testing::Scripted(play.Engine().GameTimer());
    while (tick.IsRunning()) {
      services.Advance(60);
      tick.Fire();
    }
  }
  void PlayFuToTheSummaryAndBack() {
    testing::Find<QRadioButton>(Sel(), QStringLiteral("ModeC"))->click();
    PickFile(QStringLiteral("fu.RXW"));
    OkThroughTheKeySettings();
    services.Answer(MsgAnswer::No);  // "再戦しますか？": back to the mode selection
    PlayMissingTheFirstUnit(4);
    QCoreApplication::processEvents();  // what the window does once the play window closed
  }

  testing::TempFolder program;
  testing::TempFolder data;
  testing::ScriptedServices services;
  GameState game;
  std::unique_ptr<GameWindows> windows;
};

TEST_F(DrillRun, ARecordedSessionWritesTheDrillIntoTheDataFolderAndTheListOpenedAgainShowsIt) {
  Start();
  EXPECT_FALSE(data.Exists(kDrill));
  PlayFuToTheSummaryAndBack();
  ASSERT_EQ(testing::OpenWindows(), std::vector<std::string>{"SelMode"});

  // ふ: 18 typed, 4 missed, the one unit that counts.
  ASSERT_TRUE(data.Exists(kDrill)) << "the session's recording wrote no drill";
  EXPECT_FALSE(program.Exists(kDrill)) << "the game writes only into the data folder";
  const QuestionSet drill = ParseQuestionFile(data.Read(kDrill), kDrill);
  EXPECT_EQ(drill.QuestionTitle, QStringLiteral(u"苦手練習"));
  EXPECT_EQ(drill.QuestionComment, QStringLiteral(u"ふ を多めに"));
  EXPECT_EQ(drill.Questions.size(), static_cast<std::size_t>(kDrillQuestions));
  for (const testing::AskedMessage& asked : services.Asked()) {
    EXPECT_TRUE(asked.text.startsWith(QStringLiteral(u"終了です"))) << asked.text.toStdString();
  }

  // Listed beside the played set, which is still the picked and loaded one.
  EXPECT_EQ(Listed(), (QStringList{QStringLiteral("fu.RXW"), kDrill}));
  EXPECT_EQ(Picked(), QStringLiteral("fu.RXW"));
  EXPECT_EQ(Label("LQTitle"), QStringLiteral(u"ふの問題"));

  // Picked, it loads as any set.
  PickFile(kDrill);
  EXPECT_EQ(Label("LQTitle"), QStringLiteral(u"苦手練習"));
  EXPECT_EQ(Label("LQComment"), QStringLiteral(u"ふ を多めに"));
  ASSERT_EQ(game.Set.Questions.size(), drill.Questions.size());
  for (std::size_t i = 0; i < drill.Questions.size(); ++i) {
    EXPECT_EQ(game.Set.Questions[i].Word, drill.Questions[i].Word);
  }
}

TEST_F(DrillRun, ThePlayedDrillRewrittenByItsOwnSessionIsTheOneShownAndPlayedNext) {
  Start();
  PlayFuToTheSummaryAndBack();
  PickFile(kDrill);
  const std::string played = data.Read(kDrill);
  ASSERT_EQ(game.Set.QuestionComment, QStringLiteral(u"ふ を多めに"));

  OkThroughTheKeySettings();
  services.Answer(MsgAnswer::No);
  PlayMissingTheFirstUnit(3);
  QCoreApplication::processEvents();
  ASSERT_EQ(testing::OpenWindows(), std::vector<std::string>{"SelMode"});
  const std::string rewritten = data.Read(kDrill);
  ASSERT_NE(rewritten, played) << "the session drew no new words";

  const QuestionSet now = ParseQuestionFile(rewritten, kDrill);
  EXPECT_EQ(Picked(), kDrill);
  EXPECT_EQ(Label("LQComment"), now.QuestionComment);
  ASSERT_EQ(game.Set.Questions.size(), now.Questions.size());
  for (std::size_t i = 0; i < now.Questions.size(); ++i) {
    EXPECT_EQ(game.Set.Questions[i].Word, now.Questions[i].Word) << i;
  }
}

TEST_F(DrillRun, TheListOpenedAgainHoldsSetsWrittenDuringTheGameAndKeepsThePickedOneInView) {
  Start();
  // Written while the summary's question is open: sets of the player's, and
  // enough of them before fu.RXW that it is far down the four-row list.
  services.WhileBoxOpen([&] {
    for (int i = 0; i < 9; ++i) {
      data.WriteCp932(
          QStringLiteral("a%1.RXW").arg(i),
          SetOf(QStringLiteral("a%1").arg(i), QStringLiteral(u"あ"), QStringLiteral("a")));
    }
  });
  PlayFuToTheSummaryAndBack();
  ASSERT_EQ(testing::OpenWindows(), std::vector<std::string>{"SelMode"});
  const QStringList listed = Listed();
  EXPECT_EQ(listed.size(), 11) << listed.join(' ').toStdString();
  EXPECT_TRUE(listed.contains(QStringLiteral("a8.RXW")));
  EXPECT_TRUE(listed.contains(kDrill));

  EXPECT_EQ(Picked(), QStringLiteral("fu.RXW"));
  ASSERT_NE(List()->currentItem(), nullptr);
  EXPECT_EQ(List()->currentItem()->text(), QStringLiteral("fu.RXW"));
  EXPECT_TRUE(List()->viewport()->rect().contains(List()->visualItemRect(List()->currentItem())))
      << "the picked set is out of view";
  EXPECT_EQ(Label("LQTitle"), QStringLiteral(u"ふの問題"));
  EXPECT_EQ(game.Set.QuestionTitle, QStringLiteral(u"ふの問題"));

  // The next OK plays it again, without picking anything.
  OkThroughTheKeySettings();
  EXPECT_EQ(game.Set.Questions[0].Word, QStringLiteral(u"ふ"));
  EXPECT_TRUE(windows->Play().isVisible());
}

}  // namespace
}  // namespace romaflux
