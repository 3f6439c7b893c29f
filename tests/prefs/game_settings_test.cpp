/*
 * Pins down the text form of the game settings and how it is stored in a folder and read back.
 * GameSettingsText and ParseGameSettings are checked on bytes in memory, while SaveGameSettings
 * and LoadGameSettings work on a real file in a scratch folder or mount. Most tests walk a table
 * of rows with the expected bytes spelled out, so a change to a key's spelling, the line order or
 * the CR LF ending fails here. The tests share only the file name and the On() helper, and each
 * makes its own folder, so they can run in any order.
 */
#include "prefs/game_settings.h"

#include <gtest/gtest.h>
#include <QDir>

#include "core/errors.h"
#include "tests/support/error_of.h"
#include "tests/support/scratch_mount.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

using testing::ErrorOf;

const QString kFile = kGameSettingsFileName.toString();

// Gives settings that differ from the defaults in AnySpelling alone, so a test can tell a file
// that was really read from a fallback to the defaults.
GameSettings On() {
  GameSettings settings;
  settings.AnySpelling = true;
  return settings;
}

// The second save goes to the same folder, which shows that saving replaces the old contents
// instead of adding to them. It also shows that AnySpelling is written as 0 when off, unlike the
// later keys, which then leave no line.
TEST(GameSettingsFile, SaveWritesOneAsciiLineEndingInCrLf) {
  testing::TempFolder folder;
  SaveGameSettings(On(), folder.Path());
  EXPECT_EQ(folder.Read(kFile), "AnySpelling=1\r\n");
  SaveGameSettings(GameSettings{}, folder.Path());
  EXPECT_EQ(folder.Read(kFile), "AnySpelling=0\r\n");
}

