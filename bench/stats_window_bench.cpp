// The statistics window on a history of 10,000 sessions, offscreen: from
// asking for it to its first whole paint, the first time (building the window
// and loading the charts module with Qt Charts) and again; then the key and
// kana figures that follow the paint.
#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QElapsedTimer>

#include "tests/support/history_file.h"
#include "tests/support/scripted_services.h"
#include "tests/support/temp_folder.h"
#include "ui/stats_window.h"

namespace romaflux {
namespace {

constexpr int kSessions = 10'000;

QApplication& Application() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "stats_window_bench";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}

// The application exists before any member widget.
struct WithApplication {
  WithApplication() { Application(); }
};

struct Opened : WithApplication {
  Opened() {
    testing::AddPracticeSessions(file, kSessions);
    opener.resize(400, 150);
    opener.show();
  }
  testing::TempFolder folder;
  testing::HistoryFile file{folder.Path()};
  testing::WritableHistory history{file};
  testing::ScriptedServices services;
  QWidget opener;
  std::unique_ptr<StatsWindow> window;
};

Opened& Fixture() {
  static auto* opened = new Opened;
  return *opened;
}

// Open, then paint the window and all it holds at once, as its first expose does.
void OpenAndPaint(Opened& f) {
  f.window->Open(f.opener);
  f.window->repaint();
}

void BM_FirstOpeningToFirstPaint(benchmark::State& state) {
  Opened& f = Fixture();
  for (auto _ : state) {
    f.window = std::make_unique<StatsWindow>(f.services, f.history,
                                             QStringLiteral(ROMAFLUX_CHARTS_MODULE));
    OpenAndPaint(f);
    state.PauseTiming();
    f.window->hide();
    state.ResumeTiming();
  }
}
// Once: the module loads only the first time in a process.
BENCHMARK(BM_FirstOpeningToFirstPaint)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OpeningAgainToFirstPaint(benchmark::State& state) {
  Opened& f = Fixture();
  for (auto _ : state) {
    OpenAndPaint(f);
    state.PauseTiming();
    f.window->hide();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpeningAgainToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_OpeningToEveryFigure(benchmark::State& state) {
  Opened& f = Fixture();
  for (auto _ : state) {
    OpenAndPaint(f);
    f.window->ReadPendingRows();
    f.window->repaint();
    state.PauseTiming();
    f.window->hide();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpeningToEveryFigure)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace romaflux

BENCHMARK_MAIN();
