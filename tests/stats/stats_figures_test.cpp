// The statistics window's figures on small real histories: each figure
// exact, over all sets and over one, at the edges of its thresholds.
#include <limits>

#include <gtest/gtest.h>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "stats/stats_figures.h"
#include "tests/support/history_file.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

using testing::HistoryFile;
using testing::SessionRow;

// Builds a row without storing it; it reaches the history, and gets its id, through AddSession.
// The score comes last with a default of 0, as the tests on speed, keys and kana do not look at
// it.
SessionRow Session(const QString& title, const QString& started, std::int64_t typed,
                   std::int64_t correct, double seconds, std::int64_t score = 0) {
  SessionRow row;
  row.SetTitle = title;
  row.Started = started;
  row.Typed = typed;
  row.Correct = correct;
  row.Seconds = seconds;
  row.Score = score;
  return row;
}

// gtest builds a new fixture for each test, so each starts with an empty history in its own
// folder. The folder is declared first because the history is made from its path; members are
// destroyed in reverse, so the history goes before the folder.
struct Figures : ::testing::Test {
  testing::TempFolder folder;
  HistoryFile history{folder.Path()};

  // The offset is in seconds east of UTC and decides which local day a session falls on. An
  // unreadable result fails the test with its reason, but the test goes on with the figures
  // returned. Only Readable is checked here, so sessions left out do not fail it.
  SessionFigures Read(const SessionFilter& filter = SessionFilter::AllSets(), int offset = 0) {
    SessionFigures figures = ReadSessionFigures(history.Reader(), filter, offset);
    EXPECT_TRUE(figures.Readable) << figures.Failure.toStdString();
    return figures;
  }
  RowFigures Rows(const SessionFilter& filter = SessionFilter::AllSets()) {
    RowFigures figures = ReadRowFigures(history.Reader(), filter);
    EXPECT_TRUE(figures.Readable) << figures.Failure.toStdString();
    return figures;
  }
};

TEST_F(Figures, AnEmptyHistoryIsReadableAndHasNoFigures) {
  const SessionFigures figures = Read();
  const RowFigures rows = Rows();
  EXPECT_TRUE(figures.Progress.empty());
  EXPECT_TRUE(rows.Keys.empty());
  EXPECT_TRUE(rows.Weakest.empty());
  EXPECT_TRUE(rows.Slowest.empty());
  EXPECT_EQ(figures.Totals.Sessions, 0);
  EXPECT_EQ(figures.Totals.Days, 0);
  EXPECT_TRUE(figures.Totals.BestScores.empty());
  // An empty list, not nullopt: the history was read and has no titles, unlike a file that cannot
  // be read.
  EXPECT_EQ(ReadSetTitles(history.Reader()), QStringList());
}

TEST_F(Figures, ProgressRunsOldestToNewestAndLeavesOutSessionsWithoutKeysOrTime) {
  // The later session is added first, so that ordering by start, not the order of adding, has to
  // put early in front.
  const auto late = history.AddSession(Session("A", "2026-12-21T09:00:00Z", 200, 150, 120));
  const auto early = history.AddSession(Session("B", "2026-12-20T09:00:00Z", 100, 90, 60));
  history.AddSession(Session("A", "2026-12-22T09:00:00Z", 0, 0, 3));    // gave up at once
  history.AddSession(Session("A", "2026-12-23T09:00:00Z", 10, 10, 0));  // no time played
  const auto same = history.AddSession(Session("A", "2026-12-21T09:00:00Z", 50, 25, 30));

  const SessionFigures all = Read();
  ASSERT_EQ(all.Progress.size(), 3u);
  EXPECT_EQ(all.Progress[0].SessionId, early);
  // Speed counts correct keys, not typed ones: 90 in 60 s make 90 a minute, and 90 of 100 typed
  // are 90 percent.
  EXPECT_DOUBLE_EQ(all.Progress[0].KeysPerMinute, 90.0);
  EXPECT_DOUBLE_EQ(all.Progress[0].Accuracy, 90.0);
  // The same start: by id.
  EXPECT_EQ(all.Progress[1].SessionId, late);
  EXPECT_DOUBLE_EQ(all.Progress[1].KeysPerMinute, 75.0);
  EXPECT_DOUBLE_EQ(all.Progress[1].Accuracy, 75.0);
  EXPECT_EQ(all.Progress[2].SessionId, same);
  EXPECT_DOUBLE_EQ(all.Progress[2].KeysPerMinute, 50.0);
  EXPECT_DOUBLE_EQ(all.Progress[2].Accuracy, 50.0);
  // Left out of the plot, still counted.
  EXPECT_EQ(all.Totals.Sessions, 5);

  const SessionFigures b = Read(SessionFilter::OneSet("B"));
  ASSERT_EQ(b.Progress.size(), 1u);
  EXPECT_EQ(b.Progress[0].SessionId, early);
}

