#include "ui/program_icon.h"

namespace romaflux {

// The image is still to be drawn; the windows already ask for it here.
QIcon ProgramIcon() {
  return QIcon();
}

}  // namespace romaflux
