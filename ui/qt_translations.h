// Qt's own texts in Japanese: the buttons and dialogs Qt draws itself (the
// file dialog of the CSV export, standard buttons, the text boxes' menus),
// from Debian's qt6-translations-l10n. Without its file Qt's English stays.
#pragma once

#include <memory>

class QTranslator;

namespace romaflux {

// Installs Qt's Japanese catalogue in the application and returns it (the
// translator leaves the application when destroyed); null when it is not
// installed on this system.
std::unique_ptr<QTranslator> InstallQtTranslations();

}  // namespace romaflux
