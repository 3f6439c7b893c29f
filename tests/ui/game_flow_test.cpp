// Whole runs through the real windows: the program folder is a temporary
// folder, message boxes are scripted, and sessions are played through the
// play window's engine on scripted timers and clock.
#include "ui/game_windows.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

#include "core/game_state.h"
#include "ranking/ranking_files.h"
#include "tests/support/game_folder_checks.h"
#include "tests/support/scripted_services.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/window_fixture.h"
#include "ui/end_dialog.h"
#include "ui/key_assister.h"
#include "ui/look.h"
#include "ui/operation.h"
#include "ui/option_key.h"
#include "ui/option_set.h"
#include "ui/sel_mode.h"

namespace romaflux {
namespace {

const QString kRankingQuestion = QStringLiteral(u"ランキングの問題");

struct GameRun : testing::WindowTest {
  GameRun() {
    services.SetProgramFolder(folder.Path());
    folder.WriteCp932(
        "Words",
        testing::CrLfLines({kRankingQuestion, QStringLiteral(u"組み込み"), QStringLiteral("2"),
                            QStringLiteral("1"), QStringLiteral(u"あか"), QStringLiteral("aka"),
                            QStringLiteral("2"), QStringLiteral(u"あお"), QStringLiteral("ao")}));
    folder.WriteCp932(
        "A.RXW", testing::CrLfLines(
                     {QStringLiteral(u"しおの問題"), QStringLiteral(u"自作"), QStringLiteral("2"),
                      QStringLiteral("1"), QStringLiteral(u"し"), QStringLiteral("si"),
                      QStringLiteral("2"), QStringLiteral(u"しお"), QStringLiteral("sio")}));
    folder.WriteCp932(
        "b.rxw",
        testing::CrLfLines({QString(), QStringLiteral(u"題なし"), QStringLiteral("2"),
                            QStringLiteral("1"), QStringLiteral(u"あ"), QStringLiteral("a"),
                            QStringLiteral("2"), QStringLiteral(u"い"), QStringLiteral("i")}));
    folder.Write(".hidden.RXW", "x");
    folder.Write("notes.txt", "x");
    QDir(folder.Path()).mkdir("folder.RXW");
  }
  ~GameRun() override {
    for (QWidget* widget : QApplication::topLevelWidgets()) widget->hide();
  }

