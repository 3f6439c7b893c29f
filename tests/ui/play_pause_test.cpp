// The play window's pause on Escape, from its own keys and from the chart's
// RemoteInput, and its status bar's long texts.
#include "ui/operation.h"

#include <functional>

#include <gtest/gtest.h>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "core/game_state.h"
#include "tests/support/recording_host.h"
#include "tests/support/scripted_services.h"
#include "tests/ui/window_fixture.h"
#include "ui/key_assister.h"

namespace romaflux {
namespace {

struct PlayPause : ::testing::Test {
  PlayPause() {
    game.Set.QuestionTitle = QStringLiteral(u"色の名前");
    game.Set.QuestionComment = QStringLiteral(u"短い言葉");
    game.Set.Questions = {{QStringLiteral(u"赤"), QStringLiteral("aka"), kFalse}};
    services.SetClock(10000);
  }
  // A failed ASSERT leaves a test before its own Stop and hide, so the engine is stopped and the
  // windows are hidden here as well.
  ~PlayPause() override {
    play.Engine().Stop();
    chart.hide();
    play.hide();
  }
  QLabel* Label(const char* name) const {
    return testing::Find<QLabel>(play, QString::fromLatin1(name));
  }
  QPushButton* Dummy() const { return testing::Find<QPushButton>(play, QStringLiteral("Dummy")); }
  void OpenAndCountDown() {
    play.Open();
    chart.Open(play);
    for (int i = 0; i < 4; ++i) timers.CountDown().Fire();
  }
  // The clock moves before the timer fires, so that the event finds the given milliseconds already
  // gone by.
  void TimerEventAfter(std::uint32_t ms) {
    services.Advance(ms);
    timers.GameTimer().Fire();
  }
  int LitKeys() const {
    int lit = 0;
    // The comparison adds 1 for a button that is not white, so this counts coloured keys of
    // whatever colour.
    for (int i = 0; i < kKeyButtonCount; ++i) lit += chart.ButtonColor(i) != kKeyWhite;
    return lit;
  }