TEST_F(Figures, KeyMissesAddUpOverTheSessionsInViewOnly) {
  const auto a1 = history.AddSession(Session("A", "2026-12-20T09:00:00Z", 1, 1, 1));
  const auto a2 = history.AddSession(Session("A", "2026-12-21T09:00:00Z", 1, 1, 1));
  const auto b = history.AddSession(Session("B", "2026-12-21T09:00:00Z", 1, 1, 1));
  history.AddKey(a1, "k", 12, 3);
  history.AddKey(a2, "k", 8, 1);
  history.AddKey(a2, "a", 19, 19);
  history.AddKey(b, "k", 100, 50);
  history.AddKey(999, "k", 1000, 1000);  // a row of no session

  const RowFigures a = Rows(SessionFilter::OneSet("A"));
  ASSERT_EQ(a.Keys.size(), 2u);
  EXPECT_EQ(a.Keys[0].Key, "a");
  // 19 presses here and 20 below pin the threshold of FewPresses from both sides.
  EXPECT_TRUE(a.Keys[0].Count.FewPresses());  // 19 presses
  EXPECT_DOUBLE_EQ(a.Keys[0].Count.Rate(), 1.0);
  EXPECT_EQ(a.Keys[1].Key, "k");
  // Summed before the rate is taken: 12 + 8 presses and 3 + 1 misses give 4 / 20 = 0.2, where
  // averaging the two rates, 0.25 and 0.125, would give 0.1875.
  EXPECT_EQ(a.Keys[1].Count.Presses, 20);
  EXPECT_EQ(a.Keys[1].Count.Misses, 4);
  EXPECT_FALSE(a.Keys[1].Count.FewPresses());  // 20 presses
  EXPECT_DOUBLE_EQ(a.Keys[1].Count.Rate(), 0.2);

  const RowFigures all = Rows();
  ASSERT_EQ(all.Keys.size(), 2u);
  // 12 + 8 + 100 presses and 3 + 1 + 50 misses; the 1000 of the row whose session does not exist
  // stay out.
  EXPECT_EQ(all.Keys[1].Count.Presses, 120);
  EXPECT_EQ(all.Keys[1].Count.Misses, 54);
}

