/*
 * Probes the data folder once and lets the answer govern what is said and saved later. The three
 * functions share game.SavesNothing, so FindWhatTheRunSaves must run before the other two read it.
 * Each problem goes to stderr first and then into a message box.
 */
#include "ui/run_saves.h"

#include <cstdio>
#include <optional>

#include <QDir>
#include <QFileInfo>

#include "core/errors.h"
#include "core/game_state.h"
#include "core/services.h"
#include "prefs/game_settings.h"

namespace romaflux {

namespace {

void PrintLine(const QString& line) {
  // The text is an argument, not the format, so a percent sign in a folder name prints as it
  // stands.
  std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
  std::fflush(stderr);
}

}  // namespace

void FindWhatTheRunSaves(GameState& game, Services& services) {
  // A folder that could not be made counts as one that cannot be written.
  // (QFileInfo asks the system, which also refuses root on a read-only mount.)
  const QFileInfo folder(services.DataFolder());
  // Assigned either way, so a repeated call can also clear the flag.
  game.SavesNothing = !(folder.isDir() && folder.isWritable());
}

void SayWhatTheRunSaves(const GameState& game, Services& services) {
  if (!game.SavesNothing) return;
  const QString folder = QDir::toNativeSeparators(services.DataFolder());
  PrintLine(QStringLiteral("The data folder %1 cannot be written: this run saves no results, "
                           "ranking or settings.")
                .arg(folder));
  services.MessageBox(QStringLiteral(u"データフォルダ %1 に書き込めません。\r\n"
                                     u"この回の成績、ランキングと設定は保存されません。")
                          .arg(folder),
                      MsgButtons::Ok, MsgIcon::Warning);
}

void SaveSettingsForRun(GameState& game, Services& services) {
  if (game.SavesNothing) return;
  // Carries the error out of the catch block, so the box opens only after the handler has ended.
  // Exceptions of other types pass through to the caller.
  std::optional<RuntimeError> failed;
  try {
    SaveGameSettings(game.Settings, services.DataFolder());
  } catch (const RuntimeError& error) {
    failed = error;
  }
  if (!failed || game.UnsavedSettingsSaid) return;
  // Set before the box opens, so another failed save while it is up stays silent.
  game.UnsavedSettingsSaid = true;
  PrintLine(QStringLiteral("The settings were not saved (error %1): %2; they hold until the "
                           "game ends.")
                .arg(NumberOf(failed->Number()))
                .arg(ErrorPlaceLine(failed->Place())));
  services.MessageBox(QStringLiteral(u"設定を保存できませんでした。\r\n%1\r\n"
                                     u"この設定はゲームを終えるまで使われます。")
                          .arg(RuntimeErrorBoxText(*failed)),
                      MsgButtons::Ok, MsgIcon::Warning);
}

}  // namespace romaflux
