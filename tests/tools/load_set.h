// Loads question-set bytes through the game's own loader, as custom mode does.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "questions/question_loader.h"
#include "tests/support/scripted_services.h"
#include "tests/support/temp_folder.h"

namespace romaflux::testing {

class PlainWindow final : public LoadWindow {
 public:
  QString Caption() const override { return caption_; }
  void SetCaption(const QString& caption) override { caption_ = caption; }

 private:
  QString caption_ = kSelModeCaption.toString();
};

// The game after loading bytes with prefs; a load error fails the test.
inline GameState LoadSetBytes(const std::string& bytes, const KeyPrefs& prefs) {
  TempFolder folder;
  folder.Write(QStringLiteral("Set.RXW"), bytes);
  GameState game;
  game.Prefs = prefs;
  ScriptedServices services;
  PlainWindow window;
  EXPECT_EQ(LoadQuestion(game, folder.File(QStringLiteral("Set.RXW")), services, window), 0);
  return game;
}

}  // namespace romaflux::testing
