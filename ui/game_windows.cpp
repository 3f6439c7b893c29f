#include "ui/game_windows.h"

#include "core/game_state.h"
#include "core/services.h"
#include "prefs/key_prefs_file.h"
#include "ui/end_dialog.h"
#include "ui/key_assister.h"
#include "ui/operation.h"
#include "ui/option_key.h"
#include "ui/option_set.h"
#include "ui/sel_mode.h"

namespace romaflux {

GameWindows::GameWindows(GameState& game, Services& services)
    : game_(game),
      services_(services),
      chart_(std::make_unique<KeyAssister>()),
      play_(std::make_unique<Operation>(game, services, *chart_)),
      optionKey_(std::make_unique<OptionKey>(game, services)),
      optionSet_(std::make_unique<OptionSet>(game, services, *this)),
      endDialog_(std::make_unique<EndDialog>(game, services, *this)),
      selMode_(std::make_unique<SelMode>(game, services, *this)) {
  play_->SetEndDialogOpener([this] { endDialog_->Open(); });
}

GameWindows::~GameWindows() = default;

StartupSteps GameWindows::Startup() {
  StartupSteps steps;
  steps.LoadKeyPrefs = [this] { LoadKeyPrefs(game_, services_.DataFolder()); };
  steps.ShowModeSelection = [this] { ShowModeSelection(); };
  return steps;
}

void GameWindows::ShowModeSelection() {
  selMode_->Open();
}

void GameWindows::ShowKeySettings(QWidget& opener) {
  optionKey_->OpenModal(opener);
}

void GameWindows::StartPlay() {
  play_->Open();
  if (IsTrue(game_.KeyAssistOn)) chart_->Open(*play_);
}

OptionSet& GameWindows::ShowStartOptions() {
  optionSet_->Open();
  return *optionSet_;
}

}  // namespace romaflux
