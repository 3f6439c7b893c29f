#include "ui/app_icon.h"

#include <QString>

// Resources in a static library are dropped by the linker unless something
// refers to them; Q_INIT_RESOURCE is that reference. It must be called
// outside any namespace.
static void InitAppIconResource() {
  Q_INIT_RESOURCE(app_icon);
}

namespace romaflux {

QIcon AppIcon() {
  static const bool initialised = (InitAppIconResource(), true);
  (void)initialised;
  QIcon icon;
  icon.addFile(QStringLiteral(":/romaflux/romaflux-64.png"));
  icon.addFile(QStringLiteral(":/romaflux/romaflux-256.png"));
  return icon;
}

}  // namespace romaflux
