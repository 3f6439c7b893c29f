// Whole runs through the real windows: the program folder is a temporary
// folder, message boxes are scripted, and sessions are played through the
// play window's engine on scripted timers and clock.
#include "ui/game_windows.h"

#include <cstdlib>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "core/errors.h"
#include "core/game_state.h"
#include "core/startup.h"
#include "prefs/game_settings.h"
#include "ranking/ranking_files.h"
#include "tests/support/game_folder_checks.h"
#include "tests/support/scripted_services.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/window_fixture.h"
#include "ui/end_dialog.h"
#include "ui/help_window.h"
#include "ui/key_assister.h"
#include "ui/look.h"
#include "ui/operation.h"
#include "ui/option_key.h"
#include "ui/option_set.h"
#include "ui/sel_mode.h"

namespace romaflux {
namespace {

// Plays whole games through the real windows: mode selection, then the start options or the key
// settings, the play window, and the result window or the summary box. GameRun fills a temporary
// program folder, Start builds the windows and hands their start-up to Main, and the tests go on
// by clicking controls found by object name. A message box takes its answer from the scripted
// services, so Answer must come before the action that opens the box. The program's end arrives as
// a ProgramEnded exception. Later fixtures add a separate data folder and the option to return to
// the mode selection.
const QString kRankingQuestion = QStringLiteral(u"ランキングの問題");

struct GameRun : testing::WindowTest {
  GameRun() {
    services.SetProgramFolder(folder.Path());
    // The built-in set, loaded for ranking mode. Its title is what tests compare to see that this
    // set is the one in use.
    folder.WriteCp932(
        "Words",
        testing::CrLfLines({kRankingQuestion, QStringLiteral(u"組み込み"), QStringLiteral("2"),
                            QStringLiteral("1"), QStringLiteral(u"あか"), QStringLiteral("aka"),
                            QStringLiteral("2"), QStringLiteral(u"あお"), QStringLiteral("ao")}));
    // し is spelled "si" here on purpose: the custom game test switches the key settings to "shi"
    // and looks for the change in this question.
    folder.WriteCp932(
        "A.RXW", testing::CrLfLines(
                     {QStringLiteral(u"しおの問題"), QStringLiteral(u"自作"), QStringLiteral("2"),
                      QStringLiteral("1"), QStringLiteral(u"し"), QStringLiteral("si"),
                      QStringLiteral("2"), QStringLiteral(u"しお"), QStringLiteral("sio")}));
    // Two special cases in one file: the extension is in lower case and must still be listed, and
    // the title line is empty, which makes the set load but count as not chosen.
    folder.WriteCp932(
        "b.rxw",
        testing::CrLfLines({QString(), QStringLiteral(u"題なし"), QStringLiteral("2"),
                            QStringLiteral("1"), QStringLiteral(u"あ"), QStringLiteral("a"),
                            QStringLiteral("2"), QStringLiteral(u"い"), QStringLiteral("i")}));
    // Three entries the file list must leave out: a hidden file, a file with another extension,
    // and a folder named like a set.
    folder.Write(".hidden.RXW", "x");
    folder.Write("notes.txt", "x");
    QDir(folder.Path()).mkdir("folder.RXW");
  }
  // Windows are hidden, not closed, because closing one can ask a question or end the program.
  // This happens before the members they use are destroyed.
  ~GameRun() override {
    for (QWidget* widget : QApplication::topLevelWidgets()) widget->hide();
  }

