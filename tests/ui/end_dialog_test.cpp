/*
 * Plays finished sessions into the result window without running a game. A test stores a ranking
 * table, fills the shared game state with a result, opens the window and reads its rows, bar and
 * statistics, then leaves by a button or the title bar. The table must be stored before the window
 * opens, because the result is placed against it. The ranking files in the temporary folder show
 * whether a save took place, the scripted services record the questions asked, and the recording
 * flow tells whether the start options were called for.
 */
#include "ui/end_dialog.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "ui/shapes.h"

#include "core/game_state.h"
#include "ranking/ranking_files.h"
#include "tests/support/scripted_services.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/window_fixture.h"
#include "ui/look.h"
#include "ui/option_set.h"

namespace romaflux {
namespace {

struct EndDialogWindow : testing::WindowTest {
  EndDialogWindow() {
    services.SetProgramFolder(folder.Path());
    // Set in the body because the two refer to each other: startOptions takes the flow in its
    // constructor, so the flow can get its pointer only once both exist.
    flow.startOptions = &startOptions;
  }

  // Stores a table in the ranking files and loads it, as the run would have.
  void StoreRanking(std::array<RankEntry, 3> table) {
    // The table goes through the files and back, so the game holds what a real load gives. The
    // bytes kept in stored are the baseline for later comparisons; a test that edits a file
    // afterwards has to take them again.
    game.Ranking = table;
    SaveRanking(game, folder.Path());
    LoadRanking(game, folder.Path());
    stored = Files();
  }
  std::string Files() const {
    return folder.Read("RX1.LK") + folder.Read("RX2.LK") + folder.Read("RX3.LK");
  }
  // Stands in for a played session. TypedKeys must not be zero here, since with no typed keys the
  // correct rate shows dashes; a test that wants the dashes overwrites it after this call.
  void Finish(const char16_t* name, float score, std::int16_t maxCombo) {
    game.PlayerName = QString::fromUtf16(name);
    game.Counters.Score = score;
    game.Counters.MaxCombo = maxCombo;
    game.KeysPerSecond = 3.5f;
    game.KeysPerMinute = 210.0f;
    game.CorrectRate = 0.9523f;
    game.Counters.TypedKeys = 441;  // the statistics above have values
  }
  QLabel* Label(const QString& name) const { return testing::Find<QLabel>(window, name); }
  QWidget* Control(const QString& name) const { return testing::Find<QWidget>(window, name); }
  QPushButton* Button(const char* name) const {
    return testing::Find<QPushButton>(window, QString::fromLatin1(name));
  }
  // isVisibleTo asks whether a control would show along with the window, so a row hidden on
  // purpose is told apart from a window that is not on screen. The callers compare with eight
  // equal values, so a name added to this list changes their count too.
  std::vector<bool> FourthRowVisibility() const {
    std::vector<bool> shown;
    for (const char* name :
         {"LankN(3)", "LankS(3)", "LankC(3)", "Label2(3)", "Shp", "Line7", "Line8", "Line9"}) {
      shown.push_back(Control(QString::fromLatin1(name))->isVisibleTo(&window));
    }
    return shown;
  }

