#include "core/services.h"

#include <cstdio>
#include <cstdlib>

#include "core/errors.h"

namespace romaflux {

void ReportRuntimeErrorAndEnd(Services& services, const RuntimeError& error) {
  const QString line = RuntimeErrorReport(error.Number());
  std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
  std::fflush(stderr);
  services.MessageBox(line, MsgButtons::Ok, MsgIcon::Critical);
  services.EndProgram(1);
  std::abort();  // EndProgram never returns
}

}  // namespace romaflux
