// SelMode, the first window of every run: ranking mode with the built-in set
// or custom mode with a *.RXW file of the program folder, and whether the
// keyboard chart is shown, and whether any valid spelling of a question is
// accepted (remembered in the game's settings file). While a set loads its
// caption says so. Its 成績 button opens the statistics window over it.
#pragma once

#include "questions/question_loader.h"
#include "ui/fixed_window.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace romaflux {

class Services;
class WindowFlow;
struct GameState;

class SelMode final : public FixedWindow, public LoadWindow {
 public:
  SelMode(GameState& game, Services& services, WindowFlow& flow);

  // Loads the ranking and the built-in set, fills the file list, then shows
  // the window.
  void Open();

  QString Caption() const override;
  void SetCaption(const QString& caption) override;

 private:
  void OnModeL();
  void OnModeC();
  void OnFilePicked();
  void OnOk();
  void OnUseKeyAssist(bool ticked);
  void OnAnySpelling(bool ticked);

  void Load(const QString& setPath);
  void ShowSetLabels();
  void FillFileList();

  GameState& game_;
  Services& services_;
  WindowFlow& flow_;

  QRadioButton* modeL_ = nullptr;
  QRadioButton* modeC_ = nullptr;
  QListWidget* fileList_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* comment_ = nullptr;
  QCheckBox* useKeyAssist_ = nullptr;
  QCheckBox* anySpelling_ = nullptr;
  QPushButton* quit_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* stats_ = nullptr;
};

}  // namespace romaflux
