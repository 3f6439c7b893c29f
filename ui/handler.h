// The one way a window's handler reaches the game: no exception leaves a
// slot, an event handler or a timer's call, because Qt's signal and event
// machinery cannot pass one on. A numbered error, a failed allocation and any
// other standard exception thrown below the handler are reported there
// (ReportExceptionAndEnd: box in Japanese, stderr in English, status 1), as
// the numbered errors end the program. A failure a window lives with
// (a setting that cannot be saved) is caught by the window itself and never
// gets this far.
#pragma once

#include <exception>
#include <type_traits>
#include <utility>

#include "core/errors.h"
#include "core/services.h"

namespace romaflux {

// Runs body; what it throws is reported and ends the program. Only what the
// game throws is caught: the test services' end of the program is no error.
template <typename Body>
void RunHandler(Services& services, Body&& body) {
  std::exception_ptr thrown;
  try {
    std::forward<Body>(body)();
    return;
  } catch (const std::exception&) {  // RuntimeError, std::bad_alloc, ...
    thrown = std::current_exception();
  }
  // Outside the catch block: the report's box runs an event loop.
  ReportExceptionAndEnd(services, thrown);
}

// A slot for connect() that runs handler through RunHandler, passing the
// signal's arguments when the handler takes them.
template <typename Handler>
auto Guarded(Services& services, Handler handler) {
  return [&services, handler = std::move(handler)](auto&&... args) mutable {
    RunHandler(services, [&] {
      if constexpr (std::is_invocable_v<Handler&, decltype(args)...>) {
        handler(std::forward<decltype(args)>(args)...);
      } else {
        handler();
      }
    });
  };
}

}  // namespace romaflux
