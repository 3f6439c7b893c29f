// The number of the RuntimeError an action throws, or nullopt when it throws none.
#pragma once

#include <functional>
#include <optional>

#include "core/errors.h"

namespace romaflux::testing {

inline std::optional<ErrorNumber> ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& error) {
    return error.Number();
  }
  return std::nullopt;
}

}  // namespace romaflux::testing
