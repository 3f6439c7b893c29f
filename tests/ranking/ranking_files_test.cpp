/*
 * Checks how the three-place ranking table is stored in RX1.LK to RX3.LK, one place to a file, and
 * read back. LoadRanking must supply default blocks when a file is missing and refuse damaged
 * content with an error number and place; SaveRanking must replace the files without leaving a
 * broken one. RankFolder plants and inspects the raw bytes without going through the code under
 * test. Parameterized tables cover accepted and rejected content, and a fixture on a tiny real
 * file system covers full disks, read-only folders and files that cannot be replaced.
 */
#include "ranking/ranking_files.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QDir>

#include "core/errors.h"
#include "core/game_state.h"
#include "tests/ranking/rank_print.h"
#include "tests/support/error_of.h"
#include "tests/support/scratch_mount.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

// The index is the place counted from 0, the same as in game.Ranking, so kFiles[1] belongs to the
// second place.
const QString kFiles[3] = {"RX1.LK", "RX2.LK", "RX3.LK"};
// Three lines: name, score and best combo. The blank before each 0 stands where a minus sign would
// go, and another blank follows the number.
const std::string kDefaultBlock = "No Entry\r\n 0 \r\n 0 \r\n";
const RankEntry kDefault{QStringLiteral(u"No Entry"), 0, 0};

using testing::ErrorOf;

// Any folder as the three ranking files see it.
struct RankFolder {
  QString path;