// The kana lists follow the one weakness rule (stats/kana_weakness.h) over
// the newest 20 sessions, ten of each at most.
TEST_F(Figures, WeakAndSlowKanaAreTenAtMostOfTheNewestTwentySessions) {
  // ぬ, always missed, only in two sessions older than the newest 20.
  for (const char* day : {"2026-12-01T09:00:00Z", "2026-12-02T09:00:00Z"}) {
    history.AddKana(history.AddSession(Session("A", day, 1, 1, 1)), "ぬ", 20, 20, 2000);
  }
  // These two sessions are the oldest of the newest twenty: with the eighteen of the 22nd they
  // fill the window exactly, and the two that hold ぬ fall just outside.
  const auto s = history.AddSession(Session("A", "2026-12-20T09:00:00Z", 1, 1, 1));
  const auto t = history.AddSession(Session("A", "2026-12-21T09:00:00Z", 1, 1, 1));
  for (int i = 0; i < 18; ++i) history.AddSession(Session("A", "2026-12-22T09:00:00Z", 1, 1, 1));
  struct Row {
    const char16_t* kana;
    std::int64_t typed, missed, ms;
  };
  // Thirteen kana typed often enough, all at 100 ms but う; ん typed 14 times.
  const Row rows[] = {
      {u"あ", 20, 1, 2000},   {u"い", 40, 2, 4000},  {u"う", 20, 0, 9000},   {u"え", 20, 3, 2000},
      {u"お", 30, 3, 3000},   {u"か", 20, 4, 2000},  {u"き", 20, 5, 2000},   {u"く", 20, 6, 2000},
      {u"け", 20, 7, 2000},   {u"こ", 20, 8, 2000},  {u"しゃ", 20, 9, 2000}, {u"っ", 20, 10, 2000},
      {u"ん", 14, 14, 99000},
  };
  // ん would lead both lists, with 14 of 14 missed and over 7000 ms each, but 14 typed are too few
  // to be judged.
  for (const Row& row : rows)
    history.AddKana(s, QString::fromUtf16(row.kana), row.typed, row.missed, row.ms);
  // Neither row alone has enough units; only their sum of 20 with 11 missed puts ふ first, at 0.55
  // before っ at 0.5.
  history.AddKana(s, "ふ", 10, 5, 1000);
  history.AddKana(t, "ふ", 10, 6, 1000);  // 20 in all: 11 missed, 100 ms each

  const RowFigures figures = Rows();
  EXPECT_TRUE(figures.AnyKanaCounted);
  QStringList weakest;
  for (const KanaFigure& kana : figures.Weakest) weakest << kana.Kana;
  // う, never missed, is weak for its 450 ms against the median 100 (0.35,
  // after け's 0.35 of misses); あ and い fall below the tenth.
  EXPECT_EQ(weakest, QStringList({"ふ", "っ", "しゃ", "こ", "け", "う", "く", "き", "か", "え"}));
  EXPECT_DOUBLE_EQ(figures.Weakest[0].MissRate, 0.55);
  EXPECT_DOUBLE_EQ(figures.Weakest[0].MeanMs, 100.0);
  EXPECT_EQ(figures.Weakest[0].Typed, 20);
  EXPECT_EQ(figures.Weakest[0].Missed, 11);

  QStringList slowest;
  // Behind う all have the same 100 ms. The expected order of the ties puts the more typed first, い
  // with 40 and お with 30, then those with 20 in kana order, which leaves しゃ, っ and ふ beyond the
  // tenth.
  for (const KanaFigure& kana : figures.Slowest) slowest << kana.Kana;
  EXPECT_EQ(slowest, QStringList({"う", "い", "お", "あ", "え", "か", "き", "く", "け", "こ"}));
  EXPECT_DOUBLE_EQ(figures.Slowest[0].MeanMs, 450.0);
  EXPECT_DOUBLE_EQ(figures.Slowest[0].MissRate, 0.0);
}

// A row of ms 0 is a session where the kana had no time (every unit of it a
// word's first, or after a rest): its units count for misses, not for time.
TEST_F(Figures, AKanaRowWithoutATimeCountsForMissesOnly) {
  const auto s = history.AddSession(Session("A", "2026-12-20T09:00:00Z", 1, 1, 1));
  const auto t = history.AddSession(Session("A", "2026-12-21T09:00:00Z", 1, 1, 1));
  // か is typed 16 times in all, but only the 10 of this row have a time, so the mean is 3000 / 10
  // while the misses are 3 of 16. さ, at 100 ms and without a miss, stays out of the weak list.
  history.AddKana(s, "か", 10, 0, 3000);
  history.AddKana(t, "か", 6, 3, 0);
  history.AddKana(s, "さ", 16, 0, 1600);
  const HistoryAnswer<std::vector<KanaSum>> sums = history.Reader().KanaSums({});
  ASSERT_TRUE(sums.Complete());
  ASSERT_EQ(sums.Value->size(), 2u);
  EXPECT_EQ((*sums.Value)[0].Typed, 16);
  EXPECT_EQ((*sums.Value)[0].Timed, 10);
  const RowFigures figures = Rows();
  ASSERT_EQ(figures.Weakest.size(), 1u);
  EXPECT_EQ(figures.Weakest[0].Kana, "か");
  EXPECT_DOUBLE_EQ(figures.Weakest[0].MeanMs, 300.0);  // not 3000 / 16
  EXPECT_DOUBLE_EQ(figures.Weakest[0].MissRate, 3.0 / 16);
}

