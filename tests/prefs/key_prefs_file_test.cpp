/*
 * Checks LoadKeyPrefs and SaveKeyPrefs against the exact bytes of Keys.RXC, each time in a folder
 * made for that test. The record is 22 fields of two bytes, low byte first, so field k lies at
 * offset 2k and the whole takes 44 bytes. Tests plant bytes and load them, or set fields in a
 * GameState, save, and read the bytes back. The last ones cover paths and disks that refuse the
 * file, where a plain save must raise an error and not pass as done.
 */
#include "prefs/key_prefs_file.h"

#include <gtest/gtest.h>
#include <QDir>

#include "core/errors.h"
#include "core/game_state.h"
#include "tests/support/error_of.h"
#include "tests/support/scratch_mount.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

const QString kFile = kKeyPrefsFileName.toString();

std::string Ff() {
  return std::string("\xFF\xFF", 2);
}
std::string Zeros(size_t n) {
  return std::string(n, '\0');
}

using testing::ErrorOf;

// Reads a field by its place in the record, so that loops can work out the expected value from k
// alone. k must lie in 0 to kKeyPrefCount - 1.
Bool16 FieldAt(const KeyPrefs& prefs, int k) {
  return prefs.*kKeyPrefFields[static_cast<size_t>(k)];
}

TEST(KeyPrefsFile, FirstRunCreatesAnEmptyFileAndLoadsEveryFieldFalse) {
  testing::TempFolder folder;
  GameState game;
  game.Prefs.Tsu = kTrue;  // must be overwritten, not left over
  LoadKeyPrefs(game, folder.Path());
  ASSERT_TRUE(folder.Exists(kFile));
  // Loading creates the file but puts no record in it; the 44 bytes come with the first save.
  EXPECT_EQ(folder.Read(kFile), "");
  EXPECT_EQ(game.Prefs, KeyPrefs{});
}

TEST(KeyPrefsFile, SaveWritesTheRecordBytesLittleEndian) {
  testing::TempFolder folder;
  GameState game;
  game.Prefs.Shi = kTrue;
  game.Prefs.XSmall = kTrue;
  SaveKeyPrefs(game, folder.Path());
  // Shi is field 0 and XSmall field 21, so the 20 fields between them give the 40 zero bytes: 2 +
  // 40 + 2 = 44.
  EXPECT_EQ(folder.Read(kFile), Ff() + Zeros(40) + Ff());
}

TEST(KeyPrefsFile, EachFieldIsStoredAtTwiceItsIndexAndRoundTripsAlone) {
  for (int k = 0; k < kKeyPrefCount; ++k) {
    SCOPED_TRACE(k);
    testing::TempFolder folder;
    GameState game;
    game.Prefs.*kKeyPrefFields[static_cast<size_t>(k)] = kTrue;
    SaveKeyPrefs(game, folder.Path());
    std::string expected = Zeros(44);
    expected[static_cast<size_t>(2 * k)] = '\xFF';
    expected[static_cast<size_t>(2 * k + 1)] = '\xFF';
    EXPECT_EQ(folder.Read(kFile), expected);

    GameState loaded;
    LoadKeyPrefs(loaded, folder.Path());
    EXPECT_EQ(loaded.Prefs, game.Prefs);  // so Fi and Fe, too, never move together
  }
}

TEST(KeyPrefsFile, AShortFileLoadsTheFieldsItCoversAndTheRestFalse) {
  testing::TempFolder folder;
  folder.Write(kFile, Ff() + Ff() + Ff() + Ff() + Ff());  // 10 bytes: Shi..Sho
  GameState game;
  LoadKeyPrefs(game, folder.Path());
  for (int k = 0; k < kKeyPrefCount; ++k) {
    // Ten bytes hold 10 / 2 = 5 whole fields, so k = 0 to 4 are True.
    EXPECT_EQ(FieldAt(game.Prefs, k), k < 5 ? kTrue : kFalse) << k;
  }
  EXPECT_EQ(folder.Read(kFile).size(), 10u) << "loading must not grow the file";
}

TEST(KeyPrefsFile, EveryTruncatedLengthLoadsWithoutComplaint) {
  for (size_t length = 0; length <= 44; ++length) {
    SCOPED_TRACE(length);
    testing::TempFolder folder;
    folder.Write(kFile, std::string(length, '\xFF'));
    GameState game;
    LoadKeyPrefs(game, folder.Path());
    // With length 5, fields 0 and 1 are whole, field 2 has only its low byte at offset 4 and loads
    // as 0x00FF, and the others are False.
    for (size_t k = 0; k < kKeyPrefCount; ++k) {
      // A field cut in half keeps its low byte: 0x00FF, still True.
      const Bool16 expected = 2 * k + 2 <= length ? kTrue : 2 * k + 1 == length ? 0x00FF : kFalse;
      EXPECT_EQ(FieldAt(game.Prefs, static_cast<int>(k)), expected) << k;
    }
  }
}

TEST(KeyPrefsFile, ALongerFileLoadsTheFirst44BytesAndKeepsTheRestOnSave) {
  testing::TempFolder folder;
  const std::string tail = "\x01\x02\x03\x04\x05\x06";
  // XSmall fills bytes 42 and 43, the end of the record, so the tail begins at offset 44.
  folder.Write(kFile, Zeros(42) + Ff() + tail);
  GameState game;
  LoadKeyPrefs(game, folder.Path());
  EXPECT_EQ(game.Prefs.XSmall, kTrue);
  EXPECT_EQ(game.Prefs.Fe, kFalse);

  game.Prefs.Shi = kTrue;
  SaveKeyPrefs(game, folder.Path());
  EXPECT_EQ(folder.Read(kFile), Ff() + Zeros(40) + Ff() + tail);
}

