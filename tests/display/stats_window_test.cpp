// The statistics window on a real display, reached from the mode selection
// window by keyboard alone: its figures are the history's, read back here
// with queries of the test's own, and it returns to where it was left.
#include <X11/keysym.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>

#include "core/game_state.h"
#include "stats/kana_weakness.h"
#include "stats/stats_figures.h"
#include "tests/display/display_fixture.h"
#include "tests/support/history_file.h"
#include "ui/game_windows.h"
#include "ui/key_miss_map.h"
#include "ui/sel_mode.h"
#include "ui/stats_window.h"

namespace romaflux {
namespace {

using testing::Find;
using testing::TwoQuestionSet;
using testing::WaitUntil;

struct StatsOnTheDisplay : testing::DisplayTest {
  StatsOnTheDisplay() {
    services.Folder().WriteCp932("Words", TwoQuestionSet(QStringLiteral(u"組み込み")));
    EXPECT_TRUE(testing::CopyChartsModule(services.Folder()));
    testing::AddPracticeSessions(history, 40);
    windows.ShowModeSelection();
    EXPECT_TRUE(WaitActive(Sel()));
  }
  SelMode& Sel() { return windows.ModeSelection(); }
  StatsWindow& Stats() { return windows.Stats(); }
  QWidget* Focused() { return QApplication::focusWidget(); }
  QString Text(const char* name) {
    return Find<QLabel>(Stats(), QString::fromLatin1(name))->text();
  }
  // One number the history holds, by the test's own query.
  qint64 Count(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(history.Db());
    query.prepare(sql);
    for (const QVariant& value : values) query.addBindValue(value);
    EXPECT_TRUE(query.exec() && query.next()) << sql.toStdString();
    return query.value(0).toLongLong();
  }
  bool OpenByAltS() {
    x.Tap(XK_s, {XK_Alt_L});
    return WaitUntil([&] { return Stats().isVisible(); }) && WaitActive(Stats()) &&
           WaitUntil([&] { return !Stats().RowsPending(); });
  }