TEST(GameSettingsFile, TheLaterSettingsAreWrittenOnlyWhenOnAndInTheirOrder) {
  struct Row {
    const char* name;
    GameSettings settings;
    std::string bytes;
  };
  // Sets the fields by name, so these rows do not depend on the order in which GameSettings
  // declares its members.
  const auto with = [](bool any, bool reading, bool hide, bool mistakes) {
    GameSettings s;
    s.AnySpelling = any;
    s.ShowReading = reading;
    s.HideRomaji = hide;
    s.ShowMistakes = mistakes;
    return s;
  };
  const Row rows[] = {
      {"reading", with(false, true, false, false), "AnySpelling=0\r\nShowReading=1\r\n"},
      {"romaji hidden", with(false, false, true, false), "AnySpelling=0\r\nHideRomaji=1\r\n"},
      {"mistakes", with(true, false, false, true), "AnySpelling=1\r\nShowMistakes=1\r\n"},
      {"all", with(true, true, true, true),
       "AnySpelling=1\r\nShowReading=1\r\nHideRomaji=1\r\nShowMistakes=1\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(GameSettingsText(row.settings), row.bytes);
  }
}

TEST(GameSettingsFile, SavedSettingsLoadBack) {
  // Every combination of the four.
  for (int bits = 0; bits < 16; ++bits) {
    GameSettings settings;
    // Each bit of the counter drives one flag: 5, for example, is binary 0101 and turns on
    // AnySpelling and HideRomaji only.
    settings.AnySpelling = (bits & 1) != 0;
    settings.ShowReading = (bits & 2) != 0;
    settings.HideRomaji = (bits & 4) != 0;
    settings.ShowMistakes = (bits & 8) != 0;
    // A new folder for each pass keeps a file saved by an earlier combination from standing in for
    // this one.
    testing::TempFolder folder;
    SaveGameSettings(settings, folder.Path());
    EXPECT_EQ(LoadGameSettings(folder.Path()), settings) << bits;
  }
}

TEST(GameSettingsFile, EachLaterSettingIsReadOnItsOwnKey) {
  struct Row {
    const char* bytes;
    bool reading, hide, mistakes;
  };
  // The order of lines does not matter when reading, and a repeated key takes its last value, so
  // HideRomaji=1 followed by HideRomaji=0 ends up off. The last row shows that a value other than
  // 0 or 1 and a key in the wrong case both leave the default.
  const Row rows[] = {
      {"ShowReading=1\r\n", true, false, false},
      {"HideRomaji=1\r\n", false, true, false},
      {"ShowMistakes=1\r\n", false, false, true},
      {"ShowMistakes=1\r\nShowReading=1\r\nAnySpelling=0\r\n", true, false, true},
      {"HideRomaji=1\r\nHideRomaji=0\r\n", false, false, false},
      {"ShowReading=yes\r\nhideromaji=1\r\n", false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bytes);
    const GameSettings settings = ParseGameSettings(row.bytes);
    // No row turns AnySpelling on, so this catches a later key being stored in the wrong field.
    EXPECT_FALSE(settings.AnySpelling);
    EXPECT_EQ(settings.ShowReading, row.reading);
    EXPECT_EQ(settings.HideRomaji, row.hide);
    EXPECT_EQ(settings.ShowMistakes, row.mistakes);
  }
}

struct FileRow {
  const char* name;
  // Has to be a std::string because one row contains zero bytes. That row passes its length, 7, to
  // the constructor; without it the text would stop at the first zero.
  std::string bytes;
  bool anySpelling;
};

TEST(GameSettingsFile, ReadsWhatItUnderstandsAndDefaultsTheRest) {
  // CR LF, a lone LF, a lone CR and the end of the file all end a line, and blanks around the key
  // and the value of a flag are ignored. A line that cannot be understood is skipped by itself, so
  // a good line after a damaged one still counts.
  const FileRow rows[] = {
      {"as written", "AnySpelling=1\r\n", true},
      {"off", "AnySpelling=0\r\n", false},
      {"no line end", "AnySpelling=1", true},
      {"lone LF", "AnySpelling=1\n", true},
      {"lone CRs", "Volume=3\rAnySpelling=1\r", true},
      {"blanks around", "  AnySpelling = 1 \r\n", true},
      {"unknown keys around", "Volume=3\r\nAnySpelling=1\r\nColour=red\r\n", true},
      {"the last line wins", "AnySpelling=1\r\nAnySpelling=0\r\n", false},
      {"empty file", "", false},
      {"a value not 0 or 1", "AnySpelling=yes\r\n", false},
      {"a value of 2", "AnySpelling=2\r\n", false},
      {"key in another case", "anyspelling=1\r\n", false},
      {"no equals sign", "AnySpelling1\r\n", false},
      {"binary", std::string("\xFF\x00\x81\x40=\r\x00", 7), false},
      {"a damaged line before a good one", "\x81\x40\x81=\r\nAnySpelling=1\r\n", true},
  };
  for (const FileRow& row : rows) {
    SCOPED_TRACE(row.name);
    testing::TempFolder folder;
    folder.Write(kFile, row.bytes);
    EXPECT_EQ(LoadGameSettings(folder.Path()).AnySpelling, row.anySpelling);
  }
}

// Each later key's line is written only when it differs from its default,
// in one fixed order after AnySpelling, which is always written.
TEST(GameSettingsFile, LaterKeysAreWrittenOnlyWhenNotTheirDefault) {
  struct Row {
    const char* name;
    GameSettings settings;
    std::string bytes;
  };
  GameSettings all = On();
  // The field KeyAssistOn is stored under the key KeyChart; the two names differ, so renaming the
  // field must not change the key in the file.
  all.KeyAssistOn = true;
  all.ReturnToSelMode = true;
  all.LastName = QStringLiteral(u"たろう");
  // The braced rows fill GameSettings by position: AnySpelling, KeyAssistOn, ReturnToSelMode,
  // LastName. Members after these keep their defaults. A new member placed among the first four
  // would shift the meaning of these rows.
  const Row rows[] = {
      {"defaults", GameSettings{}, "AnySpelling=0\r\n"},
      {"chart", GameSettings{false, true, false, {}}, "AnySpelling=0\r\nKeyChart=1\r\n"},
      {"return", GameSettings{false, false, true, {}}, "AnySpelling=0\r\nReturnToSelMode=1\r\n"},
      {"name in UTF-8", GameSettings{false, false, false, QStringLiteral(u"田中")},
       "AnySpelling=0\r\nLastName=\xE7\x94\xB0\xE4\xB8\xAD\r\n"},
      {"name of blanks", GameSettings{false, false, false, QStringLiteral("  ")},
       "AnySpelling=0\r\nLastName=  \r\n"},
      {"name with an equals sign", GameSettings{false, false, false, QStringLiteral("a=b")},
       "AnySpelling=0\r\nLastName=a=b\r\n"},
      {"all", all,
       "AnySpelling=1\r\nKeyChart=1\r\nReturnToSelMode=1\r\n"
       "LastName=\xE3\x81\x9F\xE3\x82\x8D\xE3\x81\x86\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testing::TempFolder folder;
    SaveGameSettings(row.settings, folder.Path());
    EXPECT_EQ(folder.Read(kFile), row.bytes);
    // Loading back matters most for the names: one made only of blanks must not be trimmed away,
    // and a=b must be split at the first equals sign only.
    EXPECT_EQ(LoadGameSettings(folder.Path()), row.settings);
  }
}

// A line end inside the name would break the one-line-per-key format. The third name, if written,
// would put AnySpelling=1 on a line of its own after AnySpelling=0, and since the last line wins,
// loading would turn that setting on. Only the name is left out; the KeyChart line is still
// written.
TEST(GameSettingsFile, ANameWithALineEndIsNotWritten) {
  for (const QString& name :
       {QStringLiteral("a\rb"), QStringLiteral("a\nb"), QStringLiteral("\r\nAnySpelling=1")}) {
    GameSettings settings;
    settings.KeyAssistOn = true;
    settings.LastName = name;
    EXPECT_EQ(GameSettingsText(settings), "AnySpelling=0\r\nKeyChart=1\r\n");
  }
}

TEST(GameSettingsFile, ReadsTheLaterKeysAndDefaultsWhatItDoesNotUnderstand) {
  struct Row {
    const char* name;
    std::string bytes;
    GameSettings settings;
  };
  // Blanks are treated differently by key: they are dropped around a flag's value but kept in
  // LastName, where they are part of the name. Bytes that are not valid UTF-8, including a
  // character cut short, give an empty name and not a partly decoded one.
  const Row rows[] = {
      {"a file of before", "AnySpelling=1\r\n", GameSettings{true, false, false, {}}},
      {"keys in any order", "LastName=x\r\nReturnToSelMode=1\r\nKeyChart=1\r\n",
       GameSettings{false, true, true, QStringLiteral("x")}},
      {"flags written 0", "KeyChart=0\r\nReturnToSelMode=0\r\n", GameSettings{}},
      {"flags not 0 or 1", "KeyChart=yes\r\nReturnToSelMode=-1\r\n", GameSettings{}},
      {"flag with blanks", "KeyChart = 1 \r\n", GameSettings{false, true, false, {}}},
      {"name keeps its blanks", "LastName= a \r\n",
       GameSettings{false, false, false, QStringLiteral(" a ")}},
      {"empty name", "LastName=\r\n", GameSettings{}},
      {"name not UTF-8", "LastName=\x93\x63\x92\x86\r\n", GameSettings{}},
      {"name cut inside a character", "LastName=\xE7\x94\r\n", GameSettings{}},
      {"the last name wins", "LastName=a\r\nLastName=b\n",
       GameSettings{false, false, false, QStringLiteral("b")}},
      {"key in another case", "lastname=a\r\nkeychart=1\r\n", GameSettings{}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ParseGameSettings(row.bytes), row.settings);
  }
}

TEST(GameSettingsFile, MissingOrUnreadableFilesGiveTheDefaultsWithoutAnError) {
  testing::TempFolder missing;
  EXPECT_EQ(ErrorOf([&] { EXPECT_EQ(LoadGameSettings(missing.Path()), GameSettings{}); }),
            std::nullopt);
  EXPECT_FALSE(missing.Exists(kFile));  // loading never creates it

  testing::TempFolder folderNamed;
  // A folder bearing the settings file's name makes the path exist without being readable as a
  // file, which is a different case from a missing one.
  QDir(folderNamed.Path()).mkdir(kFile);
  EXPECT_EQ(ErrorOf([&] { EXPECT_EQ(LoadGameSettings(folderNamed.Path()), GameSettings{}); }),
            std::nullopt);

  testing::TempFolder huge;
  // The first line is valid and would turn AnySpelling on if it were read. Getting the defaults
  // shows that a file of this size, just over 1 MiB, is refused as a whole and not read up to some
  // limit.
  huge.Write(kFile, "AnySpelling=1\r\n" + std::string(1 << 20, ' '));
  EXPECT_EQ(LoadGameSettings(huge.Path()), GameSettings{});
}

TEST(GameSettingsFile, SavingTouchesNoOtherFileOfTheFolder) {
  testing::TempFolder folder;
  const std::string keys(44, '\xFF');
  folder.Write("Keys.RXC", keys);
  folder.Write("RX1.LK", "a\r\n1\r\n2\r\n");
  SaveGameSettings(On(), folder.Path());
  EXPECT_EQ(folder.Read("Keys.RXC"), keys);
  EXPECT_EQ(folder.Read("RX1.LK"), "a\r\n1\r\n2\r\n");
  // Three are the two files written above and the settings file; a leftover from saving would make
  // it four.
  EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files).size(), 3);  // no temporary left
}

