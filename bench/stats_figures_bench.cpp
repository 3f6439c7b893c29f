// The statistics window's reads on a history of 10,000 sessions (a row per
// wanted key and per kana of each), over all sets and over one: before its
// first paint the set titles and the session figures, right after it the
// key and kana figures. The file's size per session is reported beside them.
#include <memory>

#include <benchmark/benchmark.h>
#include <QFileInfo>

#include "stats/stats_figures.h"
#include "tests/support/history_file.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

constexpr int kSessions = 10'000;

struct BigHistory {
  BigHistory() { testing::AddPracticeSessions(file, kSessions); }
  testing::TempFolder folder;
  testing::HistoryFile file{folder.Path()};
};

BigHistory& History() {
  static BigHistory* history = new BigHistory;
  return *history;
}

void Report(benchmark::State& state) {
  state.counters["bytes_per_session"] =
      static_cast<double>(QFileInfo(History().file.Path()).size()) / kSessions;
}

const SessionFilter kOneSet = SessionFilter::OneSet(QStringLiteral(u"食べ物"));

void BM_SessionFiguresOfAllSets(benchmark::State& state) {
  const HistoryReader db = History().file.Reader();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadSessionFigures(db, SessionFilter::AllSets(), 9 * 3600));
  }
  Report(state);
}
BENCHMARK(BM_SessionFiguresOfAllSets)->Unit(benchmark::kMillisecond);

void BM_SessionFiguresOfOneSet(benchmark::State& state) {
  const HistoryReader db = History().file.Reader();
  for (auto _ : state) benchmark::DoNotOptimize(ReadSessionFigures(db, kOneSet, 9 * 3600));
}
BENCHMARK(BM_SessionFiguresOfOneSet)->Unit(benchmark::kMillisecond);

void BM_RowFiguresOfAllSets(benchmark::State& state) {
  const HistoryReader db = History().file.Reader();
  for (auto _ : state) benchmark::DoNotOptimize(ReadRowFigures(db, SessionFilter::AllSets()));
}
BENCHMARK(BM_RowFiguresOfAllSets)->Unit(benchmark::kMillisecond);

void BM_RowFiguresOfOneSet(benchmark::State& state) {
  const HistoryReader db = History().file.Reader();
  for (auto _ : state) benchmark::DoNotOptimize(ReadRowFigures(db, kOneSet));
}
BENCHMARK(BM_RowFiguresOfOneSet)->Unit(benchmark::kMillisecond);

void BM_SetTitles(benchmark::State& state) {
  const HistoryReader db = History().file.Reader();
  for (auto _ : state) benchmark::DoNotOptimize(ReadSetTitles(db));
}
BENCHMARK(BM_SetTitles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace romaflux

BENCHMARK_MAIN();
