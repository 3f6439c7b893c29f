// What the finish records of a session, for a table of scripted sessions
// with known keys typed 100 ms apart: the totals, one row per wanted key and
// one per kana unit. A kana's time runs from the unit before it in the same
// word, so the first unit of a word, or one with a key after a rest of over a
// second, has none; Ms is the timed units' mean times the units typed.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QStringList>

#include "core/finish.h"
#include "core/game_state.h"
#include "core/session.h"
#include "core/session_log.h"
#include "tests/support/recording_host.h"
#include "tests/support/scripted_services.h"

namespace romaflux {
namespace {

using testing::ProgramEnded;
using testing::RecordingHost;
using testing::ScriptedServices;

// Play advances the clock by this gap before each key, the first included, so the expected times
// are the number of keys judged against an entry times 100.
constexpr std::uint32_t kKeyGapMs = 100;

// Flattens the totals into one string, so a mismatch prints the whole record. The five-string arg
// call fills %1 to %5 in a single pass; each later arg fills the lowest number left, so their
// order must follow the numbers. An empty player name shows as "-".
std::string Totals(const SessionRecord& r) {
  return QStringLiteral("%1 %2 %3 %4 %5 score=%6 typed=%7 correct=%8 combo=%9")
             .arg(r.Started.toString(Qt::ISODate), r.Ranking ? "ranking" : "custom", r.SetTitle,
                  r.SetFile, r.Player.isEmpty() ? "-" : r.Player)
             .arg(r.Score)
             .arg(r.Typed)
             .arg(r.Correct)
             .arg(r.MaxCombo)
             .toStdString() +
         QStringLiteral(" s=%1 gave_up=%2 any=%3")
             .arg(r.Seconds)
             .arg(r.GaveUp)
             .arg(r.AnySpelling)
             .toStdString();
}

// Rows are joined in the order the record holds them, so the comparison also pins that order.
std::string KeyRows(const SessionRecord& r) {
  QStringList rows;
  for (const KeyStat& s : r.Keys) {
    rows << QStringLiteral("%1:%2/%3/%4").arg(s.Key).arg(s.Presses).arg(s.Misses).arg(s.Ms);
  }
  return rows.join(u' ').toStdString();
}

// Has the form of KeyRows, but a unit may take several keys: か typed as "ka" gives 1/0/200, one
// unit over two gaps.
std::string KanaRows(const SessionRecord& r) {
  QStringList rows;
  for (const KanaStat& s : r.Kana) {
    rows << QStringLiteral("%1:%2/%3/%4").arg(s.Kana).arg(s.Typed).arg(s.Missed).arg(s.Ms);
  }
  return rows.join(u' ').toStdString();
}

// One session of a row: the keys typed, whether it ends by a give-up after
// 30 s (600 ticks) instead of the full time, and a longer gap before one key.
struct Played {
  const char16_t* typed;
  bool giveUp = false;
  int pauseBefore = -1;  // the key's index
  std::uint32_t pauseMs = 0;
};

// What one finished session must record. A wrong key is charged to the key and the unit wanted at
// that moment: in "kaxtta" the x adds a press, a miss and 100 ms to t, and a miss and 100 ms to っ.
struct Expected {
  const char* totals;
  const char16_t* keys;  // key:presses/misses/ms, by key
  const char16_t* kana;  // kana:typed/missed/ms, by kana
};

// One scripted case. Needs one entry in records for each entry in sessions, in the same order.
struct Row {
  const char* name;
  const char16_t* questionKeys;  // the set's one question
  bool marked;
  bool anySpelling;
  bool custom;
  std::vector<Played> sessions;
  std::vector<Expected> records;
};

const Row kRows[] = {
    {"all keys right",
     u"katta",
     false,
     false,
     false,
     {{u"katta"}},
     {{"2026-12-20T10:00:00Z ranking テスト Words たなか score=20 typed=5 correct=5 combo=5 s=120 "
       "gave_up=0 any=0",
       u"a:2/0/200 k:1/0/100 t:2/0/200", u"か:1/0/0 た:1/0/200 っ:1/0/100"}}},
    // The wrong x comes while the small tsu's t is wanted.
    {"a wrong key at a known kana",
     u"katta",
     false,
     false,
     false,
     {{u"kaxtta"}},
     {{"2026-12-20T10:00:00Z ranking テスト Words たなか score=4 typed=6 correct=5 combo=3 s=120 "
       "gave_up=0 any=0",
       u"a:2/0/200 k:1/0/100 t:3/1/300", u"か:1/0/0 た:1/0/200 っ:1/1/200"}}},
    // A right key of another spelling is the key wanted.
    {"any spelling on, typed in another spelling",
     u"siken",
     false,
     true,
     false,
     {{u"shiken"}},
     {{"2026-12-20T10:00:00Z ranking テスト Words たなか score=27 typed=6 correct=6 combo=6 s=120 "
       "gave_up=0 any=1",
       u"e:1/0/100 h:1/0/100 i:1/0/100 k:1/0/100 n:1/0/100 s:1/0/100",
       u"け:1/0/200 し:1/0/0 ん:1/0/100"}}},
    {"any spelling off, the same keys",
     u"siken",
     false,
     false,
     false,
     {{u"shiken"}},
     {{"2026-12-20T10:00:00Z ranking テスト Words たなか score=6 typed=6 correct=5 combo=4 s=120 "
       "gave_up=0 any=0",
       u"e:1/0/100 i:2/1/200 k:1/0/100 n:1/0/100 s:1/0/100", u"け:1/0/200 し:1/1/0 ん:1/0/100"}}},
    {"a marked question counts in the keys only",
     u"si",
     true,
     true,
     false,
     {{u"shi"}},
     {{"2026-12-20T10:00:00Z ranking テスト Words たなか score=-6 typed=3 correct=2 combo=1 s=120 "
       "gave_up=0 any=1",
       u"i:2/1/200 s:1/0/100", u""}}},
    // Each word's first unit counts for misses, never for time.
    {"two words of one unit",
     u"ka",
     false,
     false,
     false,
     {{u"kxaka"}},
     {{"2026-12-20T10:00:00Z ranking テスト Words たなか score=1 typed=5 correct=4 combo=3 "
       "s=120 gave_up=0 any=0",
       u"a:3/1/300 k:2/0/200", u"か:2/1/0"}}},
    // The second き waits 1.5 s for its k: it has no time, and the first
    // き's 200 ms stand for both.
    {"a rest inside a word",
     u"kakiki",
     false,
     false,
     false,
     {{u"kakiki", false, 4, 1500}},
     {{"2026-12-20T10:00:00Z ranking テスト Words たなか score=27 typed=6 correct=6 combo=6 "
       "s=120 gave_up=0 any=0",
       u"a:1/0/100 i:2/0/200 k:3/0/1700", u"か:1/0/0 き:2/0/400"}}},
    // A second exactly is the combo's own pause, and no rest yet.
    {"a gap of one second",
     u"kaki",
     false,
     false,
     false,
     {{u"kaki", false, 2, 1000}},
     {{"2026-12-20T10:00:00Z ranking テスト Words たなか score=14 typed=4 correct=4 combo=4 "
       "s=120 gave_up=0 any=0",
       u"a:1/0/100 i:1/0/100 k:2/0/1100", u"か:1/0/0 き:1/0/1100"}}},
    // 30 s of ticks, then the give-up: the unit left open counts nothing.
    {"a give-up",
     u"katta",
     false,
     false,
     false,
     {{u"kat", true}},
     {{"2026-12-20T10:00:00Z ranking テスト Words たなか score=6 typed=3 correct=3 combo=3 s=30 "
       "gave_up=1 any=0",
       u"a:1/0/100 k:1/0/100 t:1/0/100", u"か:1/0/0 っ:1/0/100"}}},
    // Each retry is a session of its own, started afresh.
    {"a custom retry",
     u"katta",
     false,
     false,
     true,
     {{u"katta"}, {u"kaxtta"}},
     {{"2026-12-20T10:00:00Z custom テスト Words - score=20 typed=5 correct=5 combo=5 s=120 "
       "gave_up=0 any=0",
       u"a:2/0/200 k:1/0/100 t:2/0/200", u"か:1/0/0 た:1/0/200 っ:1/0/100"},
      {"2026-12-20T10:05:00Z custom テスト Words - score=4 typed=6 correct=5 combo=3 s=120 "
       "gave_up=0 any=0",
       u"a:2/0/200 k:1/0/100 t:3/1/300", u"か:1/0/0 た:1/0/200 っ:1/1/200"}}},
};

struct Playing {
  explicit Playing(const Row& row) {
    game.Settings.AnySpelling = row.anySpelling;
    game.CustomMode = ToBool16(row.custom);
    // Set for custom rows too, although their records expect "-": the name belongs to ranking
    // records only.
    game.PlayerName = QStringLiteral(u"たなか");
    game.Set.QuestionTitle = QStringLiteral(u"テスト");
    game.Set.FileName = QStringLiteral("Words");
    // With a single question in the set every draw gives the same one, so no random numbers need
    // scripting.
    game.Set.Questions = {
        {QStringLiteral(u"お題"), QString::fromUtf16(row.questionKeys), ToBool16(row.marked)}};
    host.OnFinish([this] { FinishSession(game, session, services, host); });
  }

