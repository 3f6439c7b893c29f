#include <QTimer>

#include "core/game_state.h"
#include "core/startup.h"
#include "ui/qt_services.h"
#include "ui/rx_application.h"

int main(int argc, char** argv) {
  romaflux::QtServices services;
  romaflux::RxApplication app(argc, argv, services);
  romaflux::GameState game;

  romaflux::StartupSteps steps;
  // Start-up runs inside the event loop so that its errors reach the one
  // place that reports them.
  QTimer::singleShot(0, [&] { romaflux::Main(services, steps); });
  return app.exec();
}
