// SelMode, the first window of every run: ranking mode with the built-in set
// or custom mode with a *.RXW file of the program folder or the player's own
// folder (ListQuestionSets), whether the keyboard chart is shown, whether any
// valid spelling of a question is accepted, the play window's reading line,
// hidden romaji and shown mistakes, the chart's finger colours, whether a game
// leads back here instead of ending the program, the length of a custom
// session (練習時間) and 表示の大きさ of the play window and the chart (all
// remembered in the game's settings file).
// While a set loads its caption says so. A custom set that fails to load is
// reported and refused, and the window stays with no set chosen. Its 成績
// button opens the statistics window over it.
#pragma once

#include <QStringView>

#include "ui/fixed_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace romaflux {

class Services;
class WindowFlow;
struct GameState;

inline constexpr QStringView kSelModeCaption = u"Romaflux - モード選択";
// Added to the caption while a set loads.
inline constexpr QStringView kLoadingSuffix = u" - Now Loading...";

class SelMode final : public FixedWindow {
 public:
  SelMode(GameState& game, Services& services, WindowFlow& flow);

  // Loads the ranking and the built-in set, fills the file list, then shows
  // the window.
  void Open();

  // The return option: shown again after a game with its mode, list and
  // boxes as the player left them, the ranking reloaded and the session
  // counters back at zero; after a course set (01-*.RXW to 19-*.RXW) the
  // next one is picked.
  void OpenAgain();


 private:
  void BuildModeAndSetControls();
  void BuildOptionFrame();
  void BuildButtons();
  void BuildSessionLength();
  void BuildDisplayScale();
  void SetTabOrder();
  void ConnectControls();

  void OnModeL();
  void OnModeC();
  void OnFilePicked();
  void OnOk();
  void OnUseKeyAssist(bool ticked);
  void OnAnySpelling(bool ticked);
  void OnReturnToSelMode(bool ticked);

  // LoadQuestion with the busy cursor and the loading caption around it,
  // then the set's labels.
  void Load(const QString& setPath);
  void ShowSetLabels();
  void FillFileList();
  void ShowNoSetChosen();
  // After a game in custom mode: the next course set, or the drill read anew.
  void PickAfterGame();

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
  QCheckBox* showReading_ = nullptr;
  QCheckBox* hideRomaji_ = nullptr;
  QCheckBox* showMistakes_ = nullptr;
  QCheckBox* fingerColours_ = nullptr;
  QCheckBox* returnToSelMode_ = nullptr;
  QPushButton* quit_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* stats_ = nullptr;
  QComboBox* sessionLength_ = nullptr;  // 練習時間, custom mode only
  QComboBox* displayScale_ = nullptr;   // 表示の大きさ
};

}  // namespace romaflux