TEST(KeyPrefsFile, AnOddStoredValueIsKeptThroughLoadAndSave) {
  testing::TempFolder folder;
  // The lengths are given because a string built from the pointer alone would stop at a zero byte.
  // Jo is field 10, at offset 2 + 18 = 20, where 34 12 reads as 0x1234.
  const std::string bytes =
      std::string("\x01\x00", 2) + Zeros(18) + std::string("\x34\x12", 2) + Zeros(22);
  folder.Write(kFile, bytes);
  GameState game;
  LoadKeyPrefs(game, folder.Path());
  EXPECT_EQ(game.Prefs.Shi, 1);
  EXPECT_TRUE(IsTrue(game.Prefs.Shi));
  EXPECT_EQ(game.Prefs.Jo, 0x1234);
  SaveKeyPrefs(game, folder.Path());
  EXPECT_EQ(folder.Read(kFile), bytes);
}

TEST(KeyPrefsFile, SavingUnchangedPrefsWritesBackTheLoadedRecord) {
  testing::TempFolder folder;
  GameState game;
  LoadKeyPrefs(game, folder.Path());
  SaveKeyPrefs(game, folder.Path());
  // The load left a file of 0 bytes, and the save writes the full record although no field
  // changed.
  EXPECT_EQ(folder.Read(kFile), Zeros(44));
}

TEST(KeyPrefsFile, AMissingFolderIsPathNotFound) {
  testing::TempFolder folder;
  const QString missing = folder.File("gone");
  GameState game;
  EXPECT_EQ(ErrorOf([&] { LoadKeyPrefs(game, missing); }), ErrorNumber::kPathNotFound);
  EXPECT_EQ(ErrorOf([&] { SaveKeyPrefs(game, missing); }), ErrorNumber::kPathNotFound);
  EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST(KeyPrefsFile, AFolderInPlaceOfTheFileIsAnErrorThatNamesTheFile) {
  testing::TempFolder folder;
  QDir(folder.Path()).mkdir(kFile);
  GameState game;
  EXPECT_NE(ErrorOf([&] { LoadKeyPrefs(game, folder.Path()); }), std::nullopt);
  EXPECT_NE(ErrorOf([&] { SaveKeyPrefs(game, folder.Path()); }), std::nullopt);
  // The message needs the exception itself, so the load is run once more; the check above has
  // shown that it fails.
  try {
    LoadKeyPrefs(game, folder.Path());
  } catch (const RuntimeError& error) {
    EXPECT_EQ(ErrorPlaceLine(error.Place()),
              QStringLiteral("Keys.RXC: the file could not be opened for reading"));
  }
}

TEST(KeyPrefsFile, AReadOnlyFolderIsPermissionDenied) {
  testing::ScratchMount disk;
  if (!disk.Available()) GTEST_SKIP() << disk.Reason();
  disk.MakeReadOnly();
  GameState game;
  // The disk holds no file yet, and a load that may write has to create one, so it fails like the
  // save.
  EXPECT_EQ(ErrorOf([&] { LoadKeyPrefs(game, disk.Path()); }), ErrorNumber::kPermissionDenied);
  EXPECT_EQ(ErrorOf([&] { SaveKeyPrefs(game, disk.Path()); }), ErrorNumber::kPermissionDenied);
}

// A folder the game cannot write: a file there is read all the same (it was
// opened for writing too, which failed with 70), and a run that saves
// nothing creates no file and writes none.
TEST(KeyPrefsFile, AReadOnlyFolderStillGivesItsPrefsAndARunThatSavesNothingWritesNone) {
  testing::ScratchMount disk;
  if (!disk.Available()) GTEST_SKIP() << disk.Reason();
  const std::string stored = std::string(2, '\xFF') + std::string(42, '\0');
  {
    // The inner block closes the file, which flushes its bytes, before the disk turns read-only.
    QFile file(disk.File(kFile));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(stored.data(), static_cast<qint64>(stored.size()));
  }
  disk.MakeReadOnly();
  GameState game;
  game.SavesNothing = true;
  LoadKeyPrefs(game, disk.Path());
  EXPECT_EQ(game.Prefs.Shi, kTrue);
  EXPECT_EQ(game.Prefs.Sha, kFalse);
  game.Prefs.Sha = kTrue;
  SaveKeyPrefs(game, disk.Path());  // no error, and nothing written

  testing::TempFolder empty;
  GameState fresh;
  fresh.SavesNothing = true;
  // This value must give way to False even though there is no file to read.
  fresh.Prefs.Chi = kTrue;
  LoadKeyPrefs(fresh, empty.Path());
  EXPECT_EQ(fresh.Prefs.Chi, kFalse) << "a missing file reads as all False";
  SaveKeyPrefs(fresh, empty.Path());
  EXPECT_FALSE(empty.Exists(kFile));
}

TEST(KeyPrefsFile, SavingOntoAFullDiskIsDiskFullNotSuccess) {
  testing::ScratchMount disk;
  if (!disk.Available()) GTEST_SKIP() << disk.Reason();
  GameState game;
  // The file has to exist before the disk is filled, so that the save fails on room for its bytes.
  LoadKeyPrefs(game, disk.Path());  // the 0-byte file of a first run
  disk.Fill("filler");
  game.Prefs.Chi = kTrue;
  EXPECT_EQ(ErrorOf([&] { SaveKeyPrefs(game, disk.Path()); }), ErrorNumber::kDiskFull);
  EXPECT_EQ(QFileInfo(disk.File(kFile)).size(), 0);
}

}  // namespace
}  // namespace romaflux
