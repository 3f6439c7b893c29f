// OptionSet, the start options window before every ranking game: the current
// top three, the player's name, start, key settings and quit.
#pragma once

#include <array>

#include "ui/fixed_window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace romaflux {

class Services;
class WindowFlow;
struct GameState;

class OptionSet final : public FixedWindow {
 public:
  OptionSet(GameState& game, Services& services, WindowFlow& flow);

  // Fills the table from Ranking, empties the name box and shows the window.
  void Open();

  // Sets the name box by code; PlayerName follows it as on every edit.
  void SetNameText(const QString& name);

 private:
  void OnStartGame();

  GameState& game_;
  Services& services_;
  WindowFlow& flow_;
  std::array<QLabel*, 3> lankN_{};
  std::array<QLabel*, 3> lankS_{};
  std::array<QLabel*, 3> lankC_{};
  QLineEdit* nameIn_ = nullptr;
  QPushButton* startGame_ = nullptr;
};

}  // namespace romaflux
