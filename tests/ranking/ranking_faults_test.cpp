// Faults around writing the ranking files, through a helper process: the
// default blocks that LoadRanking writes for a missing place and the three
// files of SaveRanking, with the helper killed at random moments and run
// under strace with write, sync, close, rename and open errors injected.
// Every file must afterwards be its old or its new content whole, a failed
// write must end in an error, and the next LoadRanking must work.
#include <array>
#include <cstdio>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <QFile>

#include "core/errors.h"
#include "core/game_state.h"
#include "ranking/ranking_files.h"
#include "tests/support/helper_process.h"
#include "tests/support/scratch_mount.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

using testing::HelperProcess;
using testing::HelperResult;
using testing::Native;

const std::array<QString, 3> kFiles = {"RX1.LK", "RX2.LK", "RX3.LK"};
const std::string kDefaultBlock = "No Entry\r\n 0 \r\n 0 \r\n";

using Snapshot = std::array<std::optional<std::string>, 3>;  // nullopt: missing

Snapshot Take(const testing::TempFolder& folder) {
  Snapshot snapshot;
  for (size_t i = 0; i < 3; ++i) {
    if (folder.Exists(kFiles[i])) snapshot[i] = folder.Read(kFiles[i]);
  }
  return snapshot;
}

void Restore(const testing::TempFolder& folder, const Snapshot& snapshot) {
  for (size_t i = 0; i < 3; ++i) {
    QFile::remove(folder.File(kFiles[i]));
    if (snapshot[i]) folder.Write(kFiles[i], *snapshot[i]);
  }
}

std::string Show(const std::optional<std::string>& content) {
  return content ? "\"" + *content + "\"" : "missing";
}

// Every file is whole in one of the allowed states, and the table loads.
void ExpectOldOrNew(const testing::TempFolder& folder, const Snapshot& before,
                    const Snapshot& after, const HelperResult& result) {
  const Snapshot now = Take(folder);
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(now[i] == before[i] || now[i] == after[i])
        << kFiles[i].toStdString() << " is " << Show(now[i]);
  }
  if (result.Succeeded()) {
    EXPECT_EQ(now, after) << "a write reported as done left old files";
  }
  GameState game;
  try {
    LoadRanking(game, folder.Path());
  } catch (const RuntimeError& error) {
    FAIL() << "the next load failed with error " << error.Number();
  }
}

class RankingFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFile::exists(QString::fromStdString(HelperProcess::HelperPath()))) {
      GTEST_SKIP() << "the save helper is not built";
    }
    GameState stored;
    stored.Ranking = testing::RankingVariant(0);
    SaveRanking(stored, folder.Path());
    stored_ = Take(folder);
  }

  // What a run of the helper's operation makes of `before`, without faults.
  Snapshot Outcome(const Snapshot& before, const std::vector<std::string>& arguments) {
    testing::TempFolder scratch;
    Restore(scratch, before);
    std::vector<std::string> args = arguments;
    args[1] = Native(scratch.Path());
    const HelperResult result = testing::RunHelper({}, args);
    EXPECT_TRUE(result.Succeeded()) << result.errorText;
    return Take(scratch);
  }

  Snapshot WithoutSecondPlace() const {
    Snapshot snapshot = stored_;
    snapshot[1].reset();
    return snapshot;
  }

  testing::TempFolder folder;
  Snapshot stored_;
};

// A kill loop: the helper is killed at random moments of its operation, and
// what it leaves becomes the old state of the next round. A loop whose kills
// all came after the operation had ended would test nothing, so a share of
// them must land inside it.
void KillLoop(RankingFaults& test, const testing::TempFolder& folder,
              const std::function<Snapshot(int)>& before, const std::function<Snapshot(int)>& after,
              const std::function<std::vector<std::string>(int)>& arguments) {
  constexpr int kRounds = 200;
  std::mt19937 random(7321);
  // The spread of delays reaches from before the operation to after it; the
  // quickest of a few runs, so that one slow run cannot stretch it.
  long long quickest = -1;
  for (int run = 0; run < 3; ++run) {
    Restore(folder, before(0));
    HelperProcess calibration({}, arguments(0), true);
    const long long micros = calibration.Wait().operationMicros;
    if (quickest < 0 || micros < quickest) quickest = micros;
  }
  const long spread = static_cast<long>(500 + 3 * quickest);
  int killedInside = 0;
  for (int round = 1; round <= kRounds; ++round) {
    const Snapshot old = before(round);
    Restore(folder, old);
    HelperProcess helper({}, arguments(round), true);
    helper.WaitUntilReady();
    testing::SleepMicros(std::uniform_int_distribution<long>(0, spread)(random));
    helper.Kill();
    const HelperResult result = helper.Wait();
    ASSERT_TRUE(result.killed || result.Succeeded()) << result.errorText;
    // Killed after it said it was about to operate and before it said it was done.
    killedInside += result.killed && result.operationMicros < 0;
    ExpectOldOrNew(folder, old, after(round), result);
    if (test.HasFatalFailure()) return;
  }
  std::printf("%d of %d runs killed inside the operation (delays up to %ld us)\n", killedInside,
              kRounds, spread);
  EXPECT_GE(killedInside, kRounds / 10) << "too few kills landed inside the operation";
}