  std::string Read(int place) const { return ReadBytes(JoinPath(place)); }
  // Plants bytes exactly as given, replacing any old content, so tests can set up line ends and
  // damage that SaveRanking would not produce.
  void Write(int place, const std::string& bytes) const {
    QFile file(JoinPath(place));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  QString JoinPath(int place) const { return path + '/' + kFiles[place]; }
  std::array<std::string, 3> ReadAll() const { return {Read(0), Read(1), Read(2)}; }
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    // Hidden and system files are listed too, so that a left-over temporary cannot escape the
    // comparison.
    for (const QString& name : QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
      names.push_back(name.toStdString());
    }
    // Byte order puts capitals before small letters, so the expected lists have RX3.LK ahead of
    // filler.
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::string ReadBytes(const QString& file) {
    QFile f(file);
    // A marker in place of a failure lets callers compare a missing file like any other content,
    // and the test output then says what happened.
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
  }
};

std::array<RankEntry, 3> Table(RankEntry a, RankEntry b, RankEntry c) {
  return {a, b, c};
}

TEST(LoadRanking, FirstRunCreatesThreeDefaultFiles) {
  testing::TempFolder folder;
  GameState game;
  LoadRanking(game, folder.Path());
  const RankFolder files{folder.Path()};
  for (int place = 0; place < 3; ++place) EXPECT_EQ(files.Read(place), kDefaultBlock) << place;
  EXPECT_EQ(game.Ranking, Table(kDefault, kDefault, kDefault));
}

TEST(LoadRanking, OneMissingFileGivesEveryFileTheDefaultBlockAndTheNextSaveTrimsThem) {
  testing::TempFolder folder;
  const RankFolder files{folder.Path()};
  const std::string first = "Aki\r\n 300 \r\n 40 \r\n";
  const std::string third = "Chie\r\n 100 \r\n 20 \r\n";
  files.Write(0, first);
  files.Write(2, third);
  GameState game;
  // One missing file makes the load append a default block to all three. Reading takes only the
  // first three lines of a file, so Aki and Chie keep their entries and just the second place
  // becomes No Entry.
  LoadRanking(game, folder.Path());
  EXPECT_EQ(files.Read(0), first + kDefaultBlock);
  EXPECT_EQ(files.Read(1), kDefaultBlock);
  EXPECT_EQ(files.Read(2), third + kDefaultBlock);
  EXPECT_EQ(game.Ranking, Table({"Aki", 300, 40}, kDefault, {"Chie", 100, 20}));

  // Saving writes one block per file from the table, which drops the appended defaults.
  SaveRanking(game, folder.Path());
  EXPECT_EQ(files.ReadAll(), (std::array<std::string, 3>{first, kDefaultBlock, third}));
}

TEST(LoadRanking, WhenAllThreeExistNothingIsWritten) {
  testing::TempFolder folder;
  const RankFolder files{folder.Path()};
  // The trailing word would be lost in a save and followed by a default block after an append, so
  // unchanged bytes show that the load did neither.
  for (int place = 0; place < 3; ++place) files.Write(place, "X\r\n 1 \r\n 2 \r\nextra");
  GameState game;
  LoadRanking(game, folder.Path());
  for (int place = 0; place < 3; ++place) EXPECT_EQ(files.Read(place), "X\r\n 1 \r\n 2 \r\nextra");
  EXPECT_EQ(game.Ranking, Table({"X", 1, 2}, {"X", 1, 2}, {"X", 1, 2}));
}

TEST(SaveRanking, WritesNameAndNumbersInPrintFormInCodePage932) {
  testing::TempFolder folder;
  GameState game;
  // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int, so the
  // direct form would have a wider type.
  game.Ranking = Table({QStringLiteral(u"山田"), -5, 1234}, {QStringLiteral(u"b"), 0, 0},
                       {QStringLiteral(u"c"), 2147483647, -2147483647 - 1});
  SaveRanking(game, folder.Path());
  const RankFolder files{folder.Path()};
  // The minus takes the place of the leading blank, so -5 becomes "-5 " and 1234 becomes " 1234 ".
  // The four bytes before them are the two characters of the name in code page 932.
  EXPECT_EQ(files.Read(0), "\x8E\x52\x93\x63\r\n-5 \r\n 1234 \r\n");
  EXPECT_EQ(files.Read(1), "b\r\n 0 \r\n 0 \r\n");
  EXPECT_EQ(files.Read(2), "c\r\n 2147483647 \r\n-2147483648 \r\n");
  // The exact listing also shows that no temporary stays behind after a successful save.
  EXPECT_EQ(files.Listing(), (std::vector<std::string>{"RX1.LK", "RX2.LK", "RX3.LK"}));
}

TEST(SaveRanking, ATableRoundTripsWithBlanksAroundNamesAndExtremeNumbers) {
  testing::TempFolder folder;
  GameState game;
  // Blanks around a name belong to it and an empty name is valid, so neither may be trimmed or
  // replaced by the default entry on the way back.
  game.Ranking = Table({QStringLiteral(u"  空白  "), 2147483647, 32767},
                       {QStringLiteral(u" x"), -2147483647 - 1, -1}, {QStringLiteral(u""), -5, 0});
  SaveRanking(game, folder.Path());
  GameState loaded;
  LoadRanking(loaded, folder.Path());
  EXPECT_EQ(loaded.Ranking, game.Ranking);
}

TEST(SaveRanking, LineBreaksInANameBecomeBlanksAndUnknownCharactersQuestionMarks) {
  testing::TempFolder folder;
  GameState game;
  game.Ranking =
      Table({QStringLiteral(u"a\r\nb\rc\nd"), 7, 8}, {QStringLiteral(u"Ω😀"), 1, 1}, kDefault);
  SaveRanking(game, folder.Path());
  const RankFolder files{folder.Path()};
  // CR and LF are replaced one by one, so the pair after a leaves two blanks. A line break kept in
  // the name would shift the numbers to the wrong lines on the next load.
  EXPECT_EQ(files.Read(0), "a  b c d\r\n 7 \r\n 8 \r\n");
  GameState loaded;
  LoadRanking(loaded, folder.Path());
  EXPECT_EQ(loaded.Ranking[0], (RankEntry{"a  b c d", 7, 8}));
  EXPECT_EQ(loaded.Ranking[1].Score, 1);
  // Only the end of the name is pinned, which leaves open how many question marks one unknown
  // character becomes.
  EXPECT_TRUE(loaded.Ranking[1].Name.endsWith('?')) << loaded.Ranking[1].Name.toStdString();
}

struct ReadCase {
  const char* name;
  std::string bytes;  // the content of RX2.LK
  RankEntry entry;
};

// CR LF, CR and LF each end a line here, even mixed in one file, unlike in question sets, where LF
// alone does not. Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14. The range
// applies after rounding, so 2147483647.4 and -2147483648.5 still fit.
const ReadCase kReadCases[] = {
    {"CrLf", "n\r\n 5 \r\n 6 \r\n", {"n", 5, 6}},
    {"LfOnly", "n\n-5 \n 6 \n", {"n", -5, 6}},
    {"CrOnly", "n\r 5 \r 6 \r", {"n", 5, 6}},
    {"MixedEnds", "n\r 5 \n 6 \r\n", {"n", 5, 6}},
    {"NoEndOnTheLastLine", "n\r\n5\r\n6", {"n", 5, 6}},
    {"LinesAfterTheThirdAreIgnored", "n\r\n5\r\n6\r\ngarbage\r\n", {"n", 5, 6}},
    {"NameKeepsBlanksAndTabs", " \tn \r\n0\r\n0\r\n", {" \tn ", 0, 0}},
    {"AnEmptyNameIsAName", "\r\n1\r\n2\r\n", {"", 1, 2}},
    {"BlanksAroundNumbers", "n\r\n\t 12 \t\r\n  +3\r\n", {"n", 12, 3}},
    {"HalvesRoundToEven", "n\r\n12.5\r\n13.5\r\n", {"n", 12, 14}},
    {"ExponentForm", "n\r\n1.5E3\r\n-2e0\r\n", {"n", 1500, -2}},
    {"TopOfTheRange", "n\r\n2147483647.4\r\n-2147483648.5\r\n", {"n", 2147483647, -2147483647 - 1}},
    {"Cp932Name", "\x83\x65\x83\x58\x83\x67\r\n1\r\n1\r\n", {QStringLiteral(u"テスト"), 1, 1}},
};

class LoadRankingReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LoadRankingReads, TheSecondPlace) {
  testing::TempFolder folder;
  const RankFolder files{folder.Path()};
  // With the first and third files in place the load has no missing file to fill in, and their
  // default entries show that the case affects the second place only.
  files.Write(0, kDefaultBlock);
  files.Write(1, GetParam().bytes);
  files.Write(2, kDefaultBlock);
  GameState game;
  LoadRanking(game, folder.Path());
  EXPECT_EQ(game.Ranking, Table(kDefault, GetParam().entry, kDefault));
}