  // Not part of the constructor, so that a test can first prepare files, such as a stored ranking,
  // for start-up to read.
  void Start() {
    windows = std::make_unique<GameWindows>(game, services);
    Main(services, windows->Startup());
    // A first run greets the player over the mode selection window; these
    // runs are about what follows (the welcome is tested on its own), and
    // hidden unanswered it leaves the settings file as it was.
    windows->Welcome().hide();
  }
  SelMode& Sel() { return windows->ModeSelection(); }
  template <typename Control>
  Control* In(QWidget& window, const char* name) {
    return testing::Find<Control>(window, QString::fromLatin1(name));
  }
  // Takes push buttons, radio buttons and check boxes alike. click() runs the handlers before it
  // returns, so a ProgramEnded thrown in one reaches the test.
  void Click(QWidget& window, const char* name) {
    testing::Find<QAbstractButton>(window, QString::fromLatin1(name))->click();
  }
  void PickFile(const char* name) {
    auto* list = In<QListWidget>(Sel(), "QFileList");
    const auto found = list->findItems(QString::fromLatin1(name), Qt::MatchExactly);
    // A failed ASSERT leaves only this helper, and the calling test goes on. Exactly one match
    // also shows that a name is not listed twice.
    ASSERT_EQ(found.size(), 1);
    list->setCurrentItem(found[0]);
  }
  // Counts the countdown down, types `keys` correct keys, then lets the
  // clock run out; the finish runs inside the last tick.
  void PlaySession(int keys) {
    // Answers to boxes that open at the finish must be set before this call, because the finish
    // runs inside it.
    Operation& play = windows->Play();
    auto& countDown = testing::Scripted(play.Engine().CountDown());
    while (countDown.Fire()) {
    }
    // The next key is read again on each pass because Keys shrinks as it is typed: for "aka" the
    // front is a, then k, then a.
    for (int i = 0; i < keys; ++i) play.RemoteInput(game.CurrentQuestion.Keys.front().unicode());
    auto& tick = testing::Scripted(play.Engine().GameTimer());
    while (tick.IsRunning()) {
      // The clock moves before the tick fires, so each tick finds time gone by. The loop ends when
      // the finish stops the timer.
      services.Advance(60);
      tick.Fire();
    }
  }
  // The three places joined into one string, so that one comparison shows whether any of the files
  // changed.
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
  // Declared after the game state and the services, which it is built on, so it is destroyed
  // before them.
  std::unique_ptr<GameWindows> windows;
};

using Windows = std::vector<std::string>;
// Asked only when a result took a place in the ranking.
const QString kSaveQuestion = QStringLiteral(u"ランキングを記録しますか？");

TEST_F(GameRun, OpensOnTheModeSelectionWithTheBuiltInSetAndTheRXWFiles) {
  Start();
  EXPECT_EQ(testing::OpenWindows(), Windows{"SelMode"});
  EXPECT_EQ(Sel().windowTitle(), QStringLiteral(u"Romaflux - モード選択"));
  EXPECT_EQ(In<QLabel>(Sel(), "LQTitle")->text(), kRankingQuestion);
  EXPECT_EQ(In<QLabel>(Sel(), "LQComment")->text(), QStringLiteral(u"組み込み"));
  auto* list = In<QListWidget>(Sel(), "QFileList");
  // The window opens in ranking mode, where the list is filled but cannot be used.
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

  // Six correct keys are enough for first place, as the table holds only "No Entry" places.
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

  // The question opens inside the click on the next line, so the answer has to be waiting by then.
  services.Answer(MsgAnswer::Yes);
  Click(result, "ReBattle");
  // A fresh state filled from the folder shows what was really stored, apart from the game's own
  // table in memory.
  GameState stored;
  LoadRanking(stored, folder.Path());
  EXPECT_EQ(stored.Ranking[0].Name, QStringLiteral(u"たろう"));
  EXPECT_GT(stored.Ranking[0].Score, 0);
  EXPECT_EQ(stored.Ranking[1].Name, QStringLiteral("No Entry"));

  EXPECT_EQ(testing::OpenWindows(), Windows{"OptionSet"});
  EXPECT_EQ(In<QLineEdit>(options, "NameIn")->text(), QStringLiteral(u"たろう"));
  EXPECT_EQ(In<QLabel>(options, "LankN(0)")->text(), QStringLiteral(u"たろう"));
  // The counters are already back at zero here, before the next game is started.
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
  // options window by the corner of its client area; the result window is
  // centred on the screen.
  const auto twips = [](int left, int top) {
    return QPoint(TwipsToPixelsX(left), TwipsToPixelsY(top));
  };
  Start();
  // frameGeometry includes the title bar and borders, while geometry is the client area alone; the
  // start options window below is checked by the latter.
  EXPECT_EQ(Sel().frameGeometry().topLeft(), twips(2760, 3750));
  Click(Sel(), "OKButton");
  OptionSet& options = windows->StartOptions();
  EXPECT_EQ(options.geometry().topLeft(), twips(4410, 5430));
  In<QLineEdit>(options, "NameIn")->setText(QStringLiteral("P"));
  Click(options, "StartGame");
  PlaySession(2);
  EndDialog& result = windows->Result();
  ASSERT_TRUE(result.isVisible());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // One pixel either way is allowed, since a window cannot sit exactly in the middle when the
  // sizes differ by an odd number.
  EXPECT_LE(std::abs(result.frameGeometry().center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(result.frameGeometry().center().y() - screen.center().y()), 1);
  ASSERT_NE(result.frameGeometry().topLeft(), result.geometry().topLeft())
      << "the platform must draw a frame for this test to tell the corners apart";
}

TEST_F(GameRun, AResultThatDoesNotPlaceQuitsWithoutAQuestionAndLeavesTheFilesAlone) {
  game.Ranking = {RankEntry{QStringLiteral("A"), 900, 9}, RankEntry{QStringLiteral("B"), 800, 8},
                  RankEntry{QStringLiteral("C"), 700, 7}};
  // Saved before Start, which loads the table from the folder. With 700 as the lowest score, a
  // session of two keys stays below third place.
  SaveRanking(game, folder.Path());
  const std::string before = RankingFiles();
  Start();
  Click(Sel(), "OKButton");
  windows->StartOptions().SetNameText(QStringLiteral("P"));
  Click(windows->StartOptions(), "StartGame");
  PlaySession(2);
  EXPECT_EQ(windows->Result().RankPlace(), 0);
  // The services throw ProgramEnded where the real program would end, so the checks below still
  // run.
  EXPECT_THROW(Click(windows->Result(), "QuitGame"), testing::ProgramEnded);
  EXPECT_FALSE(WasAsked(kSaveQuestion));
  EXPECT_EQ(RankingFiles(), before);
}

TEST_F(GameRun, APlacedResultClosedFromTheTitleBarWithNoKeepsTheFilesAndEndsTheRun) {
  Start();
  // Read after Start, because a first run creates the ranking files itself.
  const std::string before = RankingFiles();
  Click(Sel(), "OKButton");
  windows->StartOptions().SetNameText(QStringLiteral("P"));
  Click(windows->StartOptions(), "StartGame");
  PlaySession(3);
  ASSERT_EQ(windows->Result().RankPlace(), 1);
  services.Answer(MsgAnswer::No);
  // Closing by the title bar asks the same question as the buttons do. No keeps the new entry out
  // of the files.
  windows->Result().close();
  EXPECT_TRUE(WasAsked(kSaveQuestion));
  EXPECT_EQ(RankingFiles(), before);
  EXPECT_TRUE(testing::OpenWindows().empty()) << "the last window closed: the program ends";
}

TEST_F(GameRun, ACustomGameSavesTheKeySettingsPlaysTheSummaryAndARetry) {
  Start();
  Click(Sel(), "UseKeyAssist");
  EXPECT_TRUE(game.Settings.KeyAssistOn);
  Click(Sel(), "ModeC");
  EXPECT_TRUE(In<QListWidget>(Sel(), "QFileList")->isEnabled());
  // Changing to custom mode drops the built-in set's title until a file is picked.
  EXPECT_EQ(In<QLabel>(Sel(), "LQTitle")->text(), QStringLiteral(u"(ファイルを選択してください)"));
  EXPECT_TRUE(In<QLabel>(Sel(), "LQComment")->text().isEmpty());
  PickFile("A.RXW");
  EXPECT_EQ(In<QLabel>(Sel(), "LQTitle")->text(), QStringLiteral(u"しおの問題"));
  EXPECT_EQ(Sel().windowTitle(), QStringLiteral(u"Romaflux - モード選択"));

  // The key settings open modally before the play window.
  bool keySettingsWereOpen = false;
  // The click on OK does not return while the modal key settings are open. The closing is
  // therefore queued beforehand and runs in the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    OptionKey& keys = windows->KeySettings();
    // Two open windows: the key settings and the mode selection, which is still there behind them.
    keySettingsWereOpen = keys.isVisible() && testing::OpenWindows().size() == 2;
    Click(keys, "Shi");
    Click(keys, "CloseOption");
  });
  Click(Sel(), "OKButton");
  EXPECT_TRUE(keySettingsWereOpen);
  EXPECT_EQ(game.CustomMode, kTrue);
  const std::string record = folder.Read("Keys.RXC");
  EXPECT_EQ(record, std::string("\xFF\xFF") + std::string(42, '\0'));
  // The choice made in the dialog has reached the set already picked: "si" from the file is now
  // "shi".
  EXPECT_EQ(game.Set.Questions[0].Keys, QStringLiteral("shi"));
  EXPECT_EQ(testing::OpenWindows(), (Windows{"KeyAssister", "Operation"}));

