// A key typed on the play window with the keyboard chart open: judgement,
// four labels and the chart's recolouring, as a player's key costs; with the
// chart's finger colours too, and with each key's repaint.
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

// Keys typed on the play window with the chart open, the chart's finger
// colours on or off; painted: each key's repaint runs before the next key,
// as on screen.
void TypeWithChart(benchmark::State& state, bool fingerColours, bool painted) {
  Application();
  romaflux::testing::ScriptedServices services;
  romaflux::GameState game;
  // Every key of the question is a different chart key.
  game.Set.Questions = {{QStringLiteral("x"), QStringLiteral("qazwsxedcrfvtgbyhnujmik"), 0}};
  romaflux::KeyAssister chart;
  romaflux::Operation play(game, services, chart);
  play.Open();
  chart.ShowFingerColours(fingerColours);
  chart.Open(play);
  for (int i = 0; i < 4; ++i) play.Engine().OnCountDown();
  if (painted) QApplication::processEvents();
  for (auto _ : state) {
    game.Counters.Combo = 0;  // a 16-bit combo would overflow over a long run
    const QString next = game.CurrentQuestion.Keys.left(1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, next);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, next);
    QApplication::sendEvent(&play, &press);
    QApplication::sendEvent(&play, &release);
    if (painted) QApplication::processEvents();
  }
}

void BM_KeyOnThePlayWindowWithChart(benchmark::State& state) {
  TypeWithChart(state, false, false);
}
BENCHMARK(BM_KeyOnThePlayWindowWithChart);

void BM_KeyOnThePlayWindowWithFingerColours(benchmark::State& state) {
  TypeWithChart(state, true, false);
}
BENCHMARK(BM_KeyOnThePlayWindowWithFingerColours);

void BM_KeyPaintedWithChart(benchmark::State& state) {
  TypeWithChart(state, false, true);
}
BENCHMARK(BM_KeyPaintedWithChart);

void BM_KeyPaintedWithFingerColours(benchmark::State& state) {
  TypeWithChart(state, true, true);
}
BENCHMARK(BM_KeyPaintedWithFingerColours);

}  // namespace

BENCHMARK_MAIN();
