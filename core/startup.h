// Start-up: refuses to run without the built-in question set, then reads the
// key preferences and opens the mode selection window.
#pragma once

#include <functional>

namespace romaflux {

class Services;

// What start-up calls after the Words check; the application fills these
// with the key preference loader and the mode selection window.
struct StartupSteps {
  std::function<void()> LoadKeyPrefs;
  std::function<void()> ShowModeSelection;
};

void Main(Services& services, const StartupSteps& steps);

}  // namespace romaflux
