// The application object: the one place where a numbered run-time error, or
// any other exception, is caught, reported and turned into the end of the
// program.
#pragma once

#include <QApplication>

namespace romaflux {

class Services;

class RxApplication final : public QApplication {
 public:
  RxApplication(int& argc, char** argv, Services& services);
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  Services& services_;
};

}  // namespace romaflux
