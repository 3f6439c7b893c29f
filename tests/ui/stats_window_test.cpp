// The statistics window on the offscreen platform over a real history file:
// what it shows, by keyboard alone, its questions and files, and the mode
// selection window's button that opens it.
#include "ui/stats_window.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "core/game_state.h"
#include "drill/drill.h"
#include "stats/sessions_csv.h"
#include "tests/support/history_file.h"
#include "tests/support/scripted_services.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/sel_mode_fixture.h"
#include "tests/ui/window_fixture.h"
#include "ui/key_miss_map.h"
#include "ui/look.h"
#include "ui/progress_plot.h"
#include "ui/sel_mode.h"

namespace romaflux {
namespace {

using testing::Find;

// Opens the statistics window over a history file on disk and reads its controls back by object
// name. Session figures are in place when Open returns, but key and kana rows stay pending, so
// tests either let the event loop run until RowsPending is false or call ReadPendingRows
// themselves. Message box answers and the save path are scripted, which keeps a test from waiting
// for a player. Failures are provoked by altering the database, the history object's state or a
// path. The last test uses the mode selection window instead, to check the button that leads here.
const QString kModule = QStringLiteral(ROMAFLUX_CHARTS_MODULE);
// Key numbers as the map counts them, rising from left to right along a row: a is 25 and s 26, and
// k is seven steps on from a, at 32. The arrow key test relies on this order.
constexpr int kKeyA = 25;
constexpr int kKeyS = 26;
constexpr int kKeyK = 32;
constexpr int kKeyN = 42;

struct StatsWindowTest : testing::WindowTest {
  StatsWindowTest() {
    opener.resize(300, 100);
    opener.show();
    // A real file dialog would wait for a player.
    window.SetSavePathAsker([](QWidget&, const QString&) {
      // Records a failure without stopping the test, and the empty path returned next counts as a
      // cancelled dialog. Tests that export replace this asker first.
      ADD_FAILURE() << "the file dialog was asked for";
      return QString();
    });
  }
  ~StatsWindowTest() override {
    window.hide();
    opener.hide();
  }

  // Two sets: "A" twice (the 20th and 21st), "B" once.
  void AddSessions() {
    // One row is reused, so a field keeps its value until it is set again. All three sessions
    // therefore have 100 typed keys, 300 in total, and their seconds add up to 120 + 120 + 3661 =
    // 3901.
    testing::SessionRow row;
    row.SetTitle = "A";
    row.Started = "2026-12-20T03:00:00Z";
    row.Typed = 100;
    row.Correct = 90;
    row.Seconds = 120;
    row.Score = 700;
    const auto a1 = file.AddSession(row);
    row.Started = "2026-12-21T03:00:00Z";
    row.Score = 900;
    const auto a2 = file.AddSession(row);
    row.SetTitle = "B";
    row.Started = "2026-12-22T03:00:00Z";
    row.Score = 50;
    row.Seconds = 3661;
    const auto b = file.AddSession(row);
    file.AddKey(a1, "a", 10, 2);
    file.AddKey(a2, "a", 10, 2);  // a: 20 presses, 4 misses: full red
    file.AddKey(a1, "k", 40, 0);  // k: never missed: white
    file.AddKey(a1, "S", 15, 0);  // s: with "s" below, 25 presses, 1 miss
    file.AddKey(a2, "s", 10, 1);
    file.AddKey(b, "n", 5, 5);  // n: too few presses
    // The numbers are presses, misses and total milliseconds. For しゃ that gives 5 / 20 = 25.0% and
    // 8000 / 20 = 400 ms.
    file.AddKana(a1, "しゃ", 20, 5, 8000);
    file.AddKana(a2, "か", 30, 0, 6000);
    file.AddKana(b, "っ", 25, 10, 25000);
  }

