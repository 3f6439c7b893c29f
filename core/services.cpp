#include "core/services.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>

#include "core/errors.h"

namespace romaflux {

void ReportRuntimeError(Services& services, const RuntimeError& error) {
  const QString report = RuntimeErrorReport(error);
  std::fprintf(stderr, "%s\n", report.toLocal8Bit().constData());
  std::fflush(stderr);
  services.MessageBox(RuntimeErrorBoxText(error), MsgButtons::Ok, MsgIcon::Critical);
}

void ReportRuntimeErrorAndEnd(Services& services, const RuntimeError& error) {
  ReportRuntimeError(services, error);
  services.EndProgram(1);
  std::abort();  // EndProgram never returns
}

void ReportExceptionAndEnd(Services& services, std::exception_ptr thrown) {
  // Classified first and reported outside the handlers, so that the report's
  // message box runs no event loop inside a catch block.
  ErrorNumber number = ErrorNumber::kInternal;
  std::optional<RuntimeError> numbered;
  try {
    std::rethrow_exception(thrown);
  } catch (const RuntimeError& error) {
    numbered = error;
  } catch (const std::bad_alloc&) {
    number = ErrorNumber::kOutOfMemory;
  } catch (...) {
  }
  thrown = nullptr;
  ReportRuntimeErrorAndEnd(services, numbered ? *numbered : RuntimeError(number));
}

}  // namespace romaflux
