#include "ui/game_windows.h"

#include <cstdio>

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>

#include "core/files.h"
#include "core/game_state.h"
#include "core/services.h"
#include "drill/drill.h"
#include "history/history.h"
#include "prefs/game_settings.h"
#include "prefs/key_prefs_file.h"
#include "stats/history_access.h"
#include "ui/end_dialog.h"
#include "ui/handler.h"
#include "ui/help_window.h"
#include "ui/history_texts.h"
#include "ui/key_assister.h"
#include "ui/operation.h"
#include "ui/option_key.h"
#include "ui/option_set.h"
#include "ui/progress_plot.h"
#include "ui/run_saves.h"
#include "ui/sel_mode.h"
#include "ui/stats_window.h"
#include "ui/window_parent.h"

namespace romaflux {

namespace {

// A drill that cannot be made costs the player nothing but the drill: one line.
void PrintDrillFailure(const DrillUpdate& drill) {
  if (drill.Failure.isEmpty()) return;
  std::fprintf(stderr, "%s\n", drill.Failure.toLocal8Bit().constData());
  std::fflush(stderr);
}

}  // namespace

// F1 on any window of the game: the key event is taken before the window
// sees it (it types no character, so no window wanted it).
class GameWindows::HelpKey final : public QObject {
 public:
  explicit HelpKey(GameWindows& windows) : windows_(windows) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
    // The window system's window passes the key on to the widget with the
    // focus; taken there, where it is known which window it was pressed in.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) return false;
    RunHandler(windows_.services_, [&] { windows_.ShowHelp(widget->window()); });
    return true;
  }

 private:
  GameWindows& windows_;
};

GameWindows::GameWindows(GameState& game, Services& services)
    : game_(game), services_(services), helpKey_(std::make_unique<HelpKey>(*this)) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(helpKey_.get());
}

GameWindows::~GameWindows() = default;

StartupSteps GameWindows::Startup() {
  StartupSteps steps;
  steps.LoadKeyPrefs = [this] {
    FindWhatTheRunSaves(game_, services_);
    LoadKeyPrefs(game_, services_.DataFolder());
  };
  steps.ShowModeSelection = [this] {
    // Asked before the window opens: nothing has been written yet.
    const bool firstRun = IsFirstRun();
    ShowModeSelection();
    if (firstRun) ShowWelcomeOnFirstRun();
  };
  return steps;
}

// Each window is built the first time it is needed, so that start-up builds
// the mode selection window alone; once built it stays for the whole run.
SelMode& GameWindows::ModeSelection() {
  if (!selMode_) selMode_ = std::make_unique<SelMode>(game_, services_, *this);
  return *selMode_;
}

OptionKey& GameWindows::KeySettings() {
  if (!optionKey_) optionKey_ = std::make_unique<OptionKey>(game_, services_);
  return *optionKey_;
}

OptionSet& GameWindows::StartOptions() {
  if (!optionSet_) optionSet_ = std::make_unique<OptionSet>(game_, services_, *this);
  return *optionSet_;
}

EndDialog& GameWindows::Result() {
  if (!endDialog_) endDialog_ = std::make_unique<EndDialog>(game_, services_, *this);
  return *endDialog_;
}

Operation& GameWindows::Play() {
  if (!play_) {
    play_ = std::make_unique<Operation>(game_, services_, Chart());
    play_->SetEndDialogOpener([this] {
      // Over the game it reports on; the play window closes right after.
      SetParentWindow(Result(), play_.get());
      Result().Open();
    });
    play_->SetSessionRecorder([this](const SessionRecord& record) {
      if (game_.SavesNothing) return;
      History& history = SessionHistory();
      if (!history.Record(record)) return;
      // The drill follows the history it is made from.
      PrintDrillFailure(
          UpdateDrill(history.Reader(), services_.ProgramFolder(), services_.DataFolder()));
    });
    play_->SetModeSelectionOpener([this] { ReturnToModeSelection(); });
  }
  return *play_;
}

History& GameWindows::SessionHistory() {
  if (!history_) {
    history_ = std::make_unique<History>(services_, services_.DataFolder());
    history_->SetNoticeListener([this](const HistoryNotice& notice) {
      const HistoryBox box = HistoryNoticeBox(notice);
      services_.MessageBox(box.Text, MsgButtons::Ok, box.Icon);
    });
  }
  return *history_;
}

KeyAssister& GameWindows::Chart() {
  if (!chart_) chart_ = std::make_unique<KeyAssister>();
  return *chart_;
}