  // Reads the rows at once instead of waiting for the window to be painted, for tests that are not
  // about that delay.
  void OpenAndReadRows() {
    window.Open(opener);
    window.ReadPendingRows();
  }
  template <typename Control>
  Control* In(const char* name) {
    return Find<Control>(window, QString::fromLatin1(name));
  }
  QString Text(const char* name) { return In<QLabel>(name)->text(); }
  // Asks whether the control would show whenever the window does, so the answer does not depend on
  // the window itself being on screen.
  bool Shown(const char* name) { return In<QWidget>(name)->isVisibleTo(&window); }
  QStringList Column(const char* list, int column) {
    QStringList texts;
    auto* tree = In<QTreeWidget>(list);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      texts << tree->topLevelItem(i)->text(column);
    return texts;
  }
  KeyMissMap& Map() { return *In<KeyMissMap>("KeyMap"); }
  // The window's own focus: offscreen, no window is ever active.
  bool Focused(const char* name) { return window.focusWidget() == In<QWidget>(name); }

  // The order of these members matters: the file lies in the folder, the history works on the
  // file, and the window takes the services and the history. Destruction runs the other way, so
  // the window goes before what it refers to.
  testing::TempFolder folder;
  testing::HistoryFile file{folder.Path()};
  testing::WritableHistory history{file};
  testing::ScriptedServices services;
  QWidget opener;
  StatsWindow window{services, history, kModule};
};

TEST_F(StatsWindowTest, WithoutAHistorySaysSoInsteadOfEmptyPlots) {
  for (const bool present : {false, true}) {  // no file, or a file without sessions
    history.SetPresent(present);
    window.Open(opener);
    EXPECT_EQ(window.windowTitle(), QStringLiteral(u"Romaflux - 成績"));
    EXPECT_TRUE(Shown("NoHistory")) << present;
    EXPECT_TRUE(Text("NoHistory").startsWith(QStringLiteral(u"まだ記録がありません"))) << present;
    EXPECT_FALSE(Shown("Figures"));
    EXPECT_FALSE(In<QPushButton>("ExportCsv")->isEnabled());
    EXPECT_FALSE(In<QPushButton>("ClearHistory")->isEnabled());
    EXPECT_TRUE(Focused("CloseButton"));
    EXPECT_FALSE(window.RowsPending());
    // The same window serves both rounds, so it is closed for the next Open to read the history
    // afresh.
    window.close();
  }
}

TEST_F(StatsWindowTest, ShowsTheFiguresOfTheHistory) {
  AddSessions();
  window.Open(opener);
  EXPECT_FALSE(Shown("NoHistory"));
  EXPECT_TRUE(Shown("Figures"));
  EXPECT_FALSE(Shown("HistoryNote"));
  EXPECT_FALSE(Shown("DrillTargets"));
  // ASSERT, because the next line dereferences the plot and the window has none when its charts
  // module cannot be loaded.
  ASSERT_NE(window.Plot(), nullptr);
  EXPECT_EQ(window.Plot()->Points(), 3);
  EXPECT_EQ(Text("TotalSessions"), QStringLiteral(u"3回"));
  EXPECT_EQ(Text("TotalTime"), QStringLiteral(u"1時間05分"));  // 3901 s
  EXPECT_EQ(Text("TotalKeys"), QStringLiteral("300"));
  EXPECT_EQ(Text("TotalDays"), QStringLiteral(u"3日"));
  EXPECT_EQ(Column("BestScores", 0), QStringList({"A", "B"}));
  EXPECT_EQ(Column("BestScores", 1), QStringList({"900", "50"}));

  // The key and kana rows come once the window was painted.
  EXPECT_TRUE(window.RowsPending());
  EXPECT_TRUE(Shown("RowsNote"));
  // Until the rows are read the map has no presses to go by, so even the key that ends up full red
  // has the colour for too few.
  EXPECT_EQ(Map().KeyColor(kKeyA), kFewPressesColor);
  // Runs the event loop, which lets the window paint and then read its rows, and gives up after
  // 5000 ms.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.RowsPending(); }, 5000));
  EXPECT_FALSE(Shown("RowsNote"));

  EXPECT_EQ(Map().KeyColor(kKeyA), QColor(255, 0, 0));
  EXPECT_EQ(Map().KeyColor(kKeyK), QColor(255, 255, 255));
  EXPECT_EQ(Map().KeyCount(kKeyS).Presses, 25);             // "s" and "S" are one key
  // One miss in 25 presses is 4%, a fifth of the 20% that gives full red. Green and blue thus lose
  // a fifth of 255, which is 51, and stand at 204.
  EXPECT_EQ(Map().KeyColor(kKeyS), QColor(255, 204, 204));  // 4% of the way to 20%
  // All 5 presses of n were misses, yet so few presses earn no shade of red.
  EXPECT_EQ(Map().KeyColor(kKeyN), kFewPressesColor);
  // Sorted by miss rate, highest first: っ has 10 / 25 and しゃ 5 / 20. か was never missed, so it is
  // left out here but still appears among the slowest.
  EXPECT_EQ(Column("WeakestKana", 0), QStringList({"っ", "しゃ"}));
  EXPECT_EQ(Column("WeakestKana", 1), QStringList({"40.0%", "25.0%"}));
  EXPECT_EQ(Column("WeakestKana", 2), QStringList({"1000 ms", "400 ms"}));
  EXPECT_EQ(Column("SlowestKana", 0), QStringList({"っ", "しゃ", "か"}));
  // Column 3 holds the presses. The order comes from the mean times of 1000, 400 and 200 ms, not
  // from these counts.
  EXPECT_EQ(Column("SlowestKana", 3), QStringList({"25", "20", "30"}));
}

TEST_F(StatsWindowTest, ASetChosenByKeyboardNarrowsEveryFigure) {
  AddSessions();
  OpenAndReadRows();
  auto* choice = In<QComboBox>("SetChoice");
  EXPECT_TRUE(Focused("SetChoice"));
  EXPECT_EQ(choice->itemText(0), QStringLiteral(u"すべての問題セット"));
  QTest::keyClick(choice, Qt::Key_Down);
  EXPECT_EQ(window.SetInView(), std::optional<QString>("A"));
  EXPECT_EQ(Text("TotalSessions"), QStringLiteral(u"2回"));
  EXPECT_EQ(window.Plot()->Points(), 2);
  // A newly chosen set has rows of its own to read, so they are pending again although those of
  // all sets were already read.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.RowsPending(); }, 5000));
  EXPECT_EQ(Column("WeakestKana", 0), QStringList({"しゃ"}));
  // n was typed only in the session of set B, so under A its count must fall to zero and not keep
  // the value from all sets.
  EXPECT_EQ(Map().KeyCount(kKeyN).Presses, 0);

  QTest::keyClick(choice, Qt::Key_Down);
  EXPECT_EQ(window.SetInView(), std::optional<QString>("B"));
  window.ReadPendingRows();
  EXPECT_EQ(Column("WeakestKana", 0), QStringList({"っ"}));
  // Back to all sets: its rows were read before, and show at once.
  QTest::keyClick(choice, Qt::Key_Home);
  // No value stands for all sets, which keeps that choice apart from any set title.
  EXPECT_EQ(window.SetInView(), std::nullopt);
  EXPECT_FALSE(window.RowsPending());
  EXPECT_EQ(Column("WeakestKana", 0), QStringList({"っ", "しゃ"}));
}

TEST_F(StatsWindowTest, TheKeyboardIsWalkedWithTheArrowKeysAndTellsTheCurrentKey) {
  AddSessions();
  OpenAndReadRows();
  KeyMissMap& map = Map();
  map.setFocus();
  EXPECT_EQ(map.CurrentKey(), kKeyA);
  // The detail adds up both sessions of set A: 10 + 10 presses and 2 + 2 misses.
  EXPECT_EQ(Text("KeyDetail"), QStringLiteral(u"a A: 20回中 4回ミス (20.0%)"));
  QTest::keyClick(&map, Qt::Key_Right);
  EXPECT_EQ(map.CurrentKey(), kKeyS);
  EXPECT_EQ(Text("KeyDetail"), QStringLiteral(u"s S: 25回中 1回ミス (4.0%)"));
  QTest::keyClick(&map, Qt::Key_Down);  // z and x lie as near: the left one
  EXPECT_EQ(map.CurrentKey(), 37);
  // From z, key 37, five steps to the right pass x, c, v and b and end on n, key 42.
  QTest::keyClick(&map, Qt::Key_Right);
  QTest::keyClick(&map, Qt::Key_Right);
  QTest::keyClick(&map, Qt::Key_Right);
  QTest::keyClick(&map, Qt::Key_Right);
  QTest::keyClick(&map, Qt::Key_Right);
  EXPECT_EQ(map.CurrentKey(), kKeyN);
  EXPECT_EQ(Text("KeyDetail"),
            QStringLiteral(u"n N: 5回中 5回ミス (100.0%)、打鍵が少なく色は付けません"));
  // Three steps lead from the bottom row to the top one. Which key is reached depends on the
  // nearest neighbour each time, so only the row is checked: its keys are numbered below 13.
  QTest::keyClick(&map, Qt::Key_Up);
  QTest::keyClick(&map, Qt::Key_Up);
  QTest::keyClick(&map, Qt::Key_Up);
  EXPECT_LT(map.CurrentKey(), 13);    // the top row
  QTest::keyClick(&map, Qt::Key_Up);  // nothing above it
  EXPECT_LT(map.CurrentKey(), 13);
}

TEST_F(StatsWindowTest, EscapeClosesAndTheWindowReopensWhereItWasLeft) {
  AddSessions();
  OpenAndReadRows();
  QTest::keyClick(In<QComboBox>("SetChoice"), Qt::Key_Down);
  In<QPushButton>("ExportCsv")->setFocus();
  // Moved by an odd offset, so that a window placed anew over its opener would not land on the
  // same spot by chance.
  window.move(window.pos() + QPoint(17, 9));
  const QPoint left = window.pos();
  // Sent to the focused button, not to the window, because that is where a real key press arrives.
  // The button has no use for Escape, so the key passes up to the window.
  QTest::keyClick(window.focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());

  window.Open(opener);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.pos(), left);
  EXPECT_EQ(window.SetInView(), std::optional<QString>("A"));
  EXPECT_EQ(In<QComboBox>("SetChoice")->currentText(), QStringLiteral("A"));
  // A first opening puts the focus on SetChoice, so finding it on the export button shows that it
  // was remembered.
  EXPECT_TRUE(Focused("ExportCsv"));
}

TEST_F(StatsWindowTest, ClearingAsksWithNoAsDefaultAndEmptiesOnlyOnYes) {
  AddSessions();
  OpenAndReadRows();
  auto* clear = In<QPushButton>("ClearHistory");
  ASSERT_TRUE(clear->isEnabled());
  // The answer is set before the key press, because the question is asked and answered while the
  // press is being handled.
  services.Answer(MsgAnswer::No);
  clear->setFocus();
  QTest::keyClick(clear, Qt::Key_Space);
  ASSERT_EQ(services.Asked().size(), 1u);
  EXPECT_EQ(services.Asked()[0].buttons, MsgButtons::YesNoDefaultNo);
  EXPECT_EQ(services.Asked()[0].text,
            QStringLiteral(u"記録をすべて消しますか？\r\n消した記録は元に戻せません。"));
  EXPECT_EQ(history.Clears(), 0);
  EXPECT_TRUE(Shown("Figures"));

  services.Answer(MsgAnswer::Yes);
  QTest::keyClick(clear, Qt::Key_Space);
  EXPECT_EQ(history.Clears(), 1);
  EXPECT_TRUE(Shown("NoHistory"));
  EXPECT_FALSE(clear->isEnabled());
  // The clear button held the focus and is now disabled, so the focus has to move for the keyboard
  // to remain of use.
  EXPECT_TRUE(Focused("CloseButton"));
  EXPECT_EQ(services.Asked().size(), 2u);
}

TEST_F(StatsWindowTest, ARefusedClearSaysSoAndKeepsTheFigures) {
  AddSessions();
  // The history class refuses, as when the file has become read only meanwhile.
  file.Exec(
      QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON sessions"
                     " BEGIN SELECT RAISE(ABORT, 'kept'); END"));
  // The trigger fires once for each row about to be deleted, so it refuses the clear only because
  // AddSessions has put rows into the table.
  OpenAndReadRows();
  services.Answer(MsgAnswer::Yes);
  In<QPushButton>("ClearHistory")->click();
  // The first box is the question and the second the report of the failure.
  ASSERT_EQ(services.Asked().size(), 2u);
  EXPECT_EQ(services.Asked()[1].text, QStringLiteral(u"記録を消せませんでした。"));
  EXPECT_EQ(Text("TotalSessions"), QStringLiteral(u"3回"));
}

