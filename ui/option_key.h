// OptionKey, the key settings window: one frame per spelling preference with
// a pair of option buttons, 22 frames on two pages, and two buttons that set
// all 22 to one spelling style (ヘボン式, 訓令式). A click takes effect in
// GameState.Prefs at once; every close (閉じる, Enter, Escape, the close box)
// saves the record and rewrites the loaded questions. Its box
// 次回からカスタムモードで表示しない, saved in the settings file when clicked,
// lets custom games start without it.
#pragma once

#include <array>

#include "core/game_state.h"
#include "prefs/spelling_style.h"
#include "ui/fixed_window.h"
#include "ui/frame_placement.h"

class QCheckBox;
class QKeyEvent;
class QPushButton;
class QRadioButton;

namespace romaflux {

class CaptionFrame;
class Services;

class OptionKey final : public FixedWindow {
 public:
  OptionKey(GameState& game, Services& services);

  // Shows the window modally, centred over opener; returns once it closed.
  void OpenModal(QWidget& opener);

  // True while page one (frames 0..10) is the one shown.
  Bool16 PageFlag() const { return pageFlag_; }

  void done(int result) override;

 protected:
  // Escape closes the window, as 閉じる does.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Load();
  void OnChangePage();
  void OnStyle(SpellingStyle style);
  // Selects each frame's button from Prefs; selecting from code writes nothing.
  void SelectFromPrefs();
  // Whether the frame is shown and not covered by a page-two frame.
  bool InFront(int frame) const;
  void UpdateFocusStops();
  void FocusFirstFrame();

  GameState& game_;
  Services& services_;
  // Kept from one opening to the next; the first opening shows page two.
  Bool16 pageFlag_ = kFalse;
  FramePlacement placement_{this};
  std::array<CaptionFrame*, kKeyPrefCount> frames_{};
  std::array<QRadioButton*, kKeyPrefCount> trueButtons_{};
  std::array<QRadioButton*, kKeyPrefCount> falseButtons_{};
  // 次回からカスタムモードで表示しない (GameSettings::SkipKeySettings).
  QCheckBox* skipBeforeCustom_ = nullptr;
};

}  // namespace romaflux
