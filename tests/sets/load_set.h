// Loads question-set bytes through the game's own loader, as custom mode does.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "questions/question_loader.h"
#include "tests/support/temp_folder.h"

namespace romaflux::testing {

// The game after loading bytes with prefs; a load error fails the test.
inline GameState LoadSetBytes(const std::string& bytes, const KeyPrefs& prefs) {
  TempFolder folder;
  folder.Write(QStringLiteral("Set.RXW"), bytes);
  GameState game;
  game.Prefs = prefs;
  EXPECT_EQ(LoadQuestion(game, folder.File(QStringLiteral("Set.RXW"))), 0);
  return game;
}

}  // namespace romaflux::testing
