// A final ん typed "nn": after a question whose keys end in a lone "n"
// finishes on that n, an "n" typed at once is that ん's second n and costs
// nothing; when the next question begins with n as well, the key after it
// tells whether it was the ん's or the next question's first.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/session.h"
#include "tests/support/recording_host.h"
#include "tests/support/scripted_services.h"

namespace romaflux {
namespace {

struct Played {
  std::string wrong;  // '.' for each key, 'x' for each that beeped
  float score = 0;
  int combo = 0;
  int typedKeys = 0;
  int correctKeys = 0;
  std::u16string keysShown;
};

// Plays the first question, then the second, then the first again (the
// draws are scripted), typing keys.
Played PlayTwo(const QuestionEntry& first, const QuestionEntry& second, QStringView keys,
               bool anySpelling) {
  testing::PlayingSession play;
  play.game.Settings.AnySpelling = anySpelling;
  play.game.Set.Questions = {first, second};
  play.services.ScriptRandom({0.0, 0.9, 0.0});
  play.Play();
  Played played;
  for (const QChar key : keys) {
    const int beeps = play.services.Beeps();
    play.session.OnKeyPress(key.unicode());
    played.wrong += play.services.Beeps() > beeps ? 'x' : '.';
  }
  played.score = play.game.Counters.Score;
  played.combo = play.game.Counters.Combo;
  played.typedKeys = play.game.Counters.TypedKeys;
  played.correctKeys = play.game.Counters.CorrectKeys;
  played.keysShown = play.host.Key().toStdU16String();
  return played;
}

TEST(SessionFinalN, ASecondNAfterALoneFinalNCostsNothing) {
  const struct {
    const char* name;
    const char16_t* first;
    const char16_t* second;
    const char16_t* typed;
    const char* wrong;  // 'x' for each key that beeped
    int score;
    int combo;
    int typedKeys;
    const char16_t* keysShown;
  } kRows[] = {
      // 1 + 2 + 3 and the bonus of 3; the n scores nothing; then 4 + 5.
      {"next without n", u"pan", u"sushi", u"pannsu", "......", 18, 5, 5, u"shi"},
      {"next begins with n: its first key", u"pan", u"neko", u"panne", ".....", 9 + 4 + 5, 5, 5,
       u"ko"},
      {"only at once", u"pan", u"sushi", u"pansn", "....x", 9 + 4 - 10, 0, 5, u"ushi"},
      {"keys ending in nn take no third n", u"honn", u"sushi", u"honnn", "....x",
       10 + 4 - 10, 0, 5, u"sushi"},
      {"a lone n that is not the last key", u"kanji", u"sushi", u"kanjin", ".....x",
       15 + 5 - 10, 0, 6, u"sushi"},
  };
  for (const bool anySpelling : {false, true}) {
    for (const auto& row : kRows) {
      SCOPED_TRACE(std::string(row.name) + (anySpelling ? ", any spelling" : ""));
      // The first question, then the second: the draws are scripted.
      testing::PlayingSession play;
      play.game.Settings.AnySpelling = anySpelling;
      play.game.Set.Questions = {{QStringLiteral(u"一"), QString::fromUtf16(row.first), kFalse},
                                 {QStringLiteral(u"二"), QString::fromUtf16(row.second), kFalse}};
      play.services.ScriptRandom({0.0, 0.9, 0.9});
      play.Play();
      std::string wrong;
      for (const QChar key : QString::fromUtf16(row.typed)) {
        const int beeps = play.services.Beeps();
        play.session.OnKeyPress(key.unicode());
        wrong += play.services.Beeps() > beeps ? 'x' : '.';
      }
      EXPECT_EQ(wrong, row.wrong);
      EXPECT_EQ(play.game.Counters.Score, static_cast<float>(row.score));
      EXPECT_EQ(play.game.Counters.Combo, row.combo);
      EXPECT_EQ(play.game.Counters.TypedKeys, row.typedKeys);
      EXPECT_EQ(play.host.Key(), QString::fromUtf16(row.keysShown));
    }
  }
}

// A marked question's keys are typed exactly as written: a final n there is
// no ん, and an n after it is judged as the next question's key.
TEST(SessionFinalN, AMarkedQuestionEndingInNTakesNoSecondN) {
  testing::PlayingSession play;
  play.game.Set.Questions = {{QStringLiteral("Japan"), QStringLiteral("Japan"), kTrue},
                             {QStringLiteral(u"寿司"), QStringLiteral("sushi"), kFalse}};
  play.services.ScriptRandom({0.0, 0.9, 0.9});
  play.Play();
  for (const QChar key : QStringLiteral("Japann")) play.session.OnKeyPress(key.unicode());
  EXPECT_EQ(play.services.Beeps(), 1);
  EXPECT_EQ(play.game.Counters.Score, 15.0f + 5.0f - 10.0f);
  EXPECT_EQ(play.game.Counters.TypedKeys, 6);
  EXPECT_EQ(play.host.Key(), QStringLiteral("sushi"));
}

// Typed clean, nihon then nanbon score 1 + ... + 11 and the bonuses 5 and 6:
// 77 in 11 keys. Typing ん as "nn" changes none of it.
TEST(SessionFinalN, AnNAfterAFinalLoneNIsHeldUntilTheNextKeyTellsWhoseItIs) {
  const QuestionEntry nihon{QStringLiteral(u"日本"), QStringLiteral("nihon"), kFalse};
  const QuestionEntry nanbon{QStringLiteral(u"何本"), QStringLiteral("nanbon"), kFalse};
  const QuestionEntry ame{QStringLiteral(u"雨"), QStringLiteral("ame"), kFalse};
  const QuestionEntry yama{QStringLiteral(u"山"), QStringLiteral("yama"), kFalse};
  const QuestionEntry japan{QStringLiteral("Japan"), QStringLiteral("Japan"), kTrue};
  const struct {
    const char* name;
    const QuestionEntry& first;
    const QuestionEntry& second;
    const char16_t* typed;
    Played played;
  } kRows[] = {
      {"held, then n: the held n was the ん's", nihon, nanbon, u"nihonnnanbon",
       {"............", 77, 11, 11, 11, u"nihon"}},
      {"held, then a: the held n was nanbon's first", nihon, nanbon, u"nihonnanbon",
       {"...........", 77, 11, 11, 11, u"nihon"}},
      {"while held, the next question shows whole", nihon, nanbon, u"nihonn",
       {"......", 20, 5, 5, 5, u"nanbon"}},
      // The ん's n, nanbon's n, and a third n where a is wanted.
      {"held, then nn", nihon, nanbon, u"nihonnnnanbon",
       {".......x.....", 20 + 6 - 10 + 15 + 6, 5, 12, 11, u"nihon"}},
      {"held, then a wrong key: the held n was the ん's", nihon, nanbon, u"nihonnxnanbon",
       {"......x......", 20 - 10 + 21 + 6, 6, 12, 11, u"nihon"}},
      {"before a vowel the n is the ん's at once", nihon, ame, u"nihonname",
       {".........", 20 + 21 + 3, 8, 8, 8, u"nihon"}},
      {"one n before a vowel", nihon, ame, u"nihoname", {"........", 44, 8, 8, 8, u"nihon"}},
      {"before y the n is the ん's at once", nihon, yama, u"nihonnyama",
       {"..........", 20 + 30 + 4, 9, 9, 9, u"nihon"}},
      // Japan is typed as written: its n is no ん, and an n after it is
      // nanbon's first at once.
      {"a marked question ends in no ん", japan, nanbon, u"Japannn",
       {"......x", 20 + 6 - 10, 0, 7, 6, u"anbon"}},
  };
  for (const bool anySpelling : {false, true}) {
    for (const auto& row : kRows) {
      SCOPED_TRACE(std::string(row.name) + (anySpelling ? ", any spelling" : ""));
      const Played played =
          PlayTwo(row.first, row.second, QStringView(row.typed), anySpelling);
      EXPECT_EQ(played.wrong, row.played.wrong);
      EXPECT_EQ(played.score, row.played.score);
      EXPECT_EQ(played.combo, row.played.combo);
      EXPECT_EQ(played.typedKeys, row.played.typedKeys);
      EXPECT_EQ(played.correctKeys, row.played.correctKeys);
      EXPECT_EQ(played.keysShown, row.played.keysShown);
    }
  }
}

// The second n of "nn" is a key of the player's run, held or not: a pause
// counts from it.
TEST(SessionFinalN, TheSecondNKeepsTheComboWindowOpen) {
  for (const char16_t* second : {u"sushi", u"nanbon"}) {
    SCOPED_TRACE(QString::fromUtf16(second).toStdString());
    testing::PlayingSession play;
    play.game.Set.Questions = {{QStringLiteral(u"日本"), QStringLiteral("nihon"), kFalse},
                               {QStringLiteral(u"二"), QString::fromUtf16(second), kFalse}};
    play.services.ScriptRandom({0.0, 0.9});
    play.Play();
    for (const QChar key : QStringLiteral("nihon")) play.session.OnKeyPress(key.unicode());
    const int starts = play.timers.ComboTimer().Starts();
    play.session.OnKeyPress(u'n');
    EXPECT_EQ(play.timers.ComboTimer().Starts(), starts + 1);
    EXPECT_TRUE(play.timers.ComboTimer().IsRunning());
    EXPECT_EQ(play.game.Counters.Combo, 5);
  }
}

// nihon, then nanbon twice, from the first question on.
struct NihonThenNanbon : testing::PlayingSession {
  NihonThenNanbon() {
    game.Set.Questions = {{QStringLiteral(u"日本"), QStringLiteral("nihon"), kFalse},
                          {QStringLiteral(u"何本"), QStringLiteral("nanbon"), kFalse}};
    services.ScriptRandom({0.0, 0.9, 0.9});
    Play();
  }
  // Each key msBefore after the one before it.
  void Type(QStringView keys, std::uint32_t msBefore = 0) {
    for (const QChar key : keys) {
      services.Advance(msBefore);
      session.OnKeyPress(key.unicode());
    }
  }
};

// An n still held when the time runs out is neither typed nor scored, and
// the next session does not inherit it.
TEST(SessionFinalN, AnNHeldWhenTheClockRunsOutCountsForNothing) {
  NihonThenNanbon play;
  play.Type(u"nihonn");
  play.timers.GameTimer().Fire();  // anchors
  play.game.Counters.TicksLeft = 1;
  play.services.Advance(kMsPerTick + 1);
  play.timers.GameTimer().Fire();
  ASSERT_EQ(play.host.Finishes(), 1);
  EXPECT_EQ(play.game.Counters.TypedKeys, 5);
  EXPECT_EQ(play.game.Counters.CorrectKeys, 5);
  EXPECT_EQ(play.game.Counters.Score, 20.0f);
  EXPECT_EQ(play.services.Beeps(), 0);

  // The custom retry: nanbon first, and an "a" alone is no key of it.
  play.game.Counters.Reset();
  play.session.RestartCountdown();
  for (int step = 0; step < 4; ++step) play.timers.CountDown().Fire();
  ASSERT_EQ(play.host.Key(), QStringLiteral("nanbon"));
  play.Type(u"a");
  EXPECT_EQ(play.services.Beeps(), 1);
  EXPECT_EQ(play.game.Counters.CorrectKeys, 0);
}

// Judged when the next key comes, the held n keeps the time it was typed at:
// a pause in between is no time of its key's.
TEST(SessionFinalN, AHeldNKeepsItsOwnTimeAcrossAPause) {
  NihonThenNanbon play;
  play.Type(u"nihonn", 100);
  play.session.OnEscape();
  play.services.Advance(5000);
  play.session.OnEscape();
  play.Type(u"a", 100);
  EXPECT_EQ(play.game.Counters.CorrectKeys, 7);
  std::int64_t nMs = -1;
  for (const KeyStat& stat : play.session.Log().KeyStats()) {
    if (stat.Key == QStringLiteral("n")) {
      EXPECT_EQ(stat.Presses, 3);
      nMs = stat.Ms;
    }
  }
  EXPECT_EQ(nMs, 300);
}

}  // namespace
}  // namespace romaflux
