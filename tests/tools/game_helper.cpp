// Plays one ranking game through the real windows and saves it, with the
// real program and data folders of the toolkit services: the fallback tests
// run it as an ordinary user from a read-only copy of its folder. Clock,
// timers and message boxes are scripted, so the run takes no real time and
// answers Yes to saving.
//   game_helper <name>
// Prints the saved score and best combo; exit 0 on success, 3 when the game
// did not take first place, 100 + the number of a RuntimeError.
#include <cstdio>

#include <QAbstractButton>
#include <QString>

#include "core/errors.h"
#include "core/game_state.h"
#include "core/startup.h"
#include "tests/support/scripted_services.h"
#include "ui/end_dialog.h"
#include "ui/game_windows.h"
#include "ui/operation.h"
#include "ui/option_set.h"
#include "ui/qt_services.h"
#include "ui/rx_application.h"
#include "ui/sel_mode.h"

namespace {

using namespace romaflux;

// The scripted services, except for the folders and the end of the program.
class FolderServices final : public Services {
 public:
  FolderServices(testing::ScriptedServices& scripted, QtServices& real)
      : scripted_(scripted), real_(real) {}
  MsgAnswer MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) override {
    return scripted_.MessageBox(text, buttons, icon);
  }
  std::unique_ptr<Timer> CreateTimer(int intervalMs, std::function<void()> onFire) override {
    return scripted_.CreateTimer(intervalMs, std::move(onFire));
  }
  std::uint32_t TickCount() override { return scripted_.TickCount(); }
  QDateTime CurrentUtc() override { return real_.CurrentUtc(); }
  void Randomize() override { scripted_.Randomize(); }
  double Rnd() override { return scripted_.Rnd(); }
  void Beep() override {}
  void ProcessEvents() override {}
  void SetBusyCursor(bool) override {}
  QString ProgramFolder() override { return real_.ProgramFolder(); }
  QString DataFolder() override { return real_.DataFolder(); }
  QString PlayerFolder() override { return real_.PlayerFolder(); }
  [[noreturn]] void EndProgram(int status) override { real_.EndProgram(status); }

 private:
  testing::ScriptedServices& scripted_;
  QtServices& real_;
};

void Click(QWidget& window, const char* name) {
  auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
  if (button == nullptr) {
    std::fprintf(stderr, "no button %s\n", name);
    std::_Exit(4);
  }
  button->click();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: game_helper name\n");
    return 2;
  }
  testing::ScriptedServices scripted;
  QtServices real;
  FolderServices services(scripted, real);
  RxApplication app(argc, argv, services);
  RxApplication::setQuitOnLastWindowClosed(false);
  GameState game;
  GameWindows windows(game, services);
  try {
    Main(services, windows.Startup());
    Click(windows.ModeSelection(), "OKButton");
    windows.StartOptions().SetNameText(QString::fromLocal8Bit(argv[1]));
    Click(windows.StartOptions(), "StartGame");

    // The countdown, six correct keys, then the clock runs out.
    Operation& play = windows.Play();
    auto& countDown = testing::Scripted(play.Engine().CountDown());
    while (countDown.Fire()) {
    }
    for (int i = 0; i < 6; ++i) play.RemoteInput(game.CurrentQuestion.Keys.front().unicode());
    auto& tick = testing::Scripted(play.Engine().GameTimer());
    while (tick.IsRunning()) {
      scripted.Advance(60);
      tick.Fire();
    }
    if (windows.Result().RankPlace() != 1) return 3;
    scripted.Answer(MsgAnswer::Yes);
    Click(windows.Result(), "ReBattle");
    std::printf("%d %d\n", static_cast<int>(game.Ranking[0].Score),
                static_cast<int>(game.Ranking[0].MaxCombo));
  } catch (const RuntimeError& error) {
    std::fprintf(stderr, "run-time error %d\n", static_cast<int>(error.Number()));
    return 100 + static_cast<int>(error.Number());
  }
  return 0;
}