  // Yes starts another session inside PlaySession, so the same windows are open afterwards, with a
  // full clock and no score.
  services.Answer(MsgAnswer::Yes);  // the summary: play again
  PlaySession(4);
  EXPECT_EQ(testing::OpenWindows(), (Windows{"KeyAssister", "Operation"}));
  EXPECT_EQ(game.Counters.TicksLeft, 2400);
  EXPECT_EQ(game.Counters.Score, 0.0f);

  services.Answer(MsgAnswer::No);  // the summary again: the run ends
  // The exception starts in the last tick, where the summary is answered, and passes out through
  // PlaySession.
  EXPECT_THROW(PlaySession(1), testing::ProgramEnded);
  // The ranking question belongs to ranking games; a custom game must never ask it.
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
  // A refused OK must leave the mode as it was.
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
  // The questions have to change along with the title. Otherwise a ranking game would be played
  // with the custom set's "si".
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
  // A list reports a pick only when its current item or selection changes. Ranking mode must
  // therefore have cleared the earlier pick, or choosing the same row would load nothing.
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
  // The name is still empty in a first run, so Start must stop at the warning and leave the start
  // options open.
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
    // Taken after the base fixture has filled the program folder and before the game runs, so that
    // a later comparison shows any file the game added or removed there.
    programBefore = Entries(folder.Path());
    // The same name as a set in the program folder but with another title, which tells the two
    // copies apart.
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
  // Hidden entries count too, so a hidden file left behind would be noticed. Sorting by name makes
  // two listings comparable; the contents are not looked at.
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
  // Low scores, so that six keys are sure to beat them and move the whole table down.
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
  // The new entry pushes A from first to second and B from second to third, and C drops out of the
  // table.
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
  // The record is 44 zero bytes with two set for the one changed choice, here at offsets 34 and
  // 35; the choice in the custom game test sets the first two.
  record[34] = record[35] = '\xFF';
  EXPECT_EQ(own.Read("Keys.RXC"), record);
  EXPECT_EQ(Entries(folder.Path()), programBefore);
}

TEST_F(GameRunWithOwnFolder, TheFileListShowsBothFoldersAndTheOwnCopyOfANameWins) {
  Start();
  // The order ignores case: a plain byte order would put Mine.RXW before b.rxw. A.RXW is in both
  // folders but is listed once.
  EXPECT_EQ(ListedNames(), (QStringList{QStringLiteral("A.RXW"), QStringLiteral("b.rxw"),
                                        QStringLiteral("Mine.RXW")}));
  Click(Sel(), "ModeC");
  PickFile("A.RXW");
  EXPECT_EQ(game.Set.QuestionTitle, QStringLiteral(u"自分の問題"));
  PickFile("b.rxw");
  // This set is only in the program folder, which is still read when the player has a folder of
  // their own.
  EXPECT_EQ(game.Set.QuestionComment, QStringLiteral(u"題なし"));
  PickFile("Mine.RXW");
  EXPECT_EQ(game.Set.QuestionTitle, QStringLiteral(u"追加"));
}

}  // namespace
}  // namespace romaflux

