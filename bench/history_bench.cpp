// Recording a finished session of about 300 keys in History.sqlite: the
// record made from the engine's log, then written in its transaction (the
// goal is 5 ms at most), on a history already open, and once more with the
// opening and the check of a history of 1,000 and 10,000 sessions that the
// first recording of a run does. The file's bytes per session are reported as a
// counter. The history lives in a temporary folder on the disk of TMPDIR.
#include <cstdint>

#include <benchmark/benchmark.h>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QString>

#include "core/finish.h"
#include "core/game_state.h"
#include "core/session.h"
#include "core/session_log.h"
#include "history/history.h"
#include "tests/support/history_checks.h"
#include "tests/support/recording_host.h"
#include "tests/support/scripted_services.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

using testing::ScriptedServices;

// Keys typed in a 300-key session: several questions, a wrong key in every
// few, 250 ms apart.
struct PlayedSession {
  PlayedSession() {
    game.Set.QuestionTitle = QStringLiteral(u"ことば");
    game.Set.FileName = QStringLiteral("Words");
    game.Set.Questions = {
        {QStringLiteral(u"今日はいい天気ですね"), QStringLiteral("kyouhaiitenkidesune"), kFalse}};
    session.OnSessionStart();
    for (int i = 0; i < 4; ++i) session.OnCountDown();
    session.OnGameTimer();
    const QString keys = game.Set.Questions[0].Keys;
    for (int typed = 0; typed < 300; ++typed) {
      services.Advance(250);
      if (typed % 7 == 3) {
        session.OnKeyPress(u'q');
        continue;
      }
      session.OnKeyPress(game.CurrentQuestion.Keys.at(0).unicode());
    }
  }
  GameState game;
  ScriptedServices services;
  testing::RecordingHost host;
  Session session{game, services, host};
};

const QString kFile = QString::fromLatin1(kHistoryFileName);

void BM_RecordOneSession(benchmark::State& state) {
  const PlayedSession played;
  testing::TempFolder folder;
  ScriptedServices services;
  History history(services, folder.Path());
  history.Record(MakeSessionRecord(played.game, played.session.Log()));  // the file is made
  for (auto _ : state) {
    if (!history.Record(MakeSessionRecord(played.game, played.session.Log()))) {
      state.SkipWithError("not recorded");
      return;
    }
  }
  const auto sessions = static_cast<double>(state.iterations() + 1);
  state.counters["bytes_per_session"] =
      static_cast<double>(QFileInfo(folder.File(kFile)).size()) / sessions;
  state.counters["key_rows"] =
      static_cast<double>(MakeSessionRecord(played.game, played.session.Log()).Keys.size());
  state.counters["kana_rows"] =
      static_cast<double>(MakeSessionRecord(played.game, played.session.Log()).Kana.size());
}
BENCHMARK(BM_RecordOneSession)->Unit(benchmark::kMillisecond);

// The first recording of a run opens the history and checks it; the
// argument is the sessions the history holds (sample sessions of 96 rows).
void BM_OpenCheckAndRecord(benchmark::State& state) {
  const PlayedSession played;
  testing::TempFolder folder;
  ScriptedServices services;
  {
    History history(services, folder.Path());
    for (unsigned i = 0; i < static_cast<unsigned>(state.range(0)); ++i) {
      history.Record(testing::SampleRecord(i));
    }
  }
  state.counters["file_bytes"] = static_cast<double>(QFileInfo(folder.File(kFile)).size());
  for (auto _ : state) {
    History history(services, folder.Path());
    if (!history.Record(MakeSessionRecord(played.game, played.session.Log()))) {
      state.SkipWithError("not recorded");
      return;
    }
  }
}
BENCHMARK(BM_OpenCheckAndRecord)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace romaflux

BENCHMARK_MAIN();
