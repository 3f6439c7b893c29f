// The application object: the one place where a numbered run-time error, or
// any other exception, is caught, reported and turned into the end of the
// program.
#pragma once

#include <memory>

#include <QApplication>

class QTranslator;

namespace romaflux {

class Services;

class RxApplication final : public QApplication {
 public:
  RxApplication(int& argc, char** argv, Services& services);
  ~RxApplication() override;
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  Services& services_;
  std::unique_ptr<QTranslator> qtTexts_;  // Qt's own texts in Japanese
};

}  // namespace romaflux
