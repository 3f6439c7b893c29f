// The engine with the "any spelling" setting: which keys are wrong, the key
// line and the chart's key after each key, and the score, for a table of
// words and typed sequences; the same rows with the setting off keep the
// exact matching.
#include <string>

#include <gtest/gtest.h>
#include <QStringList>

#include "core/game_state.h"
#include "core/session.h"
#include "tests/support/recording_host.h"
#include "tests/support/scripted_services.h"

namespace romaflux {
namespace {

struct Playing : testing::PlayingSession {
  Playing(const QString& keys, bool marked, bool anySpelling) {
    game.Settings.AnySpelling = anySpelling;
    // One question, so the one that follows a finished question is itself.
    game.Set.Questions = {{QStringLiteral(u"お題"), keys, ToBool16(marked)}};
    Play();
  }
};

// `wrong` marks each refused key with 'x'; `shown` is the key line after
// each key, separated by '|' (after the last key of a question, the next
// question's keys); `score` is the score after the last key.
struct Row {
  const char* name;
  const char16_t* keys;
  bool marked;
  bool anySpelling;
  const char16_t* typed;
  const char* wrong;
  const char16_t* shown;
  int score;
};

const Row kRows[] = {
    {"konn on konbanha", u"konbanha", false, true, u"konnbanha", ".........",
     u"onbanha|nbanha|banha|banha|anha|nha|ha|a|konbanha", 45 + 9},
    {"konn on konbanha, setting off", u"konbanha", false, false, u"konnbanha", "...x.....",
     u"onbanha|nbanha|banha|banha|anha|nha|ha|a|konbanha", 6 - 10 + 15 + 8},
    {"shi on siken", u"siken", false, true, u"shiken", "......", u"iken|iken|ken|en|n|siken",
     21 + 6},
    {"shi on siken, setting off", u"siken", false, false, u"shiken", ".x....",
     u"iken|iken|ken|en|n|siken", 1 - 10 + 10 + 5},
    {"a wrong key after a valid prefix", u"sushi", false, true, u"sushu", "....x",
     u"ushi|shi|hi|i|i", 10 - 10},
    {"lone n before a vowel", u"kinnen", false, true, u"kinen", "...x.", u"innen|nnen|nen|nen|en",
     6 - 10 + 1},
    {"small tsu as xtu, bonus as typed", u"kitte", false, true, u"kixtute", ".......",
     u"itte|tte|tute|ute|te|e|kitte", 28 + 7},
    // The player's small-kana setting is L- (the default): the open small kana shows with l.
    {"doubled s before a composed kana", u"kossyou", false, true, u"kosshixyou", "..........",
     u"ossyou|ssyou|syou|you|ou|lyou|you|ou|u|kossyou", 55 + 10},
    {"capitals and blanks typed as they stand", u"CDwo kau", false, true, u"cCDwo kau", "x........",
     u"CDwo kau|Dwo kau|wo kau|o kau| kau|kau|au|u|CDwo kau", -10 + 36 + 8},
    {"a marked question stays exact", u"si", true, true, u"shi", ".x.", u"i|i|si", 1 - 10 + 1 + 2},
    {"keys that are not romaji stay exact", u"sinq", false, true, u"shinq", ".x...",
     u"inq|inq|nq|q|sinq", 1 - 10 + 6 + 4},
};

TEST(SessionAnySpelling, JudgesShowsAndScoresEachTypedSequence) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Playing play(QString::fromUtf16(row.keys), row.marked, row.anySpelling);
    const QString typed = QString::fromUtf16(row.typed);
    QString wrong;
    QStringList shown;
    for (const QChar key : typed) {
      const int beeps = play.services.Beeps();
      play.session.OnKeyPress(key.unicode());
      wrong += play.services.Beeps() > beeps ? u'x' : u'.';
      shown << play.host.Key();
      EXPECT_EQ(play.host.ChartKey(), play.host.Key().left(1));
    }
    EXPECT_EQ(wrong.toStdString(), row.wrong);
    EXPECT_EQ(shown.join(u'|').toStdString(), QString::fromUtf16(row.shown).toStdString());
    EXPECT_EQ(play.game.Counters.Score, static_cast<float>(row.score));
    EXPECT_EQ(play.host.ScoreShown(), QString::number(row.score));
    EXPECT_EQ(play.game.Counters.TypedKeys, typed.size());
    EXPECT_EQ(play.game.Counters.CorrectKeys, typed.size() - wrong.count(u'x'));
  }
}