TEST_F(StatsWindowTest, NotesAHistoryThatIsReadOnlyOrCouldNotRecord) {
  AddSessions();
  history.SetWritable(false);
  window.Open(opener);
  EXPECT_TRUE(Shown("HistoryNote"));
  EXPECT_TRUE(Text("HistoryNote").startsWith(QStringLiteral(u"この記録は読み取り専用です")));
  EXPECT_FALSE(In<QPushButton>("ClearHistory")->isEnabled());
  // Exporting only reads the history, so a read-only one still allows it.
  EXPECT_TRUE(In<QPushButton>("ExportCsv")->isEnabled());
  window.close();

  history.SetWritable(true);
  // The reason said once, however many sessions failed before.
  history.SetFailure({HistoryProblem::kNotWritten, true, QStringLiteral("database or disk is full")});
  window.Open(opener);
  EXPECT_EQ(Text("HistoryNote"),
            QStringLiteral(u"この回の成績は記録されませんでした: History.sqlite に書き込めません: "
                           u"database or disk is full"));
  window.close();

  // A -wal that could not be read: the window never passes what it shows for all.
  history.SetFailure({});
  // The failure was reset just before, so the note that follows can come only from the sessions
  // left out.
  history.SetMissesSessions(true);
  window.Open(opener);
  EXPECT_TRUE(Shown("HistoryNote"));
  EXPECT_TRUE(Text("HistoryNote").contains(QStringLiteral(u"表示していません")))
      << Text("HistoryNote").toStdString();
  EXPECT_TRUE(In<QPushButton>("ClearHistory")->isEnabled());
}

