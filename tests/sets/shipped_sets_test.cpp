// The shipped sets and the course: made by romaflux-sets from their sources,
// clean under the strict check, and right in every spelling the game offers.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>

#include "core/game_state.h"
#include "questions/key_rewrite.h"
#include "romaji/kana_romaji.h"
#include "sets/set_source.h"
#include "sets/spelling_coverage.h"
#include "tests/sets/load_set.h"
#include "tests/sets/shipped_sets.h"

namespace romaflux {
namespace {

using testing::AllSets;
using testing::CourseSets;
using testing::Describe;
using testing::PreferenceSettings;
using testing::ReadData;
using testing::Shipped;

SetSource ReadSource(const QString& name) {
  std::vector<Finding> findings;
  SetSource source = ParseSetSource(ReadData(name), &findings);
  for (const Finding& f : findings) ADD_FAILURE() << FormatFinding(name, f).toStdString();
  return source;
}

TEST(ShippedSets, CommittedFilesAreExactlyWhatMakeWritesFromTheirSources) {
  for (const Shipped& set : AllSets()) {
    SCOPED_TRACE(set.file.toStdString());
    const SetSource source = ReadSource(set.source);
    // Compared whole, not shown: the files are large.
    EXPECT_TRUE(ReadData(set.file) == BuildSetFile(source))
        << "run: cmake --build build --target romaflux_regenerate_sets";
    EXPECT_GE(source.questions.size(), set.minQuestions);
    for (const Finding& f : RewriteWarnings(source))
      ADD_FAILURE() << FormatFinding(set.source, f).toStdString();
  }
}

TEST(ShippedSets, EveryOnePassesTheStrictCheck) {
  QStringList args = {QStringLiteral("check"), QStringLiteral("--strict")};
  for (const Shipped& set : AllSets())
    args.append(QStringLiteral(ROMAFLUX_DATA_DIR "/") + set.file);
  ASSERT_GT(args.size(), 10);
  QProcess check;
  check.start(QStringLiteral(ROMAFLUX_SETS_TOOL), args);
  ASSERT_TRUE(check.waitForFinished(60000));
  EXPECT_EQ(QString::fromUtf8(check.readAllStandardOutput()).toStdString(), "");
  EXPECT_EQ(check.exitCode(), 0);
}

TEST(ShippedSetsRewrite, EveryKeyStringFollowsEveryChangeOfPreferences) {
  const std::vector<KeyPrefs> settings = PreferenceSettings();
  for (const Shipped& set : AllSets()) {
    SCOPED_TRACE(set.source.toStdString());
    for (const SourceQuestion& q : ReadSource(set.source).questions) {
      if (q.keepSpelling) continue;
      // As in the game: the set starts in its file's spelling and is
      // rewritten in place each time the preferences change.
      QString keys = q.keys;
      for (const KeyPrefs& prefs : settings) {
        RewriteKeys(keys, prefs);
        const auto wanted = KanaToRomaji(q.kana, ChosenSpellings(prefs));
        ASSERT_TRUE(wanted.has_value());
        ASSERT_EQ(keys.toStdString(), wanted->toStdString())
            << q.word.toStdString() << " with " << Describe(prefs);
      }
    }
  }
}

TEST(ShippedSetsRewrite, TheCheckCatchesAReadingTheRewriterCannotFollow) {
  // The check above is only worth something if it can fail: a key string the
  // rewrite table spells wrongly in one pass (いしし) must show up.
  const auto base = KanaToRomaji(u"いしし", kBaseSpelling);
  ASSERT_TRUE(base.has_value());
  QString keys = *base;
  RewriteKeys(keys, AllPrefs(kTrue));
  EXPECT_NE(keys, KanaToRomaji(u"いしし", ChosenSpellings(AllPrefs(kTrue))));
}

TEST(ShippedSetsLoad, EveryFileLoadsWithEveryPreferenceTrueOrFalse) {
  for (const Shipped& set : AllSets()) {
    const SetSource source = ReadSource(set.source);
    const std::string bytes = ReadData(set.file);
    for (Bool16 value : {kTrue, kFalse}) {
      SCOPED_TRACE(set.file.toStdString() + (value ? " all True" : " all False"));
      const GameState game = testing::LoadSetBytes(bytes, AllPrefs(value));
      EXPECT_EQ(game.Set.QuestionTitle, source.title);
      EXPECT_EQ(game.Set.QuestionComment, source.comment);
      ASSERT_EQ(game.Set.Questions.size(), source.questions.size());
      for (std::size_t i = 0; i < game.Set.Questions.size(); ++i) {
        const QuestionEntry& entry = game.Set.Questions[i];
        const SourceQuestion& q = source.questions[i];
        EXPECT_EQ(entry.Word, q.word);
        EXPECT_EQ(IsTrue(entry.NoRewrite), q.keepSpelling);
        EXPECT_EQ(entry.Keys,
                  q.keepSpelling ? q.keys : KanaToRomaji(q.kana, ChosenSpellings(game.Prefs)).value_or(""));
      }
    }
  }
}

TEST(ShippedSets, WordsStaysForRankingModeInThePlayersSpelling) {
  const SetSource words = ReadSource(QStringLiteral("words.txt"));
  for (const SourceQuestion& q : words.questions) {
    EXPECT_LE(q.word.size(), 20) << q.word.toStdString();
    EXPECT_FALSE(q.keepSpelling) << "ranking mode plays every question in the player's spelling";
  }
}

TEST(ShippedSets, WordsExercisesTheSpellingGroupsOfEverydayWords) {
  const SetSource words = ReadSource(QStringLiteral("words.txt"));
  for (const GroupCoverage& g : SpellingCoverage(words)) {
    SCOPED_TRACE(g.name);
    // ジィ and チィ occur in no everyday word, and a small kana stands alone
    // only in a few interjections; the course's drills have them all.
    const std::string name = g.name;
    if (name == "Jyi" || name == "Cyi") continue;
    EXPECT_GE(g.questions, name == "XSmall" ? 3 : 4);
    if (name == "XSmall") continue;
    EXPECT_GE(g.atStart, 1);
    EXPECT_GE(g.afterVowel, 1);
  }
}

TEST(ShippedSets, TheCourseDrillsEverySpellingGroup) {
  SetSource all;
  for (const Shipped& set : CourseSets()) {
    for (const SourceQuestion& q : ReadSource(set.source).questions) all.questions.push_back(q);
  }
  for (const GroupCoverage& g : SpellingCoverage(all)) {
    SCOPED_TRACE(g.name);
    // ジィ and チィ occur in no word the course could use: their syllable
    // drills are all it has of them.
    const std::string name = g.name;
    EXPECT_GE(g.questions, name == "Jyi" || name == "Cyi" ? 1 : 3);
  }
}

TEST(ShippedSets, TheCourseIsInOrderWithJapaneseTitles) {
  const std::vector<Shipped> course = CourseSets();
  ASSERT_GE(course.size(), 10u);
  QStringList titles;
  for (std::size_t i = 0; i < course.size(); ++i) {
    SCOPED_TRACE(course[i].file.toStdString());
    // "01-", "02-", ...: the file list sorts the sets in course order.
    EXPECT_TRUE(course[i].file.startsWith(
        QStringLiteral("course/%1-").arg(static_cast<int>(i + 1), 2, 10, QLatin1Char('0'))));
    const SetSource source = ReadSource(course[i].source);
    for (const QString& text : {source.title, source.comment}) {
      EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x3040;
      })) << text.toStdString();
    }
    EXPECT_FALSE(titles.contains(source.title));
    titles.append(source.title);
  }
}

}  // namespace
}  // namespace romaflux
