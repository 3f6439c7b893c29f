#include "core/services.h"

#include <cstdio>
#include <cstdlib>

#include "core/errors.h"

namespace romaflux {

void ReportRuntimeErrorAndEnd(Services& services, const RuntimeError& error) {
  const QString report = RuntimeErrorReport(error);
  std::fprintf(stderr, "%s\n", report.toLocal8Bit().constData());
  std::fflush(stderr);
  services.MessageBox(report, MsgButtons::Ok, MsgIcon::Critical);
  services.EndProgram(1);
  std::abort();  // EndProgram never returns
}

}  // namespace romaflux
