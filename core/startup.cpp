/*
 * Checks for the Words file, then calls the two start-up steps in a fixed order, skipping an empty
 * one.
 */
#include "core/startup.h"

#include "core/files.h"
#include "core/services.h"

namespace romaflux {

void Main(Services& services, const StartupSteps& steps) {
  const QString wordsPath = JoinPath(services.ProgramFolder(), QStringLiteral("Words"));
  if (!IsPlainFile(wordsPath)) {
    services.MessageBox(QStringLiteral(u"Wordsが見つかりません。"), MsgButtons::Ok,
                        MsgIcon::Critical);
    services.EndProgram(1);
    // Keeps the steps from running if EndProgram returns.
    return;
  }
  if (steps.LoadKeyPrefs) steps.LoadKeyPrefs();
  if (steps.ShowModeSelection) steps.ShowModeSelection();
}

}  // namespace romaflux
