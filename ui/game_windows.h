// The owner of the game's windows. Each window object is created once per run
// and kept, so a window's own variables (the key settings page, the play
// window's engine variables) carry over from one opening to the next. It also
// decides how one window leads to the next.
#pragma once

#include <memory>

class QWidget;

#include "core/startup.h"
#include "ui/window_flow.h"

namespace romaflux {

class EndDialog;
class HelpWindow;
class WelcomeWindow;
class History;
class HistoryAccess;
class KeyAssister;
class Operation;
class OptionKey;
class OptionSet;
class SelMode;
class Services;
class StatsWindow;
struct GameState;

class GameWindows final : public WindowFlow {
 public:
  GameWindows(GameState& game, Services& services);
  ~GameWindows() override;
  GameWindows(const GameWindows&) = delete;
  GameWindows& operator=(const GameWindows&) = delete;

  // What start-up runs once Words is found: the key preferences are read,
  // then the mode selection window opens.
  StartupSteps Startup();

  // The first window of the run.
  void ShowModeSelection();

  // The game window a message box belongs to: the modal window in front,
  // else the one shown window that the game is at (the result window, the
  // play window, the start options or the mode selection window); null
  // before the first window opens.
  QWidget* WindowInFront() const;

  void ShowKeySettings(QWidget& opener) override;
  void StartPlay() override;
  OptionSet& ShowStartOptions() override;
  void ReturnToModeSelection() override;
  void ShowStats(QWidget& opener) override;

  // Each window, built on first use.
  SelMode& ModeSelection();
  OptionKey& KeySettings();
  OptionSet& StartOptions();
  EndDialog& Result();
  Operation& Play();
  KeyAssister& Chart();
  // The session history of the data folder; nothing is opened until a
  // session is recorded or the history is read.
  History& SessionHistory();
  StatsWindow& Stats();
  // The help (F1 in any window of the game) and a first run's welcome.
  HelpWindow& Help();
  WelcomeWindow& Welcome();

  // Opens the help over the window it was asked from; a game being played
  // there pauses first.
  void ShowHelp(QWidget* over);
  // A first run (no settings file, no history in the data folder): the
  // welcome over the mode selection window, once; its closing is remembered
  // in the settings file.
  void ShowWelcomeOnFirstRun();

 private:
  class HelpKey;
  bool IsFirstRun() const;

  GameState& game_;
  Services& services_;
  std::unique_ptr<History> history_;
  // The statistics window's view of history_.
  std::unique_ptr<HistoryAccess> historyAccess_;
  // Declared so that each window is destroyed before what it refers to.
  std::unique_ptr<StatsWindow> stats_;
  std::unique_ptr<KeyAssister> chart_;
  std::unique_ptr<Operation> play_;
  std::unique_ptr<OptionKey> optionKey_;
  std::unique_ptr<OptionSet> optionSet_;
  std::unique_ptr<EndDialog> endDialog_;
  std::unique_ptr<SelMode> selMode_;
  std::unique_ptr<HelpWindow> help_;
  std::unique_ptr<WelcomeWindow> welcome_;
  // F1, seen before any window of the game gets it.
  std::unique_ptr<HelpKey> helpKey_;
};

}  // namespace romaflux