namespace romaflux {
namespace {

// The return option: after a game the mode selection window opens again
// where the program would have ended.
struct ReturnOption : GameRun {
  ReturnOption() {
    // Numbered names make these two a course, in which 02-b.RXW is the set that follows 01-a.RXW.
    for (const char* name : {"01-a.RXW", "02-b.RXW"}) {
      folder.WriteCp932(
          name,
          testing::CrLfLines({QString::fromLatin1(name), QString(), QStringLiteral("2"),
                              QStringLiteral("1"), QStringLiteral(u"か"), QStringLiteral("ka"),
                              QStringLiteral("2"), QStringLiteral(u"こ"), QStringLiteral("ko")}));
    }
    // Breaks off with "x" where the other sets have a number, so reading it fails.
    folder.WriteCp932("bad.RXW",
                      testing::CrLfLines({QStringLiteral("bad"), QString(), QStringLiteral("x")}));
  }
  void StartWithTheOptionOn() {
    Start();
    Click(Sel(), "ReturnToSelMode");
  }
  // OK in custom mode: the key settings open and are closed at once.
  void OkThroughTheKeySettings() {
    // Queued before the click because OK stays inside the modal dialog until it is closed.
    QTimer::singleShot(0, [&] { Click(windows->KeySettings(), "CloseOption"); });
    Click(Sel(), "OKButton");
  }
  void StartARankingGame(const QString& name) {
    Click(Sel(), "OKButton");
    windows->StartOptions().SetNameText(name);
    Click(windows->StartOptions(), "StartGame");
  }
  // Gives an empty string unless exactly one set is selected, so no pick and a multiple pick look
  // the same.
  QString Picked() {
    const auto picked = In<QListWidget>(Sel(), "QFileList")->selectedItems();
    return picked.size() == 1 ? picked.front()->text() : QString();
  }
  // Covers the marks of a given-up session as well as the score, since those would otherwise carry
  // over into the next game.
  bool CountersAreAtZero() const {
    const SessionCounters& c = game.Counters;
    return c.Score == 0 && c.Combo == 0 && c.MaxCombo == 0 && c.TypedKeys == 0 &&
           c.CorrectKeys == 0 && c.TicksAtGiveUp == 0 && c.GaveUp == kFalse;
  }
};

TEST_F(ReturnOption, IsOffAtFirstAndRememberedOnItsOwnLine) {
  Start();
  auto* box = In<QCheckBox>(Sel(), "ReturnToSelMode");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QStringLiteral(u"終わったらモード選択に戻る"));
  EXPECT_EQ(box->parentWidget()->objectName(), QStringLiteral("Frame1"));
  EXPECT_EQ(box->geometry(), TwipsRect(240, 960, 2295, 255));
  EXPECT_FALSE(box->isChecked());
  // The file appears with the first change of an option, not by opening the window.
  EXPECT_FALSE(folder.Exists(kGameSettingsFileName.toString()));
  box->click();
  EXPECT_EQ(folder.Read(kGameSettingsFileName.toString()),
            "AnySpelling=0\r\nReturnToSelMode=1\r\n");
  box->click();
  // Switching off removes the option's own line, but the file itself stays.
  EXPECT_EQ(folder.Read(kGameSettingsFileName.toString()), "AnySpelling=0\r\n");