TEST_F(Figures, RowsReadASliceAtATimeAddUpToTheSameFigures) {
  // Sparse ids, as a player's own tool may leave them, in two sets.
  for (const qint64 id : std::initializer_list<qint64>{1, 5, 6, 40, 1'000'000'000'000}) {
    // Even ids go to A (6, 40 and the last), odd ones to B (1 and 5), so each filter meets gaps
    // between its sessions. The last id is so large that stepping through the id range number by
    // number would not end in reasonable time.
    history.Exec(QStringLiteral("INSERT INTO sessions(id, set_title) VALUES (?, ?)"),
                 {id, QString::fromLatin1(id % 2 == 0 ? "A" : "B")});
    history.AddKey(id, "k", 10, id % 3);
    history.AddKey(id, "a", 5, 1);
    history.AddKana(id, "か", 10, id % 4 == 0 ? 2 : 1, 3000);
    // き gets 100, 500, 600, 4000 and 5000 ms, which is 10200 over 35 units or about 291 each. Over
    // all sets that is just under か at 15000 / 50 = 300, so か leads the slowest.
    history.AddKana(id, "き", 7, 0, 100 * id % 7000);
  }
  for (const SessionFilter& filter :
       {SessionFilter::AllSets(), SessionFilter::OneSet("A"), SessionFilter::OneSet("B")}) {
    const RowFigures whole = Rows(filter);
    for (const int perStep : {1, 2, 3}) {
      // The reader keeps its sums between steps, and its figures are asked for only once Step has
      // returned false. The sizes 1, 2 and 3 make the slices end at different places, so a slice
      // skipped or read twice would change a total.
      RowFigureReader reader(history.Reader(), filter, perStep);
      int steps = 0;
      while (reader.Step()) ++steps;
      ASSERT_TRUE(reader.Done());
      const RowFigures sliced = reader.Figures();
      ASSERT_TRUE(sliced.Readable) << sliced.Failure.toStdString();
      ASSERT_EQ(sliced.Keys.size(), whole.Keys.size());
      for (std::size_t i = 0; i < whole.Keys.size(); ++i) {
        EXPECT_EQ(sliced.Keys[i].Key, whole.Keys[i].Key);
        EXPECT_EQ(sliced.Keys[i].Count.Presses, whole.Keys[i].Count.Presses);
        EXPECT_EQ(sliced.Keys[i].Count.Misses, whole.Keys[i].Count.Misses);
      }
      ASSERT_EQ(sliced.Slowest.size(), whole.Slowest.size());
      for (std::size_t i = 0; i < whole.Slowest.size(); ++i) {
        EXPECT_EQ(sliced.Slowest[i].Kana, whole.Slowest[i].Kana);
        EXPECT_EQ(sliced.Slowest[i].Typed, whole.Slowest[i].Typed);
        EXPECT_DOUBLE_EQ(sliced.Slowest[i].MeanMs, whole.Slowest[i].MeanMs);
      }
    }
  }
  // All sets: 50 presses of k, and か typed 50 times in 1 slice or 5.
  const RowFigures all = Rows();
  ASSERT_EQ(all.Keys.size(), 2u);
  EXPECT_EQ(all.Keys[1].Count.Presses, 50);
  // The misses are id % 3 for each session in id order: 1, 2, 0, 1 and 1, so 5 in all.
  EXPECT_EQ(all.Keys[1].Count.Misses, 1 + 2 + 0 + 1 + 1'000'000'000'000 % 3);
  ASSERT_EQ(all.Slowest.size(), 2u);
  EXPECT_EQ(all.Slowest[0].Kana, "か");
  EXPECT_EQ(all.Slowest[0].Missed, 1 + 1 + 1 + 2 + 2);
}

TEST_F(Figures, RowsThatCannotBeCountedAreLeftOutAndSaidWhileTheRestIsShown) {
  // With the largest std::int64_t in a row, adding one more press would overflow, so such a row
  // has to be dropped before it is summed.
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  const auto s = history.AddSession(Session("A", "2026-12-20T09:00:00Z", 1, 1, 1));
  const auto t = history.AddSession(Session("A", "2026-12-21T09:00:00Z", 1, 1, 1));
  // A key row of presses past any session, and a second row of that key;
  // a kana row too large, a negative one, and one of text.
  history.AddKey(s, "k", kMost, 0);
  history.AddKey(t, "k", 30, 3);
  history.AddKey(t, "a", 40, 4);
  history.AddKana(s, "か", kMost, 0, 0);
  history.AddKana(t, "か", 25, 5, 2500);
  history.AddKana(t, "き", -5, 0, 0);
  history.Exec(QStringLiteral("INSERT INTO kana_stats(session_id, kana, typed) VALUES (?, 'く', 'x')"),
               {qint64(t)});
  history.AddKana(t, "け", 30, 3, 9000);
  for (const int perStep : {1, 1000}) {
    RowFigureReader reader(history.Reader(), SessionFilter::AllSets(), perStep);
    while (reader.Step()) {
    }
    const RowFigures rows = reader.Figures();
    ASSERT_TRUE(rows.Readable) << rows.Failure.toStdString();
    EXPECT_FALSE(rows.Complete());
    // The k and か rows of kMost, the negative き and the text in く. The good rows of k and か still
    // count, and the figures stay Readable; only Complete and LeftOut tell that something is
    // missing.
    EXPECT_EQ(rows.LeftOut, 4);
    ASSERT_EQ(rows.Keys.size(), 2u);
    EXPECT_EQ(rows.Keys[1].Key, "k");
    EXPECT_EQ(rows.Keys[1].Count.Presses, 30);
    ASSERT_EQ(rows.Weakest.size(), 2u);
    EXPECT_EQ(rows.Weakest[0].Kana, "か");
    EXPECT_EQ(rows.Weakest[0].Typed, 25);
    EXPECT_EQ(rows.Weakest[1].Kana, "け");
  }
  // No session has this title, so no bad row is in view and nothing counts as left out.
  EXPECT_TRUE(Rows(SessionFilter::OneSet("none")).Complete());
}