TEST_F(RankingFaults, AKillWhileDefaultBlocksAreWrittenLeavesLoadableFiles) {
  const Snapshot old = WithoutSecondPlace();
  const std::vector<std::string> load = {"ranking-load", Native(folder.Path())};
  const Snapshot done = Outcome(old, load);
  ASSERT_EQ(done[1], kDefaultBlock);
  KillLoop(
      *this, folder, [&](int) { return old; }, [&](int) { return done; },
      [&](int) { return load; });
}

TEST_F(RankingFaults, AKillDuringASaveLeavesEachFileOldOrNewWhole) {
  // Each round saves another table over whatever the last round left.
  Snapshot current = stored_;
  std::vector<Snapshot> outcomes;
  const auto args = [&](int round) {
    return std::vector<std::string>{"ranking-save", Native(folder.Path()), std::to_string(round)};
  };
  KillLoop(
      *this, folder,
      [&](int round) {
        if (round > 0) current = Take(folder);
        return round > 0 ? current : stored_;
      },
      [&](int round) { return Outcome(current, args(round)); }, args);
}

struct InjectedFault {
  const char* name;
  const char* call;
  const char* error;
};

void PrintTo(const InjectedFault& fault, std::ostream* out) {
  *out << fault.name;
}

// New files come into place by linkat from an unnamed temporary (QSaveFile
// on Linux), not by rename, so there is no rename to fail.
const InjectedFault kFaults[] = {
    {"FullDiskOnWrite", "write", "ENOSPC"}, {"IoErrorOnWrite", "write", "EIO"},
    {"IoErrorOnSync", "fdatasync", "EIO"},  {"IoErrorOnClose", "close", "EIO"},
    {"LinkFails", "linkat", "EXDEV"},       {"NoSpaceOnOpen", "openat", "ENOSPC"},
    {"ReadOnlyOnOpen", "openat", "EROFS"},
};

class RankingInjected : public RankingFaults, public ::testing::WithParamInterface<InjectedFault> {
 protected:
  // Fails, one run each, every call of the fault's kind that the operation
  // makes on the folder.
  void Sweep(const Snapshot& before, const std::vector<std::string>& arguments) {
    if (!HelperProcess::ToolExists("strace")) GTEST_SKIP() << "strace is not installed";
    const InjectedFault& fault = GetParam();
    const Snapshot after = Outcome(before, arguments);
    const std::string log = Native(folder.File("strace.log"));
    Restore(folder, before);
    const std::vector<int> points =
        testing::CallsOnFolder(fault.call, arguments, Native(folder.Path()), log);
    ASSERT_FALSE(points.empty()) << "the operation made no such call";
    for (int when : points) {
      SCOPED_TRACE(when);
      Restore(folder, before);
      const HelperResult result =
          testing::RunHelper(testing::InjectPrefix(fault.call, fault.error, when, log), arguments);
      ASSERT_EQ(result.signal, 0) << result.errorText;
      ASSERT_TRUE(result.Succeeded() || result.errorNumber.has_value())
          << "exit " << result.exitCode << ": " << result.errorText;
      ExpectOldOrNew(folder, before, after, result);
      if (HasFatalFailure()) return;
    }
    RecordProperty("points", static_cast<int>(points.size()));
  }
};

TEST_P(RankingInjected, DefaultBlocksEndInAnErrorOrLoadableFiles) {
  Sweep(WithoutSecondPlace(), {"ranking-load", Native(folder.Path())});
}

TEST_P(RankingInjected, ASaveEndsInAnErrorOrTheNewFiles) {
  Sweep(stored_, {"ranking-save", Native(folder.Path()), "9"});
}

INSTANTIATE_TEST_SUITE_P(Strace, RankingInjected, ::testing::ValuesIn(kFaults),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RankingFullDisk, NoRoomForAMissingFileIsDiskFullAndTheNextLoadStillWorks) {
  testing::ScratchMount disk;
  if (!disk.Available()) GTEST_SKIP() << disk.Reason();
  GameState game;
  LoadRanking(game, disk.Path());
  QFile::remove(disk.File(kFiles[1]));
  disk.Fill("filler");
  try {
    LoadRanking(game, disk.Path());
    FAIL() << "a load that could not create RX2.LK reported success";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Number(), ErrorNumber::kDiskFull);
  }
  QFile::remove(disk.File("filler"));
  LoadRanking(game, disk.Path());
  EXPECT_EQ(game.Ranking[1].Name, "No Entry");
}

}  // namespace
}  // namespace romaflux