  // The tab order runs down the frame's boxes, on to the play window's.
  EXPECT_EQ(In<QWidget>(Sel(), "UseAnySpelling")->nextInFocusChain(), box);
  EXPECT_EQ(box->nextInFocusChain(), In<QWidget>(Sel(), "ShowReading"));
}

TEST_F(ReturnOption, RankingGamesQuitAndCloseLeadBackAndTheModeSelectionEndsTheRun) {
  StartWithTheOptionOn();
  StartARankingGame(QStringLiteral(u"たろう"));
  PlaySession(6);
  ASSERT_EQ(windows->Result().RankPlace(), 1);
  services.Answer(MsgAnswer::Yes);
  Click(windows->Result(), "QuitGame");  // saved, then back instead of the end
  EXPECT_EQ(testing::OpenWindows(), Windows{"SelMode"});
  GameState stored;
  LoadRanking(stored, folder.Path());
  EXPECT_EQ(stored.Ranking[0].Name, QStringLiteral(u"たろう"));
  EXPECT_EQ(game.Ranking[0].Name, QStringLiteral(u"たろう"));
  EXPECT_TRUE(CountersAreAtZero());

  // A second game, its placement answered No from the title bar.
  const std::string saved = RankingFiles();
  StartARankingGame(QStringLiteral(u"たろう"));
  // Nine keys against the first game's six, so that this result also places and the question is
  // asked.
  PlaySession(9);
  ASSERT_NE(windows->Result().RankPlace(), 0);
  services.Answer(MsgAnswer::No);
  windows->Result().close();
  EXPECT_EQ(testing::OpenWindows(), Windows{"SelMode"});
  EXPECT_EQ(RankingFiles(), saved);
  EXPECT_EQ(game.Ranking[0].Name, QStringLiteral(u"たろう")) << "the stored table, reloaded";
  // The entry answered with No must be gone from the table in memory too, or it would show up in
  // the next game.
  EXPECT_EQ(game.Ranking[1].Name, QStringLiteral("No Entry"));

  // The option changes where a game leads, not the Quit button of the mode selection itself.
  EXPECT_THROW(Click(Sel(), "QuitButton"), testing::ProgramEnded);
}

TEST_F(ReturnOption, AResultThatDidNotPlaceQuitsBackWithoutAQuestion) {
  game.Ranking = {RankEntry{QStringLiteral("A"), 900, 9}, RankEntry{QStringLiteral("B"), 800, 8},
                  RankEntry{QStringLiteral("C"), 700, 7}};
  SaveRanking(game, folder.Path());
  const std::string before = RankingFiles();
  // Comes after SaveRanking, so the run begins with the three stored scores.
  StartWithTheOptionOn();
  StartARankingGame(QStringLiteral("P"));
  PlaySession(2);
  ASSERT_EQ(windows->Result().RankPlace(), 0);
  Click(windows->Result(), "QuitGame");
  EXPECT_FALSE(WasAsked(kSaveQuestion));
  EXPECT_EQ(testing::OpenWindows(), Windows{"SelMode"});
  EXPECT_EQ(RankingFiles(), before);
}

TEST_F(ReturnOption, ACustomGameLeadsBackWithTheNextCourseSetPickedAndThenARankingGame) {
  StartWithTheOptionOn();
  Click(Sel(), "UseKeyAssist");
  Click(Sel(), "ModeC");
  PickFile("01-a.RXW");
  OkThroughTheKeySettings();
  EXPECT_EQ(testing::OpenWindows(), (Windows{"KeyAssister", "Operation"}));
  // Gives up before the session is played, which sets marks that the return has to clear.
  windows->Play().Engine().OnGiveUp();  // GaveUp must not reach the ranking game
  services.Answer(MsgAnswer::No);
  PlaySession(3);
  EXPECT_EQ(testing::OpenWindows(), Windows{"SelMode"});
  EXPECT_TRUE(CountersAreAtZero());
  // The pick of the next set waits in the event queue, so without this call the list would still
  // show 01-a.RXW.
  QCoreApplication::processEvents();  // the next set is picked once the play window closed
  EXPECT_TRUE(In<QRadioButton>(Sel(), "ModeC")->isChecked());
  EXPECT_TRUE(In<QCheckBox>(Sel(), "UseKeyAssist")->isChecked());
  EXPECT_EQ(Picked(), QStringLiteral("02-b.RXW"));
  EXPECT_EQ(game.Set.QuestionTitle, QStringLiteral("02-b.RXW"));
  EXPECT_EQ(In<QLabel>(Sel(), "LQTitle")->text(), QStringLiteral("02-b.RXW"));

  // A second custom game; no course set follows 02 here, so it stays picked.
  OkThroughTheKeySettings();
  services.Answer(MsgAnswer::No);
  PlaySession(1);
  QCoreApplication::processEvents();
  EXPECT_EQ(Picked(), QStringLiteral("02-b.RXW"));
  EXPECT_EQ(game.Set.QuestionTitle, QStringLiteral("02-b.RXW")) << "custom mode keeps its set";

  // Then ranking mode: its finish, not the custom one.
  Click(Sel(), "ModeL");
  StartARankingGame(QStringLiteral("P"));
  EXPECT_EQ(game.CustomMode, kFalse);
  PlaySession(3);
  EXPECT_EQ(testing::OpenWindows(), Windows{"EndDialog"});
  // The verdict for a given-up game must not appear: the custom session was given up, this one was
  // not.
  EXPECT_NE(windows->Play().Engine().Vars().VerdictText,
            QStringLiteral(u"次回は中断しないで最後までやり通そう。"));
}

TEST_F(ReturnOption, AConfirmedCloseOfThePlayWindowLeadsBackOnlyWithTheOptionOn) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    // Each round begins with a new game state, but the settings file from the round before is
    // still in the folder.
    GameState fresh;
    game = fresh;
    Start();
    if (on) Click(Sel(), "ReturnToSelMode");
    // The option saved by the first round is read again by the second, so it has to be switched
    // off there.
    if (!on && In<QCheckBox>(Sel(), "ReturnToSelMode")->isChecked()) {
      Click(Sel(), "ReturnToSelMode");
    }
    StartARankingGame(QStringLiteral("P"));
    services.Answer(MsgAnswer::Yes);  // 中断しますか？
    if (on) {
      windows->Play().close();
      EXPECT_EQ(testing::OpenWindows(), Windows{"SelMode"});
    } else {
      // With the option off, the same confirmed close ends the program.
      EXPECT_THROW(windows->Play().close(), testing::ProgramEnded);
    }
    // The next Start replaces the window objects, and in the second round the exception leaves
    // windows open.
    for (QWidget* widget : QApplication::topLevelWidgets()) widget->hide();
  }
}

