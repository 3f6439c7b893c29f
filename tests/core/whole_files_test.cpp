// WriteFileWhole, the one way the game replaces a file: killed at any call it
// makes, failed by a full disk (a real one and an injected one) or by a sync
// that fails, it leaves the old bytes or the new bytes whole, never a part,
// never an empty file.
#include "core/files.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "core/errors.h"
#include "tests/support/helper_process.h"
#include "tests/support/scratch_mount.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

using testing::HelperProcess;
using testing::HelperResult;
using testing::Native;

const QString kName = QStringLiteral("Whole.bin");

// The target holds its old bytes or its new ones. A temporary may stay beside
// it only after a kill: QSaveFile replaces an existing file from a named
// temporary (target.XXXXXX), which no one is left to remove.
void ExpectOldOrNewAlone(const testing::TempFolder& folder, const std::string& old,
                         const std::string& fresh, const HelperResult& result) {
  for (const QString& name : QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden)) {
    if (name == kName) continue;
    EXPECT_TRUE(result.killed && name.startsWith(kName + QLatin1Char('.')))
        << "left beside the file: " << name.toStdString();
    QFile::remove(folder.File(name));
  }
  const std::string now = folder.Read(kName);
  ASSERT_TRUE(now == old || now == fresh) << "the file holds " << now.size() << " bytes";
  if (result.Succeeded()) {
    EXPECT_EQ(now, fresh) << "a write reported as done left the old file";
  }
}

class WholeFileHelper : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFile::exists(QString::fromStdString(HelperProcess::HelperPath()))) {
      GTEST_SKIP() << "the save helper is not built";
    }
    if (!HelperProcess::ToolExists("strace")) GTEST_SKIP() << "strace is not installed";
  }
  // strace writes its log outside the folder, which must hold the file alone.
  testing::TempFolder logs;
  testing::TempFolder folder;
  const std::string old = testing::WholeFileVariant(1);
  const std::string fresh = testing::WholeFileVariant(2);
  const std::vector<std::string> write = {"whole-write", Native(folder.Path()), "2"};
  const std::string log = Native(logs.File("strace.log"));
};

TEST_F(WholeFileHelper, AKillAtAnyCallOnTheFolderLeavesTheOldOrTheNewFileWhole) {
  int kills = 0;
  for (const char* call : {"openat", "write", "fdatasync", "linkat", "renameat", "close"}) {
    folder.Write(kName, old);
    for (int when : testing::CallsOnFolder(call, write, Native(folder.Path()), log)) {
      SCOPED_TRACE(std::string(call) + " " + std::to_string(when));
      folder.Write(kName, old);
      const HelperResult result = testing::RunHelper(testing::KillPrefix(call, when, log), write);
      ASSERT_TRUE(result.killed || result.Succeeded()) << result.errorText;
      kills += result.killed;
      ExpectOldOrNewAlone(folder, old, fresh, result);
      if (HasFatalFailure()) return;
    }
  }
  // The writes, the sync and the step into place are each a kill point.
  EXPECT_GE(kills, 3);
}

TEST_F(WholeFileHelper, AFullDiskOrAFailedSyncIsItsErrorAndKeepsTheOldFile) {
  const struct {
    const char* call;
    const char* error;
    ErrorNumber expected;
  } faults[] = {
      {"write", "ENOSPC", ErrorNumber::kDiskFull},
      // QSaveFile's own commit ignores a failed sync and would report success.
      {"fdatasync", "EIO", ErrorNumber::kDeviceIo},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.call);
    folder.Write(kName, old);
    const std::vector<int> points =
        testing::CallsOnFolder(fault.call, write, Native(folder.Path()), log);
    ASSERT_FALSE(points.empty());
    folder.Write(kName, old);
    const HelperResult result = testing::RunHelper(
        testing::InjectPrefix(fault.call, fault.error, points.front(), log), write);
    ASSERT_EQ(result.errorNumber, fault.expected) << result.errorText;
    ExpectOldOrNewAlone(folder, old, fresh, result);
    EXPECT_EQ(folder.Read(kName), old);
  }
}

TEST(WholeFile, ASmallFileOntoAFullDiskIsError61AndTheOldBytesStay) {
  // The small write that a buffered QSaveFile would report as saved.
  testing::ScratchMount disk;
  if (!disk.Available()) GTEST_SKIP() << disk.Reason();
  ASSERT_FALSE(WriteFileWhole(disk.File(kName), "old\r\n").has_value());
  disk.Fill("filler");
  const std::optional<RuntimeError> failed = WriteFileWhole(disk.File(kName), "new\r\n");
  ASSERT_TRUE(failed.has_value());
  EXPECT_EQ(failed->Number(), ErrorNumber::kDiskFull);
  EXPECT_EQ(failed->Place().File, kName);
  QFile file(disk.File(kName));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "old\r\n");
}

TEST(WholeFile, ABatchReplacesNoTargetUntilEveryOneIsWritten) {
  testing::ScratchMount disk(64 * 1024);
  if (!disk.Available()) GTEST_SKIP() << disk.Reason();
  ASSERT_FALSE(WriteFileWhole(disk.File("a"), "old a").has_value());
  ASSERT_FALSE(WriteFileWhole(disk.File("b"), "old b").has_value());
  disk.Fill("filler", 2);  // room for the first new file, not the second
  {
    WholeFiles files;
    ASSERT_FALSE(files.Stage(disk.File("a"), std::string(3000, 'a')).has_value());
    const std::optional<RuntimeError> failed = files.Stage(disk.File("b"), std::string(9000, 'b'));
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->Number(), ErrorNumber::kDiskFull);
  }  // the batch dropped uncommitted
  QFile a(disk.File("a"));
  QFile b(disk.File("b"));
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), "old a");
  EXPECT_EQ(b.readAll(), "old b");
  EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden).size(), 3);  // a, b, filler
}

}  // namespace
}  // namespace romaflux
