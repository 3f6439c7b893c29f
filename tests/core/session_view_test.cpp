// What the engine shows beyond the keys left: the reading line, the key line
// with the romaji hidden and with mistakes shown, the wrong key's moment on
// the line and the chart. With every new setting off none of it appears.
#include <gtest/gtest.h>
#include <QStringList>

#include "core/game_state.h"
#include "core/session.h"
#include "tests/support/recording_host.h"
#include "tests/support/scripted_services.h"

namespace romaflux {
namespace {

using testing::RecordingHost;
using testing::ScriptedServices;

// Plays a session key by key against scripted services and a recording host, then compares the
// display the host received with the expected one. Settings and a single question go into the game
// before Play(), so the first display already depends on them. Keys go in through OnKeyPress, and
// results come back through Shown() for the current display or Views() for the recorded ones. As
// the set holds one question, finishing it brings the same question back untyped, which is why
// checks after a last key expect empty typed parts. Timers are fired by hand, so no test waits for
// real time.
struct Playing : testing::PlayingSession {
  explicit Playing(const QString& keys, const GameSettings& settings = {}, bool marked = false) {
    game.Settings = settings;
    // One question, so the one that follows a finished question is itself.
    game.Set.Questions = {{QStringLiteral(u"お題"), keys, ToBool16(marked)}};
    Play();
  }
  void Type(QStringView keys) {
    for (QChar key : keys) session.OnKeyPress(key.unicode());
  }
  const SessionDisplay& Shown() const { return host.Shown(); }
  QString Reading() const { return Shown().Reading; }
  // ReadingTyped counts characters of Reading, not keys pressed: after "sus" for すし it is 1,
  // giving "す". It must stay within the length of Reading, because first() requires that.
  QString Done() const { return Shown().Reading.first(Shown().ReadingTyped); }
};

GameSettings ReadingOn() {
  GameSettings settings;
  settings.ShowReading = true;
  return settings;
}
GameSettings Hidden() {
  GameSettings settings;
  settings.HideRomaji = true;
  return settings;
}
GameSettings Mistakes() {
  GameSettings settings;
  settings.ShowMistakes = true;
  return settings;
}

TEST(SessionReading, TheKeysReadAsHiragana) {
  struct Row {
    const char* name;
    const char16_t* keys;
    // A marked question gets an empty reading even when its keys would read well, as the second
    // "syu-kuri-mu" row shows.
    bool marked;
    const char16_t* reading;
  };
  const Row rows[] = {
      {"long vowel", u"syu-kuri-mu", false, u"しゅーくりーむ"},
      {"small tsu by a doubled consonant", u"kitte", false, u"きって"},
      {"small tsu typed alone", u"kixtute", false, u"きって"},
      {"n before a vowel", u"gennin", false, u"げんいん"},
      {"nn before a vowel", u"hannnou", false, u"はんのう"},
      {"n at the end", u"hon", false, u"ほん"},
      {"nn at the end", u"honn", false, u"ほん"},
      {"n before a consonant", u"konbanha", false, u"こんばんは"},
      {"composed kana", u"kyoutyacha", false, u"きょうちゃちゃ"},
      {"small kana with x and l", u"uxifalyo", false, u"うぃふぁょ"},
      {"capitals, blanks and digits as they stand", u"CDwo 2mai", false, u"CDを 2まい"},
      {"a marked question", u"syu-kuri-mu", true, u""},
      {"keys that are not romaji", u"sinq", false, u""},
      {"keys without a kana", u"CD 123", false, u""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets a session of its own with no key typed, so the whole reading is there while
    // its typed part is still empty. One unreadable letter empties the whole reading: "sinq" does
    // not give しん for its first three keys.
    Playing play(QString::fromUtf16(row.keys), ReadingOn(), row.marked);
    EXPECT_EQ(play.Reading(), QString::fromUtf16(row.reading));
    EXPECT_EQ(play.Done(), QString());
  }
}

TEST(SessionReading, TheTypedPartGrowsByWholeUnitsInEitherSpelling) {
  struct Row {
    const char* name;
    bool anySpelling;
    const char16_t* typed;
    // The typed part of the reading after each key, separated by '|'.
    const char16_t* done;
  };
  const Row rows[] = {
      {"as written", false, u"syu-kuri-mu",
       u"||しゅ|しゅー|しゅー|しゅーく|しゅーく|しゅーくり|しゅーくりー|しゅーくりー|"},
      {"followed, another spelling", true, u"shu-kuri-mu",
       u"||しゅ|しゅー|しゅー|しゅーく|しゅーく|しゅーくり|しゅーくりー|しゅーくりー|"},
      {"followed, the small kana typed apart", true, u"sixyu-kuri-mu",
       u"||||しゅ|しゅー|しゅー|しゅーく|しゅーく|しゅーくり|しゅーくりー|しゅーくりー|"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameSettings settings = ReadingOn();
    settings.AnySpelling = row.anySpelling;
    Playing play(QStringLiteral("syu-kuri-mu"), settings);
    const QString typed = QString::fromUtf16(row.typed);
    // The trailing '|' yields a final empty entry for the finishing key, so "syu-kuri-mu" has 11
    // keys and 11 entries. Without it the size check below fails.
    const QStringList done = QString::fromUtf16(row.done).split(u'|');
    ASSERT_EQ(done.size(), typed.size());
    // Stops one key short, since the last key replaces the display with that of the next question
    // and is checked separately after the loop.
    for (qsizetype i = 0; i + 1 < typed.size(); ++i) {
      play.session.OnKeyPress(typed.at(i).unicode());
      EXPECT_EQ(play.Done(), done[i]) << "after " << i + 1 << " keys";
      EXPECT_EQ(play.Reading(), QStringLiteral(u"しゅーくりーむ"));
    }
    EXPECT_EQ(play.services.Beeps(), 0);
    // The last key finishes the question; the next one starts untyped.
    play.session.OnKeyPress(typed.back().unicode());
    EXPECT_EQ(play.Done(), QString());
  }
}

TEST(SessionReading, TheLineIsEmptyWhileCountingDownAndWhenOff) {
  // Put together by hand because a Playing is already past its countdown once constructed, and the
  // displays during the countdown are what matters here.
  GameState game;
  game.Settings = ReadingOn();
  game.Set.Questions = {{QStringLiteral(u"本"), QStringLiteral("hon"), kFalse}};
  ScriptedServices services;
  RecordingHost host;
  Session session(game, services, host);
  testing::SessionTimers timers(session);
  session.OnSessionStart();
  // Three firings leave the countdown still running; the fourth, after the loop over the views,
  // starts the question and brings up its reading.
  for (int i = 0; i < 3; ++i) timers.CountDown().Fire();
  for (const SessionDisplay& view : host.Views()) {
    EXPECT_EQ(view.Reading, QString());
    EXPECT_EQ(view.ReadingTyped, 0);
  }
  timers.CountDown().Fire();
  EXPECT_EQ(host.Shown().Reading, QStringLiteral(u"ほん"));
  EXPECT_EQ(host.Shown().ReadingTyped, 0);

  Playing off(QStringLiteral("hon"));
  // With every setting off the keys are matched exactly, so "x" is the wrong key here and "n" then
  // finishes the question. The views below therefore cover a start, right keys, a mistake and a
  // change of question.
  off.Type(u"hoxn");
  for (const SessionDisplay& view : off.host.Views()) {
    EXPECT_EQ(view.Reading, QString());
    EXPECT_EQ(view.ReadingTyped, 0);
    EXPECT_EQ(view.KeysTyped, QString());
    EXPECT_EQ(view.KeyMistake, QString());
    EXPECT_EQ(view.ChartMistake, QString());
  }
  // The wrong "x" must not even start the timer when mistakes are not shown; an empty KeyMistake
  // alone would not reveal that.
  EXPECT_EQ(testing::Scripted(off.session.MistakeTimer()).Starts(), 0);
}

TEST(SessionHiddenRomaji, TheKeyLineShowsOnlyTheKeysTypedAndTheChartNoKey) {
  // Hidden() leaves ShowReading at its default, so the reading checked below comes from hiding the
  // romaji alone.
  Playing play(QStringLiteral("sushi"), Hidden());
  EXPECT_EQ(play.Shown().AssignmentKey, QString());
  EXPECT_EQ(play.Shown().KeysTyped, QString());
  EXPECT_EQ(play.Shown().ChartKey, QString());
  // The reading line shows whatever its own box says.
  EXPECT_EQ(play.Shown().Reading, QStringLiteral(u"すし"));
  // Every valid spelling is right; the setting of its own stays off.
  play.Type(u"sus");
  EXPECT_EQ(play.Shown().KeysTyped, QStringLiteral("sus"));
  // Dimming sets the typed part apart from the keys still to come, and with the romaji hidden none
  // follow it.
  EXPECT_FALSE(play.Shown().TypedDimmed);
  EXPECT_EQ(play.Shown().AssignmentKey, QString());
  EXPECT_EQ(play.Shown().ChartKey, QString());
  EXPECT_EQ(play.Done(), QStringLiteral(u"す"));
  play.Type(u"hi");
  EXPECT_EQ(play.services.Beeps(), 0);
  // Hiding the romaji accepts other spellings without writing to the player's AnySpelling setting.
  EXPECT_FALSE(play.game.Settings.AnySpelling);
  EXPECT_EQ(play.game.Counters.Score, 15.0f + 5.0f);
  // The next question (itself) starts with nothing typed.
  EXPECT_EQ(play.Shown().KeysTyped, QString());
  EXPECT_EQ(play.Shown().Reading, QStringLiteral(u"すし"));
}

TEST(SessionHiddenRomaji, QuestionsWithoutAReadingStillShowTheirKeys) {
  struct Row {
    const char* name;
    const char16_t* keys;
    bool marked;
  };
  const Row rows[] = {
      {"a marked question", u"si", true},
      {"keys that are not romaji", u"sinq", false},
      {"keys without a kana", u"SQL", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QString keys = QString::fromUtf16(row.keys);
    Playing play(keys, Hidden(), row.marked);
    EXPECT_EQ(play.Shown().AssignmentKey, keys);
    // With no reading to type from, hiding the keys would leave the player nothing to go by, so
    // both the line and the chart keep showing them.
    EXPECT_EQ(play.Shown().ChartKey, keys.left(1));
    EXPECT_EQ(play.Reading(), QString());
    // Matched exactly, as with any spelling: "h" is wrong in each.
    play.Type(keys.left(1));
    // For "si" this key would be right if spellings were followed, since "shi" is also し. The beep
    // shows that a marked question stays on exact matching even with the romaji hidden.
    play.Type(u"h");
    EXPECT_EQ(play.services.Beeps(), 1);
    // One key is gone from the line, not two: the refused "h" does not advance the question.
    EXPECT_EQ(play.Shown().AssignmentKey, keys.sliced(1));
    EXPECT_EQ(play.Shown().KeysTyped, QString());
  }
}

TEST(SessionMistakes, TheKeyLineKeepsTheTypedPartDimmedBeforeTheRest) {
  Playing play(QStringLiteral("sushi"), Mistakes());
  play.Type(u"su");
  EXPECT_EQ(play.Shown().KeysTyped, QStringLiteral("su"));
  EXPECT_TRUE(play.Shown().TypedDimmed);
  EXPECT_EQ(play.Shown().AssignmentKey, QStringLiteral("shi"));
  EXPECT_EQ(play.Shown().ChartKey, QStringLiteral("s"));
  // Without the reading line's box there is no reading.
  EXPECT_EQ(play.Reading(), QString());
}

TEST(SessionMistakes, AWrongKeyShowsForAMomentInRedWhereTheRightOneStands) {
  Playing play(QStringLiteral("sushi"), Mistakes());
  // Held by reference so that the later checks see the timer's current state and its count of
  // starts.
  const auto& flash = testing::Scripted(play.session.MistakeTimer());
  EXPECT_EQ(flash.Interval(), 500);
  play.Type(u"sa");
  EXPECT_EQ(play.Shown().KeyMistake, QStringLiteral("a"));
  EXPECT_EQ(play.Shown().ChartMistake, QStringLiteral("a"));
  // The line is made of three parts: "s" typed, "a" wrong, "shi" to come. The expected "u" is left
  // out of the rest while the mistake stands in its place, so the line keeps its five characters,
  // and the chart still names "u" as the key to press.
  EXPECT_EQ(play.Shown().KeysTyped, QStringLiteral("s"));
  EXPECT_EQ(play.Shown().AssignmentKey, QStringLiteral("shi"));  // "a" stands for the "u"
  EXPECT_EQ(play.Shown().ChartKey, QStringLiteral("u"));
  EXPECT_TRUE(flash.IsRunning());
  // Scored as always.
  EXPECT_EQ(play.game.Counters.Score, 1.0f - 10.0f);
  EXPECT_EQ(play.services.Beeps(), 1);

  EXPECT_TRUE(flash.Fire());
  EXPECT_EQ(play.Shown().KeyMistake, QString());
  EXPECT_EQ(play.Shown().ChartMistake, QString());
  EXPECT_FALSE(flash.IsRunning());
  // The "u" returns to the rest once the mistake is gone; it was never typed, only covered.
  EXPECT_EQ(play.Shown().AssignmentKey, QStringLiteral("ushi"));

  // A second wrong key shows for its own moment; a right key ends it at once.
  play.Type(u"x");
  play.Type(u"z");
  EXPECT_EQ(play.Shown().KeyMistake, QStringLiteral("z"));
  // The count includes the "a" above: one start each for "a", "x" and "z". "z" arrives while the
  // moment of "x" is still running and starts it afresh.
  EXPECT_EQ(flash.Starts(), 3);
  play.Type(u"u");
  EXPECT_EQ(play.Shown().KeyMistake, QString());
  EXPECT_EQ(play.Shown().AssignmentKey, QStringLiteral("shi"));
  EXPECT_FALSE(flash.IsRunning());
}

TEST(SessionMistakes, BlanksAndControlCharactersShowAsABoxOnTheLine) {
  struct Row {
    const char* name;
    // Held as a single UTF-16 unit, so that half of a surrogate pair can be passed just as
    // OnKeyPress takes it. Each row is wrong against the expected "s", including the capital and
    // the full-width form, which are not folded to it.
    char16_t typed;
    const char16_t* line;
  };
  const Row rows[] = {
      {"space", u' ', u"□"},
      {"backspace", u'\b', u"□"},
      {"a lone surrogate", char16_t(0xD83D), u"□"},
      {"a capital", u'S', u"S"},
      {"a full-width letter", u'ｓ', u"ｓ"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Playing play(QStringLiteral("sushi"), Mistakes());
    play.session.OnKeyPress(row.typed);
    EXPECT_EQ(play.Shown().KeyMistake, QString::fromUtf16(row.line));
    // The box is a matter of the key line alone; the chart receives the character as it was typed.
    EXPECT_EQ(play.Shown().ChartMistake, QString(QChar(row.typed)));
  }
}

TEST(SessionMistakes, WithTheRomajiHiddenTheMistakeFollowsTheTypedKeys) {
  GameSettings settings = Hidden();
  settings.ShowMistakes = true;
  Playing play(QStringLiteral("sushi"), settings);
  // "su" completes す and "x" begins no spelling of し, so the wrong key comes right after the typed
  // ones. The empty chart key checked below keeps the mistake from giving away the hidden answer.
  play.Type(u"sux");
  EXPECT_EQ(play.Shown().KeysTyped, QStringLiteral("su"));
  EXPECT_FALSE(play.Shown().TypedDimmed);  // nothing to come is shown after it
  EXPECT_EQ(play.Shown().AssignmentKey, QString());
  EXPECT_EQ(play.Shown().KeyMistake, QStringLiteral("x"));
  EXPECT_EQ(play.Shown().ChartKey, QString());
}

TEST(SessionMistakes, ACountdownAndTheEndOfTheWindowTakeTheMistakeAway) {
  Playing play(QStringLiteral("sushi"), Mistakes());
  play.Type(u"x");
  // Stops while the moment of "x" is still running, so the timer has to be ended by Stop() itself.
  play.session.Stop();
  EXPECT_FALSE(play.session.MistakeTimer().IsRunning());

  Playing again(QStringLiteral("sushi"), Mistakes());
  // One right key and one wrong key, so that both the typed part and the mistake have something to
  // lose when the countdown restarts.
  again.Type(u"sx");
  again.game.Counters.Reset();
  again.session.RestartCountdown();
  EXPECT_EQ(again.Shown().KeyMistake, QString());
  EXPECT_EQ(again.Shown().ChartMistake, QString());
  EXPECT_EQ(again.Shown().KeysTyped, QString());
  EXPECT_FALSE(again.session.MistakeTimer().IsRunning());
}

}  // namespace
}  // namespace romaflux
