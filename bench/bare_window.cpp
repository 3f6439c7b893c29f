// The yardstick of the start-up benchmark: the least a Qt Widgets program
// does to show Japanese text, one window with one label.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label(QStringLiteral(u"ランキングモード"));
  label.show();
  return app.exec();
}
