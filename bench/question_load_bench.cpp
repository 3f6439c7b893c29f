// The largest question set (32767 questions): its spelling rewrite, its whole
// load from a code page 932 file, and decoding the file alone as the floor
// that the load is measured against.
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <QString>

#include "core/cp932.h"
#include "core/files.h"
#include "core/game_state.h"
#include "questions/key_rewrite.h"
#include "questions/question_loader.h"
#include "tests/support/scripted_services.h"
#include "tests/support/temp_folder.h"

namespace romaflux {
namespace {

constexpr int kQuestions = 32767;

// Keys of 10 to 30 characters from syllables in both spellings of every group.
QString RandomKeys(std::mt19937& random) {
  static const char16_t* const kSyllables[] = {
      u"a",   u"i",   u"u",   u"e",   u"o",   u"ka",  u"ki",  u"ku",  u"ko",  u"n",   u"-",
      u"si",  u"shi", u"sya", u"sha", u"syu", u"shu", u"syo", u"sho", u"zi",  u"ji",  u"zya",
      u"ja",  u"zyu", u"ju",  u"zyo", u"jo",  u"ti",  u"chi", u"tya", u"cha", u"tyu", u"chu",
      u"tyo", u"cho", u"tu",  u"tsu", u"hu",  u"fu",  u"fyi", u"fi",  u"fye", u"fe",  u"ltu",
      u"xtu", u"la",  u"xa",  u"lya", u"xya", u"ma",  u"ra",  u"to",  u"ne",  u"yo",  u"wa",
  };
  // Both bounds are inclusive, hence the - 1: 55 syllables give indexes 0 to 54. How a
  // distribution maps the engine's output is left to the standard library, so another library may
  // give other keys from the same seed.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(kSyllables)) - 1);
  std::uniform_int_distribution<int> length(10, 30);
  const int target = length(random);
  QString keys;
  while (keys.size() < target) keys += QString::fromUtf16(kSyllables[pick(random)]);
  return keys.left(target);
}

// Three heading lines, the last being the count, then three lines a question: number, words, keys.
// That is 3 + 3 * 32767 = 98,304 lines. Every tenth number carries an E, as in "10E". The seed is
// set anew on each call, so the parsed set and the file hold the same questions.
QString SetText() {
  std::mt19937 random(7);
  QString text = QStringLiteral("大きな問題集\r\n速さを測るための問題\r\n%1\r\n").arg(kQuestions);
  for (int k = 1; k <= kQuestions; ++k) {
    text += QString::number(k) + (k % 10 == 0 ? QStringLiteral("E\r\n") : QStringLiteral("\r\n"));
    text += QStringLiteral("問題の言葉その%1\r\n").arg(k);
    text += RandomKeys(random) + QStringLiteral("\r\n");
  }
  return text;
}

KeyPrefs MixedPrefs() {
  KeyPrefs prefs;
  // Even indexes get kFalse and odd ones kTrue, so a load meets both values among the preferences.
  for (int i = 0; i < kKeyPrefCount; ++i) prefs.*kKeyPrefFields[i] = i % 2 ? kTrue : kFalse;
  return prefs;
}

struct SetFile {
  testing::TempFolder folder;
  // Only names the file; the constructor body writes it, so the name there must be the same. The
  // folder has to be declared first, as this initializer uses it.
  QString path = folder.File(QStringLiteral("Big.RXW"));
  SetFile() { folder.WriteCp932(QStringLiteral("Big.RXW"), SetText()); }
};

// The file is written once, on the first call, and kept until the program exits; callers fetch it
// before their timed loop.
const SetFile& File() {
  static const SetFile file;
  return file;
}

void BM_ApplyKeyPrefs(benchmark::State& state) {
  GameState loaded;
  loaded.Set = ParseQuestionSet(SetText());
  // Alternating all True and all False, so that every run rewrites.
  KeyPrefs prefs[2];
  // Only prefs[0] is filled; prefs[1] keeps the values a new KeyPrefs has.
  for (auto field : kKeyPrefFields) prefs[0].*field = kTrue;
  int run = 0;
  for (auto _ : state) {
    // The set is parsed once, so each run works on the keys the run before left. Applying the same
    // preferences twice in a row would find them already rewritten.
    loaded.Prefs = prefs[run++ % 2];
    ApplyKeyPrefs(loaded);
    benchmark::DoNotOptimize(loaded.Set.Questions.data());
  }
}
BENCHMARK(BM_ApplyKeyPrefs)->Unit(benchmark::kMillisecond);

void BM_LoadQuestion(benchmark::State& state) {
  const SetFile& file = File();
  GameState game;
  game.Prefs = MixedPrefs();
  for (auto _ : state) {
    LoadQuestion(game, file.path);
    benchmark::DoNotOptimize(game.Set.Questions.data());
  }
}
BENCHMARK(BM_LoadQuestion)->Unit(benchmark::kMillisecond);

void BM_DecodeCp932Floor(benchmark::State& state) {
  // Read once ahead of the loop, so the floor is decoding alone, with no file access in it.
  const std::string bytes = ReadFileBytes(File().path);
  for (auto _ : state) {
    QString text = DecodeCp932(bytes);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeCp932Floor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace romaflux

BENCHMARK_MAIN();