TEST_F(ReturnOption, ADamagedSetIsReportedAndRefusedAndAnotherCanBePlayed) {
  Start();
  Click(Sel(), "ModeC");
  // A good set comes first, so that the checks below show it is dropped and does not stay chosen
  // behind the failed one.
  PickFile("A.RXW");
  PickFile("bad.RXW");
  ASSERT_FALSE(services.Asked().empty());
  const testing::AskedMessage& report = services.Asked().back();
  EXPECT_TRUE(report.text.startsWith(QStringLiteral(u"実行時エラー '13'")))
      << report.text.toStdString();
  EXPECT_TRUE(report.text.contains(QStringLiteral("bad.RXW"))) << "the report names the file";
  EXPECT_EQ(report.icon, MsgIcon::Critical);
  EXPECT_EQ(testing::OpenWindows(), Windows{"SelMode"});
  EXPECT_EQ(Sel().windowTitle(), QStringLiteral(u"Romaflux - モード選択"));
  EXPECT_EQ(In<QLabel>(Sel(), "LQTitle")->text(), QStringLiteral(u"(ファイルを選択してください)"));
  EXPECT_TRUE(game.Set.QuestionTitle.isEmpty()) << "no set is chosen";
  EXPECT_EQ(Picked(), QString());
  // A failed load must also put the normal cursor back.
  EXPECT_FALSE(services.BusyCursor());

  Click(Sel(), "OKButton");  // answers that no set is chosen
  EXPECT_EQ(services.Asked().back().text,
            QStringLiteral(u"問題セットを選択するか、ランキングモードを選択してください"));
  // The failure leaves nothing stuck: the set picked before it loads again and can be played.
  PickFile("A.RXW");
  EXPECT_EQ(game.Set.QuestionTitle, QStringLiteral(u"しおの問題"));
  OkThroughTheKeySettings();
  EXPECT_EQ(testing::OpenWindows(), Windows{"Operation"});
}