// GoogleTest builds the test names from these, so each name in the table must be unique and free
// of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Files, LoadRankingReads, ::testing::ValuesIn(kReadCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct DamageCase {
  const char* name;
  std::string bytes;  // the content of RX3.LK
  ErrorNumber error;
  const char* place;  // the line the report adds
};

// A missing line is input past the end, while a line that is present but empty is a type mismatch.
// 2147483647.5 rounds to the even 2147483648 and so overflows, and 1e999 counts as a number too
// large, not as text.
const DamageCase kDamageCases[] = {
    {"EmptyFile", "", ErrorNumber::kInputPastEnd,
     "RX3.LK, line 1: the name is missing; the file is empty"},
    {"NameOnly", "n", ErrorNumber::kInputPastEnd,
     "RX3.LK, line 2: the score is missing; the file ends after line 1"},
    {"TwoLines", "n\r\n 5 \r\n", ErrorNumber::kInputPastEnd,
     "RX3.LK, line 3: the best combo is missing; the file ends after line 2"},
    {"EmptyScoreLine", "n\r\n\r\n 5 \r\n", ErrorNumber::kTypeMismatch,
     "RX3.LK, line 2: the score was expected as a number, found \"\""},
    {"BlankScoreLine", "n\r\n   \r\n 5 \r\n", ErrorNumber::kTypeMismatch,
     "RX3.LK, line 2: the score was expected as a number, found \"   \""},
    {"EmptyComboLine", "n\r\n 5 \r\n\r\n", ErrorNumber::kTypeMismatch,
     "RX3.LK, line 3: the best combo was expected as a number, found \"\""},
    {"TextInPlaceOfANumber", "n\r\nabc\r\n 5 \r\n", ErrorNumber::kTypeMismatch,
     "RX3.LK, line 2: the score was expected as a number, found \"abc\""},
    {"GroupSeparator", "n\r\n1,000\r\n 5 \r\n", ErrorNumber::kTypeMismatch,
     "RX3.LK, line 2: the score was expected as a number, found \"1,000\""},
    {"TwoNumbersOnALine", "n\r\n1 2\r\n 5 \r\n", ErrorNumber::kTypeMismatch,
     "RX3.LK, line 2: the score was expected as a number, found \"1 2\""},
    {"AboveTheRange", "n\r\n2147483648\r\n 5 \r\n", ErrorNumber::kOverflow,
     "RX3.LK, line 2: the score \"2147483648\" lies outside -2147483648 to 2147483647"},
    {"BelowTheRange", "n\r\n-2147483649\r\n 5 \r\n", ErrorNumber::kOverflow,
     "RX3.LK, line 2: the score \"-2147483649\" lies outside -2147483648 to 2147483647"},
    {"RoundsAboveTheRange", "n\r\n 5 \r\n2147483647.5\r\n", ErrorNumber::kOverflow,
     "RX3.LK, line 3: the best combo \"2147483647.5\" lies outside -2147483648 to 2147483647"},
    {"HugeExponent", "n\r\n1e999\r\n 5 \r\n", ErrorNumber::kOverflow,
     "RX3.LK, line 2: the score \"1e999\" lies outside -2147483648 to 2147483647"},
    // LF alone ends a line in the ranking files, so the line numbers follow it.
    {"LfLineEnds", "n\nx\n 5 \n", ErrorNumber::kTypeMismatch,
     "RX3.LK, line 2: the score was expected as a number, found \"x\""},
};

