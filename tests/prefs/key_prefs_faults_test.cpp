// Faults around saving Keys.RXC, through a helper process: killed at each of
// its calls, run without write permission, and run under strace with open,
// write and close errors injected. The file must always hold its old or its
// new record whole (its bytes after offset 43 kept), a failed save must end in
// an error, never in success, and the next load must work.
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <QFile>

#include "core/errors.h"
#include "core/game_state.h"
#include "prefs/key_prefs_file.h"
#include "tests/support/helper_process.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

using testing::HelperProcess;
using testing::HelperResult;
using testing::Native;

const QString kFile = kKeyPrefsFileName.toString();
const std::string kTail = "tail!!";  // bytes after the record, which a save keeps

std::string Record(const KeyPrefs& prefs) {
  std::string bytes;
  for (auto field : kKeyPrefFields) {
    const auto value = static_cast<std::uint16_t>(prefs.*field);
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
  }
  return bytes;
}

std::string FileWith(unsigned variant) {
  return Record(testing::PrefsVariant(variant)) + kTail;
}

// The file is the old or the new content whole, and loads as what it holds.
void ExpectOldOrNew(const testing::TempFolder& folder, unsigned oldVariant, unsigned newVariant,
                    const HelperResult& result) {
  const std::string now = folder.Read(kFile);
  const bool isOld = now == FileWith(oldVariant);
  const bool isNew = now == FileWith(newVariant);
  ASSERT_TRUE(isOld || isNew) << "damaged record, " << now.size() << " bytes";
  if (result.Succeeded()) {
    EXPECT_TRUE(isNew) << "a save reported as done left the old record";
  }
  GameState game;
  LoadKeyPrefs(game, folder.Path());
  EXPECT_EQ(game.Prefs, testing::PrefsVariant(isNew ? newVariant : oldVariant));
}

class KeyPrefsFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFile::exists(QString::fromStdString(HelperProcess::HelperPath()))) {
      GTEST_SKIP() << "the save helper is not built";
    }
    folder.Write(kFile, FileWith(0));
  }
  testing::TempFolder folder;
};

// The save writes the record in place with one write of 44 bytes, which a
// kill cannot tear; what a kill can do is stop the save before or after that
// write. Killed as it enters each of its calls on the file, the save leaves
// the old record up to the write and the new one from then on.
TEST_F(KeyPrefsFaults, AKillAtEachCallOfTheSaveLeavesTheRecordWrittenSoFar) {
  if (!HelperProcess::ToolExists("strace")) GTEST_SKIP() << "strace is not installed";
  const std::string log = Native(folder.File("strace.log"));
  const std::vector<std::string> save = {"prefs-save", Native(folder.Path()), "5"};
  const struct {
    const char* call;
    bool written;  // whether the record is written before a kill at this call
  } moments[] = {{"openat", false}, {"write", false}, {"close", true}};
  for (const auto& moment : moments) {
    SCOPED_TRACE(moment.call);
    folder.Write(kFile, FileWith(0));
    const std::vector<int> points =
        testing::CallsOnFolder(moment.call, save, Native(folder.Path()), log);
    ASSERT_FALSE(points.empty()) << "the save made no such call";
    for (int when : points) {
      folder.Write(kFile, FileWith(0));
      const HelperResult result =
          testing::RunHelper(testing::KillPrefix(moment.call, when, log), save);
      ASSERT_TRUE(result.killed) << "call " << when << ": " << result.errorText;
      EXPECT_EQ(folder.Read(kFile), FileWith(moment.written ? 5 : 0)) << "call " << when;
      ExpectOldOrNew(folder, 0, 5, result);
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(KeyPrefsFaults, AFolderTheUserCannotWriteIsPermissionDeniedAndKeepsTheFile) {
  if (!HelperProcess::ToolExists("setpriv")) GTEST_SKIP() << "setpriv is not installed";
  // The folder and file belong to root; the helper runs as nobody.
  QFile::setPermissions(folder.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadOther | QFile::ExeOther);
  QFile::setPermissions(folder.File(kFile),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
  const HelperResult result =
      testing::RunHelper(testing::NobodyPrefix(), {"prefs-save", Native(folder.Path()), "7"});
  ASSERT_EQ(result.signal, 0) << result.errorText;
  EXPECT_EQ(result.errorNumber, ErrorNumber::kPermissionDenied) << result.errorText;
  EXPECT_EQ(folder.Read(kFile), FileWith(0));
}

struct InjectedFault {
  const char* name;
  const char* call;
  const char* error;
};

void PrintTo(const InjectedFault& fault, std::ostream* out) {
  *out << fault.name;
}

// Each fault is injected into every call of its kind that the save makes on
// the folder, one run per call. The save writes in place: it makes no sync
// and no rename, so there are no faults of those to inject.
const InjectedFault kFaults[] = {
    {"FullDiskOnWrite", "write", "ENOSPC"}, {"IoErrorOnWrite", "write", "EIO"},
    {"IoErrorOnClose", "close", "EIO"},     {"NoSpaceOnOpen", "openat", "ENOSPC"},
    {"ReadOnlyOnOpen", "openat", "EROFS"},
};

class KeyPrefsInjected : public KeyPrefsFaults,
                         public ::testing::WithParamInterface<InjectedFault> {};

TEST_P(KeyPrefsInjected, EveryFailingCallEndsInAnErrorOrTheNewRecord) {
  if (!HelperProcess::ToolExists("strace")) GTEST_SKIP() << "strace is not installed";
  const InjectedFault& fault = GetParam();
  const std::string log = Native(folder.File("strace.log"));
  const std::vector<std::string> save = {"prefs-save", Native(folder.Path()), "5"};
  const std::vector<int> points =
      testing::CallsOnFolder(fault.call, save, Native(folder.Path()), log);
  ASSERT_FALSE(points.empty()) << "the save made no such call";
  for (int when : points) {
    folder.Write(kFile, FileWith(0));
    const HelperResult result =
        testing::RunHelper(testing::InjectPrefix(fault.call, fault.error, when, log), save);
    ASSERT_EQ(result.signal, 0) << "call " << when << ": " << result.errorText;
    ASSERT_TRUE(result.Succeeded() || result.errorNumber.has_value())
        << "call " << when << " exit " << result.exitCode << ": " << result.errorText;
    ExpectOldOrNew(folder, 0, 5, result);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Strace, KeyPrefsInjected, ::testing::ValuesIn(kFaults),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace romaflux
