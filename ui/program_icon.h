// The program's icon, carried by the mode selection window and the windows
// that share its look. Until an image is drawn it is the empty icon.
#pragma once

#include <QIcon>

namespace romaflux {

QIcon ProgramIcon();

}  // namespace romaflux