  void Start() {
    windows = std::make_unique<GameWindows>(game, services);
    Main(services, windows->Startup());
  }
  SelMode& Sel() { return windows->ModeSelection(); }
  template <typename Control>
  Control* In(QWidget& window, const char* name) {
    return testing::Find<Control>(window, QString::fromLatin1(name));
  }
  void Click(QWidget& window, const char* name) {
    testing::Find<QAbstractButton>(window, QString::fromLatin1(name))->click();
  }
  void PickFile(const char* name) {
    auto* list = In<QListWidget>(Sel(), "QFileList");
    const auto found = list->findItems(QString::fromLatin1(name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    list->setCurrentItem(found[0]);
  }
  // Counts the countdown down, types `keys` correct keys, then lets the
  // clock run out; the finish runs inside the last tick.
  void PlaySession(int keys) {
    Operation& play = windows->Play();
    auto& countDown = testing::Scripted(play.Engine().CountDown());
    while (countDown.Fire()) {
    }
    for (int i = 0; i < keys; ++i) play.RemoteInput(game.CurrentQuestion.Keys.front().unicode());
    auto& tick = testing::Scripted(play.Engine().GameTimer());
    while (tick.IsRunning()) {
      services.Advance(60);
      tick.Fire();
    }
  }
  std::string RankingFiles() const {
    return folder.Read("RX1.LK") + folder.Read("RX2.LK") + folder.Read("RX3.LK");
  }
  bool WasAsked(const QString& text) const {
    for (const auto& asked : services.Asked()) {
      if (asked.text == text) return true;
    }
    return false;
  }

  testing::TempFolder folder;
  testing::ScriptedServices services;
  GameState game;
  std::unique_ptr<GameWindows> windows;
};

using Windows = std::vector<std::string>;
const QString kSaveQuestion = QStringLiteral(u"ランキングを記録しますか？");

TEST_F(GameRun, OpensOnTheModeSelectionWithTheBuiltInSetAndTheRXWFiles) {
  Start();
  EXPECT_EQ(testing::OpenWindows(), Windows{"SelMode"});
  EXPECT_EQ(Sel().windowTitle(), QStringLiteral(u"Romaflux - モード選択"));
  EXPECT_EQ(In<QLabel>(Sel(), "LQTitle")->text(), kRankingQuestion);
  EXPECT_EQ(In<QLabel>(Sel(), "LQComment")->text(), QStringLiteral(u"組み込み"));
  auto* list = In<QListWidget>(Sel(), "QFileList");
  EXPECT_FALSE(list->isEnabled());
  QStringList names;
  for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
  EXPECT_EQ(names, (QStringList{QStringLiteral("A.RXW"), QStringLiteral("b.rxw")}));
  EXPECT_EQ(game.Ranking[0].Name, QStringLiteral("No Entry")) << "the ranking is loaded";
  EXPECT_EQ(folder.Read("Keys.RXC").size(), 0u) << "start-up creates the empty record";
}

TEST_F(GameRun, ARankingGameTakesFirstPlaceIsSavedAndLeadsBackToTheStartOptions) {
  Start();
  Click(Sel(), "OKButton");
  EXPECT_EQ(testing::OpenWindows(), Windows{"OptionSet"});
  EXPECT_EQ(game.CustomMode, kFalse);

  OptionSet& options = windows->StartOptions();
  In<QLineEdit>(options, "NameIn")->setText(QStringLiteral(u"たろう"));
  Click(options, "StartGame");
  EXPECT_EQ(testing::OpenWindows(), Windows{"Operation"});

  PlaySession(6);
  EXPECT_EQ(testing::OpenWindows(), Windows{"EndDialog"});
  EndDialog& result = windows->Result();
  EXPECT_EQ(result.RankPlace(), 1);
  // A window tied to the one it followed would not count as the program's
  // last window, and closing it would leave the program running.
  ASSERT_NE(result.windowHandle(), nullptr);
  EXPECT_EQ(result.windowHandle()->transientParent(), nullptr);
  EXPECT_TRUE(result.testAttribute(Qt::WA_QuitOnClose));
  EXPECT_EQ(In<QLabel>(result, "LankN(0)")->text(), QStringLiteral(u"たろう"));

  services.Answer(MsgAnswer::Yes);
  Click(result, "ReBattle");
  GameState stored;
  LoadRanking(stored, folder.Path());
  EXPECT_EQ(stored.Ranking[0].Name, QStringLiteral(u"たろう"));
  EXPECT_GT(stored.Ranking[0].Score, 0);
  EXPECT_EQ(stored.Ranking[1].Name, QStringLiteral("No Entry"));

  EXPECT_EQ(testing::OpenWindows(), Windows{"OptionSet"});
  EXPECT_EQ(In<QLineEdit>(options, "NameIn")->text(), QStringLiteral(u"たろう"));
  EXPECT_EQ(In<QLabel>(options, "LankN(0)")->text(), QStringLiteral(u"たろう"));
  EXPECT_EQ(game.Counters.Score, 0.0f);
  EXPECT_EQ(game.Counters.MaxCombo, 0);

  // The name is kept, so Start begins the next game at once.
  const auto asked = services.Asked().size();
  Click(options, "StartGame");
  EXPECT_EQ(services.Asked().size(), asked);
  EXPECT_EQ(testing::OpenWindows(), Windows{"Operation"});
}

TEST_F(GameRun, EachWindowOpensAtItsOwnScreenPlace) {
  // The mode selection window is placed by its outer corner, the start
  // options and result windows by the corner of their client area.
  const auto twips = [](int left, int top) {
    return QPoint(TwipsToPixelsX(left), TwipsToPixelsY(top));
  };
  Start();
  EXPECT_EQ(Sel().frameGeometry().topLeft(), twips(2760, 3750));
  Click(Sel(), "OKButton");
  OptionSet& options = windows->StartOptions();
  EXPECT_EQ(options.geometry().topLeft(), twips(4410, 5430));
  In<QLineEdit>(options, "NameIn")->setText(QStringLiteral("P"));
  Click(options, "StartGame");
  PlaySession(2);
  EndDialog& result = windows->Result();
  ASSERT_TRUE(result.isVisible());
  EXPECT_EQ(result.geometry().topLeft(), twips(45, 330));
  ASSERT_NE(result.frameGeometry().topLeft(), result.geometry().topLeft())
      << "the platform must draw a frame for this test to tell the corners apart";
}

TEST_F(GameRun, AResultThatDoesNotPlaceQuitsWithoutAQuestionAndLeavesTheFilesAlone) {
  game.Ranking = {RankEntry{QStringLiteral("A"), 900, 9}, RankEntry{QStringLiteral("B"), 800, 8},
                  RankEntry{QStringLiteral("C"), 700, 7}};
  SaveRanking(game, folder.Path());
  const std::string before = RankingFiles();
  Start();
  Click(Sel(), "OKButton");
  windows->StartOptions().SetNameText(QStringLiteral("P"));
  Click(windows->StartOptions(), "StartGame");
  PlaySession(2);
  EXPECT_EQ(windows->Result().RankPlace(), 0);
  EXPECT_THROW(Click(windows->Result(), "QuitGame"), testing::ProgramEnded);
  EXPECT_FALSE(WasAsked(kSaveQuestion));
  EXPECT_EQ(RankingFiles(), before);
}

TEST_F(GameRun, APlacedResultClosedFromTheTitleBarWithNoKeepsTheFilesAndEndsTheRun) {
  Start();
  const std::string before = RankingFiles();
  Click(Sel(), "OKButton");
  windows->StartOptions().SetNameText(QStringLiteral("P"));
  Click(windows->StartOptions(), "StartGame");
  PlaySession(3);
  ASSERT_EQ(windows->Result().RankPlace(), 1);
  services.Answer(MsgAnswer::No);
  windows->Result().close();
  EXPECT_TRUE(WasAsked(kSaveQuestion));
  EXPECT_EQ(RankingFiles(), before);
  EXPECT_TRUE(testing::OpenWindows().empty()) << "the last window closed: the program ends";
}

TEST_F(GameRun, ACustomGameSavesTheKeySettingsPlaysTheSummaryAndARetry) {
  Start();
  Click(Sel(), "UseKeyAssist");
  EXPECT_EQ(game.KeyAssistOn, kTrue);
  Click(Sel(), "ModeC");
  EXPECT_TRUE(In<QListWidget>(Sel(), "QFileList")->isEnabled());
  EXPECT_EQ(In<QLabel>(Sel(), "LQTitle")->text(), QStringLiteral(u"(ファイルを選択してください)"));
  EXPECT_TRUE(In<QLabel>(Sel(), "LQComment")->text().isEmpty());
  PickFile("A.RXW");
  EXPECT_EQ(In<QLabel>(Sel(), "LQTitle")->text(), QStringLiteral(u"しおの問題"));
  EXPECT_EQ(Sel().windowTitle(), QStringLiteral(u"Romaflux - モード選択"));

  // The key settings open modally before the play window.
  bool keySettingsWereOpen = false;
  QTimer::singleShot(0, [&] {
    OptionKey& keys = windows->KeySettings();
    keySettingsWereOpen = keys.isVisible() && testing::OpenWindows().size() == 2;
    Click(keys, "Shi");
    Click(keys, "CloseOption");
  });
  Click(Sel(), "OKButton");
  EXPECT_TRUE(keySettingsWereOpen);
  EXPECT_EQ(game.CustomMode, kTrue);
  const std::string record = folder.Read("Keys.RXC");
  EXPECT_EQ(record, std::string("\xFF\xFF") + std::string(42, '\0'));
  EXPECT_EQ(game.Set.Questions[0].Keys, QStringLiteral("shi"));
  EXPECT_EQ(testing::OpenWindows(), (Windows{"KeyAssister", "Operation"}));

  services.Answer(MsgAnswer::Yes);  // the summary: play again
  PlaySession(4);
  EXPECT_EQ(testing::OpenWindows(), (Windows{"KeyAssister", "Operation"}));
  EXPECT_EQ(game.Counters.TicksLeft, 2400);
  EXPECT_EQ(game.Counters.Score, 0.0f);

  services.Answer(MsgAnswer::No);  // the summary again: the run ends
  EXPECT_THROW(PlaySession(1), testing::ProgramEnded);
  EXPECT_FALSE(WasAsked(kSaveQuestion));
}

TEST_F(GameRun, CustomModeWithoutAChosenSetAnswersWithTheNoSetMessage) {
  const QString noSet =
      QStringLiteral(u"問題セットを選択するか、ランキングモードを選択してください");
  Start();
  Click(Sel(), "ModeC");
  Click(Sel(), "OKButton");
  PickFile("b.rxw");  // loads, but its title line is empty
  Click(Sel(), "OKButton");
  ASSERT_EQ(services.Asked().size(), 2u);
  for (const auto& asked : services.Asked()) {
    EXPECT_EQ(asked.text, noSet);
    EXPECT_EQ(asked.icon, MsgIcon::None);
    EXPECT_EQ(asked.buttons, MsgButtons::Ok);
  }
  EXPECT_EQ(testing::OpenWindows(), Windows{"SelMode"});
  EXPECT_EQ(game.CustomMode, kFalse);
}

TEST_F(GameRun, RankingModeAfterACustomPickReloadsTheBuiltInSet) {
  Start();
  Click(Sel(), "ModeC");
  PickFile("A.RXW");
  ASSERT_EQ(game.Set.Questions[0].Keys, QStringLiteral("si"));
  Click(Sel(), "ModeL");
  EXPECT_FALSE(In<QListWidget>(Sel(), "QFileList")->isEnabled());
  EXPECT_EQ(In<QLabel>(Sel(), "LQTitle")->text(), kRankingQuestion);
  EXPECT_EQ(game.Set.QuestionTitle, kRankingQuestion);
  EXPECT_EQ(game.Set.Questions[0].Keys, QStringLiteral("aka"));
  Click(Sel(), "OKButton");
  EXPECT_EQ(testing::OpenWindows(), Windows{"OptionSet"});
  EXPECT_EQ(game.CustomMode, kFalse);
}

TEST_F(GameRun, PickingTheSameFileAgainAfterModeLLoadsIt) {
  Start();
  Click(Sel(), "ModeC");
  PickFile("A.RXW");
  Click(Sel(), "ModeL");
  Click(Sel(), "ModeC");
  PickFile("A.RXW");
  EXPECT_EQ(game.Set.QuestionTitle, QStringLiteral(u"しおの問題"));
}

TEST_F(GameRun, QuitButtonEndsTheProgramAtOnce) {
  Start();
  EXPECT_THROW(Click(Sel(), "QuitButton"), testing::ProgramEnded);
  EXPECT_TRUE(services.Asked().empty());
}

TEST_F(GameRun, StartWithAnEmptyNameWarnsAndNoGameStarts) {
  Start();
  Click(Sel(), "OKButton");
  Click(windows->StartOptions(), "StartGame");
  ASSERT_EQ(services.Asked().size(), 1u);
  EXPECT_EQ(services.Asked()[0].text, QStringLiteral(u"名前を入力してください"));
  EXPECT_EQ(testing::OpenWindows(), Windows{"OptionSet"});
}

// An installed game whose program folder the player cannot write: the game's
// own files go to the player's data folder, the sets come from both.
struct GameRunWithOwnFolder : GameRun {
  GameRunWithOwnFolder() {
    services.SetDataFolder(own.Path());
    programBefore = Entries(folder.Path());
    own.WriteCp932(
        "A.RXW",
        testing::CrLfLines({QStringLiteral(u"自分の問題"), QString(), QStringLiteral("2"),
                            QStringLiteral("1"), QStringLiteral(u"か"), QStringLiteral("ka"),
                            QStringLiteral("2"), QStringLiteral(u"こ"), QStringLiteral("ko")}));
    own.WriteCp932(
        "Mine.RXW",
        testing::CrLfLines({QStringLiteral(u"追加"), QString(), QStringLiteral("2"),
                            QStringLiteral("1"), QStringLiteral(u"き"), QStringLiteral("ki"),
                            QStringLiteral("2"), QStringLiteral(u"く"), QStringLiteral("ku")}));
    own.Write("ignored.txt", "x");
  }
  static QStringList Entries(const QString& path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
  QStringList ListedNames() {
    auto* list = In<QListWidget>(Sel(), "QFileList");
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
  }

  testing::TempFolder own;
  QStringList programBefore;
};

TEST_F(GameRunWithOwnFolder, FirstRunCreatesTheFilesInTheOwnFolderAndNothingInTheProgramFolder) {
  Start();
  for (const auto& [name, bytes] : testing::FirstRunFiles()) {
    EXPECT_EQ(own.Read(name), bytes) << name.toStdString();
  }
  EXPECT_TRUE(own.Exists("Keys.RXC"));
  EXPECT_EQ(Entries(folder.Path()), programBefore);
}

TEST_F(GameRunWithOwnFolder, ARankingIsReadFromAndSavedToTheOwnFolder) {
  GameState stored;
  stored.Ranking = {RankEntry{QStringLiteral("A"), 5, 1}, RankEntry{QStringLiteral("B"), 4, 1},
                    RankEntry{QStringLiteral("C"), 3, 1}};
  SaveRanking(stored, own.Path());
  Start();
  EXPECT_EQ(game.Ranking[0].Name, QStringLiteral("A"));
  Click(Sel(), "OKButton");
  windows->StartOptions().SetNameText(QStringLiteral(u"はなこ"));
  Click(windows->StartOptions(), "StartGame");
  PlaySession(6);
  ASSERT_EQ(windows->Result().RankPlace(), 1);
  services.Answer(MsgAnswer::Yes);
  Click(windows->Result(), "ReBattle");

  LoadRanking(stored, own.Path());
  EXPECT_EQ(stored.Ranking[0].Name, QStringLiteral(u"はなこ"));
  EXPECT_EQ(own.Read("RX2.LK"), std::string("A\r\n 5 \r\n 1 \r\n"));
  EXPECT_EQ(own.Read("RX3.LK"), std::string("B\r\n 4 \r\n 1 \r\n"));
  EXPECT_EQ(Entries(folder.Path()), programBefore);
}

TEST_F(GameRunWithOwnFolder, KeySettingsAreSavedInTheOwnFolder) {
  Start();
  Click(Sel(), "ModeC");
  PickFile("Mine.RXW");
  QTimer::singleShot(0, [&] {
    Click(windows->KeySettings(), "Tsu");
    Click(windows->KeySettings(), "CloseOption");
  });
  Click(Sel(), "OKButton");
  std::string record(44, '\0');
  record[34] = record[35] = '\xFF';
  EXPECT_EQ(own.Read("Keys.RXC"), record);
  EXPECT_EQ(Entries(folder.Path()), programBefore);
}

TEST_F(GameRunWithOwnFolder, TheFileListShowsBothFoldersAndTheOwnCopyOfANameWins) {
  Start();
  EXPECT_EQ(ListedNames(), (QStringList{QStringLiteral("A.RXW"), QStringLiteral("b.rxw"),
                                        QStringLiteral("Mine.RXW")}));
  Click(Sel(), "ModeC");
  PickFile("A.RXW");
  EXPECT_EQ(game.Set.QuestionTitle, QStringLiteral(u"自分の問題"));
  PickFile("b.rxw");
  EXPECT_EQ(game.Set.QuestionComment, QStringLiteral(u"題なし"));
  PickFile("Mine.RXW");
  EXPECT_EQ(game.Set.QuestionTitle, QStringLiteral(u"追加"));
}

}  // namespace
}  // namespace romaflux