TEST_F(StatsWindowTest, ExportsTheSessionsAsCsvWhereThePlayerPicks) {
  AddSessions();
  OpenAndReadRows();
  // The asker captures both variables by reference. Changing answer later changes what the next
  // export gets, with no need to set a new asker.
  QString suggested;
  QString answer = folder.File("mine.csv");
  window.SetSavePathAsker([&](QWidget&, const QString& offered) {
    suggested = offered;
    return answer;
  });
  In<QPushButton>("ExportCsv")->click();
  EXPECT_TRUE(suggested.endsWith(QStringLiteral("/romaflux-sessions.csv")));
  ASSERT_TRUE(folder.Exists("mine.csv"));
  // Compares the whole file with what SessionsCsv makes of the same history, so a changed line end
  // or a missing byte would show.
  EXPECT_EQ(QByteArray::fromStdString(folder.Read("mine.csv")), SessionsCsv(file.Reader()).value());
  EXPECT_TRUE(Text("ExportNote").contains(QStringLiteral("mine.csv")));
  EXPECT_TRUE(services.Asked().empty());

  answer.clear();  // cancelled
  In<QPushButton>("ExportCsv")->click();
  EXPECT_TRUE(services.Asked().empty());

  answer = folder.File("no such folder/mine.csv");
  In<QPushButton>("ExportCsv")->click();
  // The first box of the test: the successful export was told in ExportNote, and the cancelled one
  // was not reported at all.
  ASSERT_EQ(services.Asked().size(), 1u);
  EXPECT_TRUE(
      services.Asked()[0].text.startsWith(QStringLiteral(u"CSVを書き出せませんでした。\r\n")));
  EXPECT_EQ(services.Asked()[0].icon, MsgIcon::Warning);
}