TEST(GameSettingsFile, AFailedSaveIsAnErrorAndKeepsTheOldFile) {
  testing::ScratchMount disk;
  // The test needs a mount it can fill and make read-only, so it is skipped with the reason where
  // none can be had.
  if (!disk.Available()) GTEST_SKIP() << disk.Reason();
  // This save must come before the disk is filled, as it puts in place the old file that the
  // failed saves have to leave intact.
  SaveGameSettings(On(), disk.Path());
  disk.Fill("filler");
  EXPECT_EQ(ErrorOf([&] { SaveGameSettings(GameSettings{}, disk.Path()); }),
            ErrorNumber::kDiskFull);
  // The failed save was of settings with AnySpelling off, so reading it as on proves the old file
  // was neither emptied nor partly overwritten.
  EXPECT_TRUE(LoadGameSettings(disk.Path()).AnySpelling);

  disk.MakeReadOnly();
  EXPECT_EQ(ErrorOf([&] { SaveGameSettings(GameSettings{}, disk.Path()); }),
            ErrorNumber::kPermissionDenied);
  EXPECT_TRUE(LoadGameSettings(disk.Path()).AnySpelling);
}

// The session length and the two flags of the daily loop come last, each
// only when it is not its default.
TEST(GameSettingsFile, TheSessionLengthAndTheLoopsFlagsAreWrittenLastAndOnlyWhenChanged) {
  struct Row {
    const char* name;
    int minutes;
    bool skipKeys, welcomed;
    std::string bytes;
  };
  const Row rows[] = {
      {"defaults", 2, false, false, "AnySpelling=0\r\n"},
      {"one minute", 1, false, false, "AnySpelling=0\r\nSessionMinutes=1\r\n"},
      {"five minutes", 5, false, false, "AnySpelling=0\r\nSessionMinutes=5\r\n"},
      {"no key settings", 2, true, false, "AnySpelling=0\r\nSkipKeySettings=1\r\n"},
      {"welcomed", 2, false, true, "AnySpelling=0\r\nWelcomeShown=1\r\n"},
      {"all", 3, true, true,
       "AnySpelling=0\r\nSessionMinutes=3\r\nSkipKeySettings=1\r\nWelcomeShown=1\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameSettings settings;
    settings.SessionMinutes = row.minutes;
    settings.SkipKeySettings = row.skipKeys;
    settings.WelcomeShown = row.welcomed;
    testing::TempFolder folder;
    SaveGameSettings(settings, folder.Path());
    EXPECT_EQ(folder.Read(kFile), row.bytes);
    EXPECT_EQ(LoadGameSettings(folder.Path()), settings);
  }
  // After every earlier key.
  GameSettings every = On();
  // The rows above leave the earlier keys at their defaults, so this adds one to check the order.
  // SkipKeySettings stays off and simply has no line between its neighbours.
  every.ShowMistakes = true;
  every.SessionMinutes = 1;
  every.WelcomeShown = true;
  EXPECT_EQ(GameSettingsText(every),
            "AnySpelling=1\r\nShowMistakes=1\r\nSessionMinutes=1\r\nWelcomeShown=1\r\n");
}

TEST(GameSettingsFile, ASessionLengthThatIsNoChoiceReadsAsTwoMinutes) {
  // The value must match an offered choice exactly as text, so 01 and 1x are refused although they
  // start like numbers. In the last row the unusable 7 still overrides the 5 before it and gives
  // the default 2, not the last good value.
  for (const char* bytes :
       {"SessionMinutes=4\r\n", "SessionMinutes=0\r\n", "SessionMinutes=-1\r\n",
        "SessionMinutes=10\r\n", "SessionMinutes=01\r\n", "SessionMinutes=1x\r\n",
        "SessionMinutes=\r\n", "sessionminutes=1\r\n", "SessionMinutes=5\r\nSessionMinutes=7\r\n"}) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(ParseGameSettings(bytes).SessionMinutes, 2);
  }
  EXPECT_EQ(ParseGameSettings("SessionMinutes = 3 \r\n").SessionMinutes, 3);
  // A length no choice has is never written.
  GameSettings odd;
  // Since no line is written for 4, such settings do not survive a save: they load back as 2
  // minutes.
  odd.SessionMinutes = 4;
  EXPECT_EQ(GameSettingsText(odd), "AnySpelling=0\r\n");
}