TEST_F(ReturnOption, ADamagedBuiltInSetStillEndsTheRun) {
  Start();
  // Damaged only after Start, which needs a readable set to open the mode selection.
  folder.WriteCp932("Words",
                    testing::CrLfLines({QStringLiteral("W"), QString(), QStringLiteral("x")}));
  // Ranking mode is the one at opening, so custom mode must come in between for the click on ModeL
  // to be a change that loads the set again.
  Click(Sel(), "ModeC");
  // Reported by the radio button's own handler, which then ends the run: the
  // error never leaves the handler.
  try {
    Click(Sel(), "ModeL");
    ADD_FAILURE() << "the run went on";
  } catch (const testing::ProgramEnded& ended) {
    // Status 1 marks an end by error.
    EXPECT_EQ(ended.status, 1);
  }
  ASSERT_FALSE(services.Asked().empty());
  EXPECT_TRUE(services.Asked().back().text.startsWith(QStringLiteral(u"実行時エラー '13'")));
}

TEST_F(GameRun, TheChartBoxAndTheLastRankingNameAreRememberedForTheNextRun) {
  Start();
  EXPECT_TRUE(In<QLineEdit>(windows->StartOptions(), "NameIn")->text().isEmpty());
  Click(Sel(), "UseKeyAssist");
  Click(Sel(), "OKButton");
  // The space at the end is deliberate: the name must come back exactly as typed.
  In<QLineEdit>(windows->StartOptions(), "NameIn")->setText(QStringLiteral(u"田中 "));
  const std::string chartOnly = folder.Read(kGameSettingsFileName.toString());
  EXPECT_EQ(chartOnly, "AnySpelling=0\r\nKeyChart=1\r\n") << "the name is kept at Start only";
  Click(windows->StartOptions(), "StartGame");
  // The name is stored as UTF-8, and its trailing space stays in front of the line end.
  EXPECT_EQ(folder.Read(kGameSettingsFileName.toString()),
            "AnySpelling=0\r\nKeyChart=1\r\nLastName=\xE7\x94\xB0\xE4\xB8\xAD \r\n");
  // The first run's windows still exist, so they are hidden to keep them out of the count of open
  // windows in the next run.
  for (QWidget* widget : QApplication::topLevelWidgets()) widget->hide();

  // The next run.
  GameState next;
  GameWindows nextWindows(next, services);
  Main(services, nextWindows.Startup());
  EXPECT_TRUE(In<QCheckBox>(nextWindows.ModeSelection(), "UseKeyAssist")->isChecked());
  EXPECT_TRUE(next.Settings.KeyAssistOn);
  Click(nextWindows.ModeSelection(), "OKButton");
  EXPECT_EQ(In<QLineEdit>(nextWindows.StartOptions(), "NameIn")->text(), QStringLiteral(u"田中 "));
  // The remembered name is in the game state as well as in the field, so Start can go on without
  // any typing.
  EXPECT_EQ(next.PlayerName, QStringLiteral(u"田中 "));
  const std::string before = folder.Read(kGameSettingsFileName.toString());
  Click(nextWindows.StartOptions(), "StartGame");  // the same name: the file stays
  EXPECT_EQ(folder.Read(kGameSettingsFileName.toString()), before);
  EXPECT_EQ(testing::OpenWindows(), (Windows{"KeyAssister", "Operation"}));
  for (QWidget* widget : QApplication::topLevelWidgets()) widget->hide();
}