  // The countdown, the anchoring tick, the keys, then the end of the session.
  void Play(const Played& played) {
    for (int i = 0; i < 4; ++i) timers.CountDown().Fire();
    timers.GameTimer().Fire();
    const std::uint32_t anchor = services.TickCount();
    int index = 0;
    for (const QChar key : QString::fromUtf16(played.typed)) {
      services.Advance(index++ == played.pauseBefore ? played.pauseMs : kKeyGapMs);
      session.OnKeyPress(key.unicode());
    }
    if (played.giveUp) {
      services.SetClock(anchor + 30001);
      timers.GameTimer().Fire();
      session.OnGiveUp();
      services.Advance(60);
    } else {
      services.SetClock(anchor + 120001);
    }
    timers.GameTimer().Fire();
  }

  // Session is built from the three members above it and timers from session, so this order of
  // declaration matters.
  GameState game;
  ScriptedServices services;
  RecordingHost host;
  Session session{game, services, host};
  testing::SessionTimers timers{session};
};

TEST(SessionLog, EachScriptedSessionGivesItsExactRecord) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Playing play(row);
    // Called once per row. In a custom row the Yes given at the finish restarts the countdown, so
    // the next Play begins directly with its four events.
    play.session.OnSessionStart();
    for (std::size_t i = 0; i < row.sessions.size(); ++i) {
      const bool last = i + 1 == row.sessions.size();
      // Must be set before Play, because the finish asks its question inside Play's last timer
      // event. Yes starts the retry; No ends the program, which the scripted host reports by
      // throwing ProgramEnded.
      if (row.custom) play.services.Answer(last ? MsgAnswer::No : MsgAnswer::Yes);
      // Session i gets the time 10:00 plus 5 * i minutes, so the records of a retry can be told
      // apart by their start.
      play.services.SetUtc(
          QDateTime(QDate(2026, 12, 20), QTime(10, 5 * static_cast<int>(i)), Qt::UTC));
      try {
        play.Play(row.sessions[i]);
      } catch (const ProgramEnded&) {
        EXPECT_TRUE(row.custom && last) << "the program ended early";
      }
    }
    // Fatal on a mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(play.host.Records().size(), row.records.size());
    for (std::size_t i = 0; i < row.records.size(); ++i) {
      SCOPED_TRACE(i);
      const SessionRecord& record = play.host.Records()[i];
      EXPECT_EQ(Totals(record), row.records[i].totals);
      EXPECT_EQ(KeyRows(record), QString::fromUtf16(row.records[i].keys).toStdString());
      EXPECT_EQ(KanaRows(record), QString::fromUtf16(row.records[i].kana).toStdString());
    }
  }
}

TEST(SessionLog, AGapAcrossTheClocksWrapCountsAsItsTrueLength) {
  const Row row = {"wrap", u"kaki", false, false, false, {}, {}};
  Playing play(row);
  play.services.SetClock(0xFFFFFFFFu - 250);  // the counter wraps inside き
  play.session.OnSessionStart();
  play.Play({u"kaki"});
  ASSERT_EQ(play.host.Records().size(), 1u);
  EXPECT_EQ(KeyRows(play.host.Records()[0]), "a:1/0/100 i:1/0/100 k:2/0/200");
  EXPECT_EQ(KanaRows(play.host.Records()[0]), QStringLiteral(u"か:1/0/0 き:1/0/200").toStdString());
}

}  // namespace
}  // namespace romaflux