  QApplication& app_ = testing::TestApplication();
  testing::ScriptedServices services;
  GameState game;
  KeyAssister chart;
  Operation play{game, services, chart};
  testing::SessionTimers timers{play.Engine()};
};

TEST_F(PlayPause, EscapeOnTheWindowOrFromTheChartPausesAndResumesWithoutJudgingAKey) {
  struct Row {
    const char* name;
    std::function<void(PlayPause&)> escape;
  };
  const Row rows[] = {
      {"the play window's key", [](PlayPause& t) { QTest::keyClick(t.Dummy(), Qt::Key_Escape); }},
      {"RemoteInput", [](PlayPause& t) { t.play.RemoteInput(0x1B); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The rows share one game, so the counters start again at zero; otherwise the Combo of 1
    // expected below would include the previous row's keys.
    game.Counters = SessionCounters{};
    OpenAndCountDown();
    TimerEventAfter(0);
    QTest::keyClick(Dummy(), 'a');
    ASSERT_EQ(game.Counters.Combo, 1);
    ASSERT_EQ(LitKeys(), 1);
    const int progress = testing::Find<QProgressBar>(play, QStringLiteral("TimeProgress"))->value();

    row.escape(*this);
    EXPECT_EQ(Label("AssignmentWord")->text(), QStringLiteral(u"一時停止中 (Escape で再開)"));
    EXPECT_EQ(LitKeys(), 0);
    // 100 events of 50 ms let five seconds pass during the pause, and the time bar must not move.
    for (int i = 0; i < 100; ++i) TimerEventAfter(50);
    // The right key and a wrong one are both tried: neither may be counted or beep, so TypedKeys
    // stays at the 1 from before the pause.
    QTest::keyClick(Dummy(), 'k');
    QTest::keyClick(Dummy(), 'x');
    EXPECT_EQ(game.Counters.TypedKeys, 1);
    EXPECT_EQ(services.Beeps(), 0);
    EXPECT_EQ(testing::Find<QProgressBar>(play, QStringLiteral("TimeProgress"))->value(), progress);

    row.escape(*this);
    EXPECT_EQ(Label("AssignmentWord")->text(), QStringLiteral(u"赤"));
    EXPECT_EQ(LitKeys(), 1);
    // The pause keeps the half-typed word: k follows the a typed before it and raises the combo
    // from 1 to 2.
    QTest::keyClick(Dummy(), 'k');
    EXPECT_EQ(game.Counters.Combo, 2);
    EXPECT_EQ(services.Beeps(), 0);
    play.Engine().Stop();
    play.hide();
  }
}

TEST_F(PlayPause, EscapeInTheCountdownIsNoKeyAndNoPause) {
  play.Open();
  // Only the play window is open and no countdown tick has fired yet. The four ticks afterwards
  // show that Escape has not stopped the countdown, since the game timer runs at its end.
  QTest::keyClick(Dummy(), Qt::Key_Escape);
  EXPECT_FALSE(play.Engine().Paused());
  EXPECT_EQ(Label("AssignmentWord")->text(), QStringLiteral(u"準備はいいかな？"));
  for (int i = 0; i < 4; ++i) timers.CountDown().Fire();
  EXPECT_EQ(game.Counters.TypedKeys, 0);
  EXPECT_TRUE(timers.GameTimer().IsRunning());
}

// What fits shows as it is; what does not is cut with "…" and shown whole
// as the panel's tooltip.
TEST_F(PlayPause, TheStatusBarCutsALongTextAndShowsItWholeAsItsTooltip) {
  struct Row {
    const char* name;
    QString title;
    QString comment;
    bool titleCut, commentCut;
    int scale = 100;
  };
  const QString longComment =
      QStringLiteral(u"さ・し・す・せ・そ（「どの綴りでも正解にする」なら しは si でも shi でも）");
  const QString longTitle = QStringLiteral(u"とても長い題名の問題セットです");
  const Row rows[] = {
      {"short", QStringLiteral(u"色の名前"), QStringLiteral(u"短い言葉"), false, false},
      {"long comment", QStringLiteral(u"さ行の練習"), longComment, false, true},
      {"long title", longTitle, QString(), true, false},
      {"long comment at twice the size", QStringLiteral(u"さ行の練習"), longComment, false, true,
       200},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    game.Set.QuestionTitle = row.title;
    game.Set.QuestionComment = row.comment;
    // The scale is set before Open because the window takes its size on opening; the last row
    // checks that the cutting still works at 200.
    game.Settings.DisplayScale = row.scale;
    play.Open();
    struct Panel {
      const char* name;
      QString whole;
      bool cut;
    };
    for (const auto& [panelName, whole, cut] : {Panel{"SBarPanel1", row.title, row.titleCut},
                                                Panel{"SBarPanel2", row.comment, row.commentCut}}) {
      QLabel* panel = Label(panelName);
      const int room = panel->contentsRect().width() - panel->indent();
      // This checks the row itself: with the font in use the text must really be too long, or
      // really fit. ASSERT stops here because the checks below would otherwise follow the wrong
      // branch.
      ASSERT_EQ(panel->fontMetrics().horizontalAdvance(whole) > room, cut) << panelName;
      if (!cut) {
        EXPECT_EQ(panel->text(), whole) << panelName;
        EXPECT_TRUE(panel->toolTip().isEmpty()) << panelName;
      } else {
        EXPECT_TRUE(panel->text().endsWith(u'…')) << panelName;
        // "…" is a single QChar, so chopping one leaves the kept part, which must be the beginning
        // of the full text.
        EXPECT_TRUE(whole.startsWith(panel->text().chopped(1))) << panelName;
        EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()), room) << panelName;
        EXPECT_EQ(panel->toolTip(), whole) << panelName;
      }
    }
    play.Engine().Stop();
    play.hide();
  }
}

// The pause is the same whatever the play window shows: the word line says
// so, the chart lights no next key, keys are ignored, and Escape brings the
// question back as it was.
TEST_F(PlayPause, EveryOptionOfThePlayWindowPausesAlike) {
  struct Row {
    const char* name;
    void (*set)(GameSettings&);
    bool fingers;
  };
  const Row rows[] = {
      {"plain", [](GameSettings&) {}, false},
      {"reading line", [](GameSettings& s) { s.ShowReading = true; }, false},
      {"romaji hidden", [](GameSettings& s) { s.HideRomaji = true; }, false},
      {"mistakes shown", [](GameSettings& s) { s.ShowMistakes = true; }, false},
      {"any spelling", [](GameSettings& s) { s.AnySpelling = true; }, false},
      {"finger colours", [](GameSettings& s) { s.FingerColours = true; }, true},
      {"twice the size", [](GameSettings& s) { s.DisplayScale = 200; }, false},
  };
  // The three colours are looked for by name, where LitKeys would count a key as lit for being
  // anything but white. That would not do in the row with finger colours.
  const auto nextKeyLit = [this] {
    for (int i = 0; i < kKeyButtonCount; ++i) {
      const std::uint32_t colour = chart.ButtonColor(i);
      if (colour == kKeyLightRed || colour == kKeyLightBlue || colour == kKeyMistake) return true;
    }
    return false;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Settings are put back to their defaults first, so a row tests its own option and not those
    // of the rows before it.
    game.Settings = GameSettings{};
    row.set(game.Settings);
    game.Counters = SessionCounters{};
    // The chart is told about finger colours by its own call, besides the setting, and the call
    // also switches them off again for the row that follows.
    chart.ShowFingerColours(row.fingers);
    OpenAndCountDown();
    TimerEventAfter(0);
    QTest::keyClick(Dummy(), 'a');
    // Where mistakes are shown, the pause thus begins while the wrong key is still marked, and it
    // has to clear that mark too, since nextKeyLit looks for it.
    QTest::keyClick(Dummy(), 'q');  // a wrong key, shown with the mistakes
    const QString word = Label("AssignmentWord")->text();
    const bool hidden = game.Settings.HideRomaji;
    // With the romaji hidden the chart lights no next key even before the pause, so that row
    // expects none after it either.
    EXPECT_EQ(nextKeyLit(), !hidden);

    QTest::keyClick(Dummy(), Qt::Key_Escape);
    EXPECT_EQ(Label("AssignmentWord")->text(), kPausedText.toString());
    EXPECT_FALSE(nextKeyLit());
    // A copy is taken to compare with after 40 events of 50 ms, two seconds in which neither the
    // keys typed nor the ticks left may change.
    const SessionCounters paused = game.Counters;
    for (int i = 0; i < 40; ++i) TimerEventAfter(50);
    QTest::keyClick(Dummy(), 'k');
    EXPECT_EQ(game.Counters.TypedKeys, paused.TypedKeys);
    EXPECT_EQ(game.Counters.TicksLeft, paused.TicksLeft);

    QTest::keyClick(Dummy(), Qt::Key_Escape);
    EXPECT_EQ(Label("AssignmentWord")->text(), word);
    EXPECT_EQ(nextKeyLit(), !hidden);
    QTest::keyClick(Dummy(), 'k');
    // The two correct keys are the a and this k; neither the q nor the k pressed during the pause
    // is among them.
    EXPECT_EQ(game.Counters.CorrectKeys, 2);
    play.Engine().Stop();
    play.hide();
    chart.hide();
  }
}

}  // namespace
}  // namespace romaflux
