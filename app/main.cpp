#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#include <QTimer>

#include "core/command_line.h"
#include "core/game_state.h"
#include "core/services.h"
#include "core/startup.h"
#include "ui/game_windows.h"
#include "ui/qt_services.h"
#include "ui/rx_application.h"

namespace {

// Prints a command-line answer; the status to exit with.
int Answer(const romaflux::CommandLineAnswer& answer) {
  std::fputs(answer.out.c_str(), stdout);
  std::fputs(answer.error.c_str(), stderr);
  return std::fflush(stdout) == 0 ? answer.status : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before the application object exists, so --help, --version and
  // an unknown argument need no display; Qt's own options are passed over.
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const romaflux::CommandLineAnswer answer =
      romaflux::ReadCommandLine(arguments, ROMAFLUX_VERSION);
  if (answer.action != romaflux::CommandLineAction::Play) return Answer(answer);

  romaflux::QtServices services;
  // QApplication takes its options (-platform, -style, -reverse...) out of
  // argc and argv.
  romaflux::RxApplication app(argc, argv, services);
  // What Qt left is unexpected: an X11 option, say, on another platform.
  const std::vector<std::string_view> leftOver(argv + (argc > 0 ? 1 : 0), argv + argc);
  const romaflux::CommandLineAnswer afterQt = romaflux::ReadCommandLine(
      leftOver, ROMAFLUX_VERSION, romaflux::QtOptions::kTakenByQt);
  if (afterQt.action != romaflux::CommandLineAction::Play) return Answer(afterQt);
  // The run ends when its last window closes, or when a window ends it at once.
  romaflux::RxApplication::setQuitOnLastWindowClosed(true);
  romaflux::GameState game;
  // Inside the event loop RxApplication::notify reports what is thrown;
  // this reports what the windows' construction might throw before it.
  std::exception_ptr thrown;
  try {
    romaflux::GameWindows windows(game, services);
    // Message boxes belong to the game window they are asked over; once the
    // windows are gone, to none.
    services.SetBoxParent([&windows] { return windows.WindowInFront(); });
    const struct BoxParentReset {
      romaflux::QtServices& services;
      ~BoxParentReset() { services.SetBoxParent(nullptr); }
    } boxParentReset{services};

    // Start-up runs inside the event loop so that its errors reach the one
    // place that reports them.
    QTimer::singleShot(0, [&] { romaflux::Main(services, windows.Startup()); });
    return app.exec();
  } catch (...) {
    thrown = std::current_exception();
  }
  romaflux::ReportExceptionAndEnd(services, thrown);
}
