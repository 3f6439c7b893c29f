#include "ui/app_icon.h"

#include <QPixmap>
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
  // From pixmaps, not file names: for a file name QIcon first looks through
  // the icon engine plugins for one that reads its suffix, loading them,
  // which took longer than building the whole first window.
  QIcon icon;
  icon.addPixmap(QPixmap(QStringLiteral(":/romaflux/romaflux-64.png")));
  icon.addPixmap(QPixmap(QStringLiteral(":/romaflux/romaflux-256.png")));
  return icon;
}

}  // namespace romaflux