TEST_F(StatsWindowTest, AFileThatIsNoHistoryIsReportedNotShown) {
  AddSessions();
  // Without this table the sessions can still be read, but the kana rows cannot. The window keeps
  // its figures, and RowsNote turns from a waiting note into an error.
  file.Exec(QStringLiteral("DROP TABLE kana_stats"));
  OpenAndReadRows();
  // The sessions read, the rows not.
  EXPECT_TRUE(Shown("Figures"));
  EXPECT_TRUE(Shown("RowsNote"));
  EXPECT_TRUE(Text("RowsNote").startsWith(QStringLiteral(u"キーとかなの記録を読めませんでした。")));
  window.close();

  // Now the sessions table itself lacks a column the window needs, so the figures give way to the
  // NoHistory message. The window was closed first so that Open reads the file again.
  file.Exec(QStringLiteral("ALTER TABLE sessions RENAME COLUMN typed TO other"));
  window.Open(opener);
  EXPECT_TRUE(Shown("NoHistory"));
  EXPECT_TRUE(Text("NoHistory").startsWith(QStringLiteral(u"記録を読めませんでした。")));
  EXPECT_FALSE(In<QPushButton>("ExportCsv")->isEnabled());
}

TEST_F(StatsWindowTest, WithoutItsChartsModuleTheWindowStillShowsEverythingElse) {
  AddSessions();
  // The path lies in the temporary folder, where no such module exists, so loading it fails. The
  // window is local and separate from the fixture's own, which has its plot.
  StatsWindow bare(services, history, folder.File("romaflux_charts"));
  bare.Open(opener);
  bare.ReadPendingRows();
  EXPECT_EQ(bare.Plot(), nullptr);
  auto* missing = Find<QLabel>(bare, QStringLiteral("PlotMissing"));
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(missing->text().startsWith(QStringLiteral(u"グラフを表示できません")));
  EXPECT_EQ(Find<QLabel>(bare, QStringLiteral("TotalSessions"))->text(), QStringLiteral(u"3回"));
  bare.hide();
}

