// The play window of the key-to-screen benchmark (bench/key_to_screen.sh):
// the game's own Operation, with the game's services and, given --chart, the
// keyboard chart open beside it as a game opens it (the chart takes the
// focus), given --fingers too with its finger colours. One question whose
// keys are the first argument, played from the first key: the countdown is
// run through at once.
//   romaflux_key_to_screen_window KEYS [--chart [--fingers]]
#include <QApplication>
#include <QString>

#include "core/game_state.h"
#include "ui/key_assister.h"
#include "ui/operation.h"
#include "ui/qt_services.h"
#include "ui/rx_application.h"

int main(int argc, char** argv) {
  romaflux::QtServices services;
  romaflux::RxApplication app(argc, argv, services);
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() < 2) return 2;
  const bool withChart = arguments.contains(QStringLiteral("--chart"));

  romaflux::GameState game;
  game.Set.Questions = {{QStringLiteral(u"試験"), arguments.at(1), 0}};
  romaflux::KeyAssister chart;
  romaflux::Operation play(game, services, chart);
  play.Open();
  chart.ShowFingerColours(arguments.contains(QStringLiteral("--fingers")));
  if (withChart) chart.Open(play);
  for (int step = 0; step < 4; ++step) play.Engine().OnCountDown();
  return app.exec();
}
