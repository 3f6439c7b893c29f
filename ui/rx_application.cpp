#include "ui/rx_application.h"

#include <exception>

#include <QTranslator>

#include "core/errors.h"
#include "core/services.h"
#include "ui/look.h"
#include "ui/qt_translations.h"

namespace romaflux {

RxApplication::RxApplication(int& argc, char** argv, Services& services)
    : QApplication(argc, argv), services_(services) {
  // Names the player's data folder (~/.local/share/romaflux), whatever the
  // executable is called.
  setApplicationName(QStringLiteral("romaflux"));
  // One Japanese face for every text no window names a font for (message
  // boxes, hints), so that no line mixes a Latin face with a Japanese one.
  setFont(DefaultWindowFont());
  qtTexts_ = InstallQtTranslations();
}

RxApplication::~RxApplication() = default;

bool RxApplication::notify(QObject* receiver, QEvent* event) {
  // The last resort: the game's handlers report what they throw themselves
  // (ui/handler.h), but Qt's own code may throw too (a failed allocation),
  // and one left to escape would abort the program without a word.
  std::exception_ptr thrown;
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    thrown = std::current_exception();
  }
  ReportExceptionAndEnd(services_, thrown);
}

}  // namespace romaflux