// The finger colours and 表示の大きさ: each line only when not the default,
// after every earlier key; a scale that is not offered reads as 100 and is
// never written.
TEST(GameSettingsFile, TheFingerColoursAndTheScaleComeLastAndOnlyWhenNotTheDefault) {
  struct Row {
    const char* name;
    bool fingers;
    int scale;
    bool earlier;  // ShowMistakes, SessionMinutes 1 and WelcomeShown too
    std::string bytes;
  };
  const Row rows[] = {
      {"defaults", false, 100, false, "AnySpelling=0\r\n"},
      {"finger colours", true, 100, false, "AnySpelling=0\r\nFingerColours=1\r\n"},
      {"150%", false, 150, false, "AnySpelling=0\r\nDisplayScale=150\r\n"},
      {"200% after every earlier key", true, 200, true,
       "AnySpelling=0\r\nShowMistakes=1\r\nSessionMinutes=1\r\nWelcomeShown=1\r\n"
       "FingerColours=1\r\nDisplayScale=200\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameSettings settings;
    settings.FingerColours = row.fingers;
    settings.DisplayScale = row.scale;
    settings.ShowMistakes = row.earlier;
    // 2 is the default length, so rows without the earlier keys get no SessionMinutes line.
    settings.SessionMinutes = row.earlier ? 1 : 2;
    settings.WelcomeShown = row.earlier;
    testing::TempFolder folder;
    SaveGameSettings(settings, folder.Path());
    EXPECT_EQ(folder.Read(kFile), row.bytes);
    EXPECT_EQ(LoadGameSettings(folder.Path()), settings);
  }
  struct Read {
    const char* bytes;
    int scale;
  };
  // The last two rows differ only in order: 200 then 9 gives 100, because the last line decides
  // even when it is unusable, while 9 then 200 gives 200. A percent sign or a leading zero also
  // makes the value unusable.
  const Read reads[] = {
      {"DisplayScale=150\r\n", 150},  {"DisplayScale = 200 \r\n", 200},
      {"DisplayScale=100\r\n", 100},  {"DisplayScale=120\r\n", 100},
      {"DisplayScale=150%\r\n", 100}, {"DisplayScale=0150\r\n", 100},
      {"DisplayScale=\r\n", 100},     {"displayscale=150\r\n", 100},
      {"DisplayScale=200\r\nDisplayScale=9\r\n", 100},
      {"DisplayScale=9\r\nDisplayScale=200\r\n", 200},
  };
  for (const Read& read : reads) {
    SCOPED_TRACE(read.bytes);
    EXPECT_EQ(ParseGameSettings(read.bytes).DisplayScale, read.scale);
  }
  GameSettings odd;
  odd.DisplayScale = 120;
  EXPECT_EQ(GameSettingsText(odd), "AnySpelling=0\r\n");
}

// The progress plot by day: its line only when on, after the last earlier key.
TEST(GameSettingsFile, TheProgressByDayComesAfterTheScaleAndOnlyWhenOn) {
  GameSettings settings;
  testing::TempFolder folder;
  SaveGameSettings(settings, folder.Path());
  EXPECT_EQ(folder.Read(kFile), "AnySpelling=0\r\n");
  // Set before DisplayScale on purpose of no effect on the file: the lines follow the fixed key
  // order, so DisplayScale still comes first.
  settings.ProgressByDay = true;
  settings.DisplayScale = 150;
  SaveGameSettings(settings, folder.Path());
  EXPECT_EQ(folder.Read(kFile), "AnySpelling=0\r\nDisplayScale=150\r\nProgressByDay=1\r\n");
  EXPECT_EQ(LoadGameSettings(folder.Path()), settings);
  EXPECT_FALSE(ParseGameSettings("ProgressByDay=0\r\n").ProgressByDay);
}

}  // namespace
}  // namespace romaflux
