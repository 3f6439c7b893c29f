// A final ん typed "nn": after a question whose keys end in a lone "n"
// finishes on that n, an "n" typed at once is that ん's second n and costs
// nothing, unless the next question begins with n.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/session.h"
#include "tests/support/recording_host.h"
#include "tests/support/scripted_services.h"

namespace romaflux {
namespace {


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

}  // namespace
}  // namespace romaflux