class LoadRankingRejects : public ::testing::TestWithParam<DamageCase> {};

TEST_P(LoadRankingRejects, ADamagedThirdPlaceWithItsErrorNumber) {
  testing::TempFolder folder;
  const RankFolder files{folder.Path()};
  // The first two places are valid, so an error can only come from the third file, which the
  // expected place names.
  files.Write(0, kDefaultBlock);
  files.Write(1, kDefaultBlock);
  files.Write(2, GetParam().bytes);
  GameState game;
  std::optional<RuntimeError> error;
  try {
    LoadRanking(game, folder.Path());
  } catch (const RuntimeError& e) {
    error = e;
  }
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Number(), GetParam().error);
  // Only the place line is compared here, without the general message for the error number.
  EXPECT_EQ(ErrorPlaceLine(error->Place()).toStdString(), GetParam().place);
  EXPECT_EQ(files.Read(2), GetParam().bytes) << "reading must not touch the file";
}

INSTANTIATE_TEST_SUITE_P(Files, LoadRankingRejects, ::testing::ValuesIn(kDamageCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LoadRanking, AMissingFolderIsPathNotFound) {
  testing::TempFolder folder;
  GameState game;
  // Neither call may create the folder; if the load did, the save after it would succeed.
  EXPECT_EQ(ErrorOf([&] { LoadRanking(game, folder.File("gone")); }), ErrorNumber::kPathNotFound);
  EXPECT_EQ(ErrorOf([&] { SaveRanking(game, folder.File("gone")); }), ErrorNumber::kPathNotFound);
}

TEST(LoadRanking, AFolderInPlaceOfAFileIsAnError) {
  testing::TempFolder folder;
  QDir(folder.Path()).mkdir("RX2.LK");
  GameState game;
  // Some error is required, but which number it has is left open.
  EXPECT_NE(ErrorOf([&] { LoadRanking(game, folder.Path()); }), std::nullopt);
}

// File faults on a real, tiny file system holding a stored table.
class RankingOnScratchDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so the tests below can rely on a
    // stored table.
    if (!disk_.Available()) GTEST_SKIP() << disk_.Reason();
    GameState stored;
    stored.Ranking = Table({"old1", 30, 3}, {"old2", 20, 2}, {"old3", 10, 1});
    SaveRanking(stored, disk_.Path());
    // The old state is kept as bytes read back from the disk, so later comparisons cover the whole
    // files and not just the parsed entries.
    old_ = files_.ReadAll();
    next_.Ranking = Table({"new1", 300, 30}, {"new2", 200, 20}, {"new3", 100, 10});
    // What a complete save of next_ writes, spelled out so that a file can be recognized as wholly
    // new.
    newBytes_ = {"new1\r\n 300 \r\n 30 \r\n", "new2\r\n 200 \r\n 20 \r\n",
                 "new3\r\n 100 \r\n 10 \r\n"};
  }

  // Must stay declared ahead of files_, whose initializer takes its path from this member.
  testing::ScratchMount disk_;
  RankFolder files_{disk_.Path()};
  std::array<std::string, 3> old_;
  std::array<std::string, 3> newBytes_;
  GameState next_;
};