TEST_F(Figures, SessionsOutOfRangeAreLeftOutOfTotalsAndPlotNeverAWrongTotal) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  // Added twice, its typed keys would overflow the total; both are left out instead of wrapping
  // it.
  SessionRow huge = Session("A", "2026-12-20T09:00:00Z", kMost, 10, 120, 100);
  history.AddSession(huge);
  history.AddSession(huge);
  // A finite but absurd time. Its score of 999 would be the best of A, so the 300 expected below
  // shows that a session left out of the totals is out of the best scores too.
  history.AddSession(Session("A", "2026-12-20T10:00:00Z", 100, 90, 1e308, 999));
  history.AddSession(Session("A", "2026-12-21T09:00:00Z", 200, 180, 60, 300));
  history.AddSession(Session("B", "2026-12-21T10:00:00Z", 100, 50, 60, 50));
  const SessionFigures figures = ReadSessionFigures(history.Reader(), SessionFilter::AllSets(), 0);
  ASSERT_TRUE(figures.Readable) << figures.Failure.toStdString();
  EXPECT_FALSE(figures.Complete());
  EXPECT_EQ(figures.LeftOut, 3);
  EXPECT_EQ(figures.Totals.Sessions, 2);
  EXPECT_EQ(figures.Totals.KeysTyped, 300);
  EXPECT_DOUBLE_EQ(figures.Totals.Seconds, 120);
  ASSERT_EQ(figures.Totals.BestScores.size(), 2u);
  EXPECT_EQ(figures.Totals.BestScores[0].Score, 300);
  EXPECT_EQ(figures.Progress.size(), 2u);
  // The bad sessions are all in A, so B alone is complete: what is left out is counted for the
  // sets in view only.
  EXPECT_TRUE(Read(SessionFilter::OneSet("B")).Complete());
}

TEST_F(Figures, ASessionTooShortForAnySpeedIsLeftOutOfThePlotAndSaid) {
  // Dividing 90 keys by 1e-320 s gives more than a double can hold, so there is no finite speed to
  // plot.
  history.AddSession(Session("A", "2026-12-20T09:00:00Z", 100, 90, 1e-320, 100));
  history.AddSession(Session("A", "2026-12-21T09:00:00Z", 200, 180, 60, 300));
  const SessionFigures figures = ReadSessionFigures(history.Reader(), SessionFilter::AllSets(), 0);
  ASSERT_TRUE(figures.Readable) << figures.Failure.toStdString();
  EXPECT_EQ(figures.LeftOut, 1);
  ASSERT_EQ(figures.Progress.size(), 1u);
  EXPECT_DOUBLE_EQ(figures.Progress[0].KeysPerMinute, 180);
}