  testing::DisplayServices services;
  testing::HistoryFile history{services.Folder().Path()};
  GameState game;
  GameWindows windows{game, services};
};

TEST_F(StatsOnTheDisplay, AltSOpensItWithTheFiguresTheHistoryHolds) {
  // The shipped words, which the drill draws from: two words drill nothing.
  QFile::remove(services.Folder().File(QStringLiteral("Words")));
  ASSERT_TRUE(QFile::copy(QStringLiteral(ROMAFLUX_DATA_DIR "/Words"),
                          services.Folder().File(QStringLiteral("Words"))));
  ASSERT_TRUE(OpenByAltS());
  EXPECT_EQ(Stats().windowTitle(), QStringLiteral(u"Romaflux - 成績"));
  EXPECT_TRUE(Sel().isVisible());  // under it, blocked while it is open
  EXPECT_EQ(Text("TotalSessions"),
            QStringLiteral(u"%1回").arg(Count(QStringLiteral("SELECT count(*) FROM sessions"))));
  EXPECT_EQ(Text("TotalKeys"),
            QString::number(Count(QStringLiteral("SELECT sum(typed) FROM sessions"))));

  // The weakest kana and its miss rate, by the weakness rule over the rows;
  // the targets line follows the same rule: the list and the drill agree.
  auto* weakest = Find<QTreeWidget>(Stats(), QStringLiteral("WeakestKana"));
  ASSERT_GT(weakest->topLevelItemCount(), 0);
  const HistoryAnswer<std::vector<KanaSum>> sums =
      history.Reader().KanaSums(WeaknessSessions(std::nullopt));
  ASSERT_TRUE(sums.Readable());
  const KanaWeakness rule = RankKana(*sums.Value);
  ASSERT_FALSE(rule.Weak.empty());
  EXPECT_EQ(weakest->topLevelItem(0)->text(0), rule.Weak[0].Kana);
  EXPECT_EQ(weakest->topLevelItem(0)->text(1),
            QString::number(rule.Weak[0].MissRate * 100, 'f', 1) + QLatin1Char('%'));
  // The targets are weak kana in the list's order (those some shipped word holds).
  const QString line = Text("DrillTargets");
  const QString lead = QStringLiteral(u"いまの苦手練習の対象: ");
  ASSERT_TRUE(line.startsWith(lead)) << line.toStdString();
  const QStringList targets =
      line.mid(lead.size()).section(u' ', 0, 0).split(QStringLiteral(u"、"));
  std::size_t at = 0;
  for (const QString& target : targets) {
    while (at < rule.Weak.size() && rule.Weak[at].Kana != target) ++at;
    EXPECT_LT(at, rule.Weak.size()) << target.toStdString() << " is no weak kana in order";
  }

  // The key map's k: presses and misses of "k" and "K".
  auto* map = Find<KeyMissMap>(Stats(), QStringLiteral("KeyMap"));
  const qint64 presses =
      Count(QStringLiteral("SELECT sum(presses) FROM key_stats WHERE key IN ('k', 'K')"));
  const qint64 misses =
      Count(QStringLiteral("SELECT sum(misses) FROM key_stats WHERE key IN ('k', 'K')"));
  EXPECT_EQ(map->KeyCount(32).Presses, presses);
  EXPECT_EQ(map->KeyColor(32), MissColor(MissCount{presses, misses}));
}

TEST_F(StatsOnTheDisplay, TheKeyboardChoosesASetClosesWithEscapeAndReopensAsLeft) {
  ASSERT_TRUE(OpenByAltS());
  auto* choice = Find<QComboBox>(Stats(), QStringLiteral("SetChoice"));
  ASSERT_EQ(Focused(), choice);
  ASSERT_TRUE(TapHandled(XK_Down, Qt::Key_Down));
  ASSERT_TRUE(Stats().SetInView().has_value());
  const QString title = *Stats().SetInView();
  EXPECT_EQ(Text("TotalSessions"),
            QStringLiteral(u"%1回").arg(Count(
                QStringLiteral("SELECT count(*) FROM sessions WHERE set_title = ?"), {title})));
  EXPECT_TRUE(WaitUntil([&] { return !Stats().RowsPending(); }));

  MoveAway(Stats(), 40, 30);
  const auto left = FramedRect(Stats());
  // Escape and Enter close the window on their press: their release goes to
  // whichever window the window manager has given the focus by then, maybe
  // none yet, so it is the closing that is waited for.
  x.Tap(XK_Escape);
  ASSERT_TRUE(WaitUntil([&] { return !Stats().isVisible(); }));
  EXPECT_TRUE(WaitActive(Sel()));

  ASSERT_TRUE(OpenByAltS());
  EXPECT_EQ(Stats().SetInView(), std::optional<QString>(title));
  EXPECT_EQ(Focused(), choice);
  EXPECT_TRUE(WaitUntil([&] { return FramedRect(Stats()) == left; }))
      << testing::Show(left) << " then " << testing::Show(FramedRect(Stats()));

  // Away from the buttons Enter closes; it neither exports nor clears.
  x.Tap(XK_Return);
  EXPECT_TRUE(WaitUntil([&] { return !Stats().isVisible(); }));
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM sessions")), 40);
}

TEST_F(StatsOnTheDisplay, TabReachesEveryButtonAndClosingReturnsToTheModeSelection) {
  ASSERT_TRUE(OpenByAltS());
  auto* close = Find<QPushButton>(Stats(), QStringLiteral("CloseButton"));
  for (int tabs = 0; tabs < 12 && Focused() != close; ++tabs) {
    QWidget* before = Focused();
    x.Tap(XK_Tab);
    ASSERT_TRUE(WaitUntil([&] { return Focused() != before; }));
  }
  ASSERT_EQ(Focused(), close) << "Tab never reached 閉じる";
  ASSERT_TRUE(TapHandled(XK_space, Qt::Key_Space));
  EXPECT_TRUE(WaitUntil([&] { return !Stats().isVisible(); }));
  EXPECT_TRUE(WaitActive(Sel()));
  // The mode selection window has its focus back where it was: on OK, as Alt+S left it.
  EXPECT_EQ(Focused(), Find<QPushButton>(Sel(), QStringLiteral("OKButton")));
}

}  // namespace
}  // namespace romaflux
