// The number of the RuntimeError an action throws, or 0 when it throws none.
#pragma once

#include <functional>

#include "core/errors.h"

namespace romaflux::testing {

inline int ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& error) {
    return error.Number();
  }
  return 0;
}

}  // namespace romaflux::testing
