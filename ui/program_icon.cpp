/*
 * Passes the application icon through unchanged, adding nothing of its own.
 */
#include "ui/program_icon.h"

#include "ui/app_icon.h"

namespace romaflux {

QIcon ProgramIcon() {
  return AppIcon();
}

}  // namespace romaflux
