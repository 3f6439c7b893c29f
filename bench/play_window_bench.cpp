// A key typed on the play window with the keyboard chart open: judgement,
// four labels and the chart's recolouring, as a player's key costs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

#include "core/game_state.h"
#include "tests/support/scripted_services.h"
#include "ui/key_assister.h"
#include "ui/operation.h"

namespace {

QApplication& Application() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "play_window_bench";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}

void BM_KeyOnThePlayWindowWithChart(benchmark::State& state) {
  Application();
  romaflux::testing::ScriptedServices services;
  romaflux::GameState game;
  // Every key of the question is a different chart key.
  game.Set.Questions = {{QStringLiteral("x"), QStringLiteral("qazwsxedcrfvtgbyhnujmik"), 0}};
  romaflux::KeyAssister chart;
  romaflux::Operation play(game, services, chart);
  play.Open();
  chart.Open(play);
  for (int i = 0; i < 4; ++i) play.Engine().OnCountDown();
  for (auto _ : state) {
    game.Counters.Combo = 0;  // a 16-bit combo would overflow over a long run
    const QString next = game.CurrentQuestion.Keys.left(1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, next);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, next);
    QApplication::sendEvent(&play, &press);
    QApplication::sendEvent(&play, &release);
  }
}
BENCHMARK(BM_KeyOnThePlayWindowWithChart);

}  // namespace

BENCHMARK_MAIN();
