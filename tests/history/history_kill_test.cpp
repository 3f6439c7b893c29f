// A recording killed at any moment: the save helper records one session per
// run into the same folder and is SIGKILLed, at random moments and at each
// of its writes, syncs, truncations and removals. What it leaves must pass
// integrity_check and hold every session whole, the new one whole or absent.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include "history/history.h"
#include "tests/support/helper_process.h"
#include "tests/support/history_checks.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

using testing::HelperProcess;
using testing::HelperResult;
using testing::Native;

const QString kFile = QString::fromLatin1(kHistoryFileName);

// The sessions in the file, or -1 when there is no sessions table yet; each
// must have all the rows a sample session has.
int WholeSessions(const QString& path) {
  int sessions = -1;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kill"));
    db.setDatabaseName(path);
    EXPECT_TRUE(db.open());
    QSqlQuery query(db);
    if (query.exec(QStringLiteral(
            "SELECT id, (SELECT count(*) FROM key_stats WHERE session_id = sessions.id),"
            " (SELECT count(*) FROM kana_stats WHERE session_id = sessions.id) FROM sessions"))) {
      sessions = 0;
      const SessionRecord sample = testing::SampleRecord(0);
      while (query.next()) {
        ++sessions;
        EXPECT_EQ(query.value(1).toInt(), static_cast<int>(sample.Keys.size()))
            << "key rows of session " << query.value(0).toInt();
        EXPECT_EQ(query.value(2).toInt(), static_cast<int>(sample.Kana.size()))
            << "kana rows of session " << query.value(0).toInt();
      }
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("kill"));
  return sessions;
}

class HistoryKill : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFile::exists(QString::fromStdString(HelperProcess::HelperPath()))) {
      GTEST_SKIP() << "the save helper is not built";
    }
  }

  std::vector<std::string> Arguments(int round) const {
    return {"history-record", Native(folder.Path()), std::to_string(round)};
  }

  // After a run that ended as result: the file is sound, and it holds the
  // sessions it held before, plus the new one when the run finished.
  void Check(const HelperResult& result, int& sessions) {
    ASSERT_TRUE(result.killed || result.Succeeded()) << result.errorText;
    if (!QFile::exists(folder.File(kFile))) {
      ASSERT_TRUE(result.killed);
      ASSERT_LE(sessions, 0);
      return;
    }
    const std::vector<std::string> problems = testing::HistoryProblems(folder.File(kFile));
    ASSERT_TRUE(problems.empty()) << problems.front();
    const int now = WholeSessions(folder.File(kFile));
    const int before = std::max(sessions, 0);
    if (result.Succeeded()) {
      ASSERT_EQ(now, before + 1);
    } else {
      ASSERT_TRUE(now == before || now == before + 1 || (now == -1 && sessions <= 0))
          << now << " sessions after " << sessions;
    }
    sessions = now;
  }

  testing::TempFolder folder;
};

TEST_F(HistoryKill, AKillAtARandomMomentLeavesEachSessionWholeOrAbsent) {
  constexpr int kRounds = 200;
  std::mt19937 random(2026);
  long spread = 0;
  {
    testing::TempFolder scratch;
    HelperProcess calibration({}, {"history-record", Native(scratch.Path()), "0"}, true);
    spread = static_cast<long>(500 + 3 * calibration.Wait().operationMicros);
  }
  int sessions = -1;
  int killedEarly = 0;
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE(round);
    HelperProcess helper({}, Arguments(round), true);
    helper.WaitUntilReady();
    testing::SleepMicros(std::uniform_int_distribution<long>(0, spread)(random));
    helper.Kill();
    const HelperResult result = helper.Wait();
    killedEarly += result.killed && result.operationMicros < 0;
    Check(result, sessions);
    if (HasFatalFailure()) return;
  }
  std::printf("%d of %d runs killed before they ended (delays up to %ld us), %d sessions kept\n",
              killedEarly, kRounds, spread, sessions);
  EXPECT_GT(killedEarly, 0) << "no run was killed in the middle";
}

// Each call that changes the folder is a point where a kill does the most
// harm: every one of them is tried, in a history being created and in one
// that holds sessions.
TEST_F(HistoryKill, AKillAtEachWriteSyncOrRemovalLeavesASoundFile) {
  if (!HelperProcess::ToolExists("strace")) GTEST_SKIP() << "strace is not installed";
  const std::string log = Native(folder.File(QStringLiteral("strace.log")));
  int sessions = -1;
  int points = 0;
  for (const bool existing : {false, true}) {
    for (const char* call : {"pwrite64", "fdatasync", "fsync", "unlink", "ftruncate"}) {
      SCOPED_TRACE(std::string(call) + (existing ? " on a kept history" : " on a new one"));
      // The calls of one run on a copy of the present state.
      std::vector<int> whens;
      {
        testing::TempFolder probe;
        if (existing) {
          testing::RunHelper({}, {"history-record", Native(probe.Path()), "0"});
        }
        whens = testing::CallsOnFolder(call, {"history-record", Native(probe.Path()), "1"},
                                       Native(probe.Path()), log);
      }
      for (const int when : whens) {
        for (const char* companion : {"", "-journal", "-wal", "-shm"}) {
          QFile::remove(folder.File(kFile + QLatin1String(companion)));
        }
        sessions = -1;
        if (existing) {
          ASSERT_TRUE(testing::RunHelper({}, Arguments(0)).Succeeded());
          sessions = 1;
        }
        const HelperResult result =
            testing::RunHelper(testing::KillPrefix(call, when, log), Arguments(1));
        ++points;
        Check(result, sessions);
        if (HasFatalFailure()) return;
      }
    }
  }
  std::printf("%d kill points tried\n", points);
  EXPECT_GT(points, 0);
}

}  // namespace
}  // namespace romaflux