// A set in the player's own folder, while the game writes in its writable
// program folder (a build run from its own folder).
TEST_F(GameRun, ASetInThePlayersFolderIsListedBesideAWritableProgramFolder) {
  testing::TempFolder own;
  own.WriteCp932(
      "Mine.RXW",
      testing::CrLfLines({QStringLiteral(u"追加"), QString(), QStringLiteral("2"),
                          QStringLiteral("1"), QStringLiteral(u"き"), QStringLiteral("ki"),
                          QStringLiteral("2"), QStringLiteral(u"く"), QStringLiteral("ku")}));
  // Only the player's folder is set, not the data folder, which the check below expects to stay
  // the program folder.
  services.SetPlayerFolder(own.Path());
  Start();
  ASSERT_EQ(services.DataFolder(), folder.Path());
  auto* list = In<QListWidget>(Sel(), "QFileList");
  QStringList names;
  for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
  EXPECT_EQ(names, (QStringList{QStringLiteral("A.RXW"), QStringLiteral("b.rxw"),
                                QStringLiteral("Mine.RXW")}));
  Click(Sel(), "ModeC");
  PickFile("Mine.RXW");
  EXPECT_EQ(game.Set.QuestionTitle, QStringLiteral(u"追加"));
  EXPECT_TRUE(folder.Exists("Keys.RXC")) << "the game's files stay in the program folder";
  // The player's folder gives sets to the list but does not receive the game's own files.
  EXPECT_FALSE(own.Exists("Keys.RXC"));
}

TEST_F(GameRun, APlayersFolderThatDoesNotExistAddsNothingAndIsNotMade) {
  // A path inside this test's temporary folder, where nothing has that name.
  const QString missing = folder.File(QStringLiteral("no-such-folder"));
  services.SetPlayerFolder(missing);
  Start();
  // Just the two sets of the program folder; a missing folder is no error.
  EXPECT_EQ(In<QListWidget>(Sel(), "QFileList")->count(), 2);
  EXPECT_FALSE(QFileInfo::exists(missing));
}

}  // namespace
}  // namespace romaflux