TEST(SessionAnySpelling, AFollowedKeyScoresTheComboDoubledUnderShiftAndRestartsItsWindow) {
  Playing play(QStringLiteral("siken"), false, true);
  play.session.OnKeyPress(u's');
  play.session.OnKeyDown(1);
  play.session.OnKeyPress(u'h');  // combo 2, doubled
  EXPECT_EQ(play.game.Counters.Score, 1.0f + 4.0f);
  EXPECT_EQ(play.game.Counters.Combo, 2);
  EXPECT_TRUE(play.timers.ComboTimer().IsRunning());

  play.session.OnKeyUp();
  play.timers.ComboTimer().Fire();  // a second without a correct key
  EXPECT_EQ(play.game.Counters.Combo, 0);
  EXPECT_EQ(play.host.Key(), QStringLiteral("iken"));
  play.session.OnKeyPress(u'i');
  EXPECT_EQ(play.game.Counters.Combo, 1);
  EXPECT_EQ(play.game.Counters.MaxCombo, 2);
}

TEST(SessionAnySpelling, AnOpenSmallKanaFollowsThePlayersSmallKanaSetting) {
  for (const bool withX : {false, true}) {
    SCOPED_TRACE(withX ? "X-" : "L-");
    Playing play(QStringLiteral("thi-"), false, true);
    play.game.Prefs.XSmall = ToBool16(withX);
    // The setting is read when a question is drawn: finish this one first.
    for (QChar key : QStringLiteral("thi-")) play.session.OnKeyPress(key.unicode());
    play.session.OnKeyPress(u't');
    play.session.OnKeyPress(u'e');
    EXPECT_EQ(play.services.Beeps(), 0);
    EXPECT_EQ(play.host.Key(), withX ? QStringLiteral("xi-") : QStringLiteral("li-"));
    EXPECT_EQ(play.host.ChartKey(), withX ? QStringLiteral("x") : QStringLiteral("l"));
  }
}

TEST(SessionAnySpelling, EachNewQuestionIsFollowedAfresh) {
  Playing play(QStringLiteral("sinn"), false, true);
  for (QChar key : QStringLiteral("cinn")) play.session.OnKeyPress(key.unicode());
  EXPECT_EQ(play.host.Key(), QStringLiteral("sinn"));
  // The spelling of the last question does not carry over.
  play.session.OnKeyPress(u's');
  play.session.OnKeyPress(u'h');
  EXPECT_EQ(play.services.Beeps(), 0);
  EXPECT_EQ(play.host.Key(), QStringLiteral("inn"));
}

// The units of the question spelled whole after each key, in either judging;
// after the last key of a question, those of the next one (here itself).
TEST(Session, CountsTheKanaUnitsTypedWholeAfterEachKey) {
  struct UnitsRow {
    const char* name;
    const char16_t* keys;
    bool marked;
    bool anySpelling;
    const char16_t* typed;  // every key right
    const char* done;
    const char16_t* units;
  };
  const UnitsRow rows[] = {
      {"exact, nn at the end", u"kousinn", false, false, u"kousinn", "0122330", u"こ|う|し|ん"},
      {"exact, doubled consonant", u"kitte", false, false, u"kitte", "01220", u"き|っ|て"},
      {"followed in another spelling", u"siken", false, true, u"shiken", "001120", u"し|け|ん"},
      {"followed, nn where n is written", u"konbanha", false, true, u"konnbanha", "012223440",
       u"こ|ん|ば|ん|は"},
      {"a marked question has no units", u"si", true, true, u"si", "00", u""},
      {"keys that are not romaji have none", u"sinq", false, false, u"sinq", "0000", u""},
  };
  for (const UnitsRow& row : rows) {
    SCOPED_TRACE(row.name);
    Playing play(QString::fromUtf16(row.keys), row.marked, row.anySpelling);
    QStringList kana;
    for (const KanaUnit& unit : play.session.QuestionUnits()) kana << unit.Kana;
    EXPECT_EQ(kana.join(u'|'), QString::fromUtf16(row.units));
    std::string done;
    for (const QChar key : QString::fromUtf16(row.typed)) {
      play.session.OnKeyPress(key.unicode());
      done += static_cast<char>('0' + play.session.UnitsDone());
    }
    EXPECT_EQ(done, row.done);
    EXPECT_EQ(play.services.Beeps(), 0);
  }
}

}  // namespace
}  // namespace romaflux