  testing::TempFolder folder;
  // The order of these members matters: the windows below keep using game, services and flow, so
  // those are built before them and destroyed after them.
  testing::ScriptedServices services;
  GameState game;
  testing::RecordingFlow flow;
  OptionSet startOptions{game, services, flow};
  EndDialog window{game, services, flow};
  std::string stored;
};

// Score and max combo are both zero, so a result of 0 and 0 ties with all three rows and takes no
// place: a tie is not enough.
const std::array<RankEntry, 3> kDefaultTable = {RankEntry{QStringLiteral("No Entry"), 0, 0},
                                                RankEntry{QStringLiteral("No Entry"), 0, 0},
                                                RankEntry{QStringLiteral("No Entry"), 0, 0}};

// The gaps of 100 leave room for a result between two rows: 250 lands second, 50 lands nowhere,
// and 200 meets B's score so that the max combo has to decide.
const std::array<RankEntry, 3> kPlayedTable = {RankEntry{QStringLiteral("A"), 300, 30},
                                               RankEntry{QStringLiteral("B"), 200, 20},
                                               RankEntry{QStringLiteral("C"), 100, 10}};

TEST_F(EndDialogWindow, AResultThatDoesNotPlaceShowsTheFourthRowAndNoBar) {
  StoreRanking(kDefaultTable);
  Finish(u"たろう", 0.0f, 0);
  window.Open();
  EXPECT_EQ(window.RankPlace(), 0);
  EXPECT_EQ(Label(QStringLiteral("Mes"))->text(), QStringLiteral(u"ただいまのランキング"));
  EXPECT_FALSE(Control(QStringLiteral("HereBar"))->isVisibleTo(&window));
  EXPECT_EQ(FourthRowVisibility(), std::vector<bool>(8, true));
  EXPECT_EQ(Label(QStringLiteral("LankN(3)"))->text(), QStringLiteral(u"たろう"));
  EXPECT_EQ(Label(QStringLiteral("LankS(3)"))->text(), QStringLiteral("0"));
  EXPECT_EQ(Label(QStringLiteral("LankC(3)"))->text(), QStringLiteral("0"));
  EXPECT_EQ(Label(QStringLiteral("LankN(0)"))->text(), QStringLiteral("No Entry"));
  EXPECT_EQ(Label(QStringLiteral("LankS(2)"))->text(), QStringLiteral("0"));
}

// The max combo of 2 is better than the 0 in the table, yet the result takes no place: the score
// is compared first, and -30 is below 0.
TEST_F(EndDialogWindow, ANegativeScoreShowsWithItsSignInTheFourthRow) {
  StoreRanking(kDefaultTable);
  Finish(u"x", -30.0f, 2);
  window.Open();
  EXPECT_EQ(window.RankPlace(), 0);
  EXPECT_EQ(Label(QStringLiteral("LankS(3)"))->text(), QStringLiteral("-30"));
  EXPECT_EQ(Label(QStringLiteral("LankC(3)"))->text(), QStringLiteral("2"));
}

TEST_F(EndDialogWindow, APlacedResultMovesTheBarToItsRowAndHidesTheFourthRow) {
  struct Case {
    const char* name;
    float score;
    std::int16_t maxCombo;
    int place;
    std::array<const char16_t*, 3> names;
  };
  // 301 beats A's 300 even with no combo. 200 ties with B, and 21 against 20 puts it ahead. 101
  // beats only C's 100. In all three cases C drops out of the table.
  const Case cases[] = {
      {"first", 301.0f, 0, 1, {u"P", u"A", u"B"}},
      {"second by max combo", 200.0f, 21, 2, {u"A", u"P", u"B"}},
      {"third", 101.0f, 0, 3, {u"A", u"B", u"P"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stored anew in each pass, so that the placement of the pass before does not count in this
    // one.
    StoreRanking(kPlayedTable);
    Finish(u"P", c.score, c.maxCombo);
    window.Open();
    EXPECT_EQ(window.RankPlace(), c.place);
    EXPECT_EQ(Label(QStringLiteral("Mes"))->text(),
              QStringLiteral(u"おめでとうございます！ ランキング入りです！"));
    QWidget* bar = Control(QStringLiteral("HereBar"));
    EXPECT_TRUE(bar->isVisibleTo(&window));
    // Rows are 240 twips apart and the first lies at 480: place 1 gives 2 * 240 = 480, place 3
    // gives 4 * 240 = 960. The next check ties the same height to the row's name label, whose
    // index is one less than the place.
    EXPECT_EQ(bar->y(), TwipsToPixelsY((c.place + 1) * 240));
    EXPECT_EQ(bar->y(), Label(QStringLiteral("LankN(%1)").arg(c.place - 1))->y());
    EXPECT_EQ(FourthRowVisibility(), std::vector<bool>(8, false));
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Label(QStringLiteral("LankN(%1)").arg(i))->text(),
                QString::fromUtf16(c.names[static_cast<size_t>(i)]));
    }
    // Hidden, not closed: closing a placed result asks whether to save the ranking, and no answer
    // is scripted here.
    window.hide();
  }
}

TEST_F(EndDialogWindow, TheBarLiesOverTheRowBoxAndRulesAndBehindTheTexts) {
  StoreRanking(kDefaultTable);
  Finish(u"P", 0.0f, 3);
  window.Open();
  const QObjectList& stack = Control(QStringLiteral("Frame1"))->children();  // back to front
  // Sibling widgets are painted in the order of their parent's child list, so a smaller index
  // means further back. Creating the controls in another order would let the bar cover the names.
  auto at = [&](const char* name) {
    QObject* child = window.findChild<QObject*>(QString::fromLatin1(name));
    return stack.indexOf(child);
  };
  EXPECT_LT(at("Shp"), at("Shape1"));
  EXPECT_LT(at("Shape1"), at("HereBar"));
  EXPECT_LT(at("Line2"), at("HereBar"));
  EXPECT_LT(at("HereBar"), at("Line1"));
  EXPECT_LT(at("HereBar"), at("LankN(0)"));
  EXPECT_LT(at("HereBar"), at("Label2(0)"));
}

// The rate is held as a fraction and shown as a percentage: 0.9523 becomes 95.23. The speeds keep
// fixed decimals, three per second and one per minute.
TEST_F(EndDialogWindow, TheThreeStatisticsUseTheResultPictures) {
  StoreRanking(kDefaultTable);
  Finish(u"P", 0.0f, 0);
  window.Open();
  EXPECT_EQ(Label(QStringLiteral("CaptSpeed"))->text(), QStringLiteral("3.500 Key / s"));
  EXPECT_EQ(Label(QStringLiteral("CaptSpeedMin"))->text(), QStringLiteral("210.0 Key / min"));
  EXPECT_EQ(Label(QStringLiteral("CaptSucsessRate"))->text(), QStringLiteral("95.23 %"));
}

TEST_F(EndDialogWindow, ACorrectRateWithoutAValueShowsDashes) {
  StoreRanking(kDefaultTable);
  Finish(u"P", 0.0f, 0);
  game.Counters.TypedKeys = 0;
  game.CorrectRate = 0.0f;
  window.Open();
  EXPECT_EQ(Label(QStringLiteral("CaptSucsessRate"))->text(), QStringLiteral("--- %"));
  EXPECT_EQ(Label(QStringLiteral("CaptSpeed"))->text(), QStringLiteral("3.500 Key / s"));
}

TEST_F(EndDialogWindow, ClosedFromTheTitleBar) {
  struct Case {
    const char* name;
    float score;
    std::vector<MsgAnswer> answers;
    bool asked;
    bool saved;
  };
  // 500 beats the top score of 300 and takes a place; 50 is below the lowest score of 100 and does
  // not.
  const Case cases[] = {
      {"placed, No: files unchanged", 500.0f, {MsgAnswer::No}, true, false},
      {"placed, Yes: table saved", 500.0f, {MsgAnswer::Yes}, true, true},
      {"not placed: nothing asked", 50.0f, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New services and a new dialog for each case, so that the count of asked messages starts at
    // zero.
    testing::ScriptedServices fresh;
    fresh.SetProgramFolder(folder.Path());
    EndDialog dialog(game, fresh, flow);
    StoreRanking(kPlayedTable);
    Finish(u"P", c.score, 0);
    for (MsgAnswer answer : c.answers) fresh.Answer(answer);
    dialog.Open();
    // close() is true when the window really closed, so No means leaving without saving and does
    // not cancel the close.
    EXPECT_TRUE(dialog.close());
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(fresh.Asked().size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(fresh.Asked()[0].text, QStringLiteral(u"ランキングを記録しますか？"));
      EXPECT_EQ(fresh.Asked()[0].buttons, MsgButtons::YesNo);
      EXPECT_EQ(fresh.Asked()[0].icon, MsgIcon::Question);
    }
    EXPECT_EQ(Files() != stored, c.saved);
    EXPECT_TRUE(flow.steps.empty());
  }
}

TEST_F(EndDialogWindow, QuitGameWithoutAPlaceEndsAtOnceAndTouchesNoFile) {
  StoreRanking(kPlayedTable);
  // Edited after the table was loaded, so the file and the table in memory differ. A save on the
  // way out would write B's row back over it and show in the comparison.
  folder.Write("RX2.LK", "edited by hand\r\n 7 \r\n 7 \r\n");
  stored = Files();
  Finish(u"P", 10.0f, 0);
  window.Open();
  // The scripted services throw where the real program would end, so the click does not return
  // normally.
  EXPECT_THROW(Button("QuitGame")->click(), testing::ProgramEnded);
  EXPECT_TRUE(services.Asked().empty());
  EXPECT_EQ(Files(), stored);
}

TEST_F(EndDialogWindow, QuitGameWithAPlaceAsksAndSavesOnYes) {
  StoreRanking(kPlayedTable);
  Finish(u"P", 1000.0f, 0);
  window.Open();
  services.Answer(MsgAnswer::Yes);
  EXPECT_THROW(Button("QuitGame")->click(), testing::ProgramEnded);
  ASSERT_EQ(services.Asked().size(), 1u);
  // Read into a second game state, so the checks see the files and not the table in memory. The
  // old second row B is now third.
  GameState reread;
  LoadRanking(reread, folder.Path());
  EXPECT_EQ(reread.Ranking[0], (RankEntry{QStringLiteral("P"), 1000, 0}));
  EXPECT_EQ(reread.Ranking[2], kPlayedTable[1]);
}

TEST_F(EndDialogWindow, ReBattleAfterNoDropsThePlacementAndFillsTheNameBox) {
  StoreRanking(kPlayedTable);
  Finish(u"はなこ", 1000.0f, 40);
  // Set after Finish, which would overwrite TypedKeys, and none of them zero, so that each reset
  // checked below is a real change.
  game.Counters.CorrectKeys = 5;
  game.Counters.TypedKeys = 7;
  game.Counters.TicksAtGiveUp = 100;
  game.Counters.Combo = 3;
  game.Counters.GaveUp = kTrue;
  window.Open();
  services.Answer(MsgAnswer::No);
  Button("ReBattle")->click();

  EXPECT_EQ(services.Asked().size(), 1u) << "closing by code asks a second time";
  EXPECT_EQ(Files(), stored);
  EXPECT_EQ(game.Ranking, kPlayedTable);
  EXPECT_EQ(game.Counters.CorrectKeys, 0);
  EXPECT_EQ(game.Counters.TypedKeys, 0);
  EXPECT_EQ(game.Counters.TicksAtGiveUp, 0);
  EXPECT_EQ(game.Counters.Score, 0.0f);
  EXPECT_EQ(game.Counters.Combo, 0);
  EXPECT_EQ(game.Counters.MaxCombo, 0);
  EXPECT_EQ(game.Counters.GaveUp, kFalse);
  EXPECT_EQ(game.PlayerName, QStringLiteral(u"はなこ"));
  EXPECT_FLOAT_EQ(game.KeysPerSecond, 3.5f) << "the statistics stay until the next finish";

  EXPECT_EQ(flow.steps, std::vector<std::string>{"ShowStartOptions"});
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(startOptions.isVisible());
  EXPECT_EQ(testing::Find<QLineEdit>(startOptions, QStringLiteral("NameIn"))->text(),
            QStringLiteral(u"はなこ"));
  EXPECT_EQ(testing::Find<QLabel>(startOptions, QStringLiteral("LankN(0)"))->text(),
            QStringLiteral("A"));
}

TEST_F(EndDialogWindow, ReBattleAfterYesSavesAndTheStartOptionsShowTheNewTable) {
  StoreRanking(kPlayedTable);
  Finish(u"P", 250.0f, 0);
  window.Open();
  services.Answer(MsgAnswer::Yes);
  Button("ReBattle")->click();
  GameState reread;
  LoadRanking(reread, folder.Path());
  EXPECT_EQ(reread.Ranking[1], (RankEntry{QStringLiteral("P"), 250, 0}));
  EXPECT_EQ(testing::Find<QLabel>(startOptions, QStringLiteral("LankN(1)"))->text(),
            QStringLiteral("P"));
  EXPECT_EQ(testing::Find<QLabel>(startOptions, QStringLiteral("LankS(1)"))->text(),
            QStringLiteral("250"));
}

TEST_F(EndDialogWindow, ReBattleWithoutAPlaceAsksNothingAndStillReloads) {
  StoreRanking(kPlayedTable);
  // Changed after the load and in the name only, so the scores still keep 10 off the table. The
  // old name comes back only if ReBattle reads the files again.
  game.Ranking[0].Name = QStringLiteral("changed in memory");
  Finish(u"P", 10.0f, 0);
  window.Open();
  Button("ReBattle")->click();
  EXPECT_TRUE(services.Asked().empty());
  EXPECT_EQ(game.Ranking, kPlayedTable);
}

}  // namespace
}  // namespace romaflux
