#include <QTimer>

#include "core/game_state.h"
#include "core/startup.h"
#include "ui/game_windows.h"
#include "ui/qt_services.h"
#include "ui/rx_application.h"

int main(int argc, char** argv) {
  romaflux::QtServices services;
  romaflux::RxApplication app(argc, argv, services);
  // The run ends when its last window closes, or when a window ends it at once.
  romaflux::RxApplication::setQuitOnLastWindowClosed(true);
  romaflux::GameState game;
  romaflux::GameWindows windows(game, services);

  // Start-up runs inside the event loop so that its errors reach the one
  // place that reports them.
  QTimer::singleShot(0, [&] { romaflux::Main(services, windows.Startup()); });
  return app.exec();
}
