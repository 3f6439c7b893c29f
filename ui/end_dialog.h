// EndDialog, the ranking result window: places the session's result in the
// top three, shows the table with the new row under a yellow bar (or the
// player's own result in a fourth row when it did not place) and the three
// statistics, and offers play again or quit. A placed result is saved only
// when the player answers Yes. It opens centred on the screen, as the play
// window does.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ui/fixed_window.h"
#include "ui/frame_placement.h"

class QCloseEvent;
class QLabel;
class QPushButton;
class QWidget;

namespace romaflux {

class Services;
class RankTable;
class ShapeBox;
class WindowFlow;
struct GameState;

class EndDialog final : public FixedWindow {
 public:
  EndDialog(GameState& game, Services& services, WindowFlow& flow);

  // Places the result, fills the window and shows it (modeless).
  void Open();

  // 0 when the last result did not place, else the place it took.
  std::uint8_t RankPlace() const { return rankPlace_; }
  // Centres the window on the screen at each opening, once framed.
  const FramePlacement& Placement() const { return placement_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void OnQuitGame();
  void OnReBattle();
  void AskToSave();

  GameState& game_;
  Services& services_;
  WindowFlow& flow_;
  std::uint8_t rankPlace_ = 0;
  bool closingByCode_ = false;
  FramePlacement placement_{this};

  QLabel* mes_ = nullptr;
  RankTable* table_ = nullptr;
  ShapeBox* hereBar_ = nullptr;
  // The fourth row: Shp, Line7..Line9, Label2(3) and the three cells.
  std::vector<QWidget*> fourthRow_;
  QLabel* lankN3_ = nullptr;
  QLabel* lankS3_ = nullptr;
  QLabel* lankC3_ = nullptr;
  QLabel* captSpeed_ = nullptr;
  QLabel* captSpeedMin_ = nullptr;
  QLabel* captSucsessRate_ = nullptr;
  QPushButton* reBattle_ = nullptr;
};

}  // namespace romaflux