TEST_F(Figures, TotalsCountSessionsTimeKeysLocalDaysAndTheBestScoreOfEachSet) {
  // At 9 hours east the first three starts become 08:30 and 09:30 on the 21st and exactly midnight
  // of the 22nd; at 15 hours west the one of 15:00 becomes midnight of the 21st. Both offsets thus
  // test the first moment of a day.
  history.AddSession(Session("A", "2026-12-20T23:30:00Z", 100, 90, 120, 500));
  history.AddSession(Session("A", "2026-12-21T00:30:00Z", 200, 180, 120, 800));
  history.AddSession(Session("B", "2026-12-21T15:00:00Z", 50, 40, 60.5, 300));
  // Counts as a session with its second and its key, only not as a day; its score of -20 stays
  // below the 300 of B.
  history.AddSession(Session("B", "not a time", 1, 1, 1, -20));

  const SessionFigures utc = Read();
  EXPECT_EQ(utc.Totals.Sessions, 4);
  EXPECT_DOUBLE_EQ(utc.Totals.Seconds, 301.5);
  EXPECT_EQ(utc.Totals.KeysTyped, 351);
  EXPECT_EQ(utc.Totals.Days, 2);  // the 20th and the 21st; "not a time" is no day
  ASSERT_EQ(utc.Totals.BestScores.size(), 2u);
  EXPECT_EQ(utc.Totals.BestScores[0].Title, "A");
  EXPECT_EQ(utc.Totals.BestScores[0].Score, 800);
  EXPECT_EQ(utc.Totals.BestScores[1].Title, "B");
  EXPECT_EQ(utc.Totals.BestScores[1].Score, 300);

  // Nine hours east, the first two fall on the 21st and the third on the 22nd.
  EXPECT_EQ(Read(SessionFilter::AllSets(), 9 * 3600).Totals.Days, 2);
  EXPECT_EQ(Read(SessionFilter::OneSet("A"), 9 * 3600).Totals.Days, 1);
  EXPECT_EQ(Read(SessionFilter::OneSet("A"), 0).Totals.Days, 2);
  // Fifteen hours west, the third is still on the 21st.
  EXPECT_EQ(Read(SessionFilter::OneSet("B"), -15 * 3600).Totals.Days, 1);

  const SessionFigures a = Read(SessionFilter::OneSet("A"));
  EXPECT_EQ(a.Totals.Sessions, 2);
  ASSERT_EQ(a.Totals.BestScores.size(), 1u);
  EXPECT_EQ(a.Totals.BestScores[0].Score, 800);
}

TEST_F(Figures, SetTitlesAreBoundNeverPartOfTheStatement) {
  // Pasted into the statement between quotes, this title would match every session, and the count
  // below would be 3 instead of 1.
  const QString tricky = QStringLiteral("x' OR '1'='1");
  const QString quoted = QStringLiteral("\"食べ物\", 2");
  history.AddSession(Session(tricky, "2026-12-20T09:00:00Z", 10, 9, 60));
  history.AddSession(Session(quoted, "2026-12-20T09:00:00Z", 10, 8, 60));
  history.AddSession(Session("", "2026-12-20T09:00:00Z", 10, 7, 60));
  EXPECT_EQ(ReadSetTitles(history.Reader()), QStringList({"", quoted, tricky}));
  // QString() is null, not just empty, yet it has to select the session stored with an empty
  // title; compared as SQL NULL it would equal nothing.
  for (const QString& title : {tricky, quoted, QString()}) {
    const SessionFigures one = Read(SessionFilter::OneSet(title));
    EXPECT_EQ(one.Totals.Sessions, 1) << title.toStdString();
  }
  EXPECT_EQ(Read(SessionFilter::OneSet("none")).Totals.Sessions, 0);
}

TEST(FiguresOfAFileThatIsNoHistory, AreUnreadableWithTheReason) {
  testing::TempFolder folder;
  {
    // Qt wants no QSqlDatabase or query on a connection left when removeDatabase is called; the
    // inner block ends their lives first.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
    db.setDatabaseName(folder.File(QStringLiteral("other.sqlite")));
    ASSERT_TRUE(db.open());
    QSqlQuery(db).exec(QStringLiteral("CREATE TABLE sessions(id INTEGER PRIMARY KEY)"));
    // Its sessions table has no columns of ours, and the key and kana tables are missing.
    const HistoryReader other(QStringLiteral("other"));
    const SessionFigures figures = ReadSessionFigures(other, SessionFilter::AllSets(), 0);
    EXPECT_FALSE(figures.Readable);
    EXPECT_FALSE(figures.Failure.isEmpty());
    EXPECT_TRUE(figures.Progress.empty());
    const RowFigures rows = ReadRowFigures(other, SessionFilter::AllSets());
    EXPECT_FALSE(rows.Readable);
    EXPECT_FALSE(rows.Failure.isEmpty());
    EXPECT_EQ(ReadSetTitles(other), std::nullopt);
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("other"));
  // A default reader has no history behind it and must answer as unreadable too, not look like an
  // empty history.
  EXPECT_FALSE(ReadSessionFigures(HistoryReader(), SessionFilter::AllSets(), 0).Readable);
  EXPECT_FALSE(ReadRowFigures(HistoryReader(), SessionFilter::AllSets()).Readable);
  EXPECT_EQ(ReadSetTitles(HistoryReader()), std::nullopt);
}

}  // namespace
}  // namespace romaflux
