// Performs one file operation of the game in the given folder and exits, for
// the fault-injection tests: they kill it in the middle, run it as another
// user, or run it under strace with injected errors.
//   save_helper prefs-save <folder> <variant>
//   save_helper ranking-save <folder> <variant>
//   save_helper ranking-load <folder>
//   save_helper history-record <folder> <variant>   (exit 1: not recorded)
//   save_helper whole-write <folder> <variant>   (Whole.bin through WriteFileWhole)
// Exit 0 on success, 100 + the number of a RuntimeError, 2 on bad usage; any
// other failure aborts. When fd 3 is open it gets "r" just before the
// operation and "d<microseconds>" after it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <QString>

#include "core/errors.h"
#include "core/files.h"
#include "core/game_state.h"
#include "history/history.h"
#include "prefs/key_prefs_file.h"
#include "ranking/ranking_files.h"
#include "tests/support/helper_process.h"
#include "tests/support/history_checks.h"
#include "tests/support/scripted_services.h"

namespace {

using namespace romaflux;

// Looked at once, before any file of the operation can take descriptor 3.
const bool kReadyPipeOpen = fcntl(3, F_GETFD) != -1;

void Tell(const std::string& text) {
  if (kReadyPipeOpen) (void)!write(3, text.data(), text.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: save_helper operation folder [variant]\n");
    return 2;
  }
  const std::string operation = argv[1];
  const QString folder = QString::fromLocal8Bit(argv[2]);
  const unsigned variant = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 0;

  GameState game;
  game.Prefs = testing::PrefsVariant(variant);
  game.Ranking = testing::RankingVariant(variant);

  Tell("r");
  const auto start = std::chrono::steady_clock::now();
  try {
    if (operation == "prefs-save") {
      SaveKeyPrefs(game, folder);
    } else if (operation == "ranking-save") {
      SaveRanking(game, folder);
    } else if (operation == "ranking-load") {
      LoadRanking(game, folder);
    } else if (operation == "whole-write") {
      if (auto failed = WriteFileWhole(folder + QStringLiteral("/Whole.bin"),
                                       testing::WholeFileVariant(variant))) {
        throw *failed;
      }
    } else if (operation == "history-record") {
      testing::ScriptedServices services;
      History history(services, folder);
      if (!history.Record(testing::SampleRecord(variant))) return 1;
    } else {
      std::fprintf(stderr, "unknown operation %s\n", operation.c_str());
      return 2;
    }
  } catch (const RuntimeError& error) {
    std::fprintf(stderr, "error %d\n", NumberOf(error.Number()));
    return testing::kHelperErrorExitBase + NumberOf(error.Number());
  }
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
  Tell("d" + std::to_string(micros));
  return 0;
}