// The plot from the first session: dots and a line, the session axis in whole
// numbers each once, read back from the plot's axis.
TEST_F(StatsWindowTest, ThePlotShowsEverySessionAndLabelsWholeSessionsOnce) {
  // Up to three sessions each get a label; with 30 the axis labels every fifth.
  const struct {
    int sessions;
    QStringList labels;
  } kCases[] = {
      {0, {}},
      {1, {"1"}},
      {2, {"1", "2"}},
      {3, {"1", "2", "3"}},
      {30, {"5", "10", "15", "20", "25", "30"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sessions);
    testing::TempFolder place;
    testing::HistoryFile sessions(place.Path());
    // A session without keys typed has no figures, so none is no point.
    testing::SessionRow row;
    // This untyped session is in every case, so the file holds one session more than the plot
    // shows. With c.sessions at 3 there are four sessions but three points, labelled 1 to 3.
    row.Typed = 0;
    sessions.AddSession(row);
    for (int i = 0; i < c.sessions; ++i) {
      // The remainder keeps the day between 01 and 28: sessions 29 and 30 fall on the 1st and 2nd
      // again. The padding to two digits keeps the date well formed.
      row.Started = QStringLiteral("2026-12-%1T03:00:00Z").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
      row.Typed = 100;
      row.Correct = 90;
      row.Seconds = 120;
      sessions.AddSession(row);
    }
    testing::WritableHistory access(sessions);
    StatsWindow plotted(services, access, kModule);
    plotted.Open(opener);
    ASSERT_NE(plotted.Plot(), nullptr);
    EXPECT_EQ(plotted.Plot()->Points(), c.sessions);
    EXPECT_EQ(plotted.Plot()->AxisLabels(), c.labels);
    plotted.hide();
  }
}

// By day: one point a day with a session, at its place in the calendar, its
// mean speed and accuracy; the choice is the game's setting, saved only when
// changed, and the set box still narrows the plot.
TEST_F(StatsWindowTest, ThePlotByDayIsOnePointADayAndIsRemembered) {
  testing::SessionRow row;
  row.SetTitle = "A";
  row.Typed = 100;
  row.Seconds = 60;
  for (const auto& [started, correct] : std::initializer_list<std::pair<const char*, int>>{
           {"2026-12-20T11:00:00Z", 60}, {"2026-12-20T12:00:00Z", 80},
           {"2026-12-22T11:00:00Z", 90}, {"2026-12-23T11:00:00Z", 100}}) {
    row.Started = started;
    row.Correct = correct;
    file.AddSession(row);
  }
  // Set B keeps the other fields from the loop's last round, so its session also has 100 typed
  // keys and 100 correct.
  row.SetTitle = "B";
  row.Started = "2026-12-24T11:00:00Z";  // midday in UTC: the same day wherever the test runs
  file.AddSession(row);
  GameState game;
  testing::TempFolder data;
  // The settings file is written to this folder. It is set before the window opens, so the check
  // that opening alone saves nothing looks in the right place.
  services.SetDataFolder(data.Path());
  window.RememberPlotViewIn(game);
  window.Open(opener);
  auto* view = In<QComboBox>("PlotView");
  EXPECT_EQ(view->currentIndex(), 0);
  EXPECT_EQ(window.Plot()->Points(), 5);
  EXPECT_FALSE(data.Exists(QStringLiteral("Romaflux.ini")));

  view->setCurrentIndex(1);
  EXPECT_TRUE(game.Settings.ProgressByDay);
  EXPECT_EQ(data.Read(QStringLiteral("Romaflux.ini")), "AnySpelling=0\r\nProgressByDay=1\r\n");
  EXPECT_EQ(window.Plot()->Points(), 4);  // the 20th, 22nd, 23rd and 24th
  // The labels follow the calendar: 12/21 is there although no session was played that day, so the
  // axis has five labels for four points.
  EXPECT_EQ(window.Plot()->AxisLabels(),
            QStringList({"12/20", "12/21", "12/22", "12/23", "12/24"}));
  // Calls the grouping directly with chosen figures, so the means can be checked as numbers: two
  // sessions on the 20th with 60 and 80 give 70.
  const PlotView days = PlotByDay(
      {{1, "2026-12-20T01:00:00Z", 60, 60}, {2, "2026-12-20T02:00:00Z", 80, 80},
       {3, "2026-12-22T01:00:00Z", 90, 90}},
      0);
  ASSERT_EQ(days.Points.size(), 2u);
  EXPECT_EQ(days.Points[0].X, 1);
  EXPECT_EQ(days.Points[0].KeysPerMinute, 70);
  EXPECT_EQ(days.Points[0].Accuracy, 70);
  EXPECT_EQ(days.Points[1].X, 3);  // the 21st had none

  QTest::keyClick(In<QComboBox>("SetChoice"), Qt::Key_Down);  // A
  // Set A was played on the 20th, 22nd and 23rd; the two sessions of the 20th share one point.
  EXPECT_EQ(window.Plot()->Points(), 3);
  window.hide();
  window.Open(opener);
  EXPECT_EQ(view->currentIndex(), 1);
  view->setCurrentIndex(0);
  EXPECT_FALSE(game.Settings.ProgressByDay);
  // As with the session length, going back to the default removes the line and leaves the other
  // setting in the file.
  EXPECT_EQ(data.Read(QStringLiteral("Romaflux.ini")), "AnySpelling=0\r\n");
}

// ふ typed only as the first kana of its words has no time: no "0 ms".
TEST_F(StatsWindowTest, AKanaWithoutATimeShowsNone) {
  testing::SessionRow row;
  row.Typed = 100;
  row.Correct = 70;
  const auto id = file.AddSession(row);
  // 89 presses but a total time of 0: the kana still ranks by its misses, shows a dash in place of
  // a mean, and is left out of the slowest.
  file.AddKana(id, "ふ", 89, 29, 0);
  file.AddKana(id, "ね", 88, 0, 40353);
  OpenAndReadRows();
  EXPECT_EQ(Column("WeakestKana", 0), QStringList({"ふ"}));
  EXPECT_EQ(Column("WeakestKana", 2), QStringList({"—"}));
  EXPECT_EQ(Column("SlowestKana", 0), QStringList({"ね"}));
  // 40353 / 88 is about 458.6, which is rounded to the nearest millisecond and not cut off.
  EXPECT_EQ(Column("SlowestKana", 2), QStringList({"459 ms"}));
}

TEST_F(StatsWindowTest, TheDrillTargetsLineNamesTheTargetsOrWhyThereAreNone) {
  AddSessions();
  DrillUpdate drill;
  drill.Targets = {QStringLiteral(u"っ"), QStringLiteral(u"しゃ")};
  // Both flags stay set when the targets are cleared below, so the same update then means that
  // weak kana exist but no drill could be made for them.
  drill.Counted = drill.AnyWeak = true;
  window.SetDrillTargets(drill);
  window.Open(opener);
  EXPECT_TRUE(Shown("DrillTargets"));
  EXPECT_EQ(
      Text("DrillTargets"),
      QStringLiteral(u"いまの苦手練習の対象: っ、しゃ (カスタムモードの苦手練習で練習できます)"));
  drill.Targets.clear();  // the words could not drill them
  window.SetDrillTargets(drill);
  EXPECT_EQ(Text("DrillTargets"),
            QStringLiteral(u"苦手なかなを多く含む言葉が足りないので、苦手練習は作られませんでした。"));
  // Counted is still true, so the line says that no kana is weak, not that too little was typed to
  // tell.
  drill.AnyWeak = false;
  window.SetDrillTargets(drill);
  EXPECT_TRUE(Shown("DrillTargets"));
  EXPECT_EQ(Text("DrillTargets"),
            QStringLiteral(u"いまは苦手なかながないので、苦手練習はありません。"));
  // An update with nothing filled in stands for a history too short to judge, and the line
  // explains what it takes.
  window.SetDrillTargets(DrillUpdate{});
  EXPECT_EQ(Text("DrillTargets"),
            QStringLiteral(u"苦手練習は、最近20回の練習でどれかのかなを15回以上打つと作られます。"));
}

// Emptying the history takes the targets line at once, and the game's own
// drill made from that history; a player's file of the drill's name stays.
TEST_F(StatsWindowTest, ClearingTakesTheTargetsLineAndTheGamesOwnDrill) {
  // Both files are stored under the drill's name and differ in their content, the title on the
  // first line included. The name alone must therefore not decide what is deleted.
  const struct {
    const char16_t* text;
    bool games;
  } kFiles[] = {
      {u"苦手練習\r\nっ を多めに\r\n1\r\n1\r\n家\r\nie\r\n", true},
      {u"私の練習\r\n\r\n1\r\n1\r\n家\r\nie\r\n", false},
  };
  for (const auto& f : kFiles) {
    SCOPED_TRACE(f.games);
    testing::TempFolder data;
    services.SetDataFolder(data.Path());
    data.WriteCp932(QStringLiteral(u"苦手練習.RXW"), QString::fromUtf16(f.text));
    // The round before emptied the shared history, so the sessions are added again; without them
    // there would be nothing to clear.
    AddSessions();
    DrillUpdate drill;
    drill.Targets = {QStringLiteral(u"っ")};
    window.SetDrillTargets(drill);
    OpenAndReadRows();
    ASSERT_TRUE(Shown("DrillTargets"));
    services.Answer(MsgAnswer::Yes);
    In<QPushButton>("ClearHistory")->click();
    EXPECT_FALSE(Shown("DrillTargets"));
    EXPECT_EQ(data.Exists(QStringLiteral(u"苦手練習.RXW")), !f.games);
    // Opened again on the empty history, still no line.
    window.hide();
    // Opening again shows that the targets were forgotten, not just hidden until the next Open.
    window.Open(opener);
    EXPECT_FALSE(Shown("DrillTargets"));
    window.hide();
  }
}

using StatsButton = testing::SelModeTest;

TEST_F(StatsButton, SitsUnderQuitAndOpensTheStatisticsOverTheWindow) {
  Run run(*this);
  SelMode& window = run.window;
  auto* button = Find<QPushButton>(window, QStringLiteral("StatsButton"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), QStringLiteral(u"成績(&S)"));
  // Same left edge and size as the quit button, 480 twips further down. With a height of 375 that
  // leaves a gap of 105 between them.
  EXPECT_EQ(button->geometry(), TwipsRect(3120, 1920, 1215, 375));
  EXPECT_EQ(Find<QPushButton>(window, QStringLiteral("QuitButton"))->geometry(),
            TwipsRect(3120, 1440, 1215, 375));
  // Alt+S is pressed on the real display (tests/display/stats_window_test.cpp).
  button->click();
  // The window only asks the flow for the statistics, and the recording flow notes the request
  // without opening anything.
  EXPECT_EQ(run.flow.steps, std::vector<std::string>{"ShowStats"});
  EXPECT_TRUE(window.isVisible());  // it stays under the statistics
}

}  // namespace
}  // namespace romaflux
