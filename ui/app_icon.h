// The application icon (a key cap in the keyboard chart's colours), compiled
// into the program so that it needs no file beside the executable.
#pragma once

#include <QIcon>

namespace romaflux {

// The icon at 64 and 256 pixels; needs the application object to exist.
QIcon AppIcon();

}  // namespace romaflux
