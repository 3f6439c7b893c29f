// OptionSet, the start options window before every ranking game: the current
// top three, the player's name (the focus is there when it opens), start, key
// settings and 閉じる, which ends the program, or with the return option
// (終わったらモード選択に戻る) leads back to the mode selection window.
#pragma once

#include "ui/fixed_window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace romaflux {

class RankTable;
class Services;
class WindowFlow;
struct GameState;

class OptionSet final : public FixedWindow {
 public:
  OptionSet(GameState& game, Services& services, WindowFlow& flow);

  // Fills the table from Ranking, puts the last ranking name remembered (if
  // any) in the name box, else empties it, and shows the window.
  void Open();

  // Sets the name box by code; PlayerName follows it as on every edit.
  void SetNameText(const QString& name);

 private:
  void OnStartGame();
  void OnEndApplicate();

  GameState& game_;
  Services& services_;
  WindowFlow& flow_;
  RankTable* table_ = nullptr;
  QLineEdit* nameIn_ = nullptr;
  QPushButton* startGame_ = nullptr;
};

}  // namespace romaflux
