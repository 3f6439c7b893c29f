// Making the drill 苦手練習.RXW from a history of 10,000 sessions (goal: at most
// 100 ms), and its parts: summing the recent kana rows and reading the
// shipped words.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QString>

#include "drill/drill.h"
#include "tests/support/synthetic_history.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

// With kKanaPerSession at 60, this makes a history of 600,000 kana rows.
constexpr int kSessions = 10000;
// Must not exceed the 89 entries of kKana: the draw in Fixture takes a remainder by the entries
// still left, which would be zero at k = 89.
constexpr int kKanaPerSession = 60;

// The entries must stay distinct, since a session's units are told apart only by their place in
// this table.
const char* const kKana[] = {
    "あ",   "い",   "う",   "え",   "お",   "か",   "き",   "く",   "け",   "こ",   "さ",   "し",
    "す",   "せ",   "そ",   "た",   "ち",   "つ",   "て",   "と",   "な",   "に",   "ぬ",   "ね",
    "の",   "は",   "ひ",   "ふ",   "へ",   "ほ",   "ま",   "み",   "む",   "め",   "も",   "や",
    "ゆ",   "よ",   "ら",   "り",   "る",   "れ",   "ろ",   "わ",   "を",   "ん",   "が",   "ぎ",
    "ぐ",   "げ",   "ご",   "ざ",   "じ",   "ず",   "ぜ",   "ぞ",   "だ",   "ぢ",   "づ",   "で",
    "ど",   "ば",   "び",   "ぶ",   "べ",   "ぼ",   "ぱ",   "ぴ",   "ぷ",   "ぺ",   "ぽ",   "っ",
    "ー",   "しゃ", "しゅ", "しょ", "ちゃ", "ちゅ", "ちょ", "じゃ", "じゅ", "じょ", "きゃ", "きょ",
    "ふぁ", "ふぃ", "ふぇ", "てぃ", "でぃ",
};

// A program folder of the shipped sets, and a history of kSessions sessions
// of about 300 keys each: kKanaPerSession different units, 1 to 6 typed.
struct Fixture {
  testing::TempFolder program;
  testing::TempFolder data;
  testing::TempFolder historyFolder;
  // Declared after historyFolder because its initializer uses that folder; being destroyed in
  // reverse order, the history also goes before the folder it lies in.
  testing::SyntheticHistory history{historyFolder.File(QStringLiteral("History.sqlite"))};

  Fixture() {
    const QString source = QStringLiteral(ROMAFLUX_DATA_DIR);
    QFile::copy(source + QStringLiteral("/Words"), program.File(QStringLiteral("Words")));
    const QDir course(source + QStringLiteral("/course"));
    for (const QString& name : course.entryList({QStringLiteral("*.RXW")}, QDir::Files)) {
      QFile::copy(course.filePath(name), program.File(name));
    }
    // The fixed seed, with an engine whose sequence the C++ standard defines, gives the same
    // history on every run, so timings can be compared. Adding, dropping or reordering a draw
    // below changes all the data after it.
    std::mt19937 random(11);
    std::vector<std::vector<testing::SyntheticHistory::KanaRow>> sessions(kSessions);
    for (auto& rows : sessions) {
      std::vector<const char*> kana(std::begin(kKana), std::end(kKana));
      for (int k = 0; k < kKanaPerSession; ++k) {
        // One step of a partial shuffle: entry k is swapped with itself or a later one, so units
        // already drawn are not drawn again. At k = 0 the choice is among all 89, at k = 59 among
        // indexes 59 to 88.
        std::swap(kana[static_cast<std::size_t>(k)],
                  kana[static_cast<std::size_t>(k) + random() % (kana.size() - k)]);
        const int typed = 1 + static_cast<int>(random() % 6);
        // One row in four has a miss, and just one, so missed stays within typed, which is at
        // least 1.
        const int missed = static_cast<int>(random() % 4 == 0);
        rows.push_back({QString::fromUtf8(kana[static_cast<std::size_t>(k)]), typed, missed,
                        typed * (150 + static_cast<int>(random() % 300))});
      }
    }
    history.AddSessions(sessions);
  }
};

// Built on the first call and then shared by the three benchmarks. Each calls it ahead of its
// loop, so the costly construction is not timed.
Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void BM_UpdateDrill(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    DrillUpdate update = UpdateDrill(f.history.Reader(), f.program.Path(), f.data.Path());
    if (!update.Written) state.SkipWithError("the drill was not written");
    benchmark::DoNotOptimize(update);
  }
}
BENCHMARK(BM_UpdateDrill)->Unit(benchmark::kMillisecond);

// Times the summing and the ranking together; Reader() is called within the loop, so its cost
// counts too.
void BM_ReadRecentKana(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    const HistoryAnswer<std::vector<KanaSum>> kana =
        f.history.Reader().KanaSums(WeaknessSessions(std::nullopt));
    if (!kana.Readable()) state.SkipWithError("no history");
    benchmark::DoNotOptimize(RankKana(*kana.Value));
  }
}
BENCHMARK(BM_ReadRecentKana)->Unit(benchmark::kMillisecond);

// Reads from the program folder alone, yet run by itself it still waits, untimed, for the whole
// history to be built.
void BM_ShippedDrillWords(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    std::vector<DrillWord> words = ShippedDrillWords(f.program.Path());
    benchmark::DoNotOptimize(words.data());
  }
}
BENCHMARK(BM_ShippedDrillWords)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace romaflux

BENCHMARK_MAIN();
