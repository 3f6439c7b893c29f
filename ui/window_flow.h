// How one window leads to the next. The window owner implements it; each
// window asks it to open the next one and then closes itself.
#pragma once

class QWidget;

namespace romaflux {

class OptionSet;

class WindowFlow {
 public:
  virtual ~WindowFlow() = default;

  // The key settings window, modal over opener; returns once it has closed.
  virtual void ShowKeySettings(QWidget& opener) = 0;

  // The play window, then the keyboard chart when Settings.KeyAssistOn holds.
  virtual void StartPlay() = 0;

  // The start options window, modeless.
  virtual OptionSet& ShowStartOptions() = 0;

  // The return option's way back after a game: the mode selection window
  // again, as the player left it.
  virtual void ReturnToModeSelection() = 0;
  // The statistics window, modal over opener; it returns at once.
  virtual void ShowStats(QWidget& opener) = 0;
};

}  // namespace romaflux
