// The engine's two hot paths on a scripted host: the tick event when no tick
// is due (run at the host's fastest timer rate) and one key judgement with
// its display refresh, with the "any spelling" setting off and on, and with
// the reading line and the mistakes shown; beside them one reading of the
// steady clock, which is what the Qt services' TickCount costs.
#include <chrono>
#include <cstdint>

#include <benchmark/benchmark.h>
#include <QString>

#include "core/game_state.h"
#include "core/session.h"
#include "core/spelling_follower.h"
#include "tests/support/scripted_services.h"

namespace romaflux {
namespace {

using testing::ScriptedServices;

// Keeps the view as a window would, without the recording host's history.
class LeanHost final : public SessionHost {
 public:
  void Show(const SessionDisplay& view) override { view_ = view; }
  void FinishSession() override {}

 private:
  SessionDisplay view_;
};

const QString kKeys = QStringLiteral("kyouhaiitenkidesune");
// The same question in other spellings, which the setting must follow.
const QString kOtherSpelling = QStringLiteral("kixyouhaiitexnkidesune");

GameSettings AnySpelling(bool on) {
  GameSettings settings;
  settings.AnySpelling = on;
  return settings;
}

GameSettings ReadingAndMistakes() {
  GameSettings settings;
  settings.ShowReading = true;
  settings.ShowMistakes = true;
  return settings;
}

struct Playing {
  explicit Playing(const GameSettings& settings = {}) {
    game.Settings = settings;
    game.Set.Questions.push_back({QStringLiteral(u"今日はいい天気ですね"), kKeys, kFalse});
    session.OnSessionStart();
    for (int i = 0; i < 4; ++i) session.OnCountDown();
    session.OnGameTimer();  // anchored
  }
  GameState game;
  ScriptedServices services;
  LeanHost host;
  Session session{game, services, host};
};

void BM_TickWhenNoTickIsDue(benchmark::State& state) {
  Playing play;
  for (auto _ : state) play.session.OnGameTimer();
  benchmark::DoNotOptimize(play.game.Counters.TicksLeft);
}
BENCHMARK(BM_TickWhenNoTickIsDue);

// Types the question over and over; each finished question draws the next
// (itself) and, with the setting on, reads its keys again.
void TypeCorrectKeys(benchmark::State& state, const GameSettings& settings, const QString& keys) {
  Playing play(settings);
  qsizetype next = 0;
  for (auto _ : state) {
    play.session.OnKeyPress(keys.at(next).unicode());
    next = next + 1 == keys.size() ? 0 : next + 1;
    if (play.game.Counters.Combo > 30000)
      play.game.Counters.Combo = 0;  // stay clear of the 16-bit limit
  }
  if (play.game.Counters.CorrectKeys != play.game.Counters.TypedKeys) {
    state.SkipWithError("a key was judged wrong");
  }
  benchmark::DoNotOptimize(play.game.Counters.Score);
}

void BM_CorrectKeyWithRefresh(benchmark::State& state) {
  TypeCorrectKeys(state, AnySpelling(false), kKeys);
}
BENCHMARK(BM_CorrectKeyWithRefresh);

void BM_CorrectKeyWithRefreshReadingAndMistakes(benchmark::State& state) {
  TypeCorrectKeys(state, ReadingAndMistakes(), kKeys);
}
BENCHMARK(BM_CorrectKeyWithRefreshReadingAndMistakes);

void BM_CorrectKeyWithRefreshAnySpelling(benchmark::State& state) {
  TypeCorrectKeys(state, AnySpelling(true), kKeys);
}
BENCHMARK(BM_CorrectKeyWithRefreshAnySpelling);

void BM_CorrectKeyOfAnotherSpellingWithRefresh(benchmark::State& state) {
  TypeCorrectKeys(state, AnySpelling(true), kOtherSpelling);
}
BENCHMARK(BM_CorrectKeyOfAnotherSpellingWithRefresh);

// Reading a new question's keys into units, which the setting does once for
// every question drawn.
void BM_FollowANewQuestion(benchmark::State& state) {
  SpellingFollower follower;
  for (auto _ : state) benchmark::DoNotOptimize(follower.Start(kKeys));
}
BENCHMARK(BM_FollowANewQuestion);

void WrongKeys(benchmark::State& state, const GameSettings& settings) {
  Playing play(settings);
  for (auto _ : state) play.session.OnKeyPress('!');
  benchmark::DoNotOptimize(play.game.Counters.Score);
}

void BM_WrongKeyWithRefresh(benchmark::State& state) {
  WrongKeys(state, AnySpelling(false));
}
BENCHMARK(BM_WrongKeyWithRefresh);

// The wrong key is shown and its moment (re)started each time.
void BM_WrongKeyWithRefreshReadingAndMistakes(benchmark::State& state) {
  WrongKeys(state, ReadingAndMistakes());
}
BENCHMARK(BM_WrongKeyWithRefreshReadingAndMistakes);

void BM_WrongKeyWithRefreshAnySpelling(benchmark::State& state) {
  WrongKeys(state, AnySpelling(true));
}
BENCHMARK(BM_WrongKeyWithRefreshAnySpelling);

std::uint32_t SteadyMilliseconds() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void BM_OneClockReading(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SteadyMilliseconds());
}
BENCHMARK(BM_OneClockReading);

}  // namespace
}  // namespace romaflux

BENCHMARK_MAIN();
