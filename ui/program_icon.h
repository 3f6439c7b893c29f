// The program's icon, carried by the mode selection window and the windows
// that share its look: the application icon of ui/app_icon.h.
#pragma once

#include <QIcon>

namespace romaflux {

QIcon ProgramIcon();

}  // namespace romaflux