TEST_F(RankingOnScratchDisk, ASaveOntoAFullDiskKeepsAllThreeOldFiles) {
  // No room for the first temporary, for the second, for the third.
  for (int freePages = 0; freePages < 3; ++freePages) {
    SCOPED_TRACE(freePages);
    // Even with room for two temporaries no place may change, so all three have to be written
    // before the first old file is replaced.
    disk_.Fill("filler", freePages);
    EXPECT_EQ(ErrorOf([&] { SaveRanking(next_, disk_.Path()); }), ErrorNumber::kDiskFull);
    EXPECT_EQ(files_.ReadAll(), old_);
    EXPECT_EQ(files_.Listing(), (std::vector<std::string>{"RX1.LK", "RX2.LK", "RX3.LK", "filler"}))
        << "a temporary was left behind";
  }
}

TEST_F(RankingOnScratchDisk, ASaveIntoAReadOnlyFolderKeepsAllThreeOldFiles) {
  disk_.MakeReadOnly();
  EXPECT_EQ(ErrorOf([&] { SaveRanking(next_, disk_.Path()); }), ErrorNumber::kPermissionDenied);
  EXPECT_EQ(files_.ReadAll(), old_);
  GameState loaded;
  LoadRanking(loaded, disk_.Path());  // reading needs no write access
  EXPECT_EQ(loaded.Ranking[0].Name, "old1");
}

TEST_F(RankingOnScratchDisk, CreatingAMissingFileInAReadOnlyFolderIsPermissionDenied) {
  // The missing second place forces the load to write, which a read-only folder refuses; with all
  // three files present the load in the test before succeeds.
  QFile::remove(files_.JoinPath(1));
  disk_.MakeReadOnly();
  GameState game;
  EXPECT_EQ(ErrorOf([&] { LoadRanking(game, disk_.Path()); }), ErrorNumber::kPermissionDenied);
  EXPECT_EQ(files_.Read(0), old_[0]);
}

TEST_F(RankingOnScratchDisk, ARunThatSavesNothingReadsAMissingPlaceAsNoEntryAndWritesNone) {
  QFile::remove(files_.JoinPath(1));
  disk_.MakeReadOnly();
  GameState game;
  game.SavesNothing = true;
  // The same missing file in a read-only folder gives permission denied without SavesNothing. With
  // it, the default entry exists only in memory.
  LoadRanking(game, disk_.Path());
  EXPECT_EQ(game.Ranking[0].Name, "old1");
  EXPECT_EQ(game.Ranking[1].Name, "No Entry");
  EXPECT_EQ(game.Ranking[1].Score, 0);
  game.Ranking = next_.Ranking;
  SaveRanking(game, disk_.Path());  // no error: nothing is written
  EXPECT_EQ(files_.Read(0), old_[0]);
  // RX2.LK is still absent, so neither the load nor the save has created it.
  EXPECT_EQ(files_.Listing(), (std::vector<std::string>{"RX1.LK", "RX3.LK"}));
}

TEST_F(RankingOnScratchDisk, AFileThatCannotBeReplacedLeavesEveryFileOldOrNewWhole) {
  for (int pinned = 0; pinned < 3; ++pinned) {
    SCOPED_TRACE(pinned);
    testing::ScratchMount disk;
    RankFolder files{disk.Path()};
    GameState stored;
    // The same table as in SetUp, so the bytes in old_ also describe this separate disk. A new
    // disk for each pass keeps one pinned file from affecting the next.
    stored.Ranking = Table({"old1", 30, 3}, {"old2", 20, 2}, {"old3", 10, 1});
    SaveRanking(stored, disk.Path());
    disk.PinFile(kFiles[pinned]);  // renaming over it fails

    // EBUSY: the target is in use.
    EXPECT_EQ(ErrorOf([&] { SaveRanking(next_, disk.Path()); }), ErrorNumber::kPathFileAccess);
    const auto now = files.ReadAll();
    EXPECT_EQ(now[pinned], old_[pinned]);
    // The files are replaced one after another, so places may end up from different saves, some
    // old and some new. A mixture within a single file is what must not happen.
    for (int place = 0; place < 3; ++place) {
      EXPECT_TRUE(now[place] == old_[place] || now[place] == newBytes_[place]) << now[place];
    }
    EXPECT_EQ(files.Listing(), (std::vector<std::string>{"RX1.LK", "RX2.LK", "RX3.LK"}));
  }
}

}  // namespace
}  // namespace romaflux
