// The engine's two hot paths on a scripted host: the tick event when no tick
// is due (run at the host's fastest timer rate) and one key judgement with
// its display refresh; beside them one reading of the steady clock, which is
// what the Qt services' TickCount costs.
#include <chrono>
#include <cstdint>

#include <benchmark/benchmark.h>
#include <QString>

#include "core/game_state.h"
#include "core/session.h"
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

struct Playing {
  Playing() {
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

void BM_CorrectKeyWithRefresh(benchmark::State& state) {
  Playing play;
  qsizetype next = 0;
  for (auto _ : state) {
    play.session.OnKeyPress(kKeys.at(next).unicode());
    next = next + 1 == kKeys.size() ? 0 : next + 1;
    if (play.game.Counters.Combo > 30000)
      play.game.Counters.Combo = 0;  // stay clear of the 16-bit limit
  }
  benchmark::DoNotOptimize(play.game.Counters.Score);
}
BENCHMARK(BM_CorrectKeyWithRefresh);

void BM_WrongKeyWithRefresh(benchmark::State& state) {
  Playing play;
  for (auto _ : state) play.session.OnKeyPress('!');
  benchmark::DoNotOptimize(play.game.Counters.Score);
}
BENCHMARK(BM_WrongKeyWithRefresh);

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