StatsWindow& GameWindows::Stats() {
  if (!stats_) {
    // Opened only now, so that start-up never touches the history.
    historyAccess_ = std::make_unique<GameHistoryAccess>(SessionHistory());
    stats_ = std::make_unique<StatsWindow>(services_, *historyAccess_,
                                           ChartsModulePath(services_.ProgramFolder()));
    stats_->RememberPlotViewIn(game_);
  }
  return *stats_;
}

void GameWindows::ShowModeSelection() {
  ModeSelection().Open();
  SayWhatTheRunSaves(game_, services_);
}

HelpWindow& GameWindows::Help() {
  // Built on first use: start-up builds the mode selection window alone.
  if (!help_) {
    help_ = std::make_unique<HelpWindow>(services_.DataFolder(), services_.PlayerFolder());
    // Closed before play began, the help leaves nothing to pause for.
    QObject::connect(help_.get(), &QDialog::finished, help_.get(), [this] {
      if (play_) play_->Engine().PauseWhenPlayBegins(false);
    });
  }
  return *help_;
}

WelcomeWindow& GameWindows::Welcome() {
  if (!welcome_) {
    welcome_ = std::make_unique<WelcomeWindow>();
    QObject::connect(welcome_.get(), &QDialog::finished, welcome_.get(),
                     Guarded(services_, [this] {
                       if (game_.Settings.WelcomeShown) return;
                       game_.Settings.WelcomeShown = true;
                       SaveSettingsForRun(game_, services_);
                     }));
  }
  return *welcome_;
}

bool GameWindows::IsFirstRun() const {
  const QString folder = services_.DataFolder();
  return !QFileInfo::exists(JoinPath(folder, kGameSettingsFileName.toString())) &&
         !QFileInfo::exists(JoinPath(folder, QString::fromLatin1(kHistoryFileName)));
}

void GameWindows::ShowWelcomeOnFirstRun() {
  if (game_.Settings.WelcomeShown) return;
  SetParentWindow(Welcome(), &ModeSelection());
  Welcome().OpenOver(ModeSelection());
}

void GameWindows::ShowHelp(QWidget* over) {
  HelpWindow& help = Help();
  if (over == &help) return;
  // The clock must not run while the player reads: asked over the play
  // window or its chart, a session being played pauses, and one still
  // counting down begins paused.
  if (play_ && (over == play_.get() || (chart_ && over == chart_.get()))) {
    Session& engine = play_->Engine();
    if (!engine.Paused()) engine.OnEscape();
    engine.PauseWhenPlayBegins(true);
  }
  if (!help.isVisible()) SetParentWindow(help, over);
  help.OpenOver(over);
}

QWidget* GameWindows::WindowInFront() const {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  // Outside the play window with its chart one window is open at a time;
  // the result window opens just before the play window closes.
  const std::initializer_list<QWidget*> windows = {endDialog_.get(), play_.get(), optionSet_.get(),
                                                   selMode_.get()};
  for (QWidget* window : windows) {
    if (window != nullptr && window->isVisible()) return window;
  }
  return nullptr;
}

void GameWindows::ShowKeySettings(QWidget& opener) {
  SetParentWindow(KeySettings(), &opener);
  KeySettings().OpenModal(opener);
}

void GameWindows::StartPlay() {
  Play().Open();
  if (game_.Settings.KeyAssistOn) {
    Chart().ShowFingerColours(game_.Settings.FingerColours);
    Chart().Open(Play());
  }
}

void GameWindows::ReturnToModeSelection() {
  ModeSelection().OpenAgain();
}

void GameWindows::ShowStats(QWidget& opener) {
  StatsWindow& window = Stats();
  // The drill follows the history, and the window names what it drills.
  const HistoryReader reader = historyAccess_->Reader();
  if (reader.IsOpen() && !game_.SavesNothing) {
    const DrillUpdate drill =
        UpdateDrill(reader, services_.ProgramFolder(), services_.DataFolder());
    PrintDrillFailure(drill);
    window.SetDrillTargets(drill);
  }
  SetParentWindow(window, &opener);
  window.Open(opener);
}

OptionSet& GameWindows::ShowStartOptions() {
  // Opened from the mode selection or the result window, which closes
  // right after.
  SetParentWindow(StartOptions(), WindowInFront());
  StartOptions().Open();
  return StartOptions();
}

}  // namespace romaflux
